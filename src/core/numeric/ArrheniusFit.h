// SPDX-License-Identifier: MIT
#pragma once
// Arrhenius and modified Arrhenius fits of rate constants over temperature, by linear least
// squares on ln k. Gas constant: CODATA 2018.

#include <span>

#include "error/KinetraError.h"

namespace kinetra {

/// The fit refuses its data: fewer points than parameters, lengths that differ, a rate or
/// temperature that is not a positive finite number, temperatures that cannot tell the
/// parameters apart.
class FitError : public KinetraError {
public:
    using KinetraError::KinetraError;
};

/// k = A exp(-Ea / R T); A in the rate constants' units.
struct ArrheniusFit {
    double a = 0.0;
    double eaKcalPerMol = 0.0;
    double eaKjPerMol = 0.0;
    double maxRelativeError = 0.0;  // max over the points of |k_fit - k| / k

    double rate(double temperatureK) const;
};

/// k = A (T / 1 K)^n exp(-Ea / R T).
struct ModifiedArrheniusFit {
    double a = 0.0;
    double n = 0.0;
    double eaKcalPerMol = 0.0;
    double eaKjPerMol = 0.0;
    double maxRelativeError = 0.0;

    double rate(double temperatureK) const;
};

/// Throws FitError (two points at least).
ArrheniusFit fitArrhenius(std::span<const double> temperaturesK, std::span<const double> rates);
/// Throws FitError (three points at least, over at least three temperatures).
ModifiedArrheniusFit fitModifiedArrhenius(std::span<const double> temperaturesK,
                                          std::span<const double> rates);

}  // namespace kinetra
