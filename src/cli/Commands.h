// SPDX-License-Identifier: MIT
#pragma once
// The commands of kinetra-cli. Each returns its exit status and what it prints on standard
// output; main writes that and checks that it arrived. Exit status: 0 the result was produced
// (warnings allowed), 1 it could not be (an error finding, a failed read or write; the reasons on
// standard error, nothing on standard output), 2 a bad command line.

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PlotOptions.h"
#include "RunOptions.h"

namespace kinetra::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

/// A command line that cannot be carried out as written.
struct UsageError {
    std::string message;
};

/// The --temperatures list, empty for an empty text; a list that cannot be read is a UsageError.
std::vector<double> temperaturesOption(const std::string& text);

/// A glob that matches no file.
class NoFileMatches : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Each argument as given, or the files its glob (`*`, `?`, `[`) matches in byte order, expanded
/// here and never by a shell; throws NoFileMatches ("no file matches confs/*.log").
std::vector<std::string> expandFileArguments(const std::vector<std::string>& args);

struct CommandResult {
    int status = kExitOk;
    std::string out;  // for standard output; empty unless the result was produced
    /// Writes a long output as it goes, in place of `out`.
    std::function<void(std::ostream&)> stream;
};

CommandResult structuresCommand(const std::string& file, std::ostream& err);
CommandResult runCommand(const RunOptions& options, std::ostream& err);
/// Writes a picture file and prints nothing on standard output.
CommandResult plotCommand(const RunOptions& options, const PlotOptions& plot, std::ostream& err);

}  // namespace kinetra::cli
