// SPDX-License-Identifier: MIT
#include "kinetics/Ejecucion.h"

#include <cmath>
#include <memory>
#include <utility>

#include "numeric/Checked.h"

namespace kinetra {
namespace {

// The run's constant set: coarser than the tunnelling calculator's, kept as it is.
constexpr double kKcalPerMolPerHartree = 627.5095;
constexpr double kGasConstantLitreAtm = 0.08206;        // R, L atm mol^-1 K^-1
constexpr double kGasConstantKcal = 0.001987;           // R, kcal mol^-1 K^-1
constexpr double kGasConstantCal = 1.987;               // R, cal mol^-1 K^-1
constexpr double kBoltzmannOverPlanck = 20800000000.0;  // k/h, s^-1 K^-1, three digits
constexpr double kBoltzmann = 1.38e-23;                 // J K^-1, three digits
constexpr double kAvogadro = 6.02e+23;                  // mol^-1, three digits
constexpr double kSixPi = 18.849539999999998;           // 6 x 3.14159 (Stokes)
constexpr double kFourPiLitres = 12566.359999999999;    // 4 x 3.14159 x 1000 L per m^3
static_assert(6 * 3.14159 == kSixPi && 4 * 3.14159 * 1000 == kFourPiLitres);

const char* const kMissingTransitionState =
    "Please check your files are in the correct format,\n"
    " if the error persists please contact the administrator";

EstructuraPtr orEmpty(EstructuraPtr structure) {
    return structure ? std::move(structure) : std::make_shared<const Estructura>();
}

// Outer species (reactants, products): a value that was not found counts as 0.
double outer(const AtributoGeneric& value) { return value.no_nan_value().value; }

// From 1 atm to 1 M for a change of deltaN in the number of species: R T ln(molarV^deltaN).
double standardStateCorrection(double T, double molarV, int deltaN) {
    return kGasConstantKcal * T * checkedLog(checkedPow(molarV, deltaN));
}

// R T (ln(n 10^(2n - 2)) - (n - 1)) for n reactants; the power of ten is a whole number.
double cageCorrection(double T, int countR) {
    long long power = 1;
    for (int i = 0; i < 2 * countR - 2; ++i) power *= 10;
    return kGasConstantKcal * T * (checkedLog(static_cast<double>(countR * power)) - (countR - 1));
}

// Stokes-Einstein diffusion coefficients, the Smoluchowski encounter rate kDiff (M^-1 s^-1),
// combined with the activated rate as Collins and Kimball do.
double diffusionLimited(const Ejecucion& run, double rateCte) {
    const double T = run.temp;
    const double viscosity = run.visc();
    const double diffCoefA = checkedDiv(kBoltzmann * T, kSixPi * viscosity * run.radius_1);
    const double diffCoefB = checkedDiv(kBoltzmann * T, kSixPi * viscosity * run.radius_2);
    const double diffCoefAB = diffCoefA + diffCoefB;
    const double kDiff = kFourPiLitres * diffCoefAB * run.reaction_distance * kAvogadro;
    return checkedDiv(kDiff * rateCte, kDiff + rateCte);
}

}  // namespace

// The parameters keep the header's meaning under names that do not hide the fields. Their
// kinds and order are the run's fixed interface, which every caller and test builds runs with,
// so the neighbouring numbers stay plain doubles.
// NOLINTBEGIN(bugprone-easily-swappable-parameters)
Ejecucion::Ejecucion(std::string runTitle, EstructuraPtr react1, EstructuraPtr react2,
                     EstructuraPtr transitionState, EstructuraPtr product1, EstructuraPtr product2,
                     bool withCage, bool withDiffusion, std::string solventName, double radius1,
                     double radius2, double distance, double degen, bool print_data) {
    // NOLINTEND(bugprone-easily-swappable-parameters)
    if (!transitionState) throw exception_tunnel(kMissingTransitionState);
    pathway = runTitle;
    title = std::move(runTitle);
    React_1 = orEmpty(std::move(react1));
    React_2 = orEmpty(std::move(react2));
    trasition_rate = std::move(transitionState);
    Product_1 = orEmpty(std::move(product1));
    product_2 = orEmpty(std::move(product2));
    frequency_negative = trasition_rate->frecNeg.getValue();
    temp = Product_1->temp.getValue();
    cage_efects = withCage;
    diffusion = withDiffusion;
    solvent = std::move(solventName);
    radius_1 = radius1;
    radius_2 = radius2;
    reaction_distance = distance;
    degeneracy = degen;
    PrintData = print_data;
}

double Ejecucion::visc() const { return solventViscosity(solvent); }

void Ejecucion::run() {
    ejecutable = true;
    reached = Stage::Energies;
    const Estructura& ts = *trasition_rate;
    const double k = kKcalPerMolPerHartree;
    dH_react = k * (outer(Product_1->eH_ts) + outer(product_2->eH_ts) - outer(React_1->eH_ts) -
                    outer(React_2->eH_ts));
    dHact = k * (ts.eH_ts.getValue() - outer(React_1->eH_ts) - outer(React_2->eH_ts));
    Zreact = k * (outer(product_2->zpe) + outer(Product_1->zpe) - outer(React_1->zpe) -
                  outer(React_2->zpe));
    Zact = k * (ts.zpe.getValue() - outer(React_1->zpe) - outer(React_2->zpe));
    reached = Stage::Tunnelling;
    CalcularTunel.calculate(Zreact, Zact, std::fabs(ts.frecNeg.getValue()), temp);

    reached = Stage::FreeEnergies;

    const double gibbsR1 = outer(React_1->Thermal_Free_Enthalpies);
    const double gibbsR2 = outer(React_2->Thermal_Free_Enthalpies);
    const double gibbsTS = ts.Thermal_Free_Enthalpies.getValue();
    const double gibbsP1 = outer(Product_1->Thermal_Free_Enthalpies);
    const double gibbsP2 = outer(product_2->Thermal_Free_Enthalpies);
    const double T = temp;
    const double molarV = kGasConstantLitreAtm * T;
    // A species counts only when its free energy was found and is not exactly 0.
    const int countR = (gibbsR1 == 0.0 || gibbsR2 == 0.0) ? 1 : 2;
    const int countP = (gibbsP1 == 0.0 || gibbsP2 == 0.0) ? 1 : 2;
    const int deltaNr = countP - countR;
    const int deltaNt = 1 - countR;
    const double corr1Mr = standardStateCorrection(T, molarV, deltaNr);
    const double corr1Mt = standardStateCorrection(T, molarV, deltaNt);
    Greact = corr1Mr + k * (gibbsP2 + gibbsP1 - gibbsR1 - gibbsR2);
    Gact = corr1Mt + k * (gibbsTS - gibbsR1 - gibbsR2);
    if (cage_efects && deltaNt != 0) Gact = Gact - cageCorrection(T, countR);

    reached = Stage::RateConstant;
    const double boltzmannFactor = checkedExp(checkedDiv(-Gact * 1000, kGasConstantCal * T));
    rateCte = degeneracy * CalcularTunel.G * (kBoltzmannOverPlanck * T * boltzmannFactor);
    reached = Stage::Diffusion;
    if (diffusion) rateCte = diffusionLimited(*this, rateCte);
    reached = Stage::Done;
}

}  // namespace kinetra
