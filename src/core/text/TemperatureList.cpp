// SPDX-License-Identifier: MIT
#include "text/TemperatureList.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kinetra {

namespace {

// Typed text becomes a list of temperatures in kelvin, or a TemperatureListError that says which
// part was wrong. A colon selects the range form, whose three numbers go to temperatureRange;
// otherwise the text is read piece by piece between commas. Both forms read numbers through the
// same strict reader and stop at the same limit on the count.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

double number(std::string_view text, const char* what) {
    const std::string_view t = trimmed(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole piece must be used up, so "300K" fails; from_chars also takes "inf" and "nan",
    // which isfinite turns away.
    if (t.empty() || error != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        throw TemperatureListError(std::string(what) + " '" + std::string(t) + "' is not a number");
    return value;
}

void requirePositive(double value, const char* what) {
    // Written as a negation so that NaN fails too.
    if (!(value > 0.0)) throw TemperatureListError(std::string(what) + " must be above 0 K");
}

}  // namespace

std::vector<double> temperatureRange(double from, double to, double step) {
    requirePositive(from, "the first temperature");
    if (!(step > 0.0)) throw TemperatureListError("the step must be above 0 K");
    if (!(to >= from)) throw TemperatureListError("the range must end at or above its start");
    // The end is kept when rounding leaves it a hair past `to` (200:2000:100, 0.1 steps), and
    // only then: a relative 1e-12 is far above a double's rounding and far below a typed digit.
    const double count = std::floor((to - from) / step * (1.0 + 1e-12)) + 1.0;
    // Compared as a double, before the cast, because a tiny step can give a count too large for
    // size_t. 200:2000:100 gives 18 + 1 = 19 values.
    if (count > double(kMaxTemperatures))
        throw TemperatureListError("the range holds more than 100000 temperatures");
    std::vector<double> values;
    values.reserve(std::size_t(count));
    // Multiplying by the index keeps rounding errors from adding up along the range.
    for (std::size_t i = 0; i < std::size_t(count); ++i) values.push_back(from + double(i) * step);
    return values;
}

std::vector<double> parseTemperatures(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t.empty()) throw TemperatureListError("no temperature given");
    if (t.find(':') != std::string_view::npos) {
        const std::size_t first = t.find(':');
        const std::size_t second = t.find(':', first + 1);
        if (second == std::string_view::npos || t.find(':', second + 1) != std::string_view::npos)
            throw TemperatureListError("a range is written FROM:TO:STEP, e.g. 200:2000:100");
        return temperatureRange(number(t.substr(0, first), "the range's start"),
                                number(t.substr(first + 1, second - first - 1), "the range's end"),
                                number(t.substr(second + 1), "the range's step"));
    }
    std::vector<double> values;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = t.find(',', from);
        // Without a further comma the length is huge and substr cuts it at the end of the text. A
        // trailing comma, as in "300,", leaves an empty last piece, which number refuses.
        const double value = number(t.substr(from, comma - from), "the temperature");
        requirePositive(value, "a temperature");
        values.push_back(value);
        if (values.size() > kMaxTemperatures)
            throw TemperatureListError("more than 100000 temperatures");
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    return values;
}

}  // namespace kinetra
