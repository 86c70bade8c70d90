// SPDX-License-Identifier: MIT
#pragma once
// Reading decimal text as a double, shared by the log reader's number matches and the number
// boxes: correct rounding, and a magnitude outside the double range is no error.

#include <optional>
#include <string_view>

namespace kinetra {

/// The double nearest to an unsigned decimal "digits[.digits][(e|E)[+|-]digits]". A magnitude
/// above the double range reads as inf, one below it as 0. Nullopt when the text is not wholly
/// such a decimal; callers check their own grammar first and word their own errors.
std::optional<double> nearestDouble(std::string_view decimal);

}  // namespace kinetra
