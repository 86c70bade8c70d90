// SPDX-License-Identifier: MIT
#pragma once
// The number-to-text rules: every number the program writes (text forms, panels, value boxes,
// the report) goes through these, so the desktop program and kinetra-cli write the same bytes.

#include <string>

namespace kinetra {

/// A number as the recognisers hand it on: a double, or a whole number (written without a point).
/// `no_nan_value` uses the whole-number form for the 0 that stands in for NaN.
struct Number {
    double value = 0.0;
    bool whole = false;
};

/// Shortest text that reads back to the same double: "298.15", "5.0", "-0.0", "1e-05",
/// "1.5e+16", "nan", "inf", "-inf". Exponent form below 1e-4 and from 1e16 up.
std::string numberText(double value);

/// A whole number without a point ("0", "2"); a double as numberText(double).
std::string numberText(Number number);
std::string wholeNumberText(long long value);

/// Rounded to two (three) decimals from the exact double, exact ties to even, then numberText.
std::string twoDecimalText(double value);
std::string threeDecimalText(double value);

/// Exactly `decimals` decimals (0 to 17) in fixed notation, as messages write energies:
/// "10.00", "-0.00"; "nan", "inf", "-inf".
std::string fixedText(double value, int decimals);

/// "1.23e+05", "4.56e-03"; "nan", "inf", "-inf".
std::string scientificText(double value);

}  // namespace kinetra
