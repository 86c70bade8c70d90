// SPDX-License-Identifier: MIT
#include "thermo/Modes.h"

#include <cmath>

#include "numeric/Checked.h"
#include "numeric/Codata2018.h"

namespace kinetra {
namespace {

using C = Codata2018;

// The vibrational temperature h c w / k of a frequency w in cm^-1.
double vibrationalTemperatureK(double frequencyPerCm) {
    return C::kPlanckJs * C::kSpeedOfLightCmPerS * frequencyPerCm / C::kBoltzmannJPerK;
}

// Grimme's average moment of inertia, the bound on the rotor of a very soft mode.
constexpr double kAverageMomentKgM2 = 1e-44;
// Grimme's damping exponent alpha.
constexpr double kDampingExponent = 4.0;

}  // namespace

ModeTerms harmonicModeTerms(ModeAt mode) {
    const double thetaK = vibrationalTemperatureK(mode.frequencyPerCm);
    const double x = checkedDiv(thetaK, mode.temperatureK);
    // Written with exp(-x), which underflows to 0 for a stiff mode at a low temperature where
    // exp(x) would overflow; 1 - exp(-x) is taken from expm1 so soft modes keep their digits.
    const double boltzmann = std::exp(-x);
    const double oneMinus = -std::expm1(-x);
    const double population = checkedDiv(boltzmann, oneMinus);  // 1 / (exp(x) - 1)
    const double r = C::kGasConstantJPerMolK;
    ModeTerms terms;
    terms.energyJPerMol = r * thetaK * (0.5 + population);
    terms.heatCapacityJPerMolK = r * x * x * population / oneMinus;
    terms.entropyJPerMolK = r * (x * population - checkedLog(oneMinus));
    return terms;
}

double zeroPointEnergyJPerMol(double frequencyPerCm) {
    return 0.5 * C::kGasConstantJPerMolK * vibrationalTemperatureK(frequencyPerCm);
}

double freeRotorEntropyJPerMolK(ModeAt mode, RotorMoment moment) {
    const double frequencyPerS = C::kSpeedOfLightCmPerS * mode.frequencyPerCm;
    const double momentKgM2 = checkedDiv(C::kPlanckJs, 8.0 * C::kPi * C::kPi * frequencyPerS);
    const double boundedKgM2 =
        moment == RotorMoment::Unbounded
            ? momentKgM2
            : checkedDiv(momentKgM2 * kAverageMomentKgM2, momentKgM2 + kAverageMomentKgM2);
    const double argument = 8.0 * C::kPi * C::kPi * C::kPi * boundedKgM2 * C::kBoltzmannJPerK *
                            mode.temperatureK / (C::kPlanckJs * C::kPlanckJs);
    return C::kGasConstantJPerMolK * (0.5 + 0.5 * checkedLog(argument));
}

double lowModeWeight(double frequencyPerCm, double cutoffPerCm) {
    return 1.0 / (1.0 + checkedPow(checkedDiv(cutoffPerCm, frequencyPerCm), kDampingExponent));
}

double grimmeEntropyJPerMolK(ModeAt mode, double cutoffPerCm, RotorMoment moment) {
    return grimmeEntropyJPerMolK(harmonicModeTerms(mode), mode, cutoffPerCm, moment);
}

double grimmeEntropyJPerMolK(const ModeTerms& harmonic, ModeAt mode, double cutoffPerCm,
                             RotorMoment moment) {
    const double weight = lowModeWeight(mode.frequencyPerCm, cutoffPerCm);
    return weight * harmonic.entropyJPerMolK +
           (1.0 - weight) * freeRotorEntropyJPerMolK(mode, moment);
}

double headGordonEnergyJPerMol(ModeAt mode, double cutoffPerCm) {
    return headGordonEnergyJPerMol(harmonicModeTerms(mode), mode, cutoffPerCm);
}

double headGordonEnergyJPerMol(const ModeTerms& harmonic, ModeAt mode, double cutoffPerCm) {
    const double weight = lowModeWeight(mode.frequencyPerCm, cutoffPerCm);
    return weight * harmonic.energyJPerMol +
           (1.0 - weight) * 0.5 * C::kGasConstantJPerMolK * mode.temperatureK;
}

}  // namespace kinetra
