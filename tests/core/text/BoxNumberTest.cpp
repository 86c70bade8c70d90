// SPDX-License-Identifier: MIT
#include "text/BoxNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kinetra {
namespace {

// Pins down which texts parseBoxNumber accepts as a number and what it returns for them. Accepted
// texts are compared exactly, NaN and signed zero get checks of their own, and everything else has
// to throw a BoxNumberError that quotes the text.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(BoxNumber, readsDecimalNumbers) {
    // An empty box counts as 0, and blanks around a number are ignored. Values out of range do not
    // fail: 1e999 becomes infinity and 1e-999 becomes 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0.0},
        {"2.0", 2.0},
        {"3", 3.0},
        {"  5.5 \t", 5.5},
        {"\n7\n", 7.0},
        {"+1.5", 1.5},
        {"-0.25", -0.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1E-3", 0.001},
        {"-2.5e+2", -250.0},
        {"007", 7.0},
        {"0.1", 0.1},
        {"1e999", kInf},
        {"-1e999", -kInf},
        {"1e-999", 0.0},
        {"inf", kInf},
        {"-Infinity", -kInf},
        {"+INF", kInf},
        {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseBoxNumber(c.text), c.value);
    }
}

// Plain equality cannot check these, as NaN differs from itself and -0.0 equals 0.0.
TEST(BoxNumber, readsNaNInAnyCaseAndKeepsTheSignOfZero) {
    for (const char* text : {"nan", "NaN", " -nAN ", "+NAN"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(std::isnan(parseBoxNumber(text)));
    }
    EXPECT_TRUE(std::signbit(parseBoxNumber("-0")));
    EXPECT_FALSE(std::signbit(parseBoxNumber("")));
}

TEST(BoxNumber, rejectsAnythingElseNamingTheText) {
    // Blanks alone are refused although an empty text is not. Hexadecimal and nan(1), which strtod
    // would take, are refused too.
    for (const char* text :
         {" ",   "   ",   "1,5", "12abc", "abc",  ".",      "-",       "+",   "e5",    "1e",
          "1e+", "1.5.2", "--1", "+-1",   "0x10", "nan(1)", "infinit", "1 2", "1_000", "١"}) {
        SCOPED_TRACE(text);
        try {
            parseBoxNumber(text);
            ADD_FAILURE() << "accepted";
        } catch (const BoxNumberError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'") + text + "'"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace kinetra
