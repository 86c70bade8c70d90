// SPDX-License-Identifier: MIT
// The closest word to a misspelt one: the edit distances are counted by hand.

#include "Suggestion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kinetra::cli {
namespace {

TEST(CliSuggestion, editDistanceCountsEachEditOnce) {
    const struct {
        const char* a;
        const char* b;
        std::size_t edits;
    } cases[] = {
        {"run", "run", 0},          {"", "run", 3},           {"run", "", 3},
        {"rnu", "run", 1},           // one swap of neighbours, not two replacements
        {"--reac1", "--react1", 1},  // one insertion
        {"plto", "plot", 1},        {"kitten", "sitting", 3},  // two replacements, one insertion
        {"ca", "abc", 3},                                      // a swapped pair is not edited again
        {"scan", "thermo", 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editDistance(c.a, c.b), c.edits) << c.a << " " << c.b;
        EXPECT_EQ(editDistance(c.b, c.a), c.edits) << c.b << " " << c.a;
    }
}

TEST(CliSuggestion, closestWordWithinTwoEditsElseTheOnlyOneBegun) {
    const std::vector<std::string> commands = {"structures", "run",  "plot",
                                               "thermo",     "scan", "batch"};
    const struct {
        const char* word;
        const char* closest;  // null: none
    } cases[] = {
        {"rnu", "run"},
        {"pot", "plot"},
        {"sacn", "scan"},
        {"batc", "batch"},
        {"themro", "thermo"},
        {"struct", "structures"},  // four edits away, but the only word it begins
        {"s", nullptr},            // begins structures and scan
        {"xyzzy", nullptr},
        {"", nullptr},
        {"ru", "run"},  // one edit beats a longer word it also begins
    };
    for (const auto& c : cases) {
        const auto closest = closestWord(c.word, commands);
        if (c.closest == nullptr)
            EXPECT_FALSE(closest.has_value()) << c.word << " -> " << closest.value_or("");
        else
            EXPECT_EQ(closest.value_or("(none)"), c.closest) << c.word;
    }
    EXPECT_EQ(suggestionText("rnu", commands), "; did you mean 'run'?");
    EXPECT_EQ(suggestionText("xyzzy", commands), "");
}

}  // namespace
}  // namespace kinetra::cli
