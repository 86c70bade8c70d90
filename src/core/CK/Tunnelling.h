// SPDX-License-Identifier: MIT
#pragma once
// The tunnelling corrections a rate can take: the exact Eckart coefficient, the classic 40-point
// calculator, Wigner's leading term, or none.

#include <optional>
#include <string_view>

#include "CK/EckartExact.h"

namespace kinetra {

enum class TunnellingModel {
    Eckart,    // adaptive quadrature, CODATA 2018
    Eckart40,  // tst::calculate, its own constants and 40 points
    Wigner,
    None,
};

/// "eckart", "eckart40", "wigner", "none".
std::string_view tunnellingModelName(TunnellingModel model);
/// The model of a name as tunnellingModelName writes it; nothing for any other text.
std::optional<TunnellingModel> parseTunnellingModel(std::string_view name);

/// 1 + (h nu / k_B T)^2 / 24 (E. Wigner, Z. Phys. Chem. B 1932, 19, 203), CODATA 2018;
/// NaN for a frequency or temperature that is not a positive number.
double wignerKappa(double imaginaryFrequencyPerCm, double temperatureK);

/// tst::calculate's G for the same barrier; a failure for a barrier that is not positive or
/// for what the calculator refuses.
TunnellingResult eckart40Kappa(const EckartBarrier& barrier, double temperatureK);

/// kappa(T) of the model. Never throws for the barrier: what cannot be had is a failure.
TunnellingResult tunnellingKappa(TunnellingModel model, const EckartBarrier& barrier,
                                 double temperatureK);

}  // namespace kinetra
