// SPDX-License-Identifier: MIT
#pragma once
// The temperatures a user types: "A:B:STEP" (from A by STEP up to B, B included when reached)
// or "T1,T2,...". Shared by the command line, the windows and project files.

#include <cstddef>
#include <string_view>
#include <vector>

#include "error/KinetraError.h"

namespace kinetra {

class TemperatureListError : public KinetraError {
public:
    using KinetraError::KinetraError;
};

inline constexpr std::size_t kMaxTemperatures = 100000;

/// Throws TemperatureListError for text that is neither form, a temperature that is not a
/// positive finite number, a range whose step is not positive or whose end is below its start,
/// or more than kMaxTemperatures values.
std::vector<double> parseTemperatures(std::string_view text);

/// A..B by STEP: A + i STEP for i = 0, 1, ... while it does not pass B (by more than a
/// rounding's worth, so that 200:2000:100 ends on 2000).
std::vector<double> temperatureRange(double from, double to, double step);

}  // namespace kinetra
