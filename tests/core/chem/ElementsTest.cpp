// SPDX-License-Identifier: MIT
// Element symbols, counts and formulas; the expected symbols and formulas are written by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/Elements.h"

namespace kinetra {
namespace {

// Checks the element lookup, the counting of atoms and the texts made from counts against tables
// of hand-written cases. The tests meet in ElementCounts, keyed by atomic number: elementCounts
// builds one from atoms, addCounts and += combine them, and formulaText and differenceText turn
// them into text. The case loops name their row with SCOPED_TRACE, so a failed row can be told
// from its neighbours.
TEST(Elements, symbolsAndAtomicNumbersMatchBothWays) {
    const struct {
        int number;
        const char* symbol;
    } cases[] = {{1, "H"},    {2, "He"},   {6, "C"},    {7, "N"},   {8, "O"},
                 {17, "Cl"},  {26, "Fe"},  {53, "I"},   {74, "W"},  {92, "U"},
                 {103, "Lr"}, {104, "Rf"}, {117, "Ts"}, {118, "Og"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        EXPECT_EQ(elementSymbol(c.number), c.symbol);
        EXPECT_EQ(atomicNumberOf(c.symbol), c.number);
    }
    // Both sides of the range 1 to 118 give an empty symbol, not an error. Atom lists can hold 0
    // and -1, so those two must be accepted.
    for (const int outside : {-1, 0, 119, 1000}) EXPECT_EQ(elementSymbol(outside), "") << outside;
}

TEST(Elements, readsSymbolsInAnyCaseAndDummiesAsZero) {
    const struct {
        const char* symbol;
        int number;
    } cases[] = {{"cl", 17}, {"CL", 17}, {"cL", 17}, {"h", 1},  {"og", 118}, {"X", 0}, {"Bq", 0},
                 {"-", 0},   {"", 0},    {"C ", 0},  {"Xx", 0}, {"Hcl", 0},  {"12", 0}};
    // Zero stands for no element, whether the text names a dummy or is malformed. Case is folded
    // but nothing is trimmed or cut: "C " gives 0, and "Hcl" is not read as its first letter.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        EXPECT_EQ(atomicNumberOf(c.symbol), c.number);
    }
}

TEST(Elements, countsLeaveDummyAndGhostAtomsOut) {
    // Gaussian prints -1 for a dummy atom and 0 for a ghost.
    const std::vector<Atom> atoms = {{6}, {1}, {1}, {-1}, {0}, {1}, {8}, {1}};
    // Six of the eight atoms count. The maps are compared whole, so a key of -1 or 0 would fail
    // here.
    EXPECT_EQ(elementCounts(atoms), (ElementCounts{{1, 4}, {6, 1}, {8, 1}}));
    EXPECT_TRUE(elementCounts({}).empty());
}

TEST(Elements, writesFormulasInHillOrder) {
    const struct {
        ElementCounts counts;
        const char* formula;
    } cases[] = {
        {{{6, 1}, {1, 4}}, "CH4"},
        {{{7, 1}, {1, 3}}, "H3N"},  // no carbon: H among the rest, alphabetically
        {{{6, 2}, {1, 5}}, "C2H5"},
        {{{6, 1}, {1, 6}, {7, 1}}, "CH6N"},
        {{{1, 2}, {8, 1}}, "H2O"},
        {{{17, 1}, {1, 1}}, "ClH"},
        {{{11, 1}, {17, 1}}, "ClNa"},
        {{{6, 1}, {1, 1}, {17, 3}}, "CHCl3"},
        {{{6, 1}, {1, 2}, {35, 1}, {17, 1}}, "CH2BrCl"},  // Br before Cl, not by number
        {{{6, 1}, {8, 2}}, "CO2"},                        // carbon without hydrogen
        {{{6, 12}, {1, 22}, {8, 11}}, "C12H22O11"},
        {{{1, 1}}, "H"},
        {{{8, 2}, {1, 0}}, "O2"},  // a count of 0 is no element
        {{{119, 2}, {1, 1}}, "H[119]2"},
        {{}, ""},
    };
    // Symbols decide the order, not the keys: {17, 1}, {1, 1} gives ClH although 1 sorts before
    // 17. A count of 1 is not written, and 119, which has no symbol, appears in brackets so that
    // its number cannot run into the count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(formulaText(c.counts), c.formula);
    }
}

TEST(Elements, addsCountsAndDropsElementsThatCancel) {
    const ElementCounts ch4{{6, 1}, {1, 4}}, nh2{{7, 1}, {1, 2}};
    ElementCounts reactants = ch4;
    reactants += nh2;
    EXPECT_EQ(formulaText(reactants), "CH6N");
    ElementCounts twice;
    addCounts(twice, nh2, 2);
    EXPECT_EQ(twice, (ElementCounts{{1, 4}, {7, 2}}));
    // CH4 + NH2 - CH3 - NH3 balances: nothing is left, not zeros.
    addCounts(reactants, ElementCounts{{6, 1}, {1, 3}}, -1);
    addCounts(reactants, ElementCounts{{7, 1}, {1, 3}}, -1);
    // The map itself is checked because formulaText skips counts of 0 and would hide leftover
    // zeros.
    EXPECT_TRUE(reactants.empty());
}

TEST(Elements, saysWhatIsMissingAndWhatIsExtra) {
    const ElementCounts ch4{{6, 1}, {1, 4}};
    const struct {
        ElementCounts have, want;
        const char* text;
    } cases[] = {
        {ch4, ch4, ""},
        {{{6, 1}, {1, 2}}, ch4, "missing H2"},
        {{{6, 1}, {1, 4}, {7, 1}}, ch4, "extra N"},
        {{{6, 1}, {1, 6}, {7, 1}}, ch4, "extra H2, N"},
        {{{1, 2}}, ch4, "missing C, H2"},
        {{{1, 4}, {8, 1}}, ch4, "missing C; extra O"},
        {{}, {{7, 2}}, "missing N2"},
    };
    // Have minus want is taken per element: H4O against CH4 leaves C at -1 and O at +1, and H
    // drops out as equal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(differenceText(c.have, c.want), c.text);
    }
}

}  // namespace
}  // namespace kinetra
