// SPDX-License-Identifier: MIT
#include "kinetics/OptionVocabulary.h"

#include "text/ListText.h"

namespace kinetra {

// Joins the names through listText, with "or" as the last separator.
std::string choiceText(const std::vector<std::string>& names) { return listText(names, " or "); }

}  // namespace kinetra
