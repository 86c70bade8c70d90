// SPDX-License-Identifier: MIT
#include "thermo/Modes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "thermo/Thermochemistry.h"

namespace kinetra {
namespace {

constexpr double kGasConstantJPerMolK = 8.31446261815324;  // CODATA 2018, N_A k

// A soft mode under Grimme's damping becomes a free rotor whose moment of inertia, h / (8 pi^2 nu),
// grows without bound and is capped by B_av = 1e-44 kg m^2: then
// S = R (1/2 + ln sqrt(8 pi^3 B_av k T / h^2)) = 45.9555 J/(mol K) at 298.15 K, worked by hand.
// A wrong B_av, damping direction or exponent misses it.
TEST(ThermoModes, grimmeEntropyTendsToTheBoundedFreeRotorAsTheFrequencyVanishes) {
    const ModeAt vanishing{.frequencyPerCm = 1e-9, .temperatureK = 298.15};
    EXPECT_NEAR(grimmeEntropyJPerMolK(vanishing, 100.0), 45.9555, 1e-4);
    EXPECT_NEAR(freeRotorEntropyJPerMolK(vanishing), 45.9555, 1e-4);
    // At 1e-3 cm^-1 the moment (2.8e-43 kg m^2) is not yet far above B_av.
    EXPECT_LT(grimmeEntropyJPerMolK({.frequencyPerCm = 1e-3, .temperatureK = 298.15}, 100.0),
              45.9555 - 0.1);
    // The harmonic entropy of the same mode grows without bound instead.
    EXPECT_GT(harmonicModeTerms(vanishing).entropyJPerMolK, 200.0);
}

// At the cutoff the weight is exactly 1/2; one decade above it 1/(1 + 10^-4) with alpha = 4.
TEST(ThermoModes, grimmeDampingIsHalfAtTheCutoffAndFourthPowerAround) {
    const struct {
        double frequencyPerCm, weight;
    } cases[] = {
        {100.0, 0.5},
        {1000.0, 1.0 / 1.0001},
        {10.0, 1.0 / 10001.0},
        {200.0, 16.0 / 17.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequencyPerCm);
        EXPECT_NEAR(lowModeWeight(c.frequencyPerCm, 100.0), c.weight, 1e-15);
    }
    const ModeAt atCutoff{.frequencyPerCm = 100.0, .temperatureK = 298.15};
    const double harmonic = harmonicModeTerms(atCutoff).entropyJPerMolK;
    const double rotor = freeRotorEntropyJPerMolK(atCutoff);
    EXPECT_NEAR(grimmeEntropyJPerMolK(atCutoff, 100.0), 0.5 * (harmonic + rotor), 1e-12);
}

// Head-Gordon's energy: RT/2 for a vanishing mode, the harmonic energy with its zero point for a
// stiff one, which keeps a share of (cutoff / frequency)^4 = 1.2e-6 of RT/2 at 3000 cm^-1.
TEST(ThermoModes, headGordonEnergyRunsFromHalfRTToTheHarmonicEnergy) {
    const double t = 298.15;
    EXPECT_NEAR(headGordonEnergyJPerMol({.frequencyPerCm = 1e-3, .temperatureK = t}, 100.0),
                0.5 * kGasConstantJPerMolK * t, 1e-6);
    const ModeAt stiff{.frequencyPerCm = 3000.0, .temperatureK = t};
    const double harmonic = harmonicModeTerms(stiff).energyJPerMol;
    EXPECT_NEAR(headGordonEnergyJPerMol(stiff, 100.0), harmonic, 1.3e-6 * harmonic);
    EXPECT_LT(headGordonEnergyJPerMol(stiff, 100.0), harmonic);
}

// The oscillator's own limits: classical (E = RT + R Theta^2 / (12 T), Cv = R, by expansion)
// when T is far above Theta = h c w / k, and the zero point alone far below.
TEST(ThermoModes, harmonicTermsReachTheirClassicalAndFrozenLimits) {
    const double frequencyPerCm = 100.0;  // Theta = 143.8777 K
    const double thetaK = 143.8777;
    const ModeTerms hot =
        harmonicModeTerms({.frequencyPerCm = frequencyPerCm, .temperatureK = 1e5});
    EXPECT_NEAR(hot.energyJPerMol, kGasConstantJPerMolK * (1e5 + thetaK * thetaK / (12.0 * 1e5)),
                1e-4);
    EXPECT_NEAR(hot.heatCapacityJPerMolK, kGasConstantJPerMolK, 1e-5);
    // exp(x) would overflow a double here.
    const ModeTerms cold = harmonicModeTerms({.frequencyPerCm = 3000.0, .temperatureK = 10.0});
    EXPECT_DOUBLE_EQ(cold.energyJPerMol, zeroPointEnergyJPerMol(3000.0));
    EXPECT_LT(cold.heatCapacityJPerMolK, 1e-150);
    EXPECT_LT(cold.entropyJPerMolK, 1e-150);
    EXPECT_NEAR(zeroPointEnergyJPerMol(frequencyPerCm), 0.5 * kGasConstantJPerMolK * thetaK, 1e-3);
}

ThermoInput nonlinearWith(std::vector<double> frequenciesPerCm) {
    ThermoInput input;
    input.frequenciesPerCm = std::move(frequenciesPerCm);
    input.massAmu = 44.0;
    input.rotationalTemperaturesK = {1.0, 0.5, 0.4};
    input.electronicEnergyHartree = -100.0;
    return input;
}

// Truhlar's model replaces a mode below the cutoff by one at the cutoff and leaves the others.
TEST(ThermoLowModes, truhlarRaisesOnlyTheModesBelowTheCutoff) {
    ThermoOptions truhlar;
    truhlar.entropy = LowModeEntropy::Truhlar;
    truhlar.enthalpy = LowModeEnthalpy::Truhlar;
    const ThermoConditions at{350.0, 1.0};
    const ThermoResult raised =
        computeThermochemistry(nonlinearWith({30.0, 150.0, 1500.0}), at, truhlar);
    const ThermoResult asIf = computeThermochemistry(nonlinearWith({100.0, 150.0, 1500.0}), at);
    EXPECT_NEAR(raised.qhEntropyTimesTHartree, asIf.entropyTimesTHartree, 1e-14);
    EXPECT_NEAR(raised.qhEnthalpyHartree, asIf.enthalpyHartree, 1e-14);
    EXPECT_NEAR(raised.qhFreeEnergyHartree, asIf.freeEnergyHartree, 1e-14);
    // Its harmonic numbers stay those of the modes given.
    const ThermoResult given = computeThermochemistry(nonlinearWith({30.0, 150.0, 1500.0}), at);
    EXPECT_EQ(raised.freeEnergyHartree, given.freeEnergyHartree);
    EXPECT_LT(raised.qhEntropyTimesTHartree, raised.entropyTimesTHartree);
}

// The scale factor multiplies the frequencies before anything else: the ZPE scales with it, the
// rest equals the unscaled engine on scaled frequencies, and the cutoff sees scaled values
// (105 cm^-1 scaled by 0.9 is 94.5, below a 100 cm^-1 cutoff).
TEST(ThermoLowModes, scaleFactorActsOnEveryFrequencyBeforeTheCutoff) {
    ThermoOptions scaled;
    scaled.frequencyScale = 0.9;
    scaled.entropy = LowModeEntropy::Truhlar;
    scaled.enthalpy = LowModeEnthalpy::HeadGordon;
    ThermoOptions plain = scaled;
    plain.frequencyScale = 1.0;
    const ThermoConditions at{298.15, 1.0};
    const ThermoResult a =
        computeThermochemistry(nonlinearWith({105.0, 800.0, 3000.0}), at, scaled);
    const ThermoResult b = computeThermochemistry(nonlinearWith({94.5, 720.0, 2700.0}), at, plain);
    const ThermoResult unscaled =
        computeThermochemistry(nonlinearWith({105.0, 800.0, 3000.0}), at, plain);
    EXPECT_NEAR(a.zpeHartree, 0.9 * unscaled.zpeHartree, 1e-15);
    EXPECT_NEAR(a.freeEnergyHartree, b.freeEnergyHartree, 1e-12);
    EXPECT_NEAR(a.qhEntropyTimesTHartree, b.qhEntropyTimesTHartree, 1e-12);
    EXPECT_NEAR(a.qhEnthalpyHartree, b.qhEnthalpyHartree, 1e-12);
    EXPECT_NEAR(a.vibrational.heatCapacityCalPerMolK, b.vibrational.heatCapacityCalPerMolK, 1e-12);
}

}  // namespace
}  // namespace kinetra
