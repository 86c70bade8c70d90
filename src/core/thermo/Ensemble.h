// SPDX-License-Identifier: MIT
#pragma once
// A species that is all of its conformers: each member's thermochemistry at one temperature
// combined into the ensemble's, by Boltzmann weights or by taking the lowest member.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "thermo/Thermochemistry.h"

namespace kinetra {

enum class EnsembleRule {
    Boltzmann,  // G = -RT ln sum g_i exp(-G_i/RT), conformational entropy included
    Lowest,     // the member of lowest G at each temperature, alone
};

/// One member at one temperature: hartree, and cal/(mol K) for S. `degeneracy` counts copies
/// that were not computed (a mirror image), at least 1.
struct MemberThermo {
    double freeEnergyHartree = 0.0;
    double enthalpyHartree = 0.0;
    double entropyCalPerMolK = 0.0;
    double sumZpeHartree = 0.0;  // E + ZPE
    double electronicEnergyHartree = 0.0;
    double degeneracy = 1.0;
};

/// The harmonic values of a result (G, H, S) or its low-mode treated ones (qh-G, qh-H, qh-S).
MemberThermo harmonicMember(const ThermoResult& result, double degeneracy = 1.0);
MemberThermo quasiHarmonicMember(const ThermoResult& result, double degeneracy = 1.0);

struct EnsembleThermo {
    double temperatureK = 0.0;
    double freeEnergyHartree = 0.0;  // = H - T S
    double enthalpyHartree = 0.0;    // weighted averages
    double sumZpeHartree = 0.0;
    double electronicEnergyHartree = 0.0;
    double entropyCalPerMolK = 0.0;  // weighted average + the conformational entropy
    double conformationalEntropyCalPerMolK = 0.0;
    std::vector<double> weights;  // Boltzmann weights by member, whatever the rule
    std::size_t lowest = 0;       // the member of lowest G
};

/// Throws ThermoError for no member, a non-finite G, or a degeneracy that is not a finite
/// number of at least 1.
EnsembleThermo combineEnsemble(std::span<const MemberThermo> members, double temperatureK,
                               EnsembleRule rule);

/// The conformers' thermochemistry at one temperature combined as a thermochemistry table
/// takes it: the harmonic columns over each member's G, the low-mode (qh) columns over its
/// H - qh-T·S, and qh-H weighted with the qh weights (the lowest member's alone with Lowest).
struct EnsembleColumns {
    EnsembleThermo harmonic, qh;
    double qhEnthalpyHartree = 0.0;
    std::vector<double> qhFreeEnergiesHartree;  // each member's H - qh-T·S
};

/// `results` by member, all at one temperature; `degeneracies` parallel to them, or empty for
/// 1 each. Throws as combineEnsemble.
EnsembleColumns combineColumns(std::span<const ThermoResult> results,
                               std::span<const double> degeneracies, EnsembleRule rule);

}  // namespace kinetra
