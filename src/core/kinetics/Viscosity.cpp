// SPDX-License-Identifier: MIT
#include "kinetics/Viscosity.h"

#include <cmath>
#include <limits>

#include "text/ListText.h"

namespace kinetra {
namespace {

// Vogel's equation eta = A exp(B / (T - C)) with the parameters for water tabulated by
// D. S. Viswanath and G. Natarajan, Data Book on the Viscosity of Liquids (Hemisphere, 1989):
// within about 1 % of the IAPWS 2008 reference values (M. L. Huber et al., J. Phys. Chem. Ref.
// Data 2009, 38, 101) from 0 to 100 C at 0.1 MPa.
constexpr double kWaterVogelAPaS = 0.02939e-3;
constexpr double kWaterVogelBK = 507.88;
constexpr double kWaterVogelCK = 149.3;

}  // namespace

double waterViscosityPaS(double temperatureK) {
    if (!(temperatureK > kWaterVogelCK)) return std::numeric_limits<double>::quiet_NaN();
    return kWaterVogelAPaS * std::exp(kWaterVogelBK / (temperatureK - kWaterVogelCK));
}

double solventViscosity(std::string_view solvent) {
    for (const Solvent& s : kSolvents)
        if (s.name == solvent) return s.viscosityPaS;
    return std::numeric_limits<double>::quiet_NaN();
}

std::string solventChoiceText() {
    return listText(std::vector<std::string>(kSolventNames.begin(), kSolventNames.end()), " or ");
}

bool viscosityFollowsTemperature(std::string_view solvent) { return solvent == "Water"; }

double solventViscosityAt(std::string_view solvent, double temperatureK) {
    if (viscosityFollowsTemperature(solvent)) return waterViscosityPaS(temperatureK);
    return solventViscosity(solvent);
}

}  // namespace kinetra
