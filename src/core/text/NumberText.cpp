// SPDX-License-Identifier: MIT
#include "text/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace kinetra {
namespace {

// NaN must be tested first: it compares false with 0 and would otherwise come out as "inf".
std::string nonFiniteText(double value) {
    if (std::isnan(value)) return "nan";
    return value < 0 ? "-inf" : "inf";
}

// Rounds through fixed notation with `decimals` places; to_chars rounds from the exact binary
// value and sends exact ties to even.
double roundToDecimals(double value, int decimals) {
    // 400 bytes hold the widest double: a sign, 309 digits, the point and the few decimals asked
    // for. As examples, 2.675 is stored slightly low and gives 2.67, and the exact tie 0.125 gives
    // 0.12.
    char buffer[400];
    const auto out =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    double rounded = 0.0;
    std::from_chars(buffer, out.ptr, rounded);
    return rounded;
}

}  // namespace

std::string numberText(double value) {
    if (!std::isfinite(value)) return nonFiniteText(value);

    // Shortest round-trip digits, in scientific form: "d.ddde[+-]x".
    char buffer[64];
    const auto out =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string sci(buffer, out.ptr);
    const auto ePos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + ePos + 1);

    std::string sign;
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i) {
        const char c = sci[i];
        if (c == '-')
            sign = "-";
        else if (c != '.')
            digits += c;
    }

    // Positional layout covers exponents -4 to 15: 0.0001 stays "0.0001", while 0.00001 becomes
    // "1e-05" and 1e16 becomes "1e+16".
    if (exponent < -4 || exponent >= 16) {
        std::string text = sign + digits.substr(0, 1);
        if (digits.size() > 1) text += "." + digits.substr(1);
        text += exponent < 0 ? "e-" : "e+";
        const int magnitude = std::abs(exponent);
        // Pads the exponent to at least two digits.
        if (magnitude < 10) text += '0';
        text += std::to_string(magnitude);
        return text;
    }

    std::string intPart;
    std::string fracPart;
    if (exponent < 0) {
        intPart = "0";
        // For 0.00123 the exponent is -3, so two zeros go before "123".
        fracPart = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            // Fewer digits than integer places: 1200 has digits "12" and four places, so two zeros
            // are appended.
            intPart = digits + std::string(intDigits - digits.size(), '0');
        } else {
            intPart = digits.substr(0, intDigits);
            fracPart = digits.substr(intDigits);
        }
    }
    // A double keeps a decimal part even when integral, so 5 prints as "5.0".
    if (fracPart.empty()) fracPart = "0";
    return sign + intPart + "." + fracPart;
}

// A whole number prints without ".0". The finite test comes before the cast because converting NaN
// or inf to an integer is undefined; the value must also fit a long long.
std::string numberText(Number number) {
    if (number.whole && std::isfinite(number.value))
        return wholeNumberText(static_cast<long long>(number.value));
    return numberText(number.value);
}

std::string wholeNumberText(long long value) { return std::to_string(value); }

// Unlike twoDecimalText, this keeps trailing zeros: 1.5 with 2 decimals is "1.50". A count outside
// 0 to 17 is clamped to the nearer end.
std::string fixedText(double value, int decimals) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Room for the widest double in fixed notation (309 digits) with its decimals.
    char buffer[400];
    const auto out = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                   decimals < 0    ? 0
                                   : decimals > 17 ? 17
                                                   : decimals);
    return std::string(buffer, out.ptr);
}

std::string twoDecimalText(double value) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    return numberText(roundToDecimals(value, 2));
}

std::string threeDecimalText(double value) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    return numberText(roundToDecimals(value, 3));
}

// Always two decimals in the mantissa and at least two exponent digits: 12345 gives "1.23e+04".
std::string scientificText(double value) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    char buffer[64];
    const auto out =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 2);
    return std::string(buffer, out.ptr);
}

}  // namespace kinetra
