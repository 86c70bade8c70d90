// SPDX-License-Identifier: MIT
#include "CK/Tunnelling.h"

#include <cmath>
#include <limits>

#include "CK/tst.h"
#include "numeric/Codata2018.h"

namespace kinetra {
namespace {

// CODATA 2018, exact values: h c / k_B in cm K.
constexpr double kSecondRadiationConstantCmK =
    Codata2018::kPlanckJs * Codata2018::kSpeedOfLightCmPerS / Codata2018::kBoltzmannJPerK;
// The failure value of kappa in this file: a NaN result goes with a failure sentence, or is turned
// into one by tunnellingKappa.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

std::string_view tunnellingModelName(TunnellingModel model) {
    switch (model) {
    case TunnellingModel::Eckart: return "eckart";
    case TunnellingModel::Eckart40: return "eckart40";
    case TunnellingModel::Wigner: return "wigner";
    case TunnellingModel::None: return "none";
    }
    // Reached only by a value outside the four enumerators. With no default label, a compiler can
    // warn when a new enumerator lacks its case.
    return "";
}

std::optional<TunnellingModel> parseTunnellingModel(std::string_view name) {
    // Matching against tunnellingModelName keeps each spelling in one place, and the match is
    // case-sensitive. A new model must join this list too, or its own name parses to nothing.
    for (auto model : {TunnellingModel::Eckart, TunnellingModel::Eckart40, TunnellingModel::Wigner,
                       TunnellingModel::None})
        if (name == tunnellingModelName(model)) return model;
    return std::nullopt;
}

double wignerKappa(double imaginaryFrequencyPerCm, double temperatureK) {
    // Written as a negated conjunction because each comparison with NaN is false, so NaN is turned
    // away along with zero and negative values.
    if (!(imaginaryFrequencyPerCm > 0.0 && temperatureK > 0.0)) return kNaN;
    // For 1000 cm^-1 at 300 K, u is 1.4388 * 1000 / 300 = 4.796, and kappa is 1 + 23.0 / 24 =
    // 1.958.
    const double u = kSecondRadiationConstantCmK * imaginaryFrequencyPerCm / temperatureK;
    return 1.0 + u * u / 24.0;
}

TunnellingResult eckart40Kappa(const EckartBarrier& barrier, double temperatureK) {
    if (auto problem = eckartBarrierProblem(barrier, temperatureK))
        return {kNaN, "The Eckart barrier cannot be built: " + problem->text + ".", problem};
    // The calculator takes the reaction energy (forward less reverse) and the forward barrier.
    try {
        tst calculator;
        // The calculator recovers the reverse barrier as BARRZPE - DELZPE: barriers of 10 and 15
        // give a reaction energy of -5, and 10 - (-5) is 15 again.
        calculator.calculate(barrier.forwardKcalPerMol - barrier.reverseKcalPerMol,
                             barrier.forwardKcalPerMol, barrier.imaginaryFrequencyPerCm,
                             temperatureK);
        return {calculator.G, {}, std::nullopt};
    } catch (const KinetraError& error) {
        // The barrier passed its check above, so the fault lies in the calculation and no
        // BarrierProblem is attached.
        return {kNaN, std::string("The 40-point Eckart calculator failed: ") + error.what(),
                std::nullopt};
    }
}

TunnellingResult tunnellingKappa(TunnellingModel model, const EckartBarrier& barrier,
                                 double temperatureK) {
    switch (model) {
    case TunnellingModel::Eckart: return eckartKappa(barrier, temperatureK);
    case TunnellingModel::Eckart40: return eckart40Kappa(barrier, temperatureK);
    case TunnellingModel::Wigner: {
        const double kappa = wignerKappa(barrier.imaginaryFrequencyPerCm, temperatureK);
        // wignerKappa signals refusal by NaN alone; without a sentence here, ok() would report
        // success. The two barrier heights play no part in this model.
        if (std::isnan(kappa))
            return {kNaN,
                    "Wigner's correction needs a positive imaginary frequency "
                    "magnitude and temperature.",
                    std::nullopt};
        return {kappa, {}, std::nullopt};
    }
    case TunnellingModel::None: return {1.0, {}, std::nullopt};
    }
    return {kNaN, "unknown tunnelling model", std::nullopt};
}

}  // namespace kinetra
