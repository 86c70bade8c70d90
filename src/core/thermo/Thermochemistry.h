// SPDX-License-Identifier: MIT
#pragma once
// Ideal-gas, rigid-rotor, harmonic-oscillator thermochemistry computed as Gaussian computes it
// (J. W. Ochterski, "Thermochemistry in Gaussian", Gaussian Inc., 2000), at any temperature and
// pressure, with the usual treatments of low modes on top. Constants: Codata2018.h.

#include <limits>
#include <span>
#include <vector>

#include "error/KinetraError.h"
#include "thermo/Modes.h"

namespace kinetra {

/// The engine refuses its inputs: a temperature, pressure or mass that is not positive, a
/// symmetry number below 1, rotational temperatures that do not fit the kind of molecule.
class ThermoError : public KinetraError {
public:
    using KinetraError::KinetraError;
};

enum class MoleculeKind { Atom, Linear, Nonlinear };

struct ThermoInput {
    std::vector<double> frequenciesPerCm;  // harmonic; imaginary ones negative, left out
    double massAmu = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> rotationalTemperaturesK;  // 3 nonlinear, 1 linear, none for an atom
    int symmetryNumber = 1;
    int spinMultiplicity = 1;
    double electronicEnergyHartree = std::numeric_limits<double>::quiet_NaN();
    MoleculeKind kind = MoleculeKind::Nonlinear;
};

/// Theta = h B / k for rotational constants B in GHz, as Gaussian prints both.
std::vector<double> rotationalTemperaturesK(std::span<const double> rotationalConstantsGHz);

enum class StandardState {
    GivenPressure,
    OneMolar,  // the gas at c = 1 mol/L, that is at the pressure c R T
};

struct ThermoConditions {
    double temperatureK = 298.15;
    double pressureAtm = 1.0;  // read only for StandardState::GivenPressure
    StandardState standardState = StandardState::GivenPressure;
};

enum class LowModeEntropy {
    Harmonic,
    Grimme,   // quasi-RRHO: damped towards a free rotor below the cutoff
    Truhlar,  // frequencies below the cutoff raised to it
};

enum class LowModeEnthalpy {
    Harmonic,
    HeadGordon,  // quasi-harmonic: damped towards RT/2 below the cutoff
    Truhlar,     // frequencies below the cutoff raised to it, the zero point included
};

struct ThermoOptions {
    LowModeEntropy entropy = LowModeEntropy::Harmonic;
    LowModeEnthalpy enthalpy = LowModeEnthalpy::Harmonic;
    double cutoffPerCm = 100.0;
    /// Multiplies every frequency before anything is computed from it: the ZPE, the thermal
    /// terms and the low-mode treatments, whose cutoff is compared with scaled frequencies.
    double frequencyScale = 1.0;
    /// Grimme's free rotor: its moment bounded by B_av, or not (ORCA's convention).
    RotorMoment rotorMoment = RotorMoment::Bounded;
};

/// One row of Gaussian's "E (Thermal) / CV / S" table.
struct ThermoTerm {
    double energyKcalPerMol = 0.0;  // the vibrational row includes the zero-point energy
    double heatCapacityCalPerMolK = 0.0;
    double entropyCalPerMolK = 0.0;
};

struct ThermoResult {
    double temperatureK = 0.0;
    double pressureAtm = 0.0;  // at 1 M, c R T
    // Rigid rotor and harmonic oscillator, whatever the options: Gaussian's own numbers.
    ThermoTerm total, electronic, translational, rotational, vibrational;
    double zpeHartree = 0.0;                // "Zero-point correction="
    double thermalEnergyHartree = 0.0;      // "Thermal correction to Energy="
    double thermalEnthalpyHartree = 0.0;    // "Thermal correction to Enthalpy=", + kT
    double thermalFreeEnergyHartree = 0.0;  // "Thermal correction to Gibbs Free Energy="
    double entropyTimesTHartree = 0.0;      // T S
    // The electronic energy as given and the sums on it; NaN when it is NaN.
    double electronicEnergyHartree = 0.0;
    double sumZpeHartree = 0.0;      // E + ZPE
    double sumEnergyHartree = 0.0;   // E + thermal energy
    double enthalpyHartree = 0.0;    // H = E + thermal enthalpy
    double freeEnergyHartree = 0.0;  // G = H - T S
    // The options' low-mode treatments. qhFreeEnergy is qhEnthalpy - qhEntropyTimesT, which
    // with the harmonic enthalpy is H - T qhS, the quasi-harmonic G most peers print.
    double qhEntropyCalPerMolK = 0.0;
    double qhEntropyTimesTHartree = 0.0;
    double qhEnthalpyHartree = 0.0;
    double qhFreeEnergyHartree = 0.0;
};

/// Throws ThermoError for a temperature, pressure, mass, rotational temperature, scale factor
/// or cutoff that is not a positive number (NaN and infinity included), a symmetry
/// number or multiplicity below 1, rotational temperatures that do not fit the kind, or
/// frequencies given for an atom. A NaN electronic energy only makes the sums NaN.
ThermoResult computeThermochemistry(const ThermoInput& input, const ThermoConditions& conditions,
                                    const ThermoOptions& options = {});

}  // namespace kinetra
