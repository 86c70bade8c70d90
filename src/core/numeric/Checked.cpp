// SPDX-License-Identifier: MIT
#include "numeric/Checked.h"

namespace kinetra {

double checkedDiv(double a, double b) {
    if (b == 0.0)  // true for -0.0, false for NaN
        throw DivisionByZero("division by zero");
    return a / b;
}

double checkedSqrt(double x) {
    if (x < 0.0)  // false for NaN and for -0.0
        throw DomainFault("square root of a negative number");
    return std::sqrt(x);
}

double checkedCos(double x) {
    if (std::isinf(x)) throw DomainFault("cosine of an infinite number");
    return std::cos(x);
}

double checkedCosh(double x) {
    const double r = std::cosh(x);
    if (std::isinf(r) && std::isfinite(x)) throw Overflow("cosh overflow");
    return r;
}

double checkedExp(double x) {
    const double r = std::exp(x);
    if (std::isinf(r) && std::isfinite(x))  // exp(inf) is not an overflow
        throw Overflow("exp overflow");
    return r;
}

double checkedLog(double x) {
    if (x <= 0.0)  // false for NaN
        throw DomainFault("logarithm of a number that is not positive");
    return std::log(x);
}

double checkedPow(double base, double exponent) {
    if (base == 0.0 && exponent < 0.0) throw DivisionByZero("zero raised to a negative power");
    if (base < 0.0 && std::isfinite(base) && std::isfinite(exponent) &&
        exponent != std::trunc(exponent))
        throw DomainFault("negative number raised to a fractional power");
    const double r = std::pow(base, exponent);
    if (std::isinf(r) && std::isfinite(base) && std::isfinite(exponent))
        throw Overflow("power overflow");
    return r;
}

}  // namespace kinetra
