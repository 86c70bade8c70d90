// SPDX-License-Identifier: MIT
#pragma once
// The Eckart barrier behind a run's tunnelling coefficient, in the units a chemist plots:
// energies in kcal/mol above the reactants' ZPE-corrected level, the reaction coordinate
// mass-weighted, in amu^1/2 Angstrom. Every number comes from the run's own calculator.

#include <limits>
#include <vector>

#include "CK/EckartTerms.h"

namespace kinetra {

class Ejecucion;

struct CurvePoint {
    double x = 0.0;
    double y = 0.0;
};

class EckartPicture {
public:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    /// Throws std::invalid_argument, saying what is missing, when the run has no finite
    /// barrier, reaction energy, imaginary frequency, temperature or coefficient.
    explicit EckartPicture(const Ejecucion& run);

    /// V(s), kcal/mol above the reactants; the top (forwardBarrier) lies at s = 0.
    double potential(double s) const;
    /// The transmission probability at E kcal/mol above the reactants, as the run computes it;
    /// NaN outside [lowestEnergy, highestEnergy] or where the run's formula overflows.
    double transmission(double E) const;
    /// transmission(E) exp(-(E - forwardBarrier) / kT) / kT, in mol/kcal: its integral from
    /// lowestEnergy to highestEnergy, plus tail(), is the coefficient G.
    double integrand(double E) const;
    /// exp(-U): the part of G above highestEnergy, where the probability is taken as 1.
    double tail() const;
    /// The share of G that comes from energies below the barrier top, 0 to 1.
    double shareBelowTop() const;
    /// Half the span of s over which the barrier is drawn: it has all but reached both levels.
    double coordinateRange() const;

    /// `points` samples (at least 2), evenly spaced: (s, V) over [-range, range], (E, kappa)
    /// and (E, integrand) over [lowestEnergy, highestEnergy]; points that cannot be evaluated
    /// are left out.
    std::vector<CurvePoint> barrierCurve(int points) const;
    std::vector<CurvePoint> transmissionCurve(int points) const;
    std::vector<CurvePoint> integrandCurve(int points) const;

    double forwardBarrier = kNaN;  // V1 = Zact, kcal/mol
    double reverseBarrier = kNaN;  // V2 = Zact - Zreact, kcal/mol
    double reactionEnergy = kNaN;  // Zreact, kcal/mol
    double frequency = kNaN;       // the imaginary frequency without its sign, cm^-1
    double temperature = kNaN;     // K
    double kT = kNaN;              // kcal/mol, with the calculator's constants
    double lengthScale = kNaN;     // a in V(s) = A y + B y (1 - y), y = 1 / (1 + exp(-s / a))
    double lowestEnergy = kNaN;    // the quadrature's lower end: the higher of the two levels
    double highestEnergy = kNaN;   // its upper end: the top plus h c nu
    double U = kNaN;               // the run's calculator fields, copied
    double ALPH1 = kNaN;
    double ALPH2 = kNaN;
    double G = kNaN;

private:
    double reduced(double E) const;  // kcal/mol above the reactants to kT above the top

    EckartTerms terms_;
    double shift_ = 0.0;      // puts the top of V(s) at s = 0
    double belowTop_ = kNaN;  // shareBelowTop(), integrated once
};

}  // namespace kinetra
