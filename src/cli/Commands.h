#pragma once
// The commands of kinetra-cli. Each returns the process exit status: 0 done, 1 a failed read or
// run (message on standard error, nothing on standard output), 2 a bad command line.

#include <ostream>
#include <string>
#include <vector>

namespace kinetra::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

/// A command line that cannot be carried out as written.
struct UsageError {
    std::string message;
};

std::string usageText();

int structuresCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// Writes a picture file and prints nothing on standard output; exit 2 in a build without Qt.
int plotCommand(const std::vector<std::string>& args, std::ostream& err);

}  // namespace kinetra::cli
