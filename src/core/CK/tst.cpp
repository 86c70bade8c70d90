// SPDX-License-Identifier: MIT
#include "CK/tst.h"

#include <stdexcept>

#include "CK/EckartTerms.h"
#include "numeric/Checked.h"
#include "text/NumberText.h"

namespace kinetra {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kNodes = 40;

struct QuadratureTable {
    std::array<double, kNodes> nodes{};
    std::array<double, kNodes> weights{};
};

// cos by its Taylor series, good on [0, pi]; it only seeds Newton's method below.
constexpr double seedCos(double x) {
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < 40; ++k) {
        term *= -x * x / ((2.0 * k - 1.0) * (2.0 * k));
        sum += term;
    }
    return sum;
}

struct LegendreAt {
    double value;
    double slope;
};

// P_40(x) and its derivative, by the three-term recurrence.
constexpr LegendreAt legendre(double x) {
    double previous = 1.0;
    double current = x;
    for (int k = 2; k <= kNodes; ++k) {
        const double next = ((2.0 * k - 1.0) * x * current - (k - 1.0) * previous) / k;
        previous = current;
        current = next;
    }
    return {current, kNodes * (x * current - previous) / (x * x - 1.0)};
}

// The rule is used as printed in the tables, at seven decimals: n / 10^7 is the double nearest
// to that decimal, exactly what the literal would give.
constexpr double roundToSevenDecimals(double x) {
    const double scaled = x * 1e7;
    const auto units = static_cast<long long>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
    return static_cast<double>(units) / 1e7;
}

// The standard 40-point Gauss-Legendre rule on [-1, 1]: Newton's method on P_40 from the usual
// cosine seeds, mirrored so that the table is exactly symmetric, then rounded.
constexpr QuadratureTable makeTable() {
    QuadratureTable table;
    for (int i = 1; i <= kNodes / 2; ++i) {
        double x = seedCos(kPi * (i - 0.25) / (kNodes + 0.5));
        for (int iteration = 0; iteration < 100; ++iteration) {
            const LegendreAt p = legendre(x);
            const double step = p.value / p.slope;
            x -= step;
            if (step == 0.0 || (step < 1e-17 && step > -1e-17)) break;
        }
        const double slope = legendre(x).slope;
        const double weight = roundToSevenDecimals(2.0 / ((1.0 - x * x) * slope * slope));
        const double node = roundToSevenDecimals(x);
        table.nodes[i - 1] = -node;
        table.nodes[kNodes - i] = node;
        table.weights[i - 1] = weight;
        table.weights[kNodes - i] = weight;
    }
    return table;
}

constexpr QuadratureTable kTable = makeTable();
static_assert(kTable.nodes[0] == -0.9982377 && kTable.weights[0] == 0.0045213);
static_assert(kTable.nodes[19] == -0.0387724 && kTable.weights[19] == 0.0775059);

// The Boltzmann average of the Eckart transmission probability below U, plus
// the closed-form tail above it. ALPH1, ALPH2 and U are already assigned.
double eckartAverage(const tst& t) {
    const EckartTerms terms(t);
    double G = 0.0;
    for (int j = 0; j < kNodes; ++j) {
        const double E = terms.EM * t.Y[j] + terms.EP;
        G = G + terms.weightedTransmission(E, t.w[j]);
    }
    return terms.EM * G + checkedExp(-t.U);
}

}  // namespace

EckartTerms::EckartTerms(const tst& t) : U(t.U) {
    const double PI2 = 2.0 * kPi;
    const double UPI2 = t.U / PI2;
    const double inverseRoots =
        checkedDiv(1.0, checkedSqrt(t.ALPH1)) + checkedDiv(1.0, checkedSqrt(t.ALPH2));
    C = 0.125 * kPi * t.U * checkedPow(inverseRoots, 2.0);
    V1 = UPI2 * t.ALPH1;
    V2 = UPI2 * t.ALPH2;
    const double D = 4.0 * t.ALPH1 * t.ALPH2 - kPi * kPi;
    DF = D > 0.0 ? checkedCosh(checkedSqrt(D)) : checkedCos(checkedSqrt(-D));
    EZ = V2 >= V1 ? -V1 : -V2;
    EM = 0.5 * (t.U - EZ);
    EP = 0.5 * (t.U + EZ);
}

EckartTerms::Cosines EckartTerms::cosines(double E) const {
    const double A1 = kPi * checkedSqrt(checkedDiv(E + V1, C));
    const double A2 = kPi * checkedSqrt(checkedDiv(E + V2, C));
    return {checkedCosh(A1 + A2), checkedCosh(A1 - A2)};
}

double EckartTerms::transmission(double E) const {
    const auto [FP, FM] = cosines(E);
    return checkedDiv(FP - FM, FP + DF);
}

double EckartTerms::weightedTransmission(double E, double weight) const {
    const auto [FP, FM] = cosines(E);
    const double weighted = weight * checkedExp(-E);
    return checkedDiv(weighted * (FP - FM), FP + DF);
}

tst::tst() : Y(kTable.nodes), w(kTable.weights) {}

tst::tst(std::optional<double> DELZPE, std::optional<double> BARRZPE, std::optional<double> FREQ,
         std::optional<double> TEMP)
    : tst() {
    if (DELZPE || BARRZPE || FREQ || TEMP)
        calculate(DELZPE.value_or(kNaN), BARRZPE.value_or(kNaN), FREQ.value_or(kNaN),
                  TEMP.value_or(kNaN));
}

void tst::calculate(double DELZPE, double BARRZPE, double FREQ, double TEMP) {
    if (FREQ < 0.0)  // false for NaN and for -0.0
        throw EckartError("The frequency must not have a sign.");
    ALPH1 = checkedDiv(2.0 * kPi * BARRZPE * CAL, AV * HPLANCK * CLUZ * FREQ);
    ALPH2 = checkedDiv(2.0 * kPi * (BARRZPE - DELZPE) * CAL, AV * HPLANCK * CLUZ * FREQ);
    U = checkedDiv(HPLANCK * CLUZ * FREQ, BOLZ * TEMP);
    try {
        G = eckartAverage(*this);
    } catch (const DomainFault&) {
        // A negative reduced barrier or temperature: the user's input, not the maths, is wrong.
        G = kNaN;
        throw EckartError("Energy barrier or imaginary frequency exceeded. Check it!");
    } catch (const NumericFault&) {
        G = kNaN;  // no half-summed coefficient is left behind
        throw;
    }
}

std::string tst::text() const {
    const std::string rule = "_________________________________________________";
    return "\n" + rule + "\n \n U: \t\t" + threeDecimalText(U) + " \n Alpha 1:\t" +
           threeDecimalText(ALPH1) + " \n Alpha 2:\t" + threeDecimalText(ALPH2) + " \n G:\t\t" +
           twoDecimalText(G) + " \n" + rule + "\n";
}

}  // namespace kinetra
