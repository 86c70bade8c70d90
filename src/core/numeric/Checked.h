#pragma once
// Checked elementary operations: a division by exactly zero, a domain fault and an overflow
// each throw their own type; NaN passes through every check without error.

#include <cmath>
#include <stdexcept>
#include <string>

namespace kinetra {

class NumericFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

double checkedDiv(double a, double b);
double checkedSqrt(double x);
double checkedCos(double x);
double checkedCosh(double x);
double checkedExp(double x);
double checkedLog(double x);
double checkedPow(double base, double exponent);

}  // namespace kinetra
