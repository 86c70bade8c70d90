// SPDX-License-Identifier: MIT
#pragma once
// What a run is made of, in one value shared by the desktop program, kinetra-cli, the tests and
// the benchmarks: the species of the five roles, each with the file and job it came from, and
// the options, with the main window's defaults in one place.

#include <array>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error/KinetraError.h"
#include "kinetics/Ejecucion.h"
#include "kinetics/Finding.h"
#include "kinetics/Role.h"

namespace kinetra {

/// A file holds no job, or not the job asked for.
class JobNotFound : public KinetraError {
public:
    using KinetraError::KinetraError;
};

/// One chosen structure and where it came from.
struct Species {
    EstructuraPtr structure;
    std::string file;     // the path as given
    std::size_t job = 0;  // counted from 0 in the file
};

/// The options of a run, with the main window's starting values.
struct RunSettings {
    static constexpr const char* kDefaultTitle = "Title";
    static constexpr const char* kDefaultDegeneracyText = "1";
    static constexpr const char* kDefaultTemperatureText = "298.15";  // shown, never read

    std::string title = kDefaultTitle;
    bool cage = false;
    bool diffusion = false;
    std::string solvent;
    // Lengths in Angstrom; an empty box reads as 0.
    double radius1 = 0.0;
    double radius2 = 0.0;
    double distance = 0.0;
    double degeneracy = 1.0;
    bool printData = false;
};

struct RunRequest {
    std::array<std::optional<Species>, 5> species;
    RunSettings settings;

    std::optional<Species>& operator[](Role role) { return species[roleIndex(role)]; }
    const std::optional<Species>& operator[](Role role) const { return species[roleIndex(role)]; }
    /// The structure of a role, or null when the role is empty.
    EstructuraPtr structure(Role role) const;
};

/// The job a file gives when none is named: its only job, or its last. Throws JobNotFound for a
/// file without jobs.
std::size_t defaultJob(const std::vector<EstructuraPtr>& jobs, const std::string& file);

/// `jobs[job]`, or the default job without `job`; throws JobNotFound naming the file and count.
Species chooseSpecies(const std::vector<EstructuraPtr>& jobs, const std::string& file,
                      std::optional<std::size_t> job);

/// Reads `file` and chooses as chooseSpecies does; ReadError and JobNotFound pass out.
Species loadSpecies(const std::string& file, std::optional<std::size_t> job = std::nullopt);

/// The name each species goes by in pictures and messages: its file name, or, when two species
/// of different files share a file name, the shortest tail of the path that tells them apart;
/// the same file with another job adds ":N". Empty for an empty role.
std::array<std::string, 5> displayNames(const RunRequest& request);

/// Builds the run from the request (exception_tunnel without a transition state).
std::unique_ptr<Ejecucion> makeRun(const RunRequest& request);

/// A request run from start to end, with every finding.
struct RunOutcome {
    std::unique_ptr<Ejecucion> run;  // null when construction failed
    std::vector<Finding> findings;
    std::exception_ptr error;  // what construction or `run` threw
    std::string errorMessage;  // its message, as the run's own error words it

    /// True when the run completed and no finding is an error: the result can be shown.
    bool produced() const { return run && !error && !hasErrors(findings); }
};

/// Checks the request, builds and runs it, checks the results or explains the failure. Never
/// throws for what the run throws; the error is kept in the outcome.
RunOutcome computeRun(const RunRequest& request);

}  // namespace kinetra
