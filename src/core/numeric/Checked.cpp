// SPDX-License-Identifier: MIT
#include "numeric/Checked.h"

#include "text/NumberText.h"

namespace kinetra {

// Wraps division and elementary functions so that a pole, a domain error or an overflow throws a
// typed fault instead of letting an infinity or NaN travel on. Each fault carries an operation
// template and its operands, which operationText joins into readable text; a "{}" without an
// operand left stays as written. Domain and pole tests precede the call, overflow tests follow it.
// The one-argument wrappers let NaN through.
std::string NumericFault::operationText() const {
    // Each "{}" of the operation takes the next operand.
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < site_.operation.size(); ++i) {
        if (site_.operation.compare(i, 2, "{}") == 0 && next < site_.operands.size()) {
            text += numberText(site_.operands[next++]);
            // Skips the closing brace; the loop's own increment passes the opening one.
            ++i;
        } else {
            text += site_.operation[i];
        }
    }
    return text;
}

double checkedDiv(double a, double b) {
    if (b == 0.0)  // true for -0.0, false for NaN
        throw DivisionByZero("division by zero", {"{} / {}", {a, b}});
    return a / b;
}

double checkedSqrt(double x) {
    if (x < 0.0)  // false for NaN and for -0.0
        throw DomainFault("square root of a negative number", {"sqrt({})", {x}});
    return std::sqrt(x);
}

double checkedCos(double x) {
    if (std::isinf(x)) throw DomainFault("cosine of an infinite number", {"cos({})", {x}});
    return std::cos(x);
}

double checkedCosh(double x) {
    const double r = std::cosh(x);
    // Only a finite argument can overflow: cosh(711) throws, cosh of infinity returns infinity.
    if (std::isinf(r) && std::isfinite(x)) throw Overflow("cosh overflow", {"cosh({})", {x}});
    return r;
}

double checkedExp(double x) {
    const double r = std::exp(x);
    if (std::isinf(r) && std::isfinite(x))  // exp(inf) is not an overflow
        throw Overflow("exp overflow", {"exp({})", {x}});
    return r;
}

double checkedLog(double x) {
    if (x <= 0.0)  // false for NaN
        throw DomainFault("logarithm of a number that is not positive", {"log({})", {x}});
    return std::log(x);
}

double checkedPow(double base, double exponent) {
    // Must come before the overflow test, which would otherwise report this pole as an overflow.
    if (base == 0.0 && exponent < 0.0)
        throw DivisionByZero("zero raised to a negative power", {"pow({}, {})", {base, exponent}});
    // A whole exponent is fine: (-8)^3 gives -512, while (-8)^0.5 throws.
    if (base < 0.0 && std::isfinite(base) && std::isfinite(exponent) &&
        exponent != std::trunc(exponent))
        throw DomainFault("negative number raised to a fractional power",
                          {"pow({}, {})", {base, exponent}});
    const double r = std::pow(base, exponent);
    if (std::isinf(r) && std::isfinite(base) && std::isfinite(exponent))
        throw Overflow("power overflow", {"pow({}, {})", {base, exponent}});
    return r;
}

}  // namespace kinetra
