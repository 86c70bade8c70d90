// SPDX-License-Identifier: MIT
#pragma once
// What an ORCA job printed in its thermochemistry, as printed, beside the values the run reads:
// the energies in Eh, the entropies as ORCA lists them (T*S, Eh), the version and its end.

#include <limits>
#include <string>

namespace kinetra {

struct OrcaPrinted {
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    std::string version;  // "Program Version 5.0.3-f.1": "5.0.3-f.1"
    /// "****ORCA TERMINATED NORMALLY****": ORCA prints it once, at the end of the file.
    bool terminatedNormally = false;
    /// 4.0 prints no symmetry number: "sn is the rotational symmetry number. We have assumed 3".
    bool symmetryNumberAssumed = false;
    bool linear = false;  // "The molecule is recognized as being linear"
    /// "Final Gibbs free enthalpy" (4.0, 4.1) or "Final Gibbs free energy" (4.2 on); empty when
    /// the block has no such line.
    std::string gibbsLabel;

    // The block's lines, Eh; a line the block did not hold is NaN; "inf" as printed stays inf.
    double electronicEnergy = kNaN;  // "Electronic energy"
    double zeroPointEnergy = kNaN;   // "Zero point energy"
    double thermalVibrationalCorrection = kNaN;
    double thermalRotationalCorrection = kNaN;
    double thermalTranslationalCorrection = kNaN;
    double totalThermalEnergy = kNaN;         // U
    double totalCorrection = kNaN;            // U - E(el)
    double thermalEnthalpyCorrection = kNaN;  // kT
    double totalEnthalpy = kNaN;              // H
    double electronicEntropyTerm = kNaN;      // T*S(el)
    double vibrationalEntropyTerm = kNaN;     // T*S(vib), quasi-RRHO
    double rotationalEntropyTerm = kNaN;
    double translationalEntropyTerm = kNaN;
    double totalEntropyTerm = kNaN;      // "Final entropy term", T*S
    double gibbsFreeEnergy = kNaN;       // G = H - T*S
    double gibbsMinusElectronic = kNaN;  // "G-E(el)"
};

}  // namespace kinetra
