// SPDX-License-Identifier: MIT
#pragma once
// Which program wrote a job's output file, and how messages name it.

#include <string_view>

namespace kinetra {

enum class SourceProgram { Gaussian, Orca };

/// "Gaussian", "ORCA": as the messages name the program.
constexpr std::string_view programName(SourceProgram program) {
    return program == SourceProgram::Orca ? "ORCA" : "Gaussian";
}

/// "a Gaussian output", "an ORCA output": what a refused input is not.
constexpr std::string_view anOutputOf(SourceProgram program) {
    return program == SourceProgram::Orca ? "an ORCA output" : "a Gaussian output";
}

/// For a path no reader has looked at yet.
inline constexpr std::string_view kAnyOutput = "a Gaussian or ORCA output";

}  // namespace kinetra
