// SPDX-License-Identifier: MIT
// The keyword recogniser and the accessors every number recogniser shares.

#include <gtest/gtest.h>

#include <cmath>

#include "ReaderTestSupport.h"
#include "read_log_gaussian/Atributo.h"
#include "read_log_gaussian/Estructura.h"

namespace kinetra {
namespace {

using testing::offer;

// The marker counts as found only when its whole text is there, trailing space included, so "SCF
// Done:" alone fails. In "SCF SCF Done: " the first S starts a match that breaks off, and the
// search has to go on to the second one.
TEST(Marker, findsItsTextAnywhereAndItsBytesRuleLinesOut) {
    constexpr Marker kDone{"SCF Done: "};  // searched from its capital S
    const struct {
        const char* line;
        bool found;
    } cases[] = {
        {"SCF Done: ", true},
        {" SCF Done:  E(RB3LYP) = -1.0\n", true},
        {"SCF SCF Done: ", true},
        {"xx SCF Done: ", true},
        {"SCF Done:", false},
        {"CF Done: ", false},
        {"", false},
        {"S", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(kDone.in(c.line), c.found);
        if (c.found) {
            // The mask can only rule a line out. A line that holds the marker must hold each of
            // its bytes, but holding the bytes says nothing about their order.
            EXPECT_TRUE(ByteMask::of(c.line).containsAll(kDone.bytes));
        }
    }
    // Case matters to the mask: this line has a small d where the marker needs a capital D, and
    // that one byte is enough to rule it out.
    EXPECT_FALSE(ByteMask::of(" SCF done: ").containsAll(kDone.bytes));
    EXPECT_TRUE(ByteMask::of("plain text").ascii());
    EXPECT_FALSE(ByteMask::of("caf\xc3\xa9").ascii());
    EXPECT_TRUE(Marker("").in(""));
}

TEST(AtributoGeneric, beforeAnyLineIsActiveNanAndSilent) {
    AtributoGeneric energy("Energy=", "");
    EXPECT_TRUE(energy.active());
    EXPECT_FALSE(energy._Found);
    EXPECT_FALSE(energy._LineNum.has_value());
    EXPECT_TRUE(std::isnan(energy.getValue()));
    // NaN stands for "no value yet". no_nan_value turns it into a zero flagged as whole, which is
    // why it prints as "0".
    const Number zero = energy.no_nan_value();
    EXPECT_EQ(zero.value, 0.0);
    EXPECT_TRUE(zero.whole);
    EXPECT_EQ(numberText(zero), "0");
    EXPECT_EQ(energy.text(), "");
}

TEST(AtributoGeneric, takesTheFirstNumberOfTheFirstKeywordLine) {
    AtributoGeneric energy("Energy=");
    offer(energy, {"nothing here 7\n", "3 then Energy= -0.5\n", "Energy= -9.0\n"});
    EXPECT_EQ(energy.getValue(), 3.0);  // a number before the keyword is the one taken
    EXPECT_FALSE(energy.active());
    EXPECT_TRUE(energy._Found);
    EXPECT_EQ(energy._LineNum, 2);

    AtributoGeneric second("Energy=");
    offer(second, {"Energy= -0.5\n", "Energy= -9.0\n"});
    EXPECT_EQ(second.getValue(), -0.5);
    // The text joins keyword, " = " and number, so a keyword that ends in its own equals sign
    // shows two.
    EXPECT_EQ(second.text(), "Energy= = -0.5");
    const Number value = second.no_nan_value();
    EXPECT_EQ(value.value, -0.5);
    EXPECT_FALSE(value.whole);
}

TEST(AtributoGeneric, keywordAndSeparatorDecideWhichLinesItAccepts) {
    const Estructura actual;
    const struct {
        // A missing keyword accepts no line, while an empty one accepts any. For the separator,
        // missing and empty give the same result.
        std::optional<std::string> keyword;
        std::optional<std::string> separator;
        const char* line;
        bool accepted;
    } cases[] = {
        {"Energy=", std::nullopt, "Energy= 1\n", true},
        {"Energy=", "", "Energy= 1\n", true},
        {"Energy=", ":", "Energy= 1\n", false},  // a non-empty separator accepts nothing
        {"Energy=", std::nullopt, "energy= 1\n", false},
        {"", std::nullopt, "any line\n", true},
        {std::nullopt, std::nullopt, "any line\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        AtributoGeneric atributo(c.keyword, c.separator);
        EXPECT_EQ(atributo.revision_condition(c.line, actual), c.accepted);
    }
}

TEST(AtributoGeneric, withASeparatorItStaysEmpty) {
    AtributoGeneric energy("Energy=", "=");
    // The line is refused before any number is looked for, so nothing is stored and the text stays
    // empty.
    offer(energy, {"Energy= -0.5\n"});
    EXPECT_TRUE(std::isnan(energy.getValue()));
    EXPECT_EQ(energy.text(), "");
}

TEST(AtributoGeneric, aKeywordLineWithoutNumberFailsAndLeavesTheState) {
    AtributoGeneric energy("Energy=");
    // The condition accepts this line on its keyword alone, and the missing number shows up only
    // when the value is read. The throw must come before any field changes, so that the recogniser
    // can still take a later line.
    EXPECT_THROW(offer(energy, {"Energy= none\n"}), RecogniserError);
    EXPECT_TRUE(energy.active());
    EXPECT_FALSE(energy._Found);
    EXPECT_TRUE(std::isnan(energy.getValue()));
}

TEST(AtributoGeneric, infinitiesPassThroughNoNanValue) {
    AtributoGeneric energy("Energy=");
    offer(energy, {"Energy= -1e999\n"});
    // The number is beyond the range of a double and reads as minus infinity. Only NaN is replaced
    // by zero.
    EXPECT_EQ(energy.no_nan_value().value, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(energy.text(), "Energy= = -inf");
}

TEST(AtributoGeneric, setLineNumStoresAndGivesBack) {
    AtributoGeneric energy("Energy=");
    EXPECT_EQ(energy.set_line_num(42), 42);
    EXPECT_EQ(energy._LineNum, 42);
}

}  // namespace
}  // namespace kinetra
