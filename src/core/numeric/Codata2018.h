// SPDX-License-Identifier: MIT
#pragma once
// The constant set of the thermochemistry, the exact tunnelling and the rate scan: CODATA 2018
// (E. Tiesinga et al., Rev. Mod. Phys. 2021, 93, 025010). The classic run and the 40-point Eckart
// calculator keep their older sets, never replaced by this one.

namespace kinetra {

struct Codata2018 {
    static constexpr double kPlanckJs = 6.62607015e-34;           // exact since 2019
    static constexpr double kBoltzmannJPerK = 1.380649e-23;       // exact
    static constexpr double kAvogadroPerMol = 6.02214076e23;      // exact
    static constexpr double kSpeedOfLightCmPerS = 29979245800.0;  // exact
    static constexpr double kAtomicMassUnitKg = 1.66053906660e-27;
    static constexpr double kHartreeKcalPerMol = 627.5094740631;
    static constexpr double kJoulePerCalorie = 4.184;  // thermochemical calorie
    static constexpr double kStandardAtmospherePa = 101325.0;
    static constexpr double kGasConstantJPerMolK = kAvogadroPerMol * kBoltzmannJPerK;
    static constexpr double kHartreeJPerMol = kHartreeKcalPerMol * 1000.0 * kJoulePerCalorie;
    static constexpr double kPi = 3.141592653589793;
    static constexpr double kBohrRadiusM = 0.529177210903e-10;
};

}  // namespace kinetra
