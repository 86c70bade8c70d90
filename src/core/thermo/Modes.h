// SPDX-License-Identifier: MIT
#pragma once
// One vibrational mode: its harmonic-oscillator terms and the low-mode treatments that replace
// them below a cutoff. Frequencies in cm^-1, already scaled; energies per mole, SI units.

namespace kinetra {

struct ModeTerms {
    double energyJPerMol = 0.0;  // includes the zero-point energy, as in Gaussian's table
    double heatCapacityJPerMolK = 0.0;
    double entropyJPerMolK = 0.0;
};

/// A mode's frequency and the temperature: every term below takes both, named at the call
/// (`{.frequencyPerCm = w, .temperatureK = T}`) so that they cannot be swapped.
struct ModeAt {
    double frequencyPerCm = 0.0;
    double temperatureK = 0.0;
};

/// A positive frequency; the terms of the quantum harmonic oscillator counted from the bottom
/// of the well (J. W. Ochterski, "Thermochemistry in Gaussian", 2000).
ModeTerms harmonicModeTerms(ModeAt mode);

double zeroPointEnergyJPerMol(double frequencyPerCm);

/// Whether the free rotor's moment of a soft mode is bounded by Grimme's average moment B_av
/// (his paper's choice) or taken as the mode's own: ORCA's printed quasi-RRHO entropy (4.0 to
/// 6.1) is the unbounded one.
enum class RotorMoment { Bounded, Unbounded };

/// The entropy of a free rotor with the moment of inertia of the mode's frequency, bounded by
/// B_av = 1e-44 kg m^2 (S. Grimme, Chem. Eur. J. 2012, 18, 9955) unless told otherwise.
double freeRotorEntropyJPerMolK(ModeAt mode, RotorMoment moment = RotorMoment::Bounded);

/// Grimme's damping 1/(1 + (cutoff/frequency)^4): 1 is harmonic, 0 the free-rotor limit.
double lowModeWeight(double frequencyPerCm, double cutoffPerCm);

/// Grimme's quasi-RRHO entropy: the damped mix of the harmonic and free-rotor entropies.
double grimmeEntropyJPerMolK(ModeAt mode, double cutoffPerCm,
                             RotorMoment moment = RotorMoment::Bounded);
/// The same from the mode's harmonic terms, when the caller has them already.
double grimmeEntropyJPerMolK(const ModeTerms& harmonic, ModeAt mode, double cutoffPerCm,
                             RotorMoment moment = RotorMoment::Bounded);

/// Head-Gordon's quasi-harmonic energy (Y.-P. Li, J. Gomes, S. M. Sharada, A. T. Bell,
/// M. Head-Gordon, J. Phys. Chem. C 2015, 119, 1840): the same damping between the harmonic
/// energy (zero point included) and the RT/2 of a free rotor.
double headGordonEnergyJPerMol(ModeAt mode, double cutoffPerCm);
double headGordonEnergyJPerMol(const ModeTerms& harmonic, ModeAt mode, double cutoffPerCm);

}  // namespace kinetra
