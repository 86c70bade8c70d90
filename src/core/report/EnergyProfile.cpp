// SPDX-License-Identifier: MIT
#include "report/EnergyProfile.h"

#include "kinetics/Ejecucion.h"

namespace kinetra {
namespace {

// Joins with " + " only when both names are present, so a run with one product shows "a.log"
// rather than "a.log + "; two empty names give an empty label.
std::string joined(const std::string& first, const std::string& second) {
    if (first.empty()) return second;
    if (second.empty()) return first;
    return first + " + " + second;
}

}  // namespace

// Fills the fields by position, so the array order and the field order of SpeciesNames must change
// together.
SpeciesNames speciesNames(const std::array<std::string, 5>& names) {
    return {names[0], names[1], names[2], names[3], names[4]};
}

EnergyProfile energyProfile(const Ejecucion& run, const SpeciesNames& names) {
    EnergyProfile profile;
    profile.title = run.title;
    profile.reactantsLabel = joined(names.react_1, names.react_2);
    profile.transitionLabel = names.trasition_rate;
    profile.productsLabel = joined(names.product_1, names.product_2);
    // Reactants are the zero that both other levels are measured from. The run's values go in
    // unchecked, so a NaN level stays NaN in the series.
    profile.series = {{
        {ProfileKind::Gibbs, "Gibbs energy (1 M)", 0.0, run.Gact, run.Greact},
        {ProfileKind::Enthalpy, "Enthalpy", 0.0, run.dHact, run.dH_react},
        {ProfileKind::Zpe, "ZPE-corrected energy", 0.0, run.Zact, run.Zreact},
    }};
    return profile;
}

}  // namespace kinetra
