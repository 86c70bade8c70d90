#pragma once
// The command line of `kinetra-cli run`, parsed before anything is read.

#include <optional>
#include <string>
#include <vector>

namespace kinetra::cli {

/// A file with an optional job number: "ts.log" or "ts.log:1".
struct JobSource {
    std::string path;
    std::optional<std::size_t> job;  // counted from 0; absent = the only or the last job
};

enum class RunOutput { Report, Panels, Json };

struct RunOptions {
    std::string title = "Title";
    std::optional<JobSource> react1, react2, ts, prod1, prod2;
    bool cage = false;
    bool diffusion = false;
    bool printData = false;
    std::string solvent;
    // The main window's boxes: radii and distance start empty (0.0), the degeneracy at "1".
    double radius1 = 0.0;
    double radius2 = 0.0;
    double distance = 0.0;
    double degeneracy = 1.0;
    RunOutput output = RunOutput::Report;
};

/// Throws UsageError for an unknown option, a missing value or a number that does not read.
RunOptions parseRunOptions(const std::vector<std::string>& args);

/// True for an option of `run` that takes the next argument as its value ("--title" ...).
bool isRunValueOption(const std::string& arg);

/// "FILE:N" takes job N when N is all digits; any other text is a plain path.
JobSource parseJobSource(const std::string& text);

}  // namespace kinetra::cli
