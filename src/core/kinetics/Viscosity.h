// SPDX-License-Identifier: MIT
#pragma once
// Solvent viscosity at a temperature: water from a correlation, the other solvents from the
// run's table.

#include <array>
#include <string>
#include <string_view>

namespace kinetra {

/// A solvent of the run's viscosity table: its name as the run matches it (exactly, case
/// included) and its viscosity at 298 K.
struct Solvent {
    std::string_view name;
    double viscosityPaS;
};

/// The table, in the order the window's solvent box lists it; every option list, message and
/// check reads it.
inline constexpr std::array<Solvent, 4> kSolvents = {{{"Benzene", 0.000604},
                                                      {"Gas phase (Air)", 1.8e-05},
                                                      {"Pentyl ethanoate", 0.000862},
                                                      {"Water", 0.000891}}};

/// The solvents' names, in the table's order.
inline constexpr std::array<std::string_view, 4> kSolventNames = {
    kSolvents[0].name, kSolvents[1].name, kSolvents[2].name, kSolvents[3].name};

/// Viscosity in Pa s of a solvent of the table, matched exactly; NaN for any other name.
double solventViscosity(std::string_view solvent);

/// "Benzene, Gas phase (Air), Pentyl ethanoate or Water", for messages.
std::string solventChoiceText();

/// Liquid water at about 1 atm, Pa s; NaN for a temperature that is not positive or at or below
/// the correlation's pole (149.3 K). Meant for 273-373 K.
double waterViscosityPaS(double temperatureK);

/// True for the table's names whose viscosity follows the temperature here (only "Water").
bool viscosityFollowsTemperature(std::string_view solvent);

/// The viscosity of a solvent of the run's table at `temperatureK`, Pa s: water from the
/// correlation, the others the table's 298 K value. NaN for a name outside the table.
double solventViscosityAt(std::string_view solvent, double temperatureK);

}  // namespace kinetra
