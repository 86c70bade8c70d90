// SPDX-License-Identifier: MIT
#include "thermo/Ensemble.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "numeric/Codata2018.h"
#include "text/NumberText.h"

namespace kinetra {
namespace {

using C = Codata2018;

// Runs before any arithmetic in combineEnsemble: an empty span would leave no lowest member to
// read, and one NaN would spread through the sum to every weight.
void checkMembers(std::span<const MemberThermo> members) {
    if (members.empty()) throw ThermoError("an ensemble needs at least one conformer");
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!std::isfinite(members[i].freeEnergyHartree))
            throw ThermoError("conformer " + std::to_string(i + 1) +
                              " has no free energy (its electronic energy is missing)");
        const double g = members[i].degeneracy;
        if (!(std::isfinite(g) && g >= 1.0))
            throw ThermoError("conformer " + std::to_string(i + 1) + " has the degeneracy " +
                              numberText(g) + ": it counts copies, so it is at least 1");
    }
}

}  // namespace

// The values are matched by position to MemberThermo's fields; as all are doubles, a swapped pair
// would still compile.
MemberThermo harmonicMember(const ThermoResult& r, double degeneracy) {
    return {r.freeEnergyHartree, r.enthalpyHartree,         r.total.entropyCalPerMolK,
            r.sumZpeHartree,     r.electronicEnergyHartree, degeneracy};
}

// Takes the result's own qh-G and qh-H, whereas combineColumns pairs the harmonic H with the qh
// entropy.
MemberThermo quasiHarmonicMember(const ThermoResult& r, double degeneracy) {
    return {r.qhFreeEnergyHartree, r.qhEnthalpyHartree,       r.qhEntropyCalPerMolK,
            r.sumZpeHartree,       r.electronicEnergyHartree, degeneracy};
}

// The conformers as one species whose partition function is the sum of theirs (S. Grimme,
// J. Chem. Theory Comput. 2019, 15, 2847; P. Pracht, S. Grimme, Chem. Sci. 2021, 12, 6551):
//   w_i = g_i exp(-G_i/RT) / sum_j g_j exp(-G_j/RT),   G = -RT ln sum_i g_i exp(-G_i/RT),
//   H = sum w_i H_i,   S = sum w_i S_i - R sum w_i ln(w_i/g_i),   so that G = H - T S.
// Taken from the lowest G, so that no exponential overflows.
EnsembleThermo combineEnsemble(std::span<const MemberThermo> members, double temperatureK,
                               EnsembleRule rule) {
    checkMembers(members);
    // RT in hartree, to match G: about 0.000944 at 298.15 K. Entropies use R in cal/(mol K)
    // instead, about 1.987.
    const double rtHartree = C::kGasConstantJPerMolK * temperatureK / C::kHartreeJPerMol;
    const double rCal = C::kGasConstantJPerMolK / C::kJoulePerCalorie;
    EnsembleThermo out;
    out.temperatureK = temperatureK;
    // Equal free energies resolve to the earliest member.
    const auto lowest = std::min_element(members.begin(), members.end(), [](auto& a, auto& b) {
        return a.freeEnergyHartree < b.freeEnergyHartree;
    });
    out.lowest = static_cast<std::size_t>(lowest - members.begin());
    const double gMin = lowest->freeEnergyHartree;
    double sum = 0.0;
    for (const MemberThermo& m : members) {
        // At a positive temperature the lowest member contributes exactly its degeneracy, so the
        // sum is at least 1 and can be divided by and put in a logarithm. With degeneracies 1 and
        // 2 and a gap of RT ln 2, both terms are 1 and both weights 0.5.
        out.weights.push_back(m.degeneracy * std::exp(-(m.freeEnergyHartree - gMin) / rtHartree));
        sum += out.weights.back();
    }
    for (double& w : out.weights) w /= sum;
    // The member's values are copied as they are: its degeneracy does not lower G, and the
    // conformational entropy stays 0.
    if (rule == EnsembleRule::Lowest) {
        const MemberThermo& m = *lowest;
        out.freeEnergyHartree = m.freeEnergyHartree;
        out.enthalpyHartree = m.enthalpyHartree;
        out.sumZpeHartree = m.sumZpeHartree;
        out.electronicEnergyHartree = m.electronicEnergyHartree;
        out.entropyCalPerMolK = m.entropyCalPerMolK;
        return out;
    }
    out.freeEnergyHartree = gMin - rtHartree * std::log(sum);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const double w = out.weights[i];
        const MemberThermo& m = members[i];
        out.enthalpyHartree += w * m.enthalpyHartree;
        out.sumZpeHartree += w * m.sumZpeHartree;
        out.electronicEnergyHartree += w * m.electronicEnergyHartree;
        out.entropyCalPerMolK += w * m.entropyCalPerMolK;
        // A member far above the lowest can underflow to weight 0, where 0 times ln 0 would be
        // NaN; its true share is 0. A lone member of degeneracy 2 gives R ln 2, about 1.38.
        if (w > 0.0) out.conformationalEntropyCalPerMolK -= rCal * w * std::log(w / m.degeneracy);
    }
    out.entropyCalPerMolK += out.conformationalEntropyCalPerMolK;
    return out;
}

EnsembleColumns combineColumns(std::span<const ThermoResult> results,
                               std::span<const double> degeneracies, EnsembleRule rule) {
    std::vector<MemberThermo> harmonic, qh;
    EnsembleColumns out;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const ThermoResult& r = results[i];
        const double g = degeneracies.empty() ? 1.0 : degeneracies[i];
        harmonic.push_back(harmonicMember(r, g));
        // The enthalpy here stays harmonic so that G = H - TS holds for the combined qh values.
        qh.push_back({r.enthalpyHartree - r.qhEntropyTimesTHartree, r.enthalpyHartree,
                      r.qhEntropyCalPerMolK, r.sumZpeHartree, r.electronicEnergyHartree, g});
        out.qhFreeEnergiesHartree.push_back(qh.back().freeEnergyHartree);
    }
    // With no results the 0 is never used, since combineEnsemble throws first.
    const double t = results.empty() ? 0.0 : results.front().temperatureK;
    out.harmonic = combineEnsemble(harmonic, t, rule);
    out.qh = combineEnsemble(qh, t, rule);
    // MemberThermo has room for one enthalpy, so qh-H is combined here, after the qh weights
    // exist. The lowest qh member may differ from the lowest harmonic one.
    for (std::size_t i = 0; i < results.size(); ++i)
        if (rule == EnsembleRule::Boltzmann)
            out.qhEnthalpyHartree += out.qh.weights[i] * results[i].qhEnthalpyHartree;
        else if (i == out.qh.lowest)
            out.qhEnthalpyHartree = results[i].qhEnthalpyHartree;
    return out;
}

}  // namespace kinetra
