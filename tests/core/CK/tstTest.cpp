// SPDX-License-Identifier: MIT
#include "CK/tst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "numeric/Checked.h"

namespace kinetra {
namespace {

// Pins down the tst calculator from its quadrature table up to its printed results. The table
// tests read the nodes Y and weights w; the barrier tests run calculate, directly or through the
// constructor, and read the results off the object. Those results are state that outlives a call:
// they start as NaN, are filled in the order alphas, U, G, and a throw partway leaves a mixture of
// new and old values. The barrier -5, 10, 1500, 298.15, with G near 15.78, serves as the known
// good calculation for the failing and repeated ones.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The tolerance is relative because the expected values carry nine significant digits, which
// rounding can put off by up to about 5e-9 of their size. A NaN result fails the check, and an
// expected value of zero would demand an exact match.
void expectClose(double actual, double expected) {
    EXPECT_NEAR(actual, expected, 1e-8 * std::fabs(expected)) << "expected " << expected;
}

TEST(QuadratureTable, holdsTheSevenDecimalGaussLegendreRows) {
    const tst table;
    const struct {
        int index;
        double node;
        double weight;
    } rows[] = {
        {0, -0.9982377, 0.0045213},  {1, -0.9907262, 0.0104983},  {4, -0.9328128, 0.0279370},
        {12, -0.5494671, 0.0648040}, {19, -0.0387724, 0.0775059}, {20, 0.0387724, 0.0775059},
        {39, 0.9982377, 0.0045213},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        // Exact equality works because the same decimal literal converts to the same double; a
        // table computed at run time to full precision would fail here.
        EXPECT_EQ(table.Y[row.index], row.node);
        EXPECT_EQ(table.w[row.index], row.weight);
    }
}

TEST(QuadratureTable, isSymmetricAscendingAndItsWeightsAddUpTo1_9999998) {
    const tst table;
    long long weightUnits = 0;  // in units of the seventh decimal, so the sum is exact
    for (int j = 0; j < 40; ++j) {
        SCOPED_TRACE(j);
        // Mirrored entries must match bit for bit, so that odd powers cancel in pairs.
        EXPECT_EQ(table.Y[39 - j], -table.Y[j]);
        EXPECT_EQ(table.w[39 - j], table.w[j]);
        if (j > 0) {
            EXPECT_LT(table.Y[j - 1], table.Y[j]);
        }
        // A weight such as 0.0045213 has no exact binary form, so the product is only close to
        // 45213; the check allows that error and llround then recovers the integer.
        const double units = table.w[j] * 1e7;
        EXPECT_NEAR(units, std::round(units), 1e-6) << "more than seven decimals";
        weightUnits += std::llround(units);
    }
    // The rounded weights miss the interval length 2 by 2e-7, so the total is 19999998 and not
    // 20000000.
    EXPECT_EQ(weightUnits, 19999998);
}

// A 40-point Gauss rule integrates every polynomial up to degree 79 exactly; with nodes and
// weights rounded to seven decimals the error stays within what the rounding allows.
TEST(QuadratureTable, integratesMonomialsUpToDegree79) {
    const tst table;
    const double halfUnit = 0.5e-7;
    for (int k = 0; k <= 79; ++k) {
        SCOPED_TRACE(k);
        double sum = 0.0;
        // Starts above zero to leave room for floating-point error in the sum itself, which
        // matters at high powers where the rounding terms shrink.
        double bound = 1e-14;
        for (int j = 0; j < 40; ++j) {
            const double x = std::fabs(table.Y[j]);
            sum += table.w[j] * std::pow(table.Y[j], k);
            // A weight off by half a unit shifts its term by that much times |x|^k.
            bound += halfUnit * std::pow(x, k);
            // A node off by half a unit shifts its term by the slope k |x|^(k-1) times the weight.
            // For k = 0 the slope is zero, so the step is skipped.
            if (k > 0) bound += table.w[j] * k * std::pow(x, k - 1) * halfUnit;
        }
        // The integral of x^k over [-1, 1]: 2/3 for k = 2, and zero for odd k by symmetry.
        const double exact = k % 2 == 0 ? 2.0 / (k + 1) : 0.0;
        EXPECT_NEAR(sum, exact, bound);
    }
}

TEST(EckartTest, reproducesTheWorkedBarriers) {
    // ALPH1 follows BARRZPE and ALPH2 follows BARRZPE - DELZPE, so the first row has them in the
    // ratio 10 to 15. The last two rows differ only in frequency: an eighth of it makes the alphas
    // eight times larger and U eight times smaller, and G falls from 3.26 to 1.01.
    const struct {
        const char* name;
        double DELZPE, BARRZPE, FREQ, TEMP;
        double ALPH1, ALPH2, U, G;
    } cases[] = {
        {"exothermic", -5.0, 10.0, 1500.0, 298.15, 14.6505048, 21.9757572, 7.23848065, 15.7837485},
        {"symmetric: EZ is -V1", 0.0, 20.0, 1000.0, 298.15, 43.9515145, 43.9515145, 4.82565376,
         3.26305412},
        {"low frequency: tunnelling nearly off", 0.0, 20.0, 125.0, 298.15, 351.612116, 351.612116,
         0.603206721, 1.01021692},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tst calculator;
        calculator.calculate(c.DELZPE, c.BARRZPE, c.FREQ, c.TEMP);
        expectClose(calculator.ALPH1, c.ALPH1);
        expectClose(calculator.ALPH2, c.ALPH2);
        expectClose(calculator.U, c.U);
        expectClose(calculator.G, c.G);
        EXPECT_GT(calculator.G, 1.0) << "tunnelling only ever speeds a step up";
    }
}

// The whole string is compared, tabs and trailing spaces included. The computed case also fixes
// the rounding: 14.6505048 prints as 14.651, and 15.7837485 as 15.78.
TEST(EckartTest, textFormShowsTheFourResults) {
    const std::string rule = "_________________________________________________";
    const tst empty;
    EXPECT_EQ(empty.text(), "\n" + rule +
                                "\n \n U: \t\tnan \n Alpha 1:\tnan \n Alpha 2:\tnan"
                                " \n G:\t\tnan \n" +
                                rule + "\n");
    const tst computed(-5.0, 10.0, 1500.0, 298.15);
    EXPECT_EQ(computed.text(), "\n" + rule +
                                   "\n \n U: \t\t7.238 \n Alpha 1:\t14.651 \n"
                                   " Alpha 2:\t21.976 \n G:\t\t15.78 \n" +
                                   rule + "\n");
}

TEST(EckartTest, constructionComputesOnlyWhenAValueIsGiven) {
    const tst none;
    const tst allAbsent(std::nullopt);
    for (const tst* t : {&none, &allAbsent}) {
        EXPECT_TRUE(std::isnan(t->ALPH1) && std::isnan(t->ALPH2));
        EXPECT_TRUE(std::isnan(t->U) && std::isnan(t->G));
    }
    // One given value is enough to start the calculation.
    const tst barrierOnly(std::nullopt, 10.0);  // the missing three count as NaN
    EXPECT_TRUE(std::isnan(barrierOnly.ALPH1) && std::isnan(barrierOnly.G));
    const tst all(-5.0, 10.0, 1500.0, 298.15);
    expectClose(all.G, 15.7837485);
    // A failed calculation escapes the constructor, so no object is left to inspect.
    EXPECT_THROW(tst(-5.0, 10.0, -1500.0, 298.15), std::runtime_error);
}

TEST(EckartTest, nanInputsGiveNaNWithoutError) {
    tst noFrequency;
    noFrequency.calculate(-5.0, 10.0, kNaN, 298.15);
    EXPECT_TRUE(std::isnan(noFrequency.ALPH1) && std::isnan(noFrequency.ALPH2));
    EXPECT_TRUE(std::isnan(noFrequency.U) && std::isnan(noFrequency.G));

    tst noTemperature;
    noTemperature.calculate(-5.0, 10.0, 1500.0, kNaN);
    // The alphas do not depend on temperature, so they come out as in the worked barrier while U
    // and G turn NaN.
    expectClose(noTemperature.ALPH1, 14.6505048);
    expectClose(noTemperature.ALPH2, 21.9757572);
    EXPECT_TRUE(std::isnan(noTemperature.U) && std::isnan(noTemperature.G));
}

// SignedFrequency and Barrier both arrive as std::runtime_error and differ only in their message;
// the other two have exception types of their own.
enum class Error { SignedFrequency, Barrier, DivisionByZero, Overflow };

// Which results a failed calculation has assigned before failing.
enum class Assigned { Nothing, Alphas, AlphasAndU };

// The rows trace the order of the steps. The sign of the frequency is tested first, a zero
// frequency fails in the alphas, a zero temperature fails in U, and the barrier is judged only
// after U is stored. Negative zero counts as zero, not as signed.
TEST(EckartTest, errorsLeaveTheResultsOfTheStepsBeforeThem) {
    const struct {
        const char* name;
        double DELZPE, BARRZPE, FREQ, TEMP;
        Error error;
        Assigned assigned;
    } cases[] = {
        {"signed frequency", -5.0, 10.0, -1500.0, 298.15, Error::SignedFrequency,
         Assigned::Nothing},
        {"zero frequency", -5.0, 10.0, 0.0, 298.15, Error::DivisionByZero, Assigned::Nothing},
        {"negative zero frequency", -5.0, 10.0, -0.0, 298.15, Error::DivisionByZero,
         Assigned::Nothing},
        {"zero temperature", -5.0, 10.0, 1500.0, 0.0, Error::DivisionByZero, Assigned::Alphas},
        {"negative barrier", -5.0, -1.0, 1500.0, 298.15, Error::Barrier, Assigned::AlphasAndU},
        {"reaction energy above the barrier", 12.0, 10.0, 1500.0, 298.15, Error::Barrier,
         Assigned::AlphasAndU},
        {"negative temperature", -5.0, 10.0, 1500.0, -298.15, Error::Barrier, Assigned::AlphasAndU},
        {"zero barrier", -5.0, 0.0, 1500.0, 298.15, Error::DivisionByZero, Assigned::AlphasAndU},
        {"barrier equal to the reaction energy", 10.0, 10.0, 1500.0, 298.15, Error::DivisionByZero,
         Assigned::AlphasAndU},
        {"cosh(sqrt(D)) beyond the double range", 0.0, 20.0, 120.0, 298.15, Error::Overflow,
         Assigned::AlphasAndU},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tst calculator(-5.0, 10.0, 1500.0, 298.15);  // computed, so leftovers show
        const tst before(-5.0, 10.0, 1500.0, 298.15);
        // Handlers are tried in order, so the specific faults stand before the general types, and
        // an unexpected NumericFault is reported before the runtime_error branch could take it.
        try {
            calculator.calculate(c.DELZPE, c.BARRZPE, c.FREQ, c.TEMP);
            ADD_FAILURE() << "no error";
        } catch (const DivisionByZero&) {
            EXPECT_EQ(c.error, Error::DivisionByZero);
        } catch (const Overflow&) {
            EXPECT_EQ(c.error, Error::Overflow);
        } catch (const NumericFault& e) {
            ADD_FAILURE() << "unexpected numeric fault: " << e.what();
        } catch (const std::runtime_error& e) {
            const std::string expected = c.error == Error::SignedFrequency
                                             ? "The frequency must not have a sign."
                                             : "Energy barrier or imaginary frequency exceeded. "
                                               "Check it!";
            EXPECT_EQ(e.what(), expected);
            // The expected text falls back to the barrier message for the other kinds too, so
            // without this check a row expecting DivisionByZero or Overflow would pass on a
            // barrier error.
            EXPECT_TRUE(c.error == Error::SignedFrequency || c.error == Error::Barrier);
        }
        // ALPH1 scales with the barrier and inversely with the frequency.
        const double newAlph1 = before.ALPH1 * (c.BARRZPE / 10.0) * (1500.0 / c.FREQ);
        // A zero frequency makes newAlph1 infinite, but those rows assign nothing and are compared
        // with the old values instead.
        if (c.assigned == Assigned::Nothing) {
            EXPECT_EQ(calculator.ALPH1, before.ALPH1);
            EXPECT_EQ(calculator.U, before.U);
            EXPECT_EQ(calculator.G, before.G);
        } else {
            // With a zero barrier both newAlph1 and the tolerance are zero, so ALPH1 must be
            // exactly zero. The overflow row expects 14.65 * 2 * 12.5, about 366.
            EXPECT_NEAR(calculator.ALPH1, newAlph1, 1e-12 * std::fabs(newAlph1));
        }
        if (c.assigned == Assigned::Alphas) {
            EXPECT_EQ(calculator.U, before.U);
            EXPECT_EQ(calculator.G, before.G);
        }
        // A barrier error overwrites G with NaN, so the earlier 15.78 cannot be mistaken for the
        // new result.
        if (c.error == Error::Barrier) {
            EXPECT_TRUE(std::isnan(calculator.G));
        }
    }
}

// ALPH1 is the worked 14.65 times -1/10, and U is unchanged because it depends only on frequency
// and temperature. Finite values in these fields therefore do not show that a calculation
// succeeded; G does.
TEST(EckartTest, negativeBarrierMessageLeavesPlausibleReducedValues) {
    tst calculator;
    EXPECT_THROW(calculator.calculate(-5.0, -1.0, 1500.0, 298.15), std::runtime_error);
    EXPECT_NEAR(calculator.ALPH1, -1.465, 5e-4);
    EXPECT_NEAR(calculator.U, 7.238, 5e-4);
    EXPECT_TRUE(std::isnan(calculator.G));
}

// The NaN left in G by the failure must not carry over into the next calculation on the same
// object.
TEST(EckartTest, recalculatingAfterAFailureStartsAfresh) {
    tst calculator;
    EXPECT_THROW(calculator.calculate(-5.0, -1.0, 1500.0, 298.15), std::runtime_error);
    calculator.calculate(-5.0, 10.0, 1500.0, 298.15);
    expectClose(calculator.G, 15.7837485);
}

}  // namespace
}  // namespace kinetra
