// SPDX-License-Identifier: MIT
#include "kinetics/OptionVocabulary.h"

namespace kinetra {

std::string choiceText(const std::vector<std::string>& names, std::string_view quote) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += i == 0 ? "" : i + 1 == names.size() ? " or " : ", ";
        text += std::string(quote) + names[i] + std::string(quote);
    }
    return text;
}

}  // namespace kinetra
