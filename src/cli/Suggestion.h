// SPDX-License-Identifier: MIT
#pragma once
// The word a misspelt command or option was probably meant to be.

#include <optional>
#include <string>
#include <vector>

namespace kinetra::cli {

/// Edits (insert, delete, replace, swap of two neighbours) between `a` and `b`: the optimal
/// string alignment distance, so "rnu" is 1 from "run".
std::size_t editDistance(const std::string& a, const std::string& b);

/// The candidate closest to `word` within 2 edits (the first listed on a tie), else the only
/// candidate `word` begins; nothing when neither is found.
std::optional<std::string> closestWord(const std::string& word,
                                       const std::vector<std::string>& candidates);

/// "; did you mean 'run'?" for `closestWord`, or empty.
std::string suggestionText(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace kinetra::cli
