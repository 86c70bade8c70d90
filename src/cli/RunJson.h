#pragma once
// A run as one JSON object for scripts: every input and result, NaN and infinities as null.

#include <nlohmann/json.hpp>

#include "RunOptions.h"
#include "kinetics/Ejecucion.h"

namespace kinetra::cli {

nlohmann::ordered_json runJson(const Ejecucion& run, const RunOptions& options);

}  // namespace kinetra::cli
