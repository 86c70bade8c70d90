// SPDX-License-Identifier: MIT
#include "kinetics/EnsembleChecks.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "chem/Elements.h"
#include "kinetics/StepChecks.h"
#include "text/NumberText.h"

namespace kinetra {
namespace {

// Compares the members of one conformer ensemble and reports misfits as findings. checkEnsemble
// runs three passes that append to one list: identity against the first member, saddle-point
// character against the member lowest in energy, and duplicates by energy and rotational
// temperatures. The passes do not see each other's results, and the last one alone decides the
// kept indices, so a member with an error can still be kept. The list must hold a member before
// the first two passes run, and every job pointer must be set.
constexpr double kDuplicateEnergyHartree = 1e-5;
// Relative to the earlier copy's value: 2.0 K there allows a difference of 0.002 K.
constexpr double kDuplicateRotationRelative = 1e-3;
constexpr double kOtherTsFrequencyRelative = 0.5;

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The finding carries the member's path as given; the messages shorten it with fileName.
Finding memberFinding(Severity severity, std::string code, std::optional<Role> role,
                      const EnsembleMemberJob& member, std::string message) {
    return {severity, std::move(code), role, member.file, std::move(message)};
}

// An imaginary mode is stored as a negative number, so the sign alone selects it and a zero is not
// counted. The job's order is kept.
std::vector<double> imaginaryFrequencies(const Estructura& job) {
    std::vector<double> imaginary;
    for (double f : job.frequencies.values)
        if (f < 0.0) imaginary.push_back(f);
    return imaginary;
}

// Formula, charge and multiplicity against the first member.
void sameMolecule(const std::vector<EnsembleMemberJob>& members, std::optional<Role> role,
                  std::vector<Finding>& out) {
    const EnsembleMemberJob& first = members.front();
    const ElementCounts firstCounts = elementCounts(first.job->geometry.atoms);
    const auto firstCharge = chargeAndMultiplicity(*first.job);
    // A single member passes without findings. If the first file is the odd one out, the others
    // are reported, since they are measured against it.
    for (std::size_t i = 1; i < members.size(); ++i) {
        const EnsembleMemberJob& m = members[i];
        const ElementCounts counts = elementCounts(m.job->geometry.atoms);
        // Without atoms on either side there is nothing to compare, so the test is skipped. The
        // three tests are independent: one member can collect a finding from each.
        if (!counts.empty() && !firstCounts.empty() && counts != firstCounts)
            out.push_back(memberFinding(
                Severity::Error, "ensemble-member", role, m,
                fileName(m.file) + " is " + formulaText(counts) + " but " + fileName(first.file) +
                    " is " + formulaText(firstCounts) +
                    ": the conformers of one species hold the same atoms. Remove the file that "
                    "belongs to another species."));
        const auto charge = chargeAndMultiplicity(*m.job);
        if (charge && firstCharge && charge != firstCharge)
            out.push_back(
                memberFinding(Severity::Error, "ensemble-member", role, m,
                              fileName(m.file) + " has charge " + std::to_string(charge->first) +
                                  " and multiplicity " + std::to_string(charge->second) + ", " +
                                  fileName(first.file) + " " + std::to_string(firstCharge->first) +
                                  " and " + std::to_string(firstCharge->second) +
                                  ": the conformers of one species share both."));
        if (!sameLevelOfTheory(*m.job, *first.job))
            out.push_back(memberFinding(
                Severity::Warning, "level-of-theory", role, m,
                fileName(m.file) + " was computed at " + levelOfTheoryText(*m.job) + ", " +
                    fileName(first.file) + " at " + levelOfTheoryText(*first.job) +
                    ": conformers' energies compare only at one level. Recompute them at one."));
    }
}

// Each member of a transition-state ensemble is a saddle point of the same reaction.
void sameSaddle(const std::vector<EnsembleMemberJob>& members, std::optional<Role> role,
                std::vector<Finding>& out) {
    // A given role decides. Without one the first member does: one imaginary frequency makes the
    // ensemble a transition state, while none or two ends the check without findings.
    const bool ts = role ? *role == Role::TransitionState
                         : imaginaryFrequencies(*members.front().job).size() == 1;
    if (!ts) return;
    // The reference is the lowest in electronic energy, not the first in the list; at equal
    // energies the earlier member is taken.
    const auto lowest = std::min_element(members.begin(), members.end(), [](auto& a, auto& b) {
        return a.electronicEnergyHartree < b.electronicEnergyHartree;
    });
    const std::vector<double> lowestImaginary = imaginaryFrequencies(*lowest->job);
    for (const EnsembleMemberJob& m : members) {
        const std::vector<double> imaginary = imaginaryFrequencies(*m.job);
        if (imaginary.size() != 1) {
            out.push_back(memberFinding(
                Severity::Error, "ensemble-member", role, m,
                fileName(m.file) + " has " + std::to_string(imaginary.size()) +
                    " imaginary frequencies, but each conformer of a transition state has "
                    "exactly one. Reoptimise it or leave it out."));
            // The comparison below reads the single imaginary frequency, so a member with none or
            // several must not reach it.
            continue;
        }
        // The loop runs by reference, so equal addresses mean the lowest member itself. If that
        // one lacks a single imaginary frequency there is no reference, and the others are checked
        // for their count only.
        if (&m == &*lowest || lowestImaginary.size() != 1) continue;
        const double reference = std::fabs(lowestImaginary.front());
        // Magnitudes are compared. With the lowest conformer at -400 cm-1 the limit is 200 cm-1:
        // -150 is warned about (250 away), -600 is not (exactly 200).
        if (std::fabs(std::fabs(imaginary.front()) - reference) >
            kOtherTsFrequencyRelative * reference)
            out.push_back(memberFinding(
                Severity::Warning, "ensemble-other-ts", role, m,
                fileName(m.file) + "'s imaginary frequency (" + fixedText(imaginary.front(), 2) +
                    " cm-1) differs by more than 50 % from that of the lowest conformer, " +
                    fileName(lowest->file) + " (" + fixedText(lowestImaginary.front(), 2) +
                    " cm-1): it may be the transition state of another reaction. Check its "
                    "imaginary mode."));
    }
}

bool sameConformer(const EnsembleMemberJob& a, const EnsembleMemberJob& b) {
    // Negating "within the limit" makes a NaN energy count as different; a plain "greater than"
    // would let it pass as a match. The rotational test below is written the same way.
    if (!(std::fabs(a.electronicEnergyHartree - b.electronicEnergyHartree) <=
          kDuplicateEnergyHartree))
        return false;
    // Two atoms both have empty lists, so for them the energy alone decides.
    if (a.rotationalTemperaturesK.size() != b.rotationalTemperaturesK.size()) return false;
    for (std::size_t i = 0; i < a.rotationalTemperaturesK.size(); ++i) {
        const double x = a.rotationalTemperaturesK[i], y = b.rotationalTemperaturesK[i];
        if (!(std::fabs(x - y) <= kDuplicateRotationRelative * std::fabs(x))) return false;
    }
    return true;
}

// The first copy of each conformer is kept.
std::vector<std::size_t> withoutDuplicates(const std::vector<EnsembleMemberJob>& members,
                                           std::optional<Role> role, std::vector<Finding>& out) {
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Members are compared with kept ones only. With energies 0, 0.8e-5 and 1.6e-5 hartree and
        // equal rotations, the second is dropped as a copy of the first, but the third is kept,
        // being 1.6e-5 from the first.
        const auto copy = std::find_if(kept.begin(), kept.end(), [&](std::size_t k) {
            return sameConformer(members[k], members[i]);
        });
        if (copy == kept.end()) {
            kept.push_back(i);
            continue;
        }
        out.push_back(memberFinding(
            Severity::Warning, "duplicate-conformer", role, members[i],
            fileName(members[i].file) + " and " + fileName(members[*copy].file) +
                " are one conformer (energies within 1e-5 hartree, rotational constants within "
                "0.1 %): it is counted once. A mirror image is counted with a member's "
                "degeneracy, not with a second file."));
    }
    return kept;
}

}  // namespace

EnsembleCheck checkEnsemble(const std::vector<EnsembleMemberJob>& members,
                            std::optional<Role> role) {
    EnsembleCheck check;
    // The passes below read members.front() and the lowest member, which an empty list does not
    // have.
    if (members.empty()) return check;
    sameMolecule(members, role, check.findings);
    sameSaddle(members, role, check.findings);
    // The kept values are ascending indices into the caller's list, and the first member is among
    // them.
    check.kept = withoutDuplicates(members, role, check.findings);
    return check;
}

}  // namespace kinetra
