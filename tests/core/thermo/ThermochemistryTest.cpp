// SPDX-License-Identifier: MIT
#include "thermo/Thermochemistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ThermoCases.h"

namespace kinetra {
namespace {

using thermo_cases::kGaussianCases;
using thermo_cases::kGoodVibesRows;

ThermoConditions jobConditions(const thermo_cases::GaussianCase& c) {
    return {c.temperatureK, c.pressureAtm, StandardState::GivenPressure};
}

// Gaussian prints six decimals; its own value is within half a unit of the last one, and the
// engine within 1e-6 of that.
TEST(ThermoGaussian, reproducesThePrintedCorrectionsAndSums) {
    const double tolerance = 1e-6;
    for (const auto& c : kGaussianCases) {
        SCOPED_TRACE(c.file);
        const ThermoResult r = computeThermochemistry(inputOf(c), jobConditions(c));
        EXPECT_NEAR(r.zpeHartree, c.printed.zpe, tolerance);
        EXPECT_NEAR(r.thermalEnthalpyHartree, c.printed.thermalEnthalpy, tolerance);
        EXPECT_NEAR(r.thermalFreeEnergyHartree, c.printed.thermalFreeEnergy, tolerance);
        EXPECT_NEAR(r.sumZpeHartree, c.printed.sumZpe, tolerance);
        EXPECT_NEAR(r.enthalpyHartree, c.printed.sumEnthalpy, tolerance);
        EXPECT_NEAR(r.freeEnergyHartree, c.printed.sumFreeEnergy, tolerance);
    }
}

// The table prints three decimals: the engine rounds to the same text. One printed number sits on
// a rounding edge and is left out: s4_ethene_cbsqb3.log (Gaussian 03) prints the vibrational CV
// as 2.133; CODATA 2018 gives 2.1324968, its older constants (CODATA 1998 or 2006 give 2.1325066
// and 2.1325070 from the same frequencies) a little more. Everything else of that file is checked.
void expectRow(const ThermoTerm& row, const thermo_cases::PrintedRow& printed, const char* name,
               bool checkHeatCapacity = true) {
    SCOPED_TRACE(name);
    const double halfLastDigit = 0.0005;
    EXPECT_NEAR(row.energyKcalPerMol, printed.energyKcalPerMol, halfLastDigit);
    if (checkHeatCapacity) {
        EXPECT_NEAR(row.heatCapacityCalPerMolK, printed.heatCapacityCalPerMolK, halfLastDigit);
    }
    EXPECT_NEAR(row.entropyCalPerMolK, printed.entropyCalPerMolK, halfLastDigit);
}

TEST(ThermoGaussian, reproducesTheThermalTableToItsPrintedDigits) {
    for (const auto& c : kGaussianCases) {
        SCOPED_TRACE(c.file);
        const ThermoResult r = computeThermochemistry(inputOf(c), jobConditions(c));
        const bool onRoundingEdge = std::string(c.file) == "s4_ethene_cbsqb3.log";
        expectRow(r.total, c.table.total, "Total");
        expectRow(r.electronic, c.table.electronic, "Electronic");
        expectRow(r.translational, c.table.translational, "Translational");
        expectRow(r.rotational, c.table.rotational, "Rotational");
        expectRow(r.vibrational, c.table.vibrational, "Vibrational", !onRoundingEdge);
    }
}

// Gaussian prints each rotational constant beside its temperature; both are rounded, the
// constants to five decimals or more, the temperatures to five. Gaussian 09 converts with its
// own h/k (CODATA 2006: 4.7992374e-11 K/Hz), 1.2e-6 below CODATA 2018's, which the comparison
// allows for on top of the last printed digit.
TEST(ThermoGaussian, rotationalTemperaturesFromThePrintedConstants) {
    const struct {
        const char* file;
        double constantGHz, temperatureK;
    } cases[] = {
        {"s1_ts1_freq.out", 95.37725, 4.57738},  {"s1_ts1_freq.out", 8.87101, 0.42574},
        {"s1_ts1_freq.out", 8.77278, 0.42103},   {"s6_nh_freq.out", 498.414497, 23.92012},
        {"s1_ch4_freq.out", 158.96200, 7.62896}, {"s2_ts2_freq.out", 4.36024, 0.20926},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const double constant[] = {c.constantGHz};
        EXPECT_NEAR(rotationalTemperaturesK(constant).at(0), c.temperatureK,
                    0.5e-5 + 1.2e-6 * c.temperatureK + 1e-9);
    }
}

// Corrections only (G - E, H - E, T S): the peer's energy is wrong for the H atom, and the
// energy is not what is being compared. Its constants differ from CODATA 2018 in the last
// digits, well inside 2e-6 hartree.
TEST(ThermoGoodVibes, agreesOnTheCorrectionsAtTheJobTemperature500And1000K) {
    const double tolerance = 2e-6;
    ThermoOptions grimme;
    grimme.entropy = LowModeEntropy::Grimme;
    ThermoOptions headGordon = grimme;
    headGordon.enthalpy = LowModeEnthalpy::HeadGordon;
    for (const auto& row : kGoodVibesRows) {
        SCOPED_TRACE(std::string(row.file) + " at " + std::to_string(row.temperatureK) + " K");
        ThermoInput input = inputOf(thermo_cases::gaussianCase(row.file));
        input.electronicEnergyHartree = row.e;
        const ThermoConditions at{row.temperatureK, 1.0, StandardState::GivenPressure};
        const ThermoResult r = computeThermochemistry(input, at, grimme);
        EXPECT_NEAR(r.zpeHartree, row.zpe, tolerance);
        EXPECT_NEAR(r.thermalEnthalpyHartree, row.h - row.e, tolerance);
        EXPECT_NEAR(r.entropyTimesTHartree, row.ts, tolerance);
        EXPECT_NEAR(r.thermalFreeEnergyHartree, row.g - row.e, tolerance);
        EXPECT_NEAR(r.qhEntropyTimesTHartree, row.qhTS, tolerance);
        EXPECT_NEAR(r.qhFreeEnergyHartree - row.e, row.qhG - row.e, tolerance);
        const ThermoResult qh = computeThermochemistry(input, at, headGordon);
        EXPECT_NEAR(qh.qhEnthalpyHartree - row.e, row.qhH - row.e, tolerance);
    }
}

ThermoInput smallMolecule() {
    // NH3's inputs (s1_nh3_freq.out) with one soft mode added, so every treatment has work.
    ThermoInput input = inputOf(thermo_cases::gaussianCase("s1_nh3_freq.out"));
    input.frequenciesPerCm.push_back(40.0);
    return input;
}

// The 1 M state is the gas at c R T = 24.47 atm at 298.15 K: its entropy is lower by
// R ln(24.47), and G higher by the well-known 1.89 kcal/mol; nothing else changes.
TEST(ThermoStandardState, oneMolarShiftsOnlyTheTranslationalEntropy) {
    const ThermoInput input = smallMolecule();
    const ThermoResult atm =
        computeThermochemistry(input, {298.15, 1.0, StandardState::GivenPressure});
    const ThermoResult molar =
        computeThermochemistry(input, {298.15, 1.0, StandardState::OneMolar});
    EXPECT_NEAR(molar.pressureAtm, 24.4654, 1e-4);
    const double gasConstantCalPerMolK = 8.31446261815324 / 4.184;
    EXPECT_NEAR(atm.translational.entropyCalPerMolK - molar.translational.entropyCalPerMolK,
                gasConstantCalPerMolK * std::log(24.465403697), 1e-9);
    EXPECT_NEAR((molar.freeEnergyHartree - atm.freeEnergyHartree) * 627.5094740631, 1.89, 0.005);
    EXPECT_EQ(molar.rotational.entropyCalPerMolK, atm.rotational.entropyCalPerMolK);
    EXPECT_EQ(molar.enthalpyHartree, atm.enthalpyHartree);
    // The given pressure is ignored at 1 M, even one that would be refused.
    EXPECT_NO_THROW(computeThermochemistry(input, {298.15, -1.0, StandardState::OneMolar}));
}

TEST(ThermoStandardState, tenfoldPressureCostsRTln10InFreeEnergy) {
    const ThermoInput input = smallMolecule();
    for (const double t : {100.0, 298.15, 1500.0}) {
        SCOPED_TRACE(t);
        const ThermoResult one = computeThermochemistry(input, {t, 1.0});
        const ThermoResult ten = computeThermochemistry(input, {t, 10.0});
        const double rtHartree = 8.31446261815324 * t / 2625499.6394800106;  // CODATA 2018
        EXPECT_NEAR(ten.freeEnergyHartree - one.freeEnergyHartree, rtHartree * std::log(10.0),
                    1e-12);
        EXPECT_EQ(ten.pressureAtm, 10.0);
    }
}

TEST(ThermoResultSums, aMissingElectronicEnergyLeavesTheCorrections) {
    ThermoInput input = smallMolecule();
    const ThermoResult known = computeThermochemistry(input, {});
    input.electronicEnergyHartree = std::numeric_limits<double>::quiet_NaN();
    const ThermoResult r = computeThermochemistry(input, {});
    EXPECT_TRUE(std::isnan(r.sumZpeHartree));
    EXPECT_TRUE(std::isnan(r.enthalpyHartree));
    EXPECT_TRUE(std::isnan(r.freeEnergyHartree));
    EXPECT_TRUE(std::isnan(r.qhFreeEnergyHartree));
    EXPECT_EQ(r.zpeHartree, known.zpeHartree);
    EXPECT_EQ(r.thermalFreeEnergyHartree, known.thermalFreeEnergyHartree);
    EXPECT_EQ(r.entropyTimesTHartree, known.entropyTimesTHartree);
}

TEST(ThermoErrors, refusesInputsThatDescribeNoGas) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ThermoInput good = smallMolecule();
    const struct {
        const char* what;
        ThermoInput input;
        ThermoConditions conditions;
        ThermoOptions options;
        const char* message;
    } cases[] = {
        // A table, one case a line.
        // clang-format off
        {"zero temperature", good, {0.0, 1.0}, {}, "temperature"},
        {"negative temperature", good, {-298.15, 1.0}, {}, "temperature"},
        {"NaN temperature", good, {nan, 1.0}, {}, "temperature"},
        {"zero pressure", good, {298.15, 0.0}, {}, "pressure"},
        {"infinite pressure", good, {298.15, std::numeric_limits<double>::infinity()}, {},
         "the pressure inf atm is outside 1e-10 atm to 100,000 atm"},
        {"above the range", good, {100001.0, 1.0}, {},
         "the temperature 100,001 K is outside 1 K to 100,000 K"},
        {"below the range", good, {1e-10, 1.0}, {}, "the temperature 1e-10 K is outside"},
        {"absurd scale", good, {},
         {LowModeEntropy::Harmonic, LowModeEnthalpy::Harmonic, 100.0, 1e-300},
         "the frequency scale factor 1e-300 is outside 0.5 to 1.5"},
        {"a mode the damping cannot take",
         [&] { auto i = good; i.frequenciesPerCm[0] = 1e-300; return i; }(), {},
         {LowModeEntropy::Grimme, LowModeEnthalpy::Harmonic, 100.0, 1.0},
         "the vibrational mode at 1e-300 cm-1 cannot be computed at 298.15 K: "},
        {"zero mass", [&] { auto i = good; i.massAmu = 0.0; return i; }(), {}, {}, "mass"},
        {"NaN mass", [&] { auto i = good; i.massAmu = nan; return i; }(), {}, {}, "mass"},
        {"mass of 1e308", [&] { auto i = good; i.massAmu = 1e308; return i; }(), {}, {},
         "the molecular mass 1e+308 amu is outside 0.5 amu to 10,000,000 amu"},
        {"symmetry 0", [&] { auto i = good; i.symmetryNumber = 0; return i; }(), {}, {},
         "symmetry"},
        {"multiplicity 0", [&] { auto i = good; i.spinMultiplicity = 0; return i; }(), {}, {},
         "multiplicity"},
        {"nonlinear with one",
         [&] { auto i = good; i.rotationalTemperaturesK = {1.0}; return i; }(), {}, {},
         "a nonlinear molecule takes 3 rotational temperatures, not 1"},
        {"linear with three", [&] { auto i = good; i.kind = MoleculeKind::Linear; return i; }(), {},
         {}, "a linear molecule takes 1 rotational temperatures, not 3"},
        {"atom with three", [&] { auto i = good; i.kind = MoleculeKind::Atom; return i; }(), {}, {},
         "an atom takes 0 rotational temperatures, not 3"},
        {"atom with modes",
         [&] {
             auto i = good;
             i.kind = MoleculeKind::Atom;
             i.rotationalTemperaturesK.clear();
             return i;
         }(),
         {}, {}, "atom has no vibrational frequencies"},
        {"negative rotational temperature",
         [&] { auto i = good; i.rotationalTemperaturesK[1] = -1.0; return i; }(), {}, {},
         "rotational temperature"},
        {"NaN frequency", [&] { auto i = good; i.frequenciesPerCm[0] = nan; return i; }(), {}, {},
         "frequency"},
        {"frequency of 1e308", [&] { auto i = good; i.frequenciesPerCm[0] = 1e308; return i; }(),
         {}, {}, "a frequency must be a number within"},
        {"zero scale", good, {}, {LowModeEntropy::Harmonic, LowModeEnthalpy::Harmonic, 100.0, 0.0},
         "scale factor"},
        {"zero cutoff", good, {}, {LowModeEntropy::Grimme, LowModeEnthalpy::Harmonic, 0.0, 1.0},
         "cutoff"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            computeThermochemistry(c.input, c.conditions, c.options);
            ADD_FAILURE() << "no ThermoError";
        } catch (const ThermoError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace kinetra
