// SPDX-License-Identifier: MIT
#include "Suggestion.h"

#include <algorithm>

namespace kinetra::cli {

// Finds the known word nearest to a mistyped one and phrases it as a hint. suggestionText relies
// on closestWord, which first compares by editDistance and only then accepts a word of which the
// input is the unique beginning. The distance counts insertions, deletions, replacements and swaps
// of neighbouring characters.
std::size_t editDistance(const std::string& a, const std::string& b) {
    // Three rows of the table: the row two back is needed for a swap.
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    // Turning an empty text into the first j characters of `b` takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            // A swap costs one edit: "ab" to "ba" is 1, not two replacements.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // Rotates the rows without copying; `current` is left with old values that the next pass
        // overwrites.
        before.swap(previous);
        previous.swap(current);
    }
    return previous[b.size()];
}

std::optional<std::string> closestWord(const std::string& word,
                                       const std::vector<std::string>& candidates) {
    constexpr std::size_t kMostEdits = 2;
    std::optional<std::string> closest;
    std::size_t closestDistance = kMostEdits + 1;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = editDistance(word, candidate);
        // Strictly less, so the first candidate wins a tie.
        if (distance < closestDistance) {
            closest = candidate;
            closestDistance = distance;
        }
    }
    if (closest) return closest;
    std::optional<std::string> begun;
    for (const std::string& candidate : candidates) {
        if (word.empty() || candidate.rfind(word, 0) != 0) continue;
        if (begun) return std::nullopt;  // the start of two words names neither
        begun = candidate;
    }
    return begun;
}

std::string suggestionText(const std::string& word, const std::vector<std::string>& candidates) {
    const std::optional<std::string> closest = closestWord(word, candidates);
    return closest ? "; did you mean '" + *closest + "'?" : std::string();
}

}  // namespace kinetra::cli
