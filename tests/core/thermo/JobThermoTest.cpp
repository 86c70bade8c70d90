// SPDX-License-Identifier: MIT
// Reading the thermochemistry's inputs from Gaussian jobs: the real files of tests/data against
// the values copied from them by hand (ThermoCases.h), files where Gaussian printed less than
// usual, and small synthetic jobs, named as such, for what no file here shows.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "../read_log_gaussian/ReaderTestSupport.h"
#include "ThermoCases.h"
#include "read/ReadJobs.h"
#include "text/TemperatureList.h"
#include "thermo/JobThermo.h"

namespace kinetra {
namespace {

using testing::dataPath;

JobThermo thermoOfFile(const std::string& name) {
    const std::string path = dataPath(name);
    const auto jobs = readJobs(path);
    return jobThermo(*jobs[thermoJob(jobs, path, std::nullopt)]);
}

std::vector<EstructuraPtr> jobsOfText(const std::string& text) {
    std::istringstream in(text);
    return read_log_gaussian(in, "synthetic.log").Estructuras;
}

// One job around `body`: the lines every job opens with, then the body.
std::string job(const std::string& route, const std::string& body, int multiplicity = 1) {
    return " Initial command:\n"
           " ----------------------------------------------------------------------\n"
           " " +
           route +
           "\n"
           " ----------------------------------------------------------------------\n"
           " Symbolic Z-matrix:\n"
           " Charge =  0 Multiplicity = " +
           std::to_string(multiplicity) + "\n" + body;
}

TEST(JobThermoRealFiles, readsWhatEveryFilePrinted) {
    for (const auto& c : thermo_cases::kGaussianCases) {
        SCOPED_TRACE(c.file);
        const JobThermo t = thermoOfFile(c.file);
        EXPECT_EQ(t.input.kind, c.kind);
        EXPECT_EQ(t.conditions.temperatureK, c.temperatureK);
        EXPECT_EQ(t.conditions.pressureAtm, c.pressureAtm);
        EXPECT_EQ(t.input.massAmu, c.massAmu);
        EXPECT_EQ(t.input.symmetryNumber, c.symmetryNumber);
        EXPECT_EQ(t.input.spinMultiplicity, c.multiplicity);
        EXPECT_EQ(t.input.rotationalTemperaturesK, c.rotationalTemperaturesK);
        if (t.composite) {
            // The composite's frequencies are its low-level step's scaled by its factor; its
            // energy is checked against its printed energies below.
            ASSERT_EQ(t.input.frequenciesPerCm.size(), c.frequenciesPerCm.size());
            for (std::size_t i = 0; i < c.frequenciesPerCm.size(); ++i)
                EXPECT_DOUBLE_EQ(t.input.frequenciesPerCm[i],
                                 c.frequenciesPerCm[i] * t.composite->frequencyScale);
        } else {
            EXPECT_EQ(t.input.frequenciesPerCm, c.frequenciesPerCm);
            EXPECT_NEAR(t.input.electronicEnergyHartree, c.electronicEnergyHartree, 1e-12);
        }
        EXPECT_EQ(t.printed.zeroPointCorrection, c.printed.zpe);
        EXPECT_EQ(t.printed.sumZeroPoint, c.printed.sumZpe);
        EXPECT_EQ(t.printed.sumEnthalpy, c.printed.sumEnthalpy);
        EXPECT_EQ(t.printed.sumFreeEnergy, c.printed.sumFreeEnergy);
        EXPECT_EQ(t.printed.total.entropyCalPerMolK, c.table.total.entropyCalPerMolK);
        EXPECT_EQ(t.printed.vibrational.energyKcalPerMol, c.table.vibrational.energyKcalPerMol);
        EXPECT_TRUE(t.notes.empty());
    }
}

// The engine on what was read gives Gaussian's printed sums: the whole chain from the file.
TEST(JobThermoRealFiles, theEngineOnTheReadInputsGivesGaussiansSums) {
    const struct {
        const char* file;
        double sumZpe, sumH, sumG;  // as the file prints them
    } cases[] = {
        {"s1_ch4_freq.out", -40.438407, -40.434596, -40.455716},
        {"s6_nh_freq.out", -55.214562, -55.211257, -55.231806},   // linear
        {"s1_ts1_freq.out", -96.253744, -96.248094, -96.280050},  // one imaginary mode
        // The frequency table was cut by an error termination: the block's vibrational
        // temperatures give the modes.
        {"arkane_l913_error_termination_cut_frequencies.out", -460.812876, -460.799696,
         -460.851973},
        // A rotational temperature printed as stars: the rotational Ln(Q) gives it.
        {"arkane_starred_rotational_constant.log", -76.592538, -76.588537, -76.607174},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const JobThermo t = thermoOfFile(c.file);
        const ThermoResult r = computeThermochemistry(t.input, t.conditions);
        EXPECT_NEAR(r.sumZpeHartree, c.sumZpe, 1e-6);
        EXPECT_NEAR(r.enthalpyHartree, c.sumH, 1e-6);
        EXPECT_NEAR(r.freeEnergyHartree, c.sumG, 1e-6);
    }
}

// A composite job gives the composite's printed enthalpy and free energy (and its 0 K energy
// as E + ZPE), not those of its low-level frequency step: the frequencies scaled by the
// method's own factor, sigma from the job's last point group as the composite takes it.
TEST(JobThermoRealFiles, aCompositeJobGivesTheCompositesPrintedEnergies) {
    const struct {
        const char* file;
        double zeroKelvin, enthalpy, freeEnergy;  // "... (0 K)=", "... Enthalpy=", "Free Energy="
        double scale;
        int sigma;
    } cases[] = {
        {"s4_ethene_cbsqb3.log", -78.416641, -78.412647, -78.438820, 0.99, 1},  // Cs as run
        {"s4_ts_cbsqb3.log", -78.912579, -78.907981, -78.936242, 0.99, 1},
        {"s4_ethyl_cbsqb3_one_imaginary.log", -78.971650, -78.967428, -78.995019, 0.99, 1},
        {"scf_one_space_h_cbsqb3.log", -0.499818, -0.497457, -0.510472, 0.99, 1},  // an atom
        // Run with NOSYM: the frequency step printed sigma 1, the composite took C2's 2.
        {"arkane_ethylene_g3_nosym.log", -78.507415, -78.503412, -78.528919, 0.8929, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const JobThermo t = thermoOfFile(c.file);
        ASSERT_TRUE(t.composite);
        EXPECT_EQ(t.composite->frequencyScale, c.scale);
        EXPECT_EQ(t.input.symmetryNumber, c.sigma);
        const ThermoResult r = computeThermochemistry(t.input, t.conditions);
        EXPECT_NEAR(r.sumZpeHartree, c.zeroKelvin, 1e-9);
        EXPECT_NEAR(r.enthalpyHartree, c.enthalpy, 1e-6);
        EXPECT_NEAR(r.freeEnergyHartree, c.freeEnergy, 1e-6);
    }
}

TEST(RotationalSymmetryNumber, countsTheProperRotationsOfGaussiansPointGroupNames) {
    const std::pair<const char*, int> known[] = {{"C1", 1},  {"CS", 1},   {"C*V", 1}, {"C2", 2},
                                                 {"C2V", 2}, {"C3V", 3},  {"C2H", 2}, {"D2H", 4},
                                                 {"D3D", 6}, {"D6H", 12}, {"D*H", 2}, {"S4", 2},
                                                 {"TD", 12}, {"OH", 24},  {"IH", 60}};
    for (const auto& [group, sigma] : known)
        EXPECT_EQ(rotationalSymmetryNumber(group), sigma) << group;
    for (const char* unknown : {"", "X2", "C", "S3", "C2Q", "D1234H"})
        EXPECT_FALSE(rotationalSymmetryNumber(unknown)) << unknown;
}

TEST(JobThermoRealFiles, saysWhatItRecoveredFromTheBlock) {
    const JobThermo cut = thermoOfFile("arkane_l913_error_termination_cut_frequencies.out");
    ASSERT_EQ(cut.notes.size(), 1u);
    EXPECT_NE(cut.notes[0].find("vibrational temperatures"), std::string::npos);
    EXPECT_EQ(cut.input.frequenciesPerCm.size(), 54u);  // 54 temperatures printed, 0 read
    // 48.14 K, the first temperature printed, is 33.46 cm-1 (Theta k / (h c), by hand).
    EXPECT_NEAR(cut.input.frequenciesPerCm.front(), 48.14 * 0.6950348, 1e-5);

    const JobThermo starred = thermoOfFile("arkane_starred_rotational_constant.log");
    ASSERT_EQ(starred.input.rotationalTemperaturesK.size(), 3u);
    EXPECT_GT(starred.input.rotationalTemperaturesK[0], 1e4);  // printed as stars
    EXPECT_EQ(starred.input.rotationalTemperaturesK[1], 2.16162);
    EXPECT_NE(starred.notes.at(0).find("stars"), std::string::npos);
}

TEST(JobThermoChoice, aFileGivesItsLastJobWithABlockOrTheJobNamed) {
    // Job 0 optimises and computes frequencies; job 1 is a single point.
    const std::string path = dataPath("two_jobs_second_single_point.log");
    const auto jobs = readJobs(path);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(thermoJob(jobs, path, std::nullopt), 0u);
    EXPECT_EQ(thermoJob(jobs, path, 1), 1u);
    EXPECT_THROW(jobThermo(*jobs[1]), ThermoError);
    EXPECT_THROW(thermoJob(jobs, path, 2), ThermoError);
    // The single point's energy is what it gives as another job's energy.
    const auto energy = jobElectronicEnergy(*jobs[1]);
    ASSERT_TRUE(energy);
    EXPECT_EQ(energy->source.rfind("E(", 0), 0u);

    // A file's only job is its job, block or not; the reading then says what is missing.
    const std::string single = dataPath("windows_build_b2plyp.log");
    const auto singleJobs = readJobs(single);
    ASSERT_EQ(thermoJob(singleJobs, single, std::nullopt), 0u);
    EXPECT_THROW(jobThermo(*singleJobs[0]), ThermoError);
}

// --- Synthetic jobs ---------------------------------------------------------------------------

const std::string kCh4Frequencies =
    " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering\n"
    " Frequencies --   1354.8464              1354.8464              1354.8464\n"
    " Frequencies --   1573.8876              1573.8876              3054.0104\n"
    " Frequencies --   3167.0898              3167.0898              3167.0898\n";

// CH4's block as Gaussian 98 prints it, in capitals (synthetic: the numbers of s1_ch4_freq.out).
const std::string kCh4BlockInCapitals =
    " -------------------\n"
    " - Thermochemistry -\n"
    " -------------------\n"
    " Temperature   298.150 Kelvin.  Pressure   1.00000 Atm.\n"
    " Molecular mass:    16.03130 amu.\n"
    " ROTATIONAL SYMMETRY NUMBER 12.\n"
    " ROTATIONAL TEMPERATURES (KELVIN)      7.62896     7.62896     7.62896\n"
    " ROTATIONAL CONSTANTS (GHZ)          158.96200   158.96200   158.96200\n"
    " Zero-point correction=                           0.045034 (Hartree/Particle)\n"
    " Sum of electronic and zero-point Energies=            -40.438407\n"
    " Sum of electronic and thermal Enthalpies=             -40.434596\n"
    " Sum of electronic and thermal Free Energies=          -40.455716\n";

TEST(JobThermoSynthetic, gaussian98sCapitalsReadAsTheUsualLines) {
    const auto jobs = jobsOfText(job("#p b3lyp freq", kCh4Frequencies + kCh4BlockInCapitals));
    const JobThermo t = jobThermo(*jobs.at(0));
    EXPECT_EQ(t.input.symmetryNumber, 12);
    EXPECT_EQ(t.input.rotationalTemperaturesK, (std::vector<double>{7.62896, 7.62896, 7.62896}));
    EXPECT_EQ(t.input.kind, MoleculeKind::Nonlinear);
    // No full-precision energy in the job: the printed difference, -40.438407 - 0.045034.
    EXPECT_NEAR(t.input.electronicEnergyHartree, -40.483441, 1e-12);
    const ThermoResult r = computeThermochemistry(t.input, t.conditions);
    EXPECT_NEAR(r.freeEnergyHartree, -40.455716, 1.5e-6);  // the energy itself is rounded
}

TEST(JobThermoSynthetic, theLastAnalysisCountsAndHighPrecisionLinesAreLeftOut) {
    const std::string body =
        " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering\n"
        " Frequencies --    100.0000               200.0000               300.0000\n"
        " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering\n"
        " Frequencies ---  1354.846412            1354.846412            1354.846412\n"
        " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering\n"
        " Frequencies --  -1234.5678              1354.8464              1573.8876\n";
    const auto jobs = jobsOfText(job("#p b3lyp freq=hpmodes", body));
    EXPECT_EQ(jobs.at(0)->frequencies.values,
              (std::vector<double>{-1234.5678, 1354.8464, 1573.8876}));
}

TEST(JobThermoSynthetic, aScaleFactorAndAnIgnoredRealModeAreTaken) {
    // A job whose thermochemistry used a scale factor and left out one mode that the projected
    // frequencies print as real (its count comes from the unprojected Hessian).
    const std::string block =
        " -------------------\n"
        " - Thermochemistry -\n"
        " -------------------\n"
        " Temperature   298.150 Kelvin.  Pressure   1.00000 Atm.\n"
        " Thermochemistry will use frequencies scaled by 0.9700.\n"
        " Molecular mass:    16.03130 amu.\n"
        " Rotational symmetry number 12.\n"
        " Rotational temperatures (Kelvin)      7.62896     7.62896     7.62896\n"
        "     1 imaginary frequencies ignored.\n";
    const std::string freqs =
        " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering\n"
        " Frequencies --      9.2171              1354.8464              1573.8876\n";
    const JobThermo t = jobThermo(*jobsOfText(job("#p b3lyp freq", freqs + block)).at(0));
    ASSERT_TRUE(t.frequencyScale);
    EXPECT_EQ(*t.frequencyScale, 0.97);
    EXPECT_EQ(t.input.frequenciesPerCm, (std::vector<double>{-9.2171, 1354.8464, 1573.8876}));
    ASSERT_EQ(t.notes.size(), 1u);
    EXPECT_NE(t.notes[0].find("9.2171"), std::string::npos);
}

TEST(JobThermoSynthetic, theEnergyIsTheOneThatMatchesThePrintedSums) {
    const std::string block =
        " - Thermochemistry -\n"
        " Temperature   298.150 Kelvin.  Pressure   1.00000 Atm.\n"
        " Molecular mass:    16.03130 amu.\n"
        " Rotational symmetry number 12.\n"
        " Rotational temperatures (Kelvin)      7.62896     7.62896     7.62896\n"
        " Zero-point correction=                           0.045034 (Hartree/Particle)\n"
        " Sum of electronic and zero-point Energies=            -40.438407\n";
    const struct {
        const char* route;
        std::string energyLines;
        const char* source;
        double hartree;
    } cases[] = {
        {"#p b3lyp freq", " SCF Done:  E(RB3LYP) =  -40.4834412345     A.U. after   9 cycles\n",
         "E(RB3LYP)", -40.4834412345},
        {"#p b2plypd3 freq",
         " SCF Done:  E(RB2PLYPD3) =  -40.4106537110     A.U. after   1 cycles\n"
         " E2(B2PLYPD3) =    -0.7278724934D-01 E(B2PLYPD3) =    -0.40483440787156D+02\n",
         "E(B2PLYPD3)", -40.483440787156},
        {"#p mp2 freq",
         " SCF Done:  E(RHF) =  -40.2000000000     A.U. after   9 cycles\n"
         " E2 =    -0.2834407871D+00 EUMP2 =    -0.40483440787100D+02\n",
         "EUMP2", -40.4834407871},
        {"#p oniom(b3lyp:pm6) freq",
         " SCF Done:  E(RB3LYP) =  -39.0000000000     A.U. after   9 cycles\n"
         " ONIOM: extrapolated energy =     -40.483441234567\n",
         "ONIOM: extrapolated energy", -40.483441234567},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        const JobThermo t = jobThermo(*jobsOfText(job(c.route, c.energyLines + block)).at(0));
        EXPECT_EQ(t.energy.source, c.source);
        EXPECT_NEAR(t.energy.hartree, c.hartree, 1e-12);
    }
}

TEST(JobThermoSynthetic, anEnergyJobGivesItsLastTotalEnergy) {
    const std::string lines =
        " SCF Done:  E(RHF) =  -40.2000000000     A.U. after   9 cycles\n"
        " E2 =    -0.2834407871D+00 EUMP2 =    -0.40483440787100D+02\n"
        " DE(Corr)=  -0.29D+00 E(CORR)=     -40.49   Delta=-1.00D-07\n"
        " CCSD(T)= -0.40512345678901D+02\n"
        " CBS-QB3 (0 K)=            -40.410000 CBS-QB3 Energy=              -40.407000\n"
        " CBS-QB3 Enthalpy=         -40.406000 CBS-QB3 Free Energy=         -40.427000\n";
    const auto jobs = jobsOfText(job("#p cbs-qb3", lines));
    const auto energy = jobElectronicEnergy(*jobs.at(0));
    ASSERT_TRUE(energy);
    EXPECT_EQ(energy->source, "CCSD(T)");
    EXPECT_NEAR(energy->hartree, -40.512345678901, 1e-12);
    // The composite's own energies are read by name, never taken as an electronic energy.
    const auto& composite = jobs.at(0)->compositeEnergies.values;
    ASSERT_EQ(composite.size(), 4u);
    EXPECT_EQ(composite[0].name, "CBS-QB3 (0 K)");
    EXPECT_EQ(composite[3].name, "CBS-QB3 Free Energy");
    EXPECT_EQ(composite[3].hartree, -40.427);
}

TEST(JobThermoSynthetic, aBlockCutBeforeItsMassIsRefusedWithItsReason) {
    const std::string block =
        " - Thermochemistry -\n"
        " Temperature   298.150 Kelvin.  Pressure   1.00000 Atm.\n";
    const auto jobs = jobsOfText(job("#p b3lyp freq", block));
    try {
        jobThermo(*jobs.at(0));
        FAIL() << "a block without a mass was taken";
    } catch (const ThermoError& e) {
        EXPECT_NE(std::string(e.what()).find("molecular mass"), std::string::npos);
    }
}

// --- The temperatures a user types ------------------------------------------------------------

TEST(TemperatureList, rangesAndListsReadAsWritten) {
    const struct {
        const char* text;
        std::vector<double> expected;
    } cases[] = {
        {"298.15", {298.15}},
        {"200:2000:600", {200, 800, 1400, 2000}},          // the end included when reached
        {"200:1000:300", {200, 500, 800}},                 // and not passed
        {"0.1:0.3:0.1", {0.1, 0.2, 0.30000000000000004}},  // a rounding slip keeps the end
        {" 250 , 298.15,350 ", {250, 298.15, 350}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseTemperatures(c.text), c.expected);
    }
    EXPECT_EQ(parseTemperatures("200:2000:100").size(), 19u);
}

TEST(TemperatureList, mistakesAreRefusedWithTheirReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "no temperature"},
        {"abc", "not a number"},
        {"300:200:10", "end at or above"},
        {"300:400:0", "step must be above"},
        {"0", "above 0"},
        {"-5,300", "above 0"},
        {"200:300", "FROM:TO:STEP"},
        {"1:1000000:1", "more than 100000"},
        {"300,,400", "not a number"},
        {"nan", "not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseTemperatures(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const TemperatureListError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kinetra
