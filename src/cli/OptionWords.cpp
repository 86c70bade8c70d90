// SPDX-License-Identifier: MIT
#include "OptionWords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace kinetra::cli {

CLI::Validator positiveNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0.0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size())
                return "'" + text + "' is not a number";
            if (!std::isfinite(value) || !(value > 0.0))
                return "'" + text + "' must be a number above 0";
            return {};
        },
        "");
}

CLI::Validator oneOfNames(std::vector<std::string> names) {
    return CLI::Validator(
        [names = std::move(names)](std::string& text) -> std::string {
            if (std::find(names.begin(), names.end(), text) != names.end()) return {};
            return "'" + text + "' is not one of " + choiceText(names);
        },
        "");
}

std::string namesTypeText(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : "|") + name;
    return text;
}

}  // namespace kinetra::cli
