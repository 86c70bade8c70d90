// SPDX-License-Identifier: MIT
#pragma once
// What a check found: a severity, a stable code, the row and file it concerns and one sentence
// a chemist can act on. Every path (the run, scans, batches, the windows) speaks in findings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kinetics/Role.h"

namespace kinetra {

enum class Severity { Error, Warning };

/// One finding. `code` is stable (scripts and tests match it); `message` says what is wrong and
/// what to do, on one line.
struct Finding {
    Severity severity = Severity::Error;
    std::string code;
    std::optional<Role> role;  // the row it concerns, if one
    std::string file;          // the species' file, empty when none
    std::string message;
};

/// "error" or "warning".
std::string_view severityName(Severity severity);
/// "error: Product-1: message [code]", as standard error and the window's list show it.
std::string findingLine(const Finding& finding);
bool hasErrors(const std::vector<Finding>& findings);
bool hasWarnings(const std::vector<Finding>& findings);

}  // namespace kinetra
