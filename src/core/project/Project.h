// SPDX-License-Identifier: MIT
#pragma once
// A project file: named species, each a job of an output file, and named reaction steps built
// from them, with run options for all steps and for each. TOML; docs/project-format.md gives
// every key. Reading checks the file and that each named output exists, and reads no output.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CK/Tunnelling.h"
#include "error/KinetraError.h"
#include "kinetics/RateScan.h"
#include "kinetics/RunRequest.h"
#include "thermo/Ensemble.h"
#include "thermo/Thermochemistry.h"

namespace kinetra {

/// What a project file may hold; past these it is refused. Temperatures are capped by
/// kMaxTemperatures (text/TemperatureList.h), jobs by kMaxJobs (job/LineSource.h).
inline constexpr std::size_t kMaxProjectBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxProjectSpecies = 100000;
inline constexpr std::size_t kMaxProjectSteps = 100000;
/// The conformers of one species, globs expanded.
inline constexpr std::size_t kMaxProjectConformers = 100000;
/// An integer written where a number is wanted is read exactly up to 2^53, and refused past it.
inline constexpr std::int64_t kMaxExactInteger = std::int64_t{1} << 53;
/// The mistakes listed at most; one more line counts the others.
inline constexpr std::size_t kMaxProjectProblems = 100;

/// Every mistake of a project file, one "FILE:LINE:COLUMN: message" per line of what().
class ProjectError : public KinetraError {
public:
    explicit ProjectError(std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

/// One member of a species given as conformers; the paths resolved as a species' `file`.
struct ProjectConformer {
    std::filesystem::path file;
    std::optional<std::size_t> job;
    std::optional<std::filesystem::path> energyFile;
    std::optional<std::size_t> energyJob;
    double degeneracy = 1.0;  // >= 1; 2 counts a member's mirror image
    bool fileAbsolute = false;
    bool energyFileAbsolute = false;

    bool operator==(const ProjectConformer&) const = default;
};

/// One species: a job of an output file, and optionally the energy from a job of another. A
/// species given as conformers holds them all, and its file, job and energy are the first
/// member's, so that a caller that takes one job per species finds one.
struct ProjectSpecies {
    std::string name;
    std::filesystem::path file;      // resolved: absolute, or joined to the project's folder
    std::optional<std::size_t> job;  // counted from 0; absent: the command's own rule
    std::optional<std::filesystem::path> energyFile;  // resolved as `file`
    std::optional<std::size_t> energyJob;             // only with energyFile
    /// The file wrote the path absolute: writeProject writes it so again instead of relative.
    bool fileAbsolute = false;
    bool energyFileAbsolute = false;
    /// The energy file's energy of this method ("ccsd(t)-f12a"); absent: the highest printed.
    std::optional<std::string> energyMethod{};   // only with energyFile
    std::vector<ProjectConformer> conformers{};  // empty: the species was given by `file`
    std::optional<EnsembleRule> ensemble{};      // as written; absent: Boltzmann

    /// Given as more than one conformer: a rate scan combines them, the classic run refuses.
    bool isEnsemble() const { return conformers.size() > 1; }

    bool operator==(const ProjectSpecies&) const = default;
};

/// Options of [defaults] or of one step; absent ones fall back step -> defaults -> the
/// command's own values (stepSettings).
struct ProjectOptions {
    std::optional<std::vector<double>> temperaturesK;  // absent: the classic run
    std::optional<TunnellingModel> tunnelling;
    std::optional<LowModeEntropy> qrrho;
    std::optional<LowModeEnthalpy> qhEnthalpy;
    std::optional<double> cutoffPerCm;
    std::optional<double> frequencyScale;
    std::optional<ScanStandardState> standardState;
    std::optional<double> degeneracy;
    std::optional<bool> cage;
    std::optional<bool> diffusion;
    std::optional<std::string> solvent;  // a name of kSolventNames
    std::optional<double> radius1Angstrom;
    std::optional<double> radius2Angstrom;
    std::optional<double> reactionDistanceAngstrom;
    std::optional<double> viscosityPaS;

    bool operator==(const ProjectOptions&) const = default;
};

/// A reaction step by species names; the step's name is its run's title.
struct ProjectStep {
    std::string name;
    std::vector<std::string> reactants;  // 1 or 2
    std::string ts;
    std::vector<std::string> products;  // 0 to 2
    ProjectOptions options;             // what the step sets itself

    bool operator==(const ProjectStep&) const = default;
};

struct Project {
    ProjectOptions defaults;
    std::vector<ProjectSpecies> species;  // in the file's order
    std::vector<ProjectStep> steps;       // in the file's order
    // Name -> position in species / steps; indexNames() rebuilds them after a change.
    std::map<std::string, std::size_t, std::less<>> speciesIndex;
    std::map<std::string, std::size_t, std::less<>> stepIndex;

    void indexNames();
    /// Null for a name not in the project.
    const ProjectSpecies* findSpecies(std::string_view name) const;
    const ProjectStep* findStep(std::string_view name) const;

    bool operator==(const Project&) const = default;
};

/// A step's options after falling back on the defaults and on the command's own values.
struct StepSettings {
    RunSettings run;                            // title: the step's name
    std::vector<double> temperaturesK;          // empty: the classic run at the species' T
    std::optional<TunnellingModel> tunnelling;  // absent: the command's own model
    ThermoOptions thermo;
    ScanStandardState standardState = ScanStandardState::OneMolar;
    std::optional<double> viscosityPaS;  // overrides the solvent's
};

StepSettings stepSettings(const Project& project, const ProjectStep& step);

/// Reads and checks a project file; throws ProjectError listing every mistake, naming the file
/// as `path` gives it. Paths in the file are relative to its folder, that of the file a symbolic
/// link points to when `path` is one. A path that is not a regular file (a FIFO, a folder, a
/// device, a loop of links) or holds more than kMaxProjectBytes is refused before it is read.
Project readProject(const std::string& path);
/// The same for text already read; `path` names the file and locates relative paths.
Project parseProject(std::string_view text, const std::string& path);

/// The project as TOML text for a file at `projectPath`, paths relative to its folder where
/// they can be (those a species marks absolute as they are), that of the file a symbolic link
/// points to when `projectPath` is one; parseProject of the text at that path gives the project
/// back.
std::string writeProject(const Project& project, const std::string& projectPath);

}  // namespace kinetra
