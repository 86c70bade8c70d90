// SPDX-License-Identifier: MIT
#pragma once
// What a run is made of, in one value shared by the desktop program, kinetra-cli, the tests and
// the benchmarks: the species of the five roles, each with the file and job it came from, and
// the options, with the main window's defaults in one place.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error/KinetraError.h"
#include "kinetics/Ejecucion.h"

namespace kinetra {

/// The five rows of the main window, in the order the run takes them.
enum class Role { React1, React2, TransitionState, Product1, Product2 };
inline constexpr std::array<Role, 5> kRoles = {Role::React1, Role::React2, Role::TransitionState,
                                               Role::Product1, Role::Product2};
inline constexpr std::size_t roleIndex(Role role) { return static_cast<std::size_t>(role); }
/// The role as the window labels it: "React-1", "Transition state" ...
std::string_view roleLabel(Role role);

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

}  // namespace kinetra
