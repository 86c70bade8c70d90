#include "report/PlotText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kinetra {

std::string fixedDecimalText(double value, int decimals) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Room for the widest double in fixed notation (309 digits) with its decimals.
    char buffer[400];
    const auto out = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                   std::clamp(decimals, 0, 17));
    if (out.ec != std::errc()) return "?";
    std::string text(buffer, out.ptr);
    const bool allZero = std::all_of(text.begin(), text.end(),
                                     [](char c) { return c == '-' || c == '0' || c == '.'; });
    if (allZero && text.front() == '-') text.erase(0, 1);
    return text;
}

}  // namespace kinetra
