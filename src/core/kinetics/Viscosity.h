// SPDX-License-Identifier: MIT
#pragma once
// Solvent viscosity at a temperature: water from a correlation, the other solvents from the
// run's table.

#include <string_view>

namespace kinetra {

/// Liquid water at about 1 atm, Pa s; NaN for a temperature that is not positive or at or below
/// the correlation's pole (149.3 K). Meant for 273-373 K.
double waterViscosityPaS(double temperatureK);

/// True for the table's names whose viscosity follows the temperature here (only "Water").
bool viscosityFollowsTemperature(std::string_view solvent);

/// The viscosity of a solvent of the run's table at `temperatureK`, Pa s: water from the
/// correlation, the others the table's 298 K value. NaN for a name outside the table.
double solventViscosityAt(std::string_view solvent, double temperatureK);

}  // namespace kinetra
