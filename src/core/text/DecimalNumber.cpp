// SPDX-License-Identifier: MIT
#include "text/DecimalNumber.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace kinetra {
namespace {

// The exponent after e or E, saturated: only its size against the ~330 of the double range
// matters.
long long exponentOf(std::string_view decimal) {
    const auto e = decimal.find_first_of("eE");
    if (e == std::string_view::npos) return 0;
    std::size_t pos = e + 1;
    const bool negative = pos < decimal.size() && decimal[pos] == '-';
    if (pos < decimal.size() && (decimal[pos] == '+' || decimal[pos] == '-')) ++pos;
    long long exponent = 0;
    for (; pos < decimal.size(); ++pos)
        exponent = exponent > 1'000'000'000 ? exponent : exponent * 10 + (decimal[pos] - '0');
    return negative ? -exponent : exponent;
}

// For a decimal that from_chars found out of range: does it lie above the range (or below)?
bool aboveRange(std::string_view decimal) {
    const std::string_view mantissa = decimal.substr(0, decimal.find_first_of("eE"));
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstNonZero = mantissa.find_first_not_of("0.");
    if (firstNonZero == std::string_view::npos) return false;
    // Decimal exponent of the leading significant digit.
    const long long leading = firstNonZero < point
                                  ? static_cast<long long>(point - firstNonZero) - 1
                                  : -static_cast<long long>(firstNonZero - point);
    return leading + exponentOf(decimal) > 0;
}

}  // namespace

std::optional<double> nearestDouble(std::string_view decimal) {
    double value = 0.0;
    const char* const end = decimal.data() + decimal.size();
    const auto [ptr, ec] = std::from_chars(decimal.data(), end, value, std::chars_format::general);
    if (ptr != end) return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        return aboveRange(decimal) ? std::numeric_limits<double>::infinity() : 0.0;
    if (ec != std::errc{}) return std::nullopt;
    return value;
}

}  // namespace kinetra
