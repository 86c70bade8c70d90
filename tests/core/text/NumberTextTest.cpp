// SPDX-License-Identifier: MIT
#include "text/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kinetra {
namespace {

// Checks how doubles become text in four styles: shortest exact, whole, rounded to two or three
// decimals, and scientific. Each table pairs a value with the full expected string, so the sign of
// zero, the trailing .0 and the width of the exponent are all fixed. NaN and the infinities print
// as plain words in the styles that are given them.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumberText, switchesNotationAtTheEdges) {
    // Plain notation runs from 0.0001 up to just below 1e16; outside that range an exponent of at
    // least two digits is used. The digits are the fewest that read back as the same double, so
    // 0.1 stays short while 0.1 + 0.2 needs seventeen.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {298.15, "298.15"},
        {5.0, "5.0"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {kNaN, "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {1e-05, "1e-05"},
        {-1.5e-07, "-1.5e-07"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {20800000000.0, "20800000000.0"},
        {1e100, "1e+100"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.1, "0.1"},
        {-40.455716, "-40.455716"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456789.125, "123456789.125"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numberText(c.value), c.text);
    }
}

TEST(NumberText, wholeNumbersHaveNoPoint) {
    // The flag, not the value, decides about the point: the same 0.0 prints as 0 or 0.0.
    EXPECT_EQ(numberText(Number{0.0, true}), "0");
    EXPECT_EQ(numberText(Number{2.0, true}), "2");
    EXPECT_EQ(numberText(Number{-3.0, true}), "-3");
    EXPECT_EQ(numberText(Number{0.0, false}), "0.0");
    EXPECT_EQ(wholeNumberText(-12), "-12");
}

// Rounding goes from the exact binary value: 2.675 is stored as 2.67499999..., so it rounds
// down; 0.125 is an exact tie and goes to the even 0.12.
TEST(NumberText, roundsToDecimalsFromTheExactDouble) {
    // Ties can also go up: 0.375 lies midway between 0.37 and 0.38 and takes the even 0.38. The
    // decimals are a maximum, so 5.0 gets no padding, and a small negative value keeps its sign as
    // -0.0.
    const struct {
        double value;
        const char* two;
        const char* three;
    } cases[] = {
        {12.3456, "12.35", "12.346"},
        {5.0, "5.0", "5.0"},
        {2.675, "2.67", "2.675"},
        {0.125, "0.12", "0.125"},
        {0.375, "0.38", "0.375"},
        {0.0625, "0.06", "0.062"},
        {-0.001, "-0.0", "-0.001"},
        {-0.0004, "-0.0", "-0.0"},
        {1010678.84, "1010678.84", "1010678.84"},
        {7.23848065, "7.24", "7.238"},
        {1e20, "1e+20", "1e+20"},
        {kNaN, "nan", "nan"},
        {-kInf, "-inf", "-inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.two);
        EXPECT_EQ(twoDecimalText(c.value), c.two);
        EXPECT_EQ(threeDecimalText(c.value), c.three);
    }
}

TEST(NumberText, scientificTextHasTwoDecimalsAndTwoExponentDigits) {
    // Here the two decimals are always written, even for zero. 9.995 is stored slightly below its
    // decimal value and rounds down, while 9.996 rounds to 10.00 and carries into the exponent as
    // 1.00e+01.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {123456.0, "1.23e+05"},
        {0.004561, "4.56e-03"},
        {0.0, "0.00e+00"},
        {1010678.84, "1.01e+06"},
        {-2.5e-300, "-2.50e-300"},
        {9.995, "9.99e+00"},
        {9.996, "1.00e+01"},
        {kNaN, "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(scientificText(c.value), c.text);
    }
}

}  // namespace
}  // namespace kinetra
