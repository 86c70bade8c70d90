// SPDX-License-Identifier: MIT
#pragma once
// The unsymmetrical Eckart barrier (C. Eckart, Phys. Rev. 1930, 35, 1303) and its tunnelling
// coefficient as H. S. Johnston and J. Heicklen average it (J. Phys. Chem. 1962, 66, 532),
// integrated adaptively to a relative error below 1e-8. Constants: CODATA 2018, this file's own.

#include <limits>
#include <optional>
#include <string>

namespace kinetra {

struct EckartBarrier {
    double forwardKcalPerMol = std::numeric_limits<double>::quiet_NaN();  // E0(TS) - E0(reactants)
    double reverseKcalPerMol = std::numeric_limits<double>::quiet_NaN();  // E0(TS) - E0(products)
    double imaginaryFrequencyPerCm = std::numeric_limits<double>::quiet_NaN();  // its magnitude
};

/// Why an Eckart barrier cannot be built: the one rule the exact coefficient, the 40-point
/// calculator's wrapper, the picture, the scan and the diagnostics all read.
struct BarrierProblem {
    enum class Part { Forward, Reverse, Frequency, Temperature };
    Part part;         // the first input that fails
    std::string text;  // "the forward barrier (...) is -1.00 kcal/mol, not positive"
};

/// A tunnelling coefficient, or why the model cannot give one (kappa NaN, `failure` a sentence).
struct TunnellingResult {
    double kappa = std::numeric_limits<double>::quiet_NaN();
    std::string failure;
    std::optional<BarrierProblem> barrier;  // when the failure is that the barrier cannot be built

    bool ok() const { return failure.empty(); }
};

/// A barrier, frequency or temperature that is not a positive finite number, or nothing when
/// the barrier can be built.
std::optional<BarrierProblem> eckartBarrierProblem(const EckartBarrier& barrier,
                                                   double temperatureK);

/// The barrier in units of k_B T, energies counted from its top.
class EckartProfile {
public:
    /// The barrier must pass eckartBarrierProblem; otherwise the members are NaN.
    EckartProfile(const EckartBarrier& barrier, double temperatureK);

    /// ln of the transmission probability at `energyKT` above the top (negative below it); -inf
    /// at or below the higher asymptote. Keeps every digit where the probability is tiny.
    double logTransmission(double energyKT) const;
    double transmission(double energyKT) const;

    /// kappa = exp(logKappa): the Boltzmann average of the transmission from the higher asymptote
    /// to infinity over the classical one. `relativeErrorEstimate` receives the quadrature's own.
    double logKappa(double* relativeErrorEstimate = nullptr) const;

    double u() const { return u_; }  // h nu / k_B T
    double forwardKT() const { return forwardKT_; }
    double reverseKT() const { return reverseKT_; }

private:
    double u_, forwardKT_, reverseKT_;
    double inverseScale_;  // pi / sqrt(C), so that a = inverseScale_ sqrt(E + V1)
    double d_;             // sqrt(4 alpha1 alpha2 - pi^2), or its imaginary magnitude
    bool dReal_;
};

/// The exact coefficient; a failure names the barrier that is not positive.
TunnellingResult eckartKappa(const EckartBarrier& barrier, double temperatureK);

}  // namespace kinetra
