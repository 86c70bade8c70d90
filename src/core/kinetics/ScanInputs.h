// SPDX-License-Identifier: MIT
#pragma once
// The species of a rate scan from the jobs that hold them: each role's thermochemistry inputs
// from its frequency job, the electronic energy from another job where one is given, and the
// transition state's imaginary frequency.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kinetics/RateScan.h"
#include "kinetics/RunRequest.h"
#include "thermo/JobThermo.h"

namespace kinetra {

/// One role of a scan: the frequency job, and optionally the job of its electronic energy.
struct ScanSpeciesJob {
    EstructuraPtr job;
    std::string file;  // as the user gave it, for messages
    std::optional<ChosenEnergy> energy;
    EstructuraPtr energyJob;  // the job `energy` came from, checked against `job`
    std::string energyFile;
};

using ScanSpeciesJobs = std::array<std::optional<ScanSpeciesJob>, 5>;  // by roleIndex

/// Fills the request's species and imaginary frequency from the jobs (the largest negative
/// frequency of the transition state; NaN when it has none). Returns the step's checks
/// (checkStep: errors among them mean the scan must not be computed), then what was said about
/// the reading (modes left out, stars recovered) as warnings naming the role. Throws ThermoError
/// naming the role and file when a job has no usable thermochemistry block.
std::vector<Finding> fillScanSpecies(ScanRequest& request, const ScanSpeciesJobs& species);

/// The job of FILE[:N] a temperature scan takes: N, or the only job, or the last with a
/// thermochemistry block. Reads Gaussian and ORCA files; ReadError and ThermoError pass out.
ScanSpeciesJob loadScanSpecies(const std::string& file, std::optional<std::size_t> job);

/// The electronic energy of job N of a file's jobs (N absent: the only or the last job), as
/// jobElectronicEnergy chooses it or of the named `method` (energyOfMethod), its source named
/// with the file; throws ThermoError when the job printed none, JobNotFound when there is no
/// job N.
ChosenEnergy electronicEnergyOf(const std::vector<EstructuraPtr>& jobs, const std::string& file,
                                std::optional<std::size_t> job, std::string_view method = {});

/// Gives `species` the electronic energy of job N of `jobs` (read from `file`), as
/// electronicEnergyOf chooses it, with the job it came from.
void takeEnergyFrom(ScanSpeciesJob& species, const std::vector<EstructuraPtr>& jobs,
                    const std::string& file, std::optional<std::size_t> job,
                    std::string_view method = {});

/// electronicEnergyOf the jobs of FILE, read here; ReadError passes out.
ChosenEnergy loadElectronicEnergy(const std::string& file, std::optional<std::size_t> job);

/// The frequency scale factor the transition state's job used, when it used one: a scan takes
/// it when none is given.
std::optional<double> transitionStateScale(const ScanSpeciesJobs& species);

/// One conformer of a role given as several: its job, the file and the job's index in it, its
/// thermochemistry (the energy already taken) and its degeneracy.
struct ScanConformer {
    EstructuraPtr job;
    std::string file;
    std::size_t index = 0;
    JobThermo thermo;
    double degeneracy = 1.0;
};

/// Sets the role's ensemble on the request: the conformers checked together (findings appended
/// to `notes`), each duplicate's second copy left out; a transition state's imaginary frequency
/// becomes its lowest-energy member's. `conformers` is not empty.
void setScanEnsemble(ScanRequest& request, Role role, const std::vector<ScanConformer>& conformers,
                     EnsembleRule rule, std::vector<Finding>& notes);

/// Gives each finding about a row that names no file the row's file.
void nameFindingFiles(std::vector<Finding>& findings, const ScanSpeciesJobs& species);

}  // namespace kinetra
