// SPDX-License-Identifier: MIT
#include "CK/EckartExact.h"

#include <algorithm>
#include <boost/math/quadrature/exp_sinh.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>

#include "numeric/Codata2018.h"
#include "text/NumberText.h"

namespace kinetra {
namespace {

// CODATA 2018; the 40-point calculator keeps its older set.
constexpr double kPlanckJs = Codata2018::kPlanckJs;
constexpr double kBoltzmannJPerK = Codata2018::kBoltzmannJPerK;
constexpr double kAvogadroPerMol = Codata2018::kAvogadroPerMol;
constexpr double kSpeedOfLightCmPerS = Codata2018::kSpeedOfLightCmPerS;
constexpr double kJoulePerKcal = 1000.0 * Codata2018::kJoulePerCalorie;
constexpr double kPi = Codata2018::kPi;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Asked of each quadrature; the result keeps well within 1e-8 (about 1e-14 against an
// independent integral).
constexpr double kQuadratureTolerance = 1e-10;
constexpr unsigned kMaxBisections = 20;

bool positiveFinite(double x) { return std::isfinite(x) && x > 0.0; }

double reducedEnergy(double kcalPerMol, double temperatureK) {
    return kcalPerMol * kJoulePerKcal / (kAvogadroPerMol * kBoltzmannJPerK * temperatureK);
}

// ln sinh x for x > 0, with no overflow for large x and no cancellation for small x.
double logSinh(double x) { return x - kLn2 + std::log(-std::expm1(-2.0 * x)); }

}  // namespace

std::optional<BarrierProblem> eckartBarrierProblem(const EckartBarrier& barrier,
                                                   double temperatureK) {
    using Part = BarrierProblem::Part;
    if (!positiveFinite(barrier.forwardKcalPerMol))
        return BarrierProblem{
            Part::Forward,
            "the forward barrier (E0 of the transition state less that of the reactants) is " +
                fixedText(barrier.forwardKcalPerMol, 2) + " kcal/mol, not positive"};
    if (!positiveFinite(barrier.reverseKcalPerMol))
        return BarrierProblem{
            Part::Reverse,
            "the reverse barrier (E0 of the transition state less that of the products) is " +
                fixedText(barrier.reverseKcalPerMol, 2) + " kcal/mol, not positive"};
    if (!positiveFinite(barrier.imaginaryFrequencyPerCm))
        return BarrierProblem{Part::Frequency, "the imaginary frequency's magnitude is " +
                                                   numberText(barrier.imaginaryFrequencyPerCm) +
                                                   " cm^-1, not positive"};
    if (!positiveFinite(temperatureK))
        return BarrierProblem{Part::Temperature, "the temperature is " + numberText(temperatureK) +
                                                     " K, not positive"};
    return std::nullopt;
}

// Johnston and Heicklen's parameters: alpha_i = 2 pi V_i / h nu, and with
// C = (pi u / 8)(alpha1^-1/2 + alpha2^-1/2)^2 the phases a = pi sqrt((E + V1)/C),
// b = pi sqrt((E + V2)/C), 2 pi d = sqrt(4 alpha1 alpha2 - pi^2).
EckartProfile::EckartProfile(const EckartBarrier& barrier, double temperatureK)
    : u_(kNaN), forwardKT_(kNaN), reverseKT_(kNaN), inverseScale_(kNaN), d_(kNaN), dReal_(true) {
    if (eckartBarrierProblem(barrier, temperatureK)) return;
    u_ = kPlanckJs * kSpeedOfLightCmPerS * barrier.imaginaryFrequencyPerCm /
         (kBoltzmannJPerK * temperatureK);
    forwardKT_ = reducedEnergy(barrier.forwardKcalPerMol, temperatureK);
    reverseKT_ = reducedEnergy(barrier.reverseKcalPerMol, temperatureK);
    const double alpha1 = 2.0 * kPi * forwardKT_ / u_;
    const double alpha2 = 2.0 * kPi * reverseKT_ / u_;
    const double roots = 1.0 / std::sqrt(alpha1) + 1.0 / std::sqrt(alpha2);
    inverseScale_ = kPi / std::sqrt(0.125 * kPi * u_ * roots * roots);
    const double D = 4.0 * alpha1 * alpha2 - kPi * kPi;
    dReal_ = D >= 0.0;
    d_ = std::sqrt(std::fabs(D));
}

// P = 1 - (cosh(a-b) + cosh d)/(cosh(a+b) + cosh d) = 2 sinh a sinh b / (cosh(a+b) + cosh d),
// taken in logarithms: no difference of nearly equal numbers, no overflow of cosh.
double EckartProfile::logTransmission(double energyKT) const {
    const double fromReactants = energyKT + forwardKT_;
    const double fromProducts = energyKT + reverseKT_;
    if (!(fromReactants > 0.0 && fromProducts > 0.0)) return std::isnan(energyKT) ? kNaN : -kInf;
    const double a = inverseScale_ * std::sqrt(fromReactants);
    const double b = inverseScale_ * std::sqrt(fromProducts);
    const double s = a + b;
    double logDenominator;  // ln(cosh s + cosh d)
    if (dReal_) {
        const double m = std::max(s, d_);
        logDenominator =
            m - kLn2 +
            std::log(std::exp(s - m) + std::exp(-s - m) + std::exp(d_ - m) + std::exp(-d_ - m));
    } else {
        // cosh s + cos d = (e^s / 2)((1 - e^-s)^2 + 4 cos^2(d/2) e^-s)
        const double c = std::cos(0.5 * d_);
        const double em = std::expm1(-s);
        logDenominator = s - kLn2 + std::log(em * em + 4.0 * c * c * std::exp(-s));
    }
    return std::min(0.0, kLn2 + logSinh(a) + logSinh(b) - logDenominator);
}

double EckartProfile::transmission(double energyKT) const {
    return std::exp(logTransmission(energyKT));
}

// kappa = e^S (int_0^sqrt(S) 2t e^{-t^2} P(t^2 - S) dt + int_0^inf e^{-E-S} P(E) dE) with S the
// lower barrier: E = t^2 - S takes away the square-root start of P at the asymptote, and the
// factor e^S keeps every integrand at or below 1 however deep the tunnelling.
double EckartProfile::logKappa(double* relativeErrorEstimate) const {
    if (std::isnan(u_)) return kNaN;
    const double shift = std::min(forwardKT_, reverseKT_);
    const auto below = [&](double t) {
        return t == 0.0 ? 0.0 : 2.0 * t * std::exp(-t * t + logTransmission(t * t - shift));
    };
    const auto above = [&](double E) { return std::exp(-E - shift + logTransmission(E)); };
    double errorBelow = 0.0;
    double errorAbove = 0.0;
    // Building the rule's abscissae costs more than an integral; its tables grow lazily, so
    // each thread keeps its own.
    thread_local boost::math::quadrature::exp_sinh<double> tail;
    const double integralAbove =
        tail.integrate(above, 0.0, kInf, kQuadratureTolerance, &errorAbove);
    // The part below the lower asymptote is at most 1 - e^-S (P <= 1): ask it for the
    // tolerance of the whole, not of itself, or a barrier of 1e-10 kT (absurd inputs)
    // bisects the interval 2^20 times for digits that cannot change kappa.
    const double belowBound = -std::expm1(-shift);
    const double belowTolerance =
        std::min(1.0, kQuadratureTolerance * std::max(1.0, integralAbove / belowBound));
    const double integralBelow = boost::math::quadrature::gauss_kronrod<double, 31>::integrate(
        below, 0.0, std::sqrt(shift), kMaxBisections, belowTolerance, &errorBelow);
    const double total = integralBelow + integralAbove;
    if (relativeErrorEstimate) *relativeErrorEstimate = (errorBelow + errorAbove) / total;
    return shift + std::log(total);
}

TunnellingResult eckartKappa(const EckartBarrier& barrier, double temperatureK) {
    if (auto problem = eckartBarrierProblem(barrier, temperatureK))
        return {kNaN, "The Eckart barrier cannot be built: " + problem->text + ".", problem};
    const EckartProfile profile(barrier, temperatureK);
    const double logKappa = profile.logKappa();
    const double kappa = std::exp(logKappa);
    if (!std::isfinite(kappa))
        return {kNaN,
                "The Eckart coefficient is too large to represent (ln kappa = " +
                    numberText(logKappa) + ").",
                std::nullopt};
    return {kappa, {}, std::nullopt};
}

}  // namespace kinetra
