// SPDX-License-Identifier: MIT
#include "kinetics/Finding.h"

#include <algorithm>

namespace kinetra {

// Turns findings into display text and tells whether a list holds an error or a warning.
std::string_view severityName(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

std::string findingLine(const Finding& f) {
    std::string line(severityName(f.severity));
    line += ": ";
    // The role prefix appears only when a role is set; the file is not part of the line.
    if (f.role) line += std::string(roleLabel(*f.role)) + ": ";
    return line + f.message + " [" + f.code + "]";
}

// An empty list has no errors, so it counts as passed.
bool hasErrors(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::Error; });
}

bool hasWarnings(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::Warning; });
}

}  // namespace kinetra
