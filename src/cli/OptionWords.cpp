// SPDX-License-Identifier: MIT
#include "OptionWords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace kinetra::cli {

namespace {

// The whole text must be the number. from_chars ignores the locale and skips no leading blanks:
// "298,15" stops at the comma, so `end` falls short and the result is empty; "1e400" fails as out
// of range.
std::optional<double> parsedNumber(const std::string& text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

// In CLI11 an empty string from a validator means accepted and any other text is the error shown.
// The empty description at the end adds nothing to the help.
CLI::Validator inRange(PhysicalQuantity quantity) {
    return CLI::Validator(
        [quantity](std::string& text) -> std::string {
            const auto value = parsedNumber(text);
            if (!value) return "'" + text + "' is not a number";
            if (const auto problem = outsideRange(quantity, *value)) return *problem;
            return {};
        },
        "");
}

CLI::Validator givenPath() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text.empty() ? "an empty path: give a file (FILE or FILE:N)" : "";
        },
        "");
}

// The lambda owns its list, since the validator is used at parse time, after the caller's vector
// may be gone. addWordOption counts on this check running first: its callback dereferences the
// lookup without a test.
CLI::Validator oneOfNames(std::vector<std::string> names) {
    return CLI::Validator(
        [names = std::move(names)](std::string& text) -> std::string {
            if (std::find(names.begin(), names.end(), text) != names.end()) return {};
            return "'" + text + "' is not one of " + choiceText(names);
        },
        "");
}

// The bar goes in front of each name once there is text, so {"eckart", "wigner"} gives
// "eckart|wigner" with none at the ends.
std::string namesTypeText(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : "|") + name;
    return text;
}

}  // namespace kinetra::cli
