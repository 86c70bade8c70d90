// SPDX-License-Identifier: MIT
#pragma once
// The command line of `kinetra-cli run` (and the run part of `plot`), declared on CLI11, and the
// run request it makes.

#include <array>
#include <optional>
#include <string>

#include "kinetics/RunRequest.h"

namespace CLI {
class App;
}

namespace kinetra::cli {

/// A file with an optional job number: "ts.log" or "ts.log:1".
struct JobSource {
    std::string path;
    std::optional<std::size_t> job;  // counted from 0; absent = the only or the last job
};

enum class RunOutput { Report, Panels, Json };

struct RunOptions {
    std::array<std::optional<JobSource>, 5> sources;  // by roleIndex
    RunSettings settings;                             // the main window's defaults until given
    bool strict = false;
    RunOutput output = RunOutput::Report;

    const std::optional<JobSource>& operator[](Role role) const { return sources[roleIndex(role)]; }
};

/// Declares the options of a run on `command`; parsing fills `options`. With `outputs`, also
/// --panels and --json, which exclude each other.
void addRunOptions(CLI::App& command, RunOptions& options, bool outputs);

/// What CLI11 cannot say about a parsed run: a solvent outside the table, diffusion without a
/// solvent. Throws UsageError.
void checkRunOptions(const RunOptions& options);

/// The solvents of the viscosity table, each in double quotes: "Benzene", "Gas phase (Air)",
/// "Pentyl ethanoate", "Water".
std::string solventList();

/// Reads each given file and chooses its job; ReadError and JobNotFound pass out.
RunRequest runRequest(const RunOptions& options);

/// "FILE:N" takes job N when N is all digits; any other text is a plain path. Throws UsageError
/// for a job number too large to count.
JobSource parseJobSource(const std::string& text);

}  // namespace kinetra::cli
