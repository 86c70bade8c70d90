// SPDX-License-Identifier: MIT
#pragma once
// A list in a sentence: "a, b and c", "a, b or c".

#include <string>
#include <string_view>
#include <vector>

namespace kinetra {

/// The items joined by ", " with `lastJoin` (" and ", " or ") before the last.
inline std::string listText(const std::vector<std::string>& items, std::string_view lastJoin) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += i == 0 ? "" : i + 1 == items.size() ? std::string(lastJoin) : ", ";
        text += items[i];
    }
    return text;
}

}  // namespace kinetra
