// SPDX-License-Identifier: MIT
#pragma once
// A run as one JSON object for scripts: every input and result, NaN and infinities as null, and
// the run's findings.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunOptions.h"
#include "kinetics/Diagnostics.h"
#include "kinetics/Ejecucion.h"

namespace kinetra::cli {

/// A number as the JSON outputs write it: NaN and infinities as null.
nlohmann::ordered_json jsonNumber(double value);

/// The findings as `diagnostics` lists them: severity, code, role, file and message each.
nlohmann::ordered_json findingsJson(const std::vector<Finding>& findings);

nlohmann::ordered_json runJson(const Ejecucion& run, const RunOptions& options,
                               const std::vector<Finding>& findings);

/// runJson indented by 2, with a final line end; bytes of a title or path that are not UTF-8
/// become U+FFFD instead of failing.
std::string runJsonText(const Ejecucion& run, const RunOptions& options,
                        const std::vector<Finding>& findings);

}  // namespace kinetra::cli
