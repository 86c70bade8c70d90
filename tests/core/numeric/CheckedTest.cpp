// SPDX-License-Identifier: MIT
#include "numeric/Checked.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace kinetra {
namespace {

// Runs the checked arithmetic wrappers on literal operands and pins which inputs throw, which
// fault type they throw, and which unusual inputs still return a value. The tests are tables of
// deferred calls, apart from the last, and the loops over them label failures with the row's name
// or text. NaN and infinity are treated as ordinary operands: a fault is expected only where the
// operation itself breaks down. The tests share only the two constants below and can run in any
// order.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Call {
    const char* name;
    // Deferred so that a throw happens inside the assertion in the loop, not while the table is
    // being built.
    std::function<double()> call;
};

// The pow rows pair NaN with 2.0 because NaN ^ 0 is 1, as the limits table further down expects.
TEST(Checked, nanPassesEveryCheck) {
    const Call calls[] = {
        {"div numerator", [] { return checkedDiv(kNaN, 2.0); }},
        {"div divisor", [] { return checkedDiv(1.0, kNaN); }},
        {"sqrt", [] { return checkedSqrt(kNaN); }},
        {"cos", [] { return checkedCos(kNaN); }},
        {"cosh", [] { return checkedCosh(kNaN); }},
        {"exp", [] { return checkedExp(kNaN); }},
        {"log", [] { return checkedLog(kNaN); }},
        {"pow base", [] { return checkedPow(kNaN, 2.0); }},
        {"pow exponent", [] { return checkedPow(2.0, kNaN); }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        // Starts as a number, so a call that throws also fails the NaN check.
        double result = 0.0;
        EXPECT_NO_THROW(result = c.call());
        EXPECT_TRUE(std::isnan(result));
    }
}

// The overflow rows sit just past the largest double, about 1.797e308: exp(710) is about 2.2e308,
// and cosh(711), roughly exp(711) / 2, about 3.0e308. The nan / 0 row shows that a zero divisor
// faults even when the numerator is NaN.
TEST(Checked, eachFaultThrowsItsOwnTypeUnderOneBase) {
    const struct {
        const char* name;
        std::function<double()> call;
        int kind;  // 0 division by zero, 1 domain fault, 2 overflow
    } cases[] = {
        {"1 / 0", [] { return checkedDiv(1.0, 0.0); }, 0},
        {"1 / -0", [] { return checkedDiv(1.0, -0.0); }, 0},
        {"nan / 0", [] { return checkedDiv(kNaN, 0.0); }, 0},
        {"0 ^ -1", [] { return checkedPow(0.0, -1.0); }, 0},
        {"sqrt(-1)", [] { return checkedSqrt(-1.0); }, 1},
        {"sqrt(-inf)", [] { return checkedSqrt(-kInf); }, 1},
        {"cos(inf)", [] { return checkedCos(kInf); }, 1},
        {"cos(-inf)", [] { return checkedCos(-kInf); }, 1},
        {"log(0)", [] { return checkedLog(0.0); }, 1},
        {"log(-0)", [] { return checkedLog(-0.0); }, 1},
        {"log(-1)", [] { return checkedLog(-1.0); }, 1},
        {"(-8) ^ 0.5", [] { return checkedPow(-8.0, 0.5); }, 1},
        {"exp(710)", [] { return checkedExp(710.0); }, 2},
        {"cosh(711)", [] { return checkedCosh(711.0); }, 2},
        {"cosh(-711)", [] { return checkedCosh(-711.0); }, 2},
        {"1e200 ^ 2", [] { return checkedPow(1e200, 2.0); }, 2},
        {"(-1e200) ^ 3", [] { return checkedPow(-1e200, 3.0); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fault of some other type matches no handler here and fails the test by escaping it.
        try {
            c.call();
            ADD_FAILURE() << "no fault";
        } catch (const DivisionByZero&) {
            EXPECT_EQ(c.kind, 0);
        } catch (const DomainFault&) {
            EXPECT_EQ(c.kind, 1);
        } catch (const Overflow&) {
            EXPECT_EQ(c.kind, 2);
        }
        // Handlers written for either base must also catch the fault, so the call is repeated once
        // for each.
        EXPECT_THROW(c.call(), NumericFault);
        EXPECT_THROW(c.call(), std::runtime_error);
    }
}

// A fault names its operation with the operands written in, so that a finding can say where.
TEST(Checked, aFaultCarriesItsOperationAndOperands) {
    const struct {
        std::function<double()> call;
        // Serves as both trace label and expected text; whole numbers keep a trailing .0 and
        // negative zero its sign.
        const char* text;
    } cases[] = {
        {[] { return checkedDiv(-4.25, 0.0); }, "-4.25 / 0.0"},
        {[] { return checkedDiv(1.0, -0.0); }, "1.0 / -0.0"},
        {[] { return checkedExp(800.0); }, "exp(800.0)"},
        {[] { return checkedLog(-2.0); }, "log(-2.0)"},
        {[] { return checkedPow(0.0, -3.0); }, "pow(0.0, -3.0)"},
        {[] { return checkedSqrt(-kInf); }, "sqrt(-inf)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            c.call();
            ADD_FAILURE() << "no fault";
        } catch (const NumericFault& e) {
            EXPECT_EQ(e.operationText(), c.text);
        }
    }
    EXPECT_EQ(NumericFault("plain").operationText(), "");
}

// An infinite result counts as overflow only when finite operands produced it, so exp(inf) returns
// inf while exp(710) throws.
TEST(Checked, limitsThatAreNotFaults) {
    const struct {
        const char* name;
        std::function<double()> call;
        double result;
    } cases[] = {
        {"exp(inf) is not an overflow", [] { return checkedExp(kInf); }, kInf},
        {"exp underflows to 0", [] { return checkedExp(-1000.0); }, 0.0},
        {"cosh(-inf)", [] { return checkedCosh(-kInf); }, kInf},
        {"log(inf)", [] { return checkedLog(kInf); }, kInf},
        {"sqrt(inf)", [] { return checkedSqrt(kInf); }, kInf},
        {"inf ^ 2", [] { return checkedPow(kInf, 2.0); }, kInf},
        {"0 ^ 0", [] { return checkedPow(0.0, 0.0); }, 1.0},
        {"nan ^ 0", [] { return checkedPow(kNaN, 0.0); }, 1.0},
        {"(-2) ^ 3", [] { return checkedPow(-2.0, 3.0); }, -8.0},
        {"4 ^ -1", [] { return checkedPow(4.0, -1.0); }, 0.25},
        {"inf / 2", [] { return checkedDiv(kInf, 2.0); }, kInf},
        {"log(1)", [] { return checkedLog(1.0); }, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // NaN equals nothing, so a call that throws cannot pass the comparison below, even in rows
        // expecting 0.0.
        double result = kNaN;
        EXPECT_NO_THROW(result = c.call());
        // Exact equality also works for the infinite rows, where a tolerance would compare inf -
        // inf, which is NaN.
        EXPECT_EQ(result, c.result);
    }
}

TEST(Checked, squareRootOfNegativeZeroIsNegativeZero) {
    const double root = checkedSqrt(-0.0);
    EXPECT_EQ(root, 0.0);
    // Needed because -0.0 == 0.0 holds, so the equality above accepts either zero.
    EXPECT_TRUE(std::signbit(root));
}

}  // namespace
}  // namespace kinetra
