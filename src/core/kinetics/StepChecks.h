// SPDX-License-Identifier: MIT
#pragma once
// The checks every path runs on the species of a step, whatever computes with them: the classic
// run, a rate scan, a batch, the windows. Each species on its own, then what they say together
// (one program, one level of theory, the same atoms and charge on both sides, a spin the
// reactants can give), and each high-level energy against the job it replaces the energy of.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kinetics/Diagnostics.h"

namespace kinetra {

/// The classic run keeps its texts and its run: there a few findings that are errors elsewhere
/// are warnings (an unbalanced step), and a degeneracy of 0 keeps its meaning.
enum class CheckPath { ClassicRun, Computation };

/// One role of a step: its frequency job and, when given, the job of its electronic energy.
struct StepJob {
    EstructuraPtr job;
    std::string file;
    EstructuraPtr energyJob;  // null: the frequency job's own energy
    std::string energyFile;
};
using StepJobs = std::array<std::optional<StepJob>, 5>;  // by roleIndex

/// The run request's species as a step (no energy jobs: the classic run takes none).
StepJobs stepJobs(const RunRequest& request);

/// Each species on its own (checkSpecies) and its energy job against its frequency job; off
/// the classic run an atom's single point needs no printed sums.
std::vector<Finding> checkEachSpecies(const StepJobs& jobs, CheckPath path = CheckPath::ClassicRun);
/// The step as a whole: programs, levels of theory, element balance, charges, spin, and whether
/// all species or none take an energy from another job.
std::vector<Finding> checkSpeciesTogether(const StepJobs& jobs, CheckPath path);
/// checkEachSpecies, then checkSpeciesTogether.
std::vector<Finding> checkStep(const StepJobs& jobs, CheckPath path);

/// A high-level energy's job against the frequency job it serves (`role` may be absent, as for
/// `thermo`): another formula, charge or multiplicity is an error, another geometry a warning.
std::vector<Finding> checkEnergyJob(std::optional<Role> role, const StepJob& species);

/// The route's method/basis ("b3lyp/6-31g*"), a composite method alone, or "" when none is found.
std::string levelOfTheoryText(const Estructura& job);
/// One method (closed or open shell alike) and one basis (its spellings alike); true when
/// either job names none.
bool sameLevelOfTheory(const Estructura& a, const Estructura& b);

/// A reaction path degeneracy the path cannot take: not finite or below 0 everywhere, and 0 too
/// outside the classic run.
std::vector<Finding> checkDegeneracy(double degeneracy, CheckPath path);

/// How far apart a single point's geometry may be from its frequency job's before it is likely
/// another conformer, Angstrom after the best superposition.
inline constexpr double kEnergyGeometryToleranceAngstrom = 0.05;

}  // namespace kinetra
