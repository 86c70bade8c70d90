// SPDX-License-Identifier: MIT
#pragma once
// Running kinetra-cli from the tests: the fixtures' paths, and one run with its exit status,
// standard output and standard error.

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kinetra::cli_testing {

inline const std::string kData = KINETRA_TEST_DATA;

inline std::string dataFile(const std::string& name) { return kData + "/" + name; }

/// A command followed by the species options of the S1 step, CH4 + NH2 -> CH3 + NH3.
inline std::vector<std::string> withS1Species(std::vector<std::string> args,
                                              const std::string& product2 = "s1_nh3_freq.out") {
    for (const auto& [option, file] :
         {std::pair<std::string, std::string>{"--react1", "s1_ch4_freq.out"},
          {"--react2", "s1_nh2_freq.out"},
          {"--ts", "s1_ts1_freq.out"},
          {"--prod1", "s1_ch3_freq.out"},
          {"--prod2", product2}}) {
        args.push_back(option);
        args.push_back(dataFile(file));
    }
    return args;
}

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A copy of the data file `name` at `to` with every `from` text replaced by its `to` text: a
/// real output made into the case a test needs (an energy raised, another atom).
inline void editedCopy(const std::string& name, const std::filesystem::path& to,
                       const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string text = slurp(dataFile(name));
    for (const auto& [from, into] : edits)
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
            text.replace(at, from.size(), into);
            at += into.size();
        }
    std::ofstream(to, std::ios::binary) << text;
}

/// For the shell, whatever the argument holds.
inline std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// `stdoutTo` replaces the redirection of standard output (">/dev/full", ">&-"); `out` is then
/// empty. Each run has a folder of its own, removed after it.
inline CliResult runCli(const std::vector<std::string>& args, const std::string& stdoutTo = "") {
    static std::atomic<int> runs{0};
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() /
        ("kinetra-cli-test-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    fs::create_directories(dir);
    std::string command = quoted(KINETRA_CLI);
    for (const auto& a : args) command += " " + quoted(a);
    command += stdoutTo.empty() ? " >" + quoted((dir / "out").string()) : " " + stdoutTo;
    command += " 2>" + quoted((dir / "err").string());
    const int raw = std::system(command.c_str());
    CliResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = slurp(dir / "out");
    result.err = slurp(dir / "err");
    fs::remove_all(dir);
    return result;
}

}  // namespace kinetra::cli_testing
