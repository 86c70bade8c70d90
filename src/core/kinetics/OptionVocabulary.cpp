// SPDX-License-Identifier: MIT
#include "kinetics/OptionVocabulary.h"

#include "text/ListText.h"

namespace kinetra {

std::string choiceText(const std::vector<std::string>& names, std::string_view quote) {
    return listText(names, " or ", quote);
}

}  // namespace kinetra
