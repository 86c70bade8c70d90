// SPDX-License-Identifier: MIT
#pragma once
// The number texts the pictures write: energies and ticks with a fixed count of decimals.

#include <string>

namespace kinetra {

/// `value` with exactly `decimals` decimals (0 to 17) in fixed notation; never "-0.00", nan,
/// inf and -inf as the number texts write them. Independent of the C locale.
std::string fixedDecimalText(double value, int decimals);

}  // namespace kinetra
