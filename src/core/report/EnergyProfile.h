// SPDX-License-Identifier: MIT
#pragma once
// The three energy profiles of a run (Gibbs at 1 M, enthalpy, ZPE-corrected energy): reactants
// at 0, the transition state and the products at the run's own values, with the species' names.

#include <array>
#include <limits>
#include <string>

namespace kinetra {

class Ejecucion;

/// The file names shown under the levels; empty for a species the run lacks.
struct SpeciesNames {
    std::string react_1;
    std::string react_2;
    std::string trasition_rate;
    std::string product_1;
    std::string product_2;
};

/// The names in role order, React-1 to Product-2, as displayNames gives them.
SpeciesNames speciesNames(const std::array<std::string, 5>& names);

enum class ProfileKind { Gibbs, Enthalpy, Zpe };

struct ProfileSeries {
    ProfileKind kind = ProfileKind::Gibbs;
    std::string name;  // the legend's text
    double reactants = 0.0;
    double transition = std::numeric_limits<double>::quiet_NaN();  // kcal/mol
    double products = std::numeric_limits<double>::quiet_NaN();    // kcal/mol
};

struct EnergyProfile {
    std::string title;           // the run's title
    std::string reactantsLabel;  // "a.log + b.log"; empty when no name is known
    std::string transitionLabel;
    std::string productsLabel;
    std::array<ProfileSeries, 3> series;  // Gibbs, Enthalpy, Zpe, in that order
};

/// The levels are the run's Gact/Greact, dHact/dH_react and Zact/Zreact, copied unchanged.
EnergyProfile energyProfile(const Ejecucion& run, const SpeciesNames& names);

}  // namespace kinetra
