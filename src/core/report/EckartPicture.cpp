// SPDX-License-Identifier: MIT
#include "report/EckartPicture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "CK/EckartExact.h"
#include "CK/tst.h"
#include "kinetics/Ejecucion.h"
#include "numeric/Checked.h"

namespace kinetra {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kAtomicMassUnit = 1.6605402e-27;  // kg, the calculator's CODATA 1986 set
constexpr double kAngstrom = 1e-10;                // m
// Past this many lengths a from its top the barrier lies within 1 % of its asymptotes.
constexpr double kReachInLengths = 7.0;

void require(bool condition, const std::string& what) {
    if (!condition) throw std::invalid_argument(what);
}

// V(s) = A y + B y (1 - y) with y the logistic function of s / a is the Eckart barrier; B and
// the shift follow from its two barrier heights, a from matching its curvature at the top to
// the imaginary frequency in mass-weighted coordinates: -V''(0) = omega^2.
double lengthScaleOf(const EckartPicture& picture) {
    const double joulesPerKcalMol = tst::CAL / tst::AV;
    const double v1 = picture.forwardBarrier * joulesPerKcalMol;
    const double v2 = picture.reverseBarrier * joulesPerKcalMol;
    const double roots = std::sqrt(v1) + std::sqrt(v2);
    const double omega = 2.0 * kPi * tst::CLUZ * picture.frequency;
    const double a = std::sqrt(2.0 * v1 * v2) / (roots * omega);  // kg^1/2 m
    return a / (std::sqrt(kAtomicMassUnit) * kAngstrom);
}

template <class F>
std::vector<CurvePoint> sample(double from, double to, int points, F&& f) {
    std::vector<CurvePoint> curve;
    const int n = std::max(points, 2);
    curve.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double x = i == n - 1 ? to : from + (to - from) * i / (n - 1);
        const double y = f(x);
        if (std::isfinite(y)) curve.push_back({x, y});
    }
    return curve;
}

}  // namespace

EckartPicture::EckartPicture(const Ejecucion& run) {
    const tst& calculator = run.CalcularTunel;
    forwardBarrier = run.Zact;
    reactionEnergy = run.Zreact;
    reverseBarrier = run.Zact - run.Zreact;
    frequency = std::fabs(run.frequency_negative);
    temperature = run.temp;
    U = calculator.U;
    ALPH1 = calculator.ALPH1;
    ALPH2 = calculator.ALPH2;
    G = calculator.G;
    if (const auto problem =
            eckartBarrierProblem({forwardBarrier, reverseBarrier, frequency}, temperature))
        throw std::invalid_argument("the Eckart barrier cannot be built: " + problem->text);
    require(std::isfinite(U) && std::isfinite(ALPH1) && std::isfinite(ALPH2) && std::isfinite(G),
            "the run has no tunnelling coefficient");

    kT = tst::BOLZ * temperature * tst::AV / tst::CAL;
    lengthScale = lengthScaleOf(*this);
    shift_ = 0.5 * lengthScale * std::log(forwardBarrier / reverseBarrier);
    try {
        terms_ = EckartTerms(calculator);
    } catch (const NumericFault& fault) {
        throw std::invalid_argument(std::string("the Eckart barrier cannot be built: ") +
                                    fault.what());
    }
    lowestEnergy = forwardBarrier + terms_.EZ * kT;
    highestEnergy = forwardBarrier + U * kT;

    // The quadrature's own rule, on the stretch below the top.
    double below = 0.0;
    const double half = -0.5 * terms_.EZ;
    for (std::size_t j = 0; j < calculator.Y.size(); ++j)
        below += half * kT * calculator.w[j] *
                 integrand(forwardBarrier + (calculator.Y[j] - 1.0) * half * kT);
    belowTop_ = std::clamp(below / G, 0.0, 1.0);
}

double EckartPicture::reduced(double E) const {
    // The lower end may come back a rounding below the quadrature's own; the probability is 0
    // there either way.
    return std::max((E - forwardBarrier) / kT, terms_.EZ);
}

double EckartPicture::potential(double s) const {
    const double y = 1.0 / (1.0 + std::exp(-(s + shift_) / lengthScale));
    const double roots = std::sqrt(forwardBarrier) + std::sqrt(reverseBarrier);
    return reactionEnergy * y + roots * roots * y * (1.0 - y);
}

double EckartPicture::transmission(double E) const {
    if (!(E >= lowestEnergy && E <= highestEnergy)) return kNaN;
    try {
        return terms_.transmission(reduced(E));
    } catch (const NumericFault&) {
        return kNaN;
    }
}

double EckartPicture::integrand(double E) const {
    if (!(E >= lowestEnergy && E <= highestEnergy)) return kNaN;
    try {
        return terms_.weightedTransmission(reduced(E), 1.0) / kT;
    } catch (const NumericFault&) {
        return kNaN;
    }
}

double EckartPicture::tail() const { return std::exp(-U); }

double EckartPicture::shareBelowTop() const { return belowTop_; }

double EckartPicture::coordinateRange() const {
    return kReachInLengths * lengthScale + std::fabs(shift_);
}

std::vector<CurvePoint> EckartPicture::barrierCurve(int points) const {
    const double range = coordinateRange();
    return sample(-range, range, points, [this](double s) { return potential(s); });
}

std::vector<CurvePoint> EckartPicture::transmissionCurve(int points) const {
    return sample(lowestEnergy, highestEnergy, points,
                  [this](double E) { return transmission(E); });
}

std::vector<CurvePoint> EckartPicture::integrandCurve(int points) const {
    return sample(lowestEnergy, highestEnergy, points, [this](double E) { return integrand(E); });
}

}  // namespace kinetra
