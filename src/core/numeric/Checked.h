// SPDX-License-Identifier: MIT
#pragma once
// Checked elementary operations: a division by exactly zero, a domain fault and an overflow
// each throw their own type; NaN passes through every check without error.

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "error/KinetraError.h"

namespace kinetra {

/// Where a numeric fault happened: the operation, each "{}" an operand in order ("{} / {}",
/// "exp({})", "log({})", "sqrt({})", "cos({})", "cosh({})", "pow({}, {})"), and the operands.
struct FaultSite {
    std::string operation;
    std::vector<double> operands;
};

/// The message says what went wrong ("division by zero"); the site says where, so that a
/// finding can name the input behind it.
class NumericFault : public KinetraError {
public:
    explicit NumericFault(const std::string& message, FaultSite site = {})
        : KinetraError(message), site_(std::move(site)) {}
    /// Empty when unknown.
    const std::string& operation() const { return site_.operation; }
    const std::vector<double>& operands() const { return site_.operands; }
    /// The operation with its operands written in: "-4.25 / 0.0", "exp(800.0)".
    std::string operationText() const;

private:
    FaultSite site_;
};
class DivisionByZero : public NumericFault {
public:
    using NumericFault::NumericFault;
};
class DomainFault : public NumericFault {
public:
    using NumericFault::NumericFault;
};
class Overflow : public NumericFault {
public:
    using NumericFault::NumericFault;
};

/// Throws DivisionByZero when b is 0.0 or -0.0 (also for a NaN numerator).
double checkedDiv(double a, double b);
/// Throws DomainFault below zero; sqrt(-0.0) is -0.0.
double checkedSqrt(double x);
/// Throws DomainFault for an infinite argument.
double checkedCos(double x);
/// Throw Overflow when a finite argument gives an infinite result; cosh(inf), exp(inf) are inf.
double checkedCosh(double x);
double checkedExp(double x);
/// Throws DomainFault for zero (of either sign) and below.
double checkedLog(double x);
/// Throws DivisionByZero for zero to a negative power, DomainFault for a finite negative base
/// to a fractional power, Overflow when finite operands give an infinite result.
double checkedPow(double base, double exponent);

}  // namespace kinetra
