// SPDX-License-Identifier: MIT
// The ORCA reader against real outputs of versions 4.0 to 6.1 and small synthetic files. Every
// expected number is copied from the line the file printed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chem/Elements.h"
#include "job/FileKind.h"
#include "job/OrcaPrinted.h"
#include "read/ReadJobs.h"
#include "read_log_gaussian/read_log_gaussian.h"
#include "read_orca/ReadOrca.h"
#include "thermo/JobThermo.h"
#include "thermo/Thermochemistry.h"

namespace kinetra {
namespace {

std::string orcaFile(const std::string& name) {
    return std::string(KINETRA_TEST_DATA) + "/orca/" + name;
}

std::vector<EstructuraPtr> readText(const std::string& text) {
    std::istringstream in(text);
    return readOrca(in, "inline.out");
}

// The error message of reading `text`, or "" when it reads.
std::string readError(const std::string& text) {
    try {
        readText(text);
    } catch (const ReadError& error) {
        return error.what();
    }
    return {};
}

const std::string kBanner =
    "                                 * O   R   C   A *\n"
    "                         Program Version 5.0.4 -  RELEASE  -\n";

void addNumber(std::string& out, double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g,", value);
    out += buffer;
}

// Everything the jobs took, as text: the text form, every number the run reads and the
// energies' line indices.
std::string describe(const std::vector<EstructuraPtr>& jobs) {
    std::string out;
    for (const EstructuraPtr& job : jobs) {
        out += job->text();
        for (const double f : job->frequencies.values) addNumber(out, f);
        out += std::to_string(job->frequencies.analyses) + ';';
        for (const auto& energy : job->energies.values) {
            addNumber(out, energy.hartree);
            out += std::to_string(energy.order) + ';';
        }
        if (const auto& b = job->thermochemistry.block) {
            for (const double x :
                 {b->temperatureK, b->pressureAtm, b->massAmu, b->sumZeroPoint, b->sumEnthalpy,
                  b->sumFreeEnergy, b->zeroPointCorrection, b->thermalCorrectionEnergy})
                addNumber(out, x);
            for (const double r : b->rotationalConstantsGHz) addNumber(out, r);
            for (const double t : b->vibrationalTemperaturesK) addNumber(out, t);
            out += std::to_string(b->symmetryNumber.value_or(0)) + ';';
        }
        if (const auto& o = job->orca) {
            out += o->version + ';' + o->gibbsLabel + ';';
            out += o->terminatedNormally ? "T;" : "F;";
            for (const double x : {o->electronicEnergy, o->totalEntropyTerm, o->gibbsFreeEnergy})
                addNumber(out, x);
        }
        for (const Atom& atom : job->geometry.atoms) {
            out += std::to_string(atom.atomicNumber) + ':';
            for (const double x : {atom.x, atom.y, atom.z}) addNumber(out, x);
        }
        out += '\n';
    }
    return out;
}

// The read of `bytes` as the reader does it and as the plain scan does it (every line to
// every recogniser): the jobs described, or the error message.
std::pair<std::string, std::string> readBothWays(const std::string& bytes) {
    const auto outcome = [&bytes](auto read) {
        std::istringstream in(bytes);
        try {
            return describe(read(in, "both.out", ReadLimits{}));
        } catch (const ReadError& error) {
            return std::string("error: ") + error.what();
        }
    };
    return {outcome([](std::istream& in, const std::string& name, ReadLimits limits) {
                return readOrca(in, name, limits);
            }),
            outcome([](std::istream& in, const std::string& name, ReadLimits limits) {
                return readOrcaEveryLine(in, name, limits);
            })};
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(ReadOrca, takesEachVersionsThermochemistryLines) {
    const struct {
        const char* file;
        const char* version;
        const char* gibbsLabel;
        const char* finalEnergy;  // the last "FINAL SINGLE POINT ENERGY"
        double electronic, zeroPoint, enthalpy, gibbs, gibbsMinusElectronic, totalCorrection;
        double entropyTerm, electronicEntropyTerm;
        int sigma;
        bool sigmaAssumed;
        const char* charge;
        const char* multiplicity;
        std::size_t frequencies;
        double imaginary;  // NaN: none
        // Summed by hand over the atoms' "MASS" column: O2 prints "Total Mass ... 32.00 AMU".
        double massAmu;
    } cases[] = {
        {"orca4.0_ts_doublet_sigma_assumed.out", "4.0.1.2", "Final Gibbs free enthalpy",
         "-152.570810073898", -152.57081007, 0.09199738, -152.47318306, -152.50435469, 0.06645538,
         0.09668280, 0.03117163, 0.00065446, 3, true, "0", "2", 24, -2760.42,
         2 * 12.011 + 15.999 + 7 * 1.008},
        {"orca4.1_dvb_gibbs_free_enthalpy.out", "4.1.1", "Final Gibbs free enthalpy",
         "-382.050758039645", -382.05075804, 0.17701490, -381.86389179, -381.90678131, 0.14397673,
         0.18592204, 0.04288952, 0.0, 2, false, "0", "1", 54, NAN, 10 * 12.011 + 10 * 1.008},
        {"orca4.2_co_linear.out", "4.2.1", "Final Gibbs free energy", "-113.096101535327",
         -113.09610154, 0.00517708, -113.08761961, -113.11004762, -0.01394608, 0.00753771,
         0.02242800, 0.0, 1, false, "0", "1", 1, NAN, 12.011 + 15.999},
        {"orca5.0_ts_doublet_one_imaginary.out", "5.0.4", "Final Gibbs free energy",
         "-116.255531490418", -116.25553149, 0.05097952, -116.19891123, -116.23067837, 0.02485312,
         0.05567605, 0.03176714, 0.00065446, 1, false, "0", "2", 15, -1271.62, NAN},
        {"orca6.1_o2_triplet_linear.out", "6.1.0", "Final Gibbs free energy", "-150.322172479575",
         -150.32217248, 0.00368507, -150.31517974, -150.33845717, -0.01628469, 0.00604853,
         0.02327742, 0.00103729, 2, false, "0", "3", 1, NAN, 2 * 15.999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto jobs = readOrca(orcaFile(c.file));
        ASSERT_EQ(jobs.size(), 1u);
        const Estructura& e = *jobs[0];
        EXPECT_EQ(e.program, SourceProgram::Orca);
        ASSERT_TRUE(e.orca);
        const OrcaPrinted& p = *e.orca;
        EXPECT_EQ(p.version, c.version);
        EXPECT_EQ(p.gibbsLabel, c.gibbsLabel);
        EXPECT_TRUE(p.terminatedNormally);
        EXPECT_TRUE(e.normalTerm.getValue());
        EXPECT_EQ(p.symmetryNumberAssumed, c.sigmaAssumed);
        EXPECT_EQ(p.electronicEnergy, c.electronic);
        EXPECT_EQ(p.totalEntropyTerm, c.entropyTerm);
        EXPECT_EQ(p.electronicEntropyTerm, c.electronicEntropyTerm);
        EXPECT_EQ(p.gibbsFreeEnergy, c.gibbs);

        // The values the run and the diagnostics read.
        ASSERT_TRUE(e.scf.getValue());
        EXPECT_EQ(*e.scf.getValue(), c.finalEnergy);
        EXPECT_DOUBLE_EQ(e.zpe.getValue(), c.electronic + c.zeroPoint);
        EXPECT_EQ(e.eH_ts.getValue(), c.enthalpy);
        EXPECT_EQ(e.Thermal_Free_Enthalpies.getValue(), c.gibbs);
        EXPECT_EQ(e.temp.getValue(), 298.15);
        EXPECT_EQ(e.zeroPointCorrection.getValue(), c.zeroPoint);
        EXPECT_EQ(e.thermalCorrectionToEnergy.getValue(), c.totalCorrection);
        // A difference of printed values, rounded to their eight decimals.
        EXPECT_NEAR(e.thermalcorrectiontoEnthalpy.getValue(), c.enthalpy - c.electronic, 1e-12);
        EXPECT_EQ(e.thermalCorrectionToGibbs.getValue(), c.gibbsMinusElectronic);
        EXPECT_TRUE(e.iSThermo.getValue().value_or(false));
        ASSERT_TRUE(e.chargeMultiplicity.getValue());
        EXPECT_EQ(e.chargeMultiplicity.Charge(), c.charge);
        EXPECT_EQ(e.chargeMultiplicity.Multiplicity(), c.multiplicity);
        ASSERT_EQ(e.energies.values.size(), 1u);
        EXPECT_EQ(e.energies.values[0].name, "FINAL SINGLE POINT ENERGY");

        // The imaginary mode is tagged "***imaginary mode***" and printed negative.
        EXPECT_EQ(e.frequencies.values.size(), c.frequencies);
        if (std::isnan(c.imaginary)) {
            EXPECT_TRUE(std::isnan(e.frecNeg.getValue()));
            EXPECT_FALSE(e.multFreqs.getValue());
        } else {
            EXPECT_EQ(e.frecNeg.getValue(), c.imaginary);
            EXPECT_EQ(e.multFreqs.getValue(), 1.0);
            EXPECT_EQ(e.frequencies.values.front(), c.imaginary);
        }
        for (const double f : e.frequencies.values) EXPECT_NE(f, 0.0);

        ASSERT_TRUE(e.thermochemistry.block);
        const ThermoBlock& b = *e.thermochemistry.block;
        EXPECT_EQ(b.temperatureK, 298.15);
        EXPECT_EQ(b.pressureAtm, 1.0);
        EXPECT_EQ(b.symmetryNumber, c.sigma);
        EXPECT_EQ(b.sumEnthalpy, c.enthalpy);
        EXPECT_EQ(b.sumFreeEnergy, c.gibbs);
        EXPECT_EQ(b.imaginaryIgnored, std::isnan(c.imaginary) ? 0 : 1);
        if (!std::isnan(c.massAmu)) {
            EXPECT_NEAR(b.massAmu, c.massAmu, 1e-9);
        }
    }
}

// GHz against the same file's "Rotational constants in MHz" line of its rotational spectrum.
TEST(ReadOrca, convertsPrintedRotationalConstantsToGHz) {
    const struct {
        const char* file;
        std::vector<double> mhz;
        bool linear;
    } cases[] = {
        {"orca4.1_dvb_gibbs_free_enthalpy.out", {4614.497946, 685.205544, 596.614430}, false},
        {"orca4.2_co_linear.out", {57891.781573}, true},
        {"orca6.1_o2_triplet_linear.out", {43269.679816}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto jobs = readOrca(orcaFile(c.file));
        const ThermoBlock& b = *jobs[0]->thermochemistry.block;
        ASSERT_EQ(b.rotationalConstantsGHz.size(), c.mhz.size());
        for (std::size_t i = 0; i < c.mhz.size(); ++i)
            EXPECT_NEAR(b.rotationalConstantsGHz[i], c.mhz[i] / 1000.0, 5e-5 * c.mhz[i] / 1000.0);
        EXPECT_EQ(jobs[0]->orca->linear, c.linear);
    }
}

// ORCA 4.0 prints no rotational constants; from the geometry they must give the rotational
// partition function it printed: "sn= 1  qrot/sn=   22173.7342" (rigid rotor, McQuarrie,
// Statistical Mechanics, 2000, eq. 8-27: qrot = sqrt(pi) T^1.5 / sqrt(thetaA thetaB thetaC)).
TEST(ReadOrca, computesRotationFromTheGeometryWhereOrcaPrintedNone) {
    const auto jobs = readOrca(orcaFile("orca4.0_ts_doublet_sigma_assumed.out"));
    const ThermoBlock& b = *jobs[0]->thermochemistry.block;
    ASSERT_EQ(b.rotationalConstantsGHz.size(), 3u);
    ASSERT_EQ(b.momentsOfInertiaAmuBohr2.size(), 3u);
    constexpr double kPlanckJs = 6.62607015e-34;
    constexpr double kBoltzmannJPerK = 1.380649e-23;
    double thetas = 1.0;
    for (const double ghz : b.rotationalConstantsGHz)
        thetas *= kPlanckJs * ghz * 1e9 / kBoltzmannJPerK;
    const double qrot = std::sqrt(std::acos(-1.0)) * std::pow(298.15, 1.5) / std::sqrt(thetas);
    EXPECT_NEAR(qrot, 22173.7342, 1e-4 * 22173.7342);
}

// CO2 4.2.1 stops after "Total Enthalpy" with an ORCA_SYM error: no entropy, no G, no end line.
TEST(ReadOrca, keepsWhatACrashedThermochemistryPrinted) {
    const auto jobs = readOrca(orcaFile("orca4.2_co2_thermochemistry_crashed.out"));
    ASSERT_EQ(jobs.size(), 1u);
    const Estructura& e = *jobs[0];
    EXPECT_FALSE(e.normalTerm.getValue());
    EXPECT_FALSE(e.orca->terminatedNormally);
    EXPECT_EQ(e.eH_ts.getValue(), -188.22910796);
    EXPECT_DOUBLE_EQ(e.zpe.getValue(), -188.24349606 + 0.01047774);
    EXPECT_TRUE(std::isnan(e.Thermal_Free_Enthalpies.getValue()));
    EXPECT_TRUE(std::isnan(e.thermalCorrectionToGibbs.getValue()));
    EXPECT_EQ(e.orca->gibbsLabel, "");
    const ThermoBlock& b = *e.thermochemistry.block;
    EXPECT_TRUE(std::isnan(b.sumFreeEnergy));
    EXPECT_FALSE(b.symmetryNumber);  // the "Point Group" line never came
    EXPECT_NEAR(b.massAmu, 12.011 + 2 * 15.999, 1e-9);
    // Linear: one constant, against "Rotational constants in MHz : ... 11751.071280".
    ASSERT_EQ(b.rotationalConstantsGHz.size(), 1u);
    EXPECT_NEAR(b.rotationalConstantsGHz[0], 11.751071280, 5e-5 * 11.75);
}

TEST(ReadOrca, readsATruncatedFileUpToItsCut) {
    // otherm H2O.out cut inside its frequency list, in the middle of mode 7.
    const auto jobs = readOrca(orcaFile("orca4.2_h2o_truncated_in_frequencies.out"));
    ASSERT_EQ(jobs.size(), 1u);
    const Estructura& e = *jobs[0];
    EXPECT_FALSE(e.normalTerm.getValue());
    EXPECT_EQ(*e.scf.getValue(), "-76.276325965925");
    EXPECT_EQ(e.frequencies.values, std::vector<double>{1642.94});
    EXPECT_FALSE(e.thermochemistry.block);
    EXPECT_FALSE(e.iSThermo.getValue());
    EXPECT_TRUE(std::isnan(e.Thermal_Free_Enthalpies.getValue()));
}

// orca_OptTs.out prints a block for the starting Hessian (G -226.17843718, modes -2758.67 and
// -79.65) and one at the end: only the last counts.
TEST(ReadOrca, takesTheLastThermochemistryBlock) {
    const auto jobs = readOrca(orcaFile("orca5.0_optts_two_blocks_two_imaginary.out"));
    ASSERT_EQ(jobs.size(), 1u);
    const Estructura& e = *jobs[0];
    EXPECT_EQ(e.Thermal_Free_Enthalpies.getValue(), -226.18440122);
    EXPECT_EQ(e.frequencies.analyses, 2u);
    ASSERT_GE(e.frequencies.values.size(), 2u);
    EXPECT_EQ(e.frequencies.values[0], -2742.92);
    EXPECT_EQ(e.frequencies.values[1], -25.93);
    EXPECT_EQ(e.multFreqs.getValue(), 2.0);
    EXPECT_TRUE(std::isnan(e.frecNeg.getValue()));  // as Gaussian's: only a single one
    EXPECT_EQ(e.thermochemistry.block->imaginaryIgnored, 2);
    // The block's "freq." lines: the 16 real modes, imaginary ones left out. The first,
    // "freq.     386.57", in K through the second radiation constant hc/k = 1.438776877 cm K.
    const auto& used = e.thermochemistry.block->vibrationalTemperaturesK;
    ASSERT_EQ(used.size(), 16u);
    EXPECT_NEAR(used[0], 386.57 * 1.438776877, 1e-6);
    EXPECT_TRUE(e.isAnOptFreq.getValue().value_or(false));  // "! optts freq hf-3c"
}

// ORCA 6 run with symmetry (cclib dvb_ir.out, "! b3lyp sto-3g usesym freq") heads its modes
// with "Point group:  C2h" and an "Irrep" column title and labels each mode "2-Au". The reader
// used to stop at the point group line: no frequency was read, and the thermochemistry fell
// back on the block's "freq." lines, which leave an imaginary mode out.
TEST(ReadOrca, readsAFrequencyTableLabelledWithIrreps) {
    const std::string name = "orca6.0_dvb_irrep_frequencies_trimmed.out";
    const auto jobs = readOrca(orcaFile(name));
    ASSERT_EQ(jobs.size(), 1u);
    const Estructura& e = *jobs[0];
    ASSERT_EQ(e.frequencies.values.size(), 54u);  // modes 6 to 59
    EXPECT_EQ(e.frequencies.values.front(), 43.87);
    EXPECT_EQ(e.frequencies.values[26], 1106.10);  // "32:    1106.10 cm**-1   10-Bg"
    EXPECT_EQ(e.frequencies.values.back(), 3546.41);
    EXPECT_FALSE(e.multFreqs.getValue());
    EXPECT_TRUE(jobThermo(e).notes.empty());  // the table's modes, not the block's

    // No real symmetry-labelled output with an imaginary mode was found: mode 6 is made
    // imaginary here, its marker before and after the label, and the block's line for it goes,
    // as ORCA leaves an imaginary mode out of its thermochemistry.
    std::ifstream in(orcaFile(name), std::ios::binary);
    const std::string real{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string mode6 = "     6:      43.87 cm**-1    2-Au\n";
    const std::string used6 = "freq.      43.87  E(vib)   ...       0.53 \n";
    ASSERT_NE(real.find(mode6), std::string::npos);
    ASSERT_NE(real.find(used6), std::string::npos);
    for (const char* line : {"     6:     -43.87 cm**-1 ***imaginary mode***    2-Au\n",
                             "     6:     -43.87 cm**-1    2-Au ***imaginary mode***\n"}) {
        SCOPED_TRACE(line);
        const auto ts = readText(replaceAll(replaceAll(real, mode6, line), used6, ""));
        ASSERT_EQ(ts.size(), 1u);
        const Estructura& t = *ts[0];
        ASSERT_EQ(t.frequencies.values.size(), 54u);
        EXPECT_EQ(t.frequencies.values.front(), -43.87);
        EXPECT_EQ(t.frecNeg.getValue(), -43.87);
        EXPECT_EQ(t.multFreqs.getValue(), 1.0);
        EXPECT_EQ(t.thermochemistry.block->imaginaryIgnored, 1);
        const JobThermo thermo = jobThermo(t);
        EXPECT_TRUE(thermo.notes.empty());
        EXPECT_EQ(thermo.input.frequenciesPerCm.front(), -43.87);
    }
}

// ORCA's G takes Grimme's quasi-RRHO entropy with the free rotor's moment not bounded by B_av:
// bounded, the 9.95 cm-1 mode of ARC's transition state left G 1.35e-6 hartree above ORCA's,
// and cctk's 167 modes from 16.13 cm-1 3.5e-6. Checked against the G each file printed.
TEST(ReadOrca, reproducesOrcasPrintedFreeEnergyWithItsFreeRotor) {
    const struct {
        const char* file;
        double printedG;           // "Final Gibbs free energy" or "... enthalpy"
        double boundedGapHartree;  // |G - printed| with the bounded rotor, at least
    } cases[] = {
        {"orca5.0_ts_doublet_one_imaginary.out", -116.23067837, 1.2e-6},
        {"orca5.0_compound_opt_freq_then_single_point_trimmed.out", -1493.47182452, 3e-6},
        {"orca4.1_dvb_gibbs_free_enthalpy.out", -381.90678131, 4e-7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto jobs = readOrca(orcaFile(c.file));
        const JobThermo thermo = jobThermo(*jobs.front());
        ThermoOptions options;
        options.entropy = LowModeEntropy::Grimme;
        const auto g = [&](RotorMoment moment) {
            options.rotorMoment = moment;
            const ThermoResult r = computeThermochemistry(thermo.input, thermo.conditions, options);
            return r.enthalpyHartree - r.qhEntropyTimesTHartree;
        };
        EXPECT_NEAR(g(RotorMoment::Unbounded), c.printedG, 1e-6);
        EXPECT_GT(std::abs(g(RotorMoment::Bounded) - c.printedG), c.boundedGapHartree);
    }
}

// A compound job: "COMPOUND JOB MainJOB" echoes the script, steps 1 (opt freq) and 2 (single
// point) are the jobs, and one "ORCA TERMINATED NORMALLY" ends the file.
TEST(ReadOrca, splitsACompoundJobIntoItsSteps) {
    const auto jobs = readOrca(orcaFile("orca5.0_compound_opt_freq_then_single_point_trimmed.out"));
    ASSERT_EQ(jobs.size(), 2u);
    const Estructura& step1 = *jobs[0];
    EXPECT_EQ(step1.comand.getValue(), "! m062x 6-31+G** opt freq CPCM(water) xyzfile");
    EXPECT_EQ(step1.jobtitle.getValue(), step1.comand.getValue());
    EXPECT_EQ(*step1.scf.getValue(), "-1493.894058726923");  // not step 2's later energy
    EXPECT_EQ(step1.Thermal_Free_Enthalpies.getValue(), -1493.47182452);
    EXPECT_EQ(step1.frecNeg.getValue(), -55.15);
    EXPECT_EQ(step1.chargeMultiplicity.Charge(), "-2");
    EXPECT_EQ(step1.orca->version, "5.0.3-f.1");

    const Estructura& step2 = *jobs[1];
    EXPECT_EQ(step2.comand.getValue(), "! m062x 6-311+G** CPCM");
    EXPECT_EQ(*step2.scf.getValue(), "-1494.296011093052");
    EXPECT_FALSE(step2.thermochemistry.block);
    EXPECT_TRUE(std::isnan(step2.Thermal_Free_Enthalpies.getValue()));
    EXPECT_TRUE(step2.frequencies.values.empty());
    for (const auto& job : jobs) EXPECT_TRUE(job->normalTerm.getValue());
}

// No permissively licensed "$new_job" output was found: the file is synthetic. The input echo
// comes once, at the top, and holds both jobs' keyword lines.
TEST(ReadOrca, splitsANewJobFileAtEachJobNumber) {
    const auto jobs = readOrca(orcaFile("synthetic_new_job_two_jobs.out"));
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0]->comand.getValue(), "! B3LYP def2-SVP Opt Freq");
    EXPECT_EQ(jobs[1]->comand.getValue(), "! CCSD(T) def2-TZVP");
    EXPECT_EQ(*jobs[0]->scf.getValue(), "-1.178539011234");
    EXPECT_EQ(*jobs[1]->scf.getValue(), "-1.172335712345");
    EXPECT_EQ(jobs[0]->Thermal_Free_Enthalpies.getValue(), -1.17967401);
    EXPECT_FALSE(jobs[1]->thermochemistry.block);
    EXPECT_EQ(jobs[0]->frequencies.values, std::vector<double>{4416.51});
    EXPECT_TRUE(jobs[1]->frequencies.values.empty());
}

// An atom (synthetic, in ORCA 6's finite form): three zero modes, no rotation, no sigma.
// A value ORCA printed is written as printed; a sum of printed values with the decimals of
// its operands, not with the noise of its binary sum. Hand sums: -1493.89405873 + 0.47800709 =
// -1493.41605164, -1493.38539502 - (-1493.89405873) = 0.50866371; 0.3 + (-0.1) = 0.2 (binary:
// 0.19999999999999998), -2.5 + 0.125 = -2.375.
TEST(ReadOrca, writesSumsWithTheDecimalsOfWhatWasPrinted) {
    const auto compound =
        readOrca(orcaFile("orca5.0_compound_opt_freq_then_single_point_trimmed.out"));
    ASSERT_FALSE(compound.empty());
    const std::string text = compound[0]->text();
    EXPECT_NE(text.find("Sum of electronic and zero-point Energies: -1493.41605164\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Thermal correction to Enthalpy=0.50866371\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Sum of electronic and thermal Enthalpies : -1493.38539502\n"),
              std::string::npos)
        << text;

    const struct {
        const char* electronic;
        const char* zeroPoint;
        const char* enthalpy;
        const char* zpeSum;
        const char* enthalpyCorrection;
    } cases[] = {
        {"-0.1", "0.3", "0.2", "0.2", "0.3"},
        {"-2.5", "0.125", "-2.0", "-2.375", "0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zpeSum);
        const auto jobs = readText(
            kBanner + "THERMOCHEMISTRY AT 298.15K\n" + "Electronic energy                ...   " +
            c.electronic + " Eh\nZero point energy                ...   " + c.zeroPoint +
            " Eh\nTotal Enthalpy                    ...   " + c.enthalpy + " Eh\n");
        ASSERT_EQ(jobs.size(), 1u);
        const std::string form = jobs[0]->text();
        EXPECT_NE(
            form.find(std::string("Sum of electronic and zero-point Energies: ") + c.zpeSum + "\n"),
            std::string::npos)
            << form;
        EXPECT_NE(
            form.find(std::string("Thermal correction to Enthalpy=") + c.enthalpyCorrection + "\n"),
            std::string::npos)
            << form;
    }
}

// A file cut inside its thermochemistry block before the symmetry number leaves it missing,
// never 1, and the thermochemistry refuses the block naming it (G would be off by RT ln 2 =
// 0.41 kcal/mol for this C2h molecule). A last line cut without its line end may be cut inside
// its number ("1" of "12"): the block does not take it either.
TEST(ReadOrca, aBlockCutBeforeItsSymmetryNumberLacksIt) {
    std::ifstream in(orcaFile("orca4.1_dvb_gibbs_free_enthalpy.out"), std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t sigmaLine = whole.find("Point Group:  C2h, Symmetry Number:   2");
    ASSERT_NE(sigmaLine, std::string::npos);
    const std::size_t sigmaEnd = whole.find('\n', sigmaLine);
    const struct {
        const char* name;
        std::string text;
        std::optional<int> sigma;
    } cases[] = {
        {"cut before the line", whole.substr(0, sigmaLine), std::nullopt},
        {"cut after its number, before its line end", whole.substr(0, sigmaEnd), std::nullopt},
        {"cut after its line end", whole.substr(0, sigmaEnd + 1), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto jobs = readText(c.text);
        ASSERT_EQ(jobs.size(), 1u);
        ASSERT_TRUE(jobs[0]->thermochemistry.block);
        EXPECT_EQ(jobs[0]->thermochemistry.block->symmetryNumber, c.sigma);
        if (c.sigma) continue;
        try {
            jobThermo(*jobs[0]);
            ADD_FAILURE() << "no ThermoError";
        } catch (const ThermoError& e) {
            EXPECT_NE(std::string(e.what()).find("no rotational symmetry number"),
                      std::string::npos)
                << e.what();
        }
    }
}

// A temperature, a mass or a frequency no ORCA job can have printed is refused where it
// stands, naming the value, instead of giving null H, G and S.
TEST(ReadOrca, refusesAnAbsurdTemperatureOrMass) {
    const std::string atomRow = "   0 O     8.0000    0    15.999    2.202143    0.463387    0.3\n";
    const std::string coordinates = kBanner + "CARTESIAN COORDINATES (A.U.)\n" +
                                    "  NO LB      ZA    FRAG     MASS         X           Y   Z\n";
    const std::string thermo = kBanner + "THERMOCHEMISTRY AT 298.15K\n";
    const struct {
        const char* name;
        std::string text;
        const char* message;  // its start
    } cases[] = {
        {"temperature 1e308", thermo + "Temperature         ... 1e308 K\n",
         "inline.out: line 4: the thermochemistry's temperature 1e+308 K is outside 1 K to "
         "100,000 K"},
        {"temperature 0.5", thermo + "Temperature         ... 0.5 K\n",
         "inline.out: line 4: the thermochemistry's temperature 0.5 K is outside"},
        {"total mass 1e308", thermo + "Total Mass          ... 1e308 AMU\n",
         "inline.out: line 4: the thermochemistry's total mass 1e+308 amu is outside 0.5 amu to "},
        {"total mass 0", thermo + "Total Mass          ... 0.00 AMU\n",
         "inline.out: line 4: the thermochemistry's total mass 0 amu is outside"},
        {"atom mass 1e308", coordinates + replaceAll(atomRow, "15.999", "1e308"),
         "inline.out: line 5: the atom mass 1e+308 amu in CARTESIAN COORDINATES (A.U.) is not"},
        {"atom mass negative", coordinates + replaceAll(atomRow, "15.999", "-15.999"),
         "inline.out: line 5: the atom mass -15.999 amu"},
        {"atom mass inf", coordinates + replaceAll(atomRow, "15.999", "inf"),
         "inline.out: line 5: the atom mass inf amu"},
        {"mode 1e308", kBanner + "VIBRATIONAL FREQUENCIES\n     6:      1e308 cm**-1\n",
         "inline.out: line 4: the vibrational frequency 1e+308 cm-1 is not a molecule's"},
        {"mode -inf", kBanner + "VIBRATIONAL FREQUENCIES\n     6:      -inf cm**-1\n",
         "inline.out: line 4: the vibrational frequency -inf cm-1"},
        {"used mode 2e5", thermo + "freq.  200000.00  E(vib)   ...       0.00\n",
         "inline.out: line 4: the vibrational frequency 200000.0 cm-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readError(c.text).rfind(c.message, 0), 0u) << readError(c.text);
    }
    // A dummy atom weighs 0: the table reads.
    EXPECT_EQ(readError(coordinates + replaceAll(atomRow, "15.999", "0.000")), "");
    EXPECT_EQ(readError(thermo + "Temperature         ... 100000 K\n"), "");
}

TEST(ReadOrca, readsAnAtomsThermochemistry) {
    const auto jobs = readOrca(orcaFile("synthetic_atom_thermochemistry.out"));
    ASSERT_EQ(jobs.size(), 1u);
    const Estructura& e = *jobs[0];
    EXPECT_TRUE(e.frequencies.values.empty());
    EXPECT_TRUE(std::isnan(e.frecNeg.getValue()));
    EXPECT_EQ(e.Thermal_Free_Enthalpies.getValue(), -0.50798711);
    const ThermoBlock& b = *e.thermochemistry.block;
    EXPECT_TRUE(b.rotationalConstantsGHz.empty());
    EXPECT_FALSE(b.symmetryNumber);
    EXPECT_EQ(b.massAmu, 1.008);
    EXPECT_EQ(e.orca->electronicEntropyTerm, 0.00065446);
}

// MiniPrint prints no SCF settings: charge and multiplicity come from the input's "* xyz 0 1".
TEST(ReadOrca, takesChargeAndMultiplicityFromTheInputUnderMiniPrint) {
    const auto jobs = readOrca(orcaFile("orca4.1_miniprint_single_point.out"));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->chargeMultiplicity.Charge(), "0");
    EXPECT_EQ(jobs[0]->chargeMultiplicity.Multiplicity(), "1");
    EXPECT_EQ(*jobs[0]->scf.getValue(), "-663.663569902734");
    EXPECT_FALSE(jobs[0]->iSThermo.getValue());
}

TEST(ReadOrca, takesTheLastAngstromCoordinates) {
    const struct {
        const char* file;
        const char* formula;
        std::size_t atoms;
        std::size_t index;
        Atom printed;  // the row of atom `index` in the file's last block
        std::pair<int, int> chargeMultiplicity;
    } cases[] = {
        {"orca4.2_co_linear.out", "CO", 2, 1, {8, -0.564015, 0.0, 0.0}, {0, 1}},
        // Five blocks, the last after the optimisation converged.
        {"orca5.0_optts_two_blocks_two_imaginary.out",
         "C2H4O2",
         8,
         7,
         {1, -0.884482, -0.886637, 1.179850},
         {0, 1}},
        {"orca4.1_miniprint_single_point.out",
         "CH4O3S",
         9,
         5,
         {16, 0.095420, -0.150572, 0.043754},
         {0, 1}},
        {"orca6.1_o2_triplet_linear.out", "O2", 2, 1, {8, 0.0, 0.0, 1.207665}, {0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto jobs = readOrca(orcaFile(c.file));
        ASSERT_EQ(jobs.size(), 1u);
        const std::vector<Atom>& atoms = jobs[0]->geometry.atoms;
        ASSERT_EQ(atoms.size(), c.atoms);
        EXPECT_EQ(formulaText(elementCounts(atoms)), c.formula);
        EXPECT_EQ(atoms[c.index].atomicNumber, c.printed.atomicNumber);
        EXPECT_EQ(atoms[c.index].x, c.printed.x);
        EXPECT_EQ(atoms[c.index].y, c.printed.y);
        EXPECT_EQ(atoms[c.index].z, c.printed.z);
        EXPECT_EQ(chargeAndMultiplicity(*jobs[0]), c.chargeMultiplicity);
    }
}

TEST(ReadOrca, aCoordinateBlockCutShortLeavesThePreviousOne) {
    const std::string heading =
        "---------------------------------\n"
        "CARTESIAN COORDINATES (ANGSTROEM)\n"
        "---------------------------------\n";
    const std::string water = heading +
                              "  O      0.000000    0.000000    0.119262\n"
                              "  H      0.000000    0.763239   -0.477047\n"
                              "  H      0.000000   -0.763239   -0.477047\n"
                              "\n";
    const std::string ammoniaRows =
        "  N      0.000000    0.000000    0.116489\n"
        "  H      0.000000    0.939731   -0.271807\n";
    const struct {
        const char* name;
        std::string after;
        std::size_t atoms;
    } cases[] = {
        {"the file ends between rows", heading + ammoniaRows, 3},
        {"the file ends inside a row", heading + ammoniaRows + "  H      0.813831   -0.46", 3},
        {"a line that is no row ends the rows",
         heading + ammoniaRows + "ORCA finished by error\n\n", 3},
        {"a complete block", heading + ammoniaRows + "\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto jobs = readText(kBanner + water + c.after);
        ASSERT_EQ(jobs.size(), 1u);
        const std::vector<Atom>& atoms = jobs[0]->geometry.atoms;
        ASSERT_EQ(atoms.size(), c.atoms);
        EXPECT_EQ(atoms[0].atomicNumber, c.atoms == 3 ? 8 : 7);
    }
    // The rows are parsed when a job ends: each job keeps its own block, and a job whose only
    // block is cut keeps none, not the job's before.
    const std::string nextJob = "                 $$$$$$$$$$$$$$$$  JOB NUMBER  2 $$$$$$$$$$$$$$\n";
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "the second job's block is cut" : "two complete blocks");
        const auto jobs =
            readText(kBanner + water + nextJob + heading + ammoniaRows + (cut ? "" : "\n"));
        ASSERT_EQ(jobs.size(), 2u);
        ASSERT_EQ(jobs[0]->geometry.atoms.size(), 3u);
        EXPECT_EQ(jobs[0]->geometry.atoms[0].atomicNumber, 8);
        ASSERT_EQ(jobs[1]->geometry.atoms.size(), cut ? 0u : 2u);
        if (!cut) {
            EXPECT_EQ(jobs[1]->geometry.atoms[0].atomicNumber, 7);
        }
    }
}

// ORCA 4.1 and 4.2 print an atom's G as "inf": kept as printed, but never handed to the run.
TEST(ReadOrca, leavesNonFiniteValuesOutOfTheRunsValues) {
    const auto jobs = readText(kBanner +
                               "THERMOCHEMISTRY AT 298.15K\n"
                               "Vibrational entropy               ...          -inf Eh\n"
                               "Final Gibbs free enthalpy         ...           inf Eh\n"
                               "Total Enthalpy                    ...     -0.49697415 Eh\n");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(std::isinf(jobs[0]->orca->gibbsFreeEnergy));
    EXPECT_TRUE(std::isinf(jobs[0]->orca->vibrationalEntropyTerm));
    EXPECT_TRUE(std::isnan(jobs[0]->Thermal_Free_Enthalpies.getValue()));
    EXPECT_EQ(jobs[0]->eH_ts.getValue(), -0.49697415);
}

TEST(ReadOrca, readsEveryLineEnd) {
    const std::string lf =
        kBanner + "FINAL SINGLE POINT ENERGY   -1.5\n****ORCA TERMINATED NORMALLY****";
    for (const char* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        std::string text;
        for (const char c : lf) text += c == '\n' ? std::string(end) : std::string(1, c);
        const auto jobs = readText(text);
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(*jobs[0]->scf.getValue(), "-1.5");
        EXPECT_TRUE(jobs[0]->normalTerm.getValue());
    }
}

TEST(ReadOrca, refusesInputItCannotRead) {
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "inline.out: line 1: no ORCA banner"},
        {"Gaussian", " Entering Gaussian System, Link 0=g16\n",
         "inline.out: line 1: no ORCA banner"},
        {"keyword line not UTF-8", kBanner + "|  1> ! Opt \xff\n",
         "inline.out: line 3: not valid UTF-8"},
        {"surrogate in a keyword line", kBanner + "|  1> ! Opt \xed\xa0\x80\n",
         "inline.out: line 3: not valid UTF-8"},
        {"line over 16 MiB", kBanner + std::string((std::size_t{16} << 20) + 2, 'x'),
         "inline.out: line 3: a line longer than 16 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readError(c.text).rfind(c.message, 0), 0u) << readError(c.text);
    }
    const std::string folder = std::string(KINETRA_TEST_DATA) + "/orca";
    EXPECT_THROW(readOrca(folder), ReadError);
    EXPECT_THROW(readOrca(folder + "/no_such_file.out"), ReadError);
}

// The job limit is the reader's option: three jobs show what 100,001 would.
TEST(ReadOrca, refusesTheJobPastTheLimit) {
    const std::string mark = "                 $$$$$$$$$$$$$$$$  JOB NUMBER  2 $$$$$$$$$$$$$$\n";
    const auto read = [](const std::string& text) {
        std::istringstream in(text);
        return readOrca(in, "many.out", ReadLimits{3});
    };
    EXPECT_EQ(read(kBanner + mark + mark).size(), 3u);
    try {
        read(kBanner + mark + mark + mark);
        ADD_FAILURE() << "no ReadError";
    } catch (const ReadError& e) {
        EXPECT_STREQ(e.what(), "many.out: line 5: more than 3 jobs: no ORCA output holds so many");
    }
}

// Marked lines without what they should hold are passed over, never a crash or a made-up value.
TEST(ReadOrca, passesOverBrokenMarkedLines) {
    const auto jobs = readText(kBanner +
                               "FINAL SINGLE POINT ENERGY\n"
                               " Total Charge           Charge          ....\n"
                               "|  1> * xyz\n"
                               "VIBRATIONAL FREQUENCIES\n"
                               "   6:      nonsense cm**-1\n"
                               "THERMOCHEMISTRY AT 298.15K\n"
                               "Point Group:  C1, Symmetry Number:   1e999\n"
                               "Rotational constants in cm-1:\n"
                               "Temperature         ... K\n"
                               "Total thermal correction                  0.1 Eh\n"
                               "COMPOUND JOB\n"
                               "$$$$$ JOB NUMBER $$$$$\n");
    ASSERT_EQ(jobs.size(), 2u);  // the "JOB NUMBER" line starts a job even without its number
    const Estructura& e = *jobs[0];
    EXPECT_FALSE(e.scf.getValue());
    EXPECT_FALSE(e.chargeMultiplicity.getValue());
    EXPECT_TRUE(e.frequencies.values.empty());
    ASSERT_TRUE(e.thermochemistry.block);
    EXPECT_FALSE(e.thermochemistry.block->symmetryNumber);
    EXPECT_TRUE(std::isnan(e.temp.getValue()));
    EXPECT_TRUE(std::isnan(e.thermalCorrectionToEnergy.getValue()));  // not "Total correction"
    EXPECT_TRUE(e.thermochemistry.block->rotationalConstantsGHz.empty());
}

// The reader gives a recogniser only the lines holding the anchor of the marker it waits for
// and passes over the rest in bulk, counting their line ends: every real output must read as
// the plain scan reads it, values and line numbers alike, and so must those outputs with CR LF
// and lone CR line ends.
TEST(ReadOrcaPrefilter, readsEveryRealOutputAsThePlainScan) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KINETRA_TEST_DATA) + "/orca")) {
        if (entry.path().extension() != ".out") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string lf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (const char* end : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(entry.path().filename().string() + " " + testing::PrintToString(end));
            const auto [reader, plain] = readBothWays(replaceAll(lf, "\n", end));
            EXPECT_EQ(reader, plain);
            EXPECT_EQ(reader.rfind("error", 0), std::string::npos) << reader;
        }
    }
    EXPECT_GE(files, 10);
}

// A marker, or the line end before it, cut by the end of the reader's first 64 KiB chunk must
// still bring its line to its recogniser. Each case starts at every offset within 24 bytes
// before the chunk end, after filler lines of every line end, and must read as the plain scan
// does; the case's value must be there, so that both reads cannot miss it alike.
TEST(ReadOrcaPrefilter, markersCutByTheChunkEndReadAsThePlainScanReadsThem) {
    constexpr std::size_t kChunk = std::size_t{1} << 16;
    const struct {
        const char* name;
        std::string text;
        const char* mustHold;  // in the description
    } cases[] = {
        {"final energy", "FINAL SINGLE POINT ENERGY      -920.375690332503\n", "-920.375690332503"},
        {"input echo", "|  1> ! Opt Freq B3LYP\n|  2> * xyz 0 2\n", "! Opt Freq B3LYP"},
        {"charge",
         " Total Charge           Charge          ....   -1\n"
         " Multiplicity           Mult            ....    3\n",
         "Charge: -1 Multiplicity: 3"},
        {"frequencies",
         "VIBRATIONAL FREQUENCIES\n-----------------------\n\n     6:      -633.34 cm**-1\n",
         "-633.34"},
        {"coordinates",
         "CARTESIAN COORDINATES (ANGSTROEM)\n---------------------------------\n"
         "  C      0.564015    0.000000    0.000000\n\n",
         "6:0.56401"},
        {"thermochemistry",
         "THERMOCHEMISTRY AT 298.15K\nTemperature         ...   310.00 K\n"
         "Final Gibbs free energy         ...   -381.91114546 Eh\n",
         "-381.91114546"},
        {"compound step", "                                COMPOUND JOB  2 \n",
         "\nError termination"},  // a second job
        {"termination", "                             ****ORCA TERMINATED NORMALLY****\n", "T;"},
    };
    const std::string filler = "x\r\ny\rz\n\r\n\n";  // five lines
    for (const auto& c : cases) {
        for (const bool crlf : {false, true}) {
            for (std::size_t before = 1; before <= 24; ++before) {
                SCOPED_TRACE(std::string(c.name) + (crlf ? ", CR LF, " : ", LF, ") +
                             std::to_string(before) + " bytes before the chunk end");
                const std::string head = crlf ? replaceAll(kBanner, "\n", "\r\n") : kBanner;
                std::string bytes = head;
                while (bytes.size() + filler.size() < kChunk - before - 40) bytes += filler;
                bytes += std::string(kChunk - before - bytes.size() - 1, 'x') + "\n";
                bytes += crlf ? replaceAll(c.text, "\n", "\r\n") : c.text;
                // A broken keyword line last: its error names the line the count reached.
                bytes += "|  9> ! \xff\n";
                const std::string clean = bytes.substr(0, bytes.size() - 10);
                const auto [reader, plain] = readBothWays(clean);
                EXPECT_EQ(reader, plain);
                EXPECT_NE(reader.find(c.mustHold), std::string::npos) << reader;
                const auto [readerError, plainError] = readBothWays(bytes);
                EXPECT_EQ(readerError, plainError);
                EXPECT_EQ(readerError.rfind("error: both.out: line ", 0), 0u) << readerError;
            }
        }
    }
}

TEST(DetectProgram, tellsTheProgramsApartByContent) {
    const struct {
        const char* name;
        std::string head;
        SourceProgram program;
    } cases[] = {
        {"ORCA 4-5 banner", "                                 * O   R   C   A *\n",
         SourceProgram::Orca},
        {"Gaussian", " Entering Gaussian System, Link 0=g16\n", SourceProgram::Gaussian},
        {"Gaussian copyright", " Copyright (c) 1988-2017, Gaussian, Inc.  All Rights Reserved.\n",
         SourceProgram::Gaussian},
        {"Gaussian first", " Entering Gaussian System\n O   R   C   A\n", SourceProgram::Gaussian},
        {"Q-Chem", "                  Welcome to Q-Chem\n", SourceProgram::QChem},
        {"Q-Chem, banner trimmed", "You are running Q-Chem version: 5.4.1\n", SourceProgram::QChem},
        {"Psi4", "   Psi4: An Open-Source Ab Initio Electronic Structure Package\n",
         SourceProgram::Psi4},
        {"Molpro", "   ***  PROGRAM SYSTEM MOLPRO  ***\n", SourceProgram::Molpro},
        {"Q-Chem citing Gaussian later", " Welcome to Q-Chem\n basis from Gaussian, Inc.\n",
         SourceProgram::QChem},
        {"neither", "hello\n", SourceProgram::Gaussian},
        {"empty", "", SourceProgram::Gaussian},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detectProgramInText(c.head), c.program);
    }
    EXPECT_EQ(detectProgram(orcaFile("orca6.1_o2_triplet_linear.out")), SourceProgram::Orca);
    EXPECT_EQ(detectProgram(orcaFile("orca4.0_ts_doublet_sigma_assumed.out")), SourceProgram::Orca);
    EXPECT_EQ(detectProgram(std::string(KINETRA_TEST_DATA) + "/s1_ch4_freq.out"),
              SourceProgram::Gaussian);
}

// A path that is not a regular file is refused naming the program being read, or both where no
// reader has looked at it yet (no program can be told from a folder); a loop of symbolic links
// is named as one, not as a missing file.
TEST(ReadJobs, namesTheProgramAndTheKindOfPathItRefuses) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("kinetra-read-jobs-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    const std::string loop = (folder / "a.out").string();
    fs::create_symlink(folder / "b.out", loop);
    fs::create_symlink(folder / "a.out", folder / "b.out");
    const std::string dir = folder.string();
    const auto message = [](auto read) {
        try {
            read();
        } catch (const ReadError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    const struct {
        const char* name;
        std::string message;
        std::string expected;
    } cases[] = {
        {"folder, program unknown", message([&] { return detectProgram(dir); }),
         dir + " is not a regular file (it is a folder): choose a Gaussian, ORCA, Q-Chem, Psi4 or "
               "Molpro output file"},
        {"folder, any output", message([&] { return readJobs(dir); }),
         dir + " is not a regular file (it is a folder): choose a Gaussian, ORCA, Q-Chem, Psi4 or "
               "Molpro output file"},
        {"folder, ORCA", message([&] { return readOrca(dir); }),
         dir + " is not a regular file (it is a folder): choose an ORCA output file"},
        {"folder, Gaussian", message([&] { return read_log_gaussian(dir); }),
         dir + " is not a regular file (it is a folder): choose a Gaussian output file"},
        {"loop, program unknown", message([&] { return readJobs(loop); }),
         loop + " is a loop of symbolic links (none of them leads to a file): choose a Gaussian, "
                "ORCA, Q-Chem, Psi4 or Molpro output file"},
        {"loop, ORCA", message([&] { return readOrca(loop); }),
         loop + " is a loop of symbolic links (none of them leads to a file): choose an ORCA "
                "output file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.message, c.expected);
    }
    EXPECT_TRUE(symbolicLinkLoop(loop));
    EXPECT_FALSE(symbolicLinkLoop(dir));
    EXPECT_FALSE(symbolicLinkLoop((folder / "no_such.out").string()));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

TEST(ReadJobs, handsEachFileToItsReader) {
    const auto orca = readJobs(orcaFile("orca4.2_co_linear.out"));
    ASSERT_EQ(orca.size(), 1u);
    EXPECT_EQ(orca[0]->program, SourceProgram::Orca);
    EXPECT_EQ(orca[0]->Thermal_Free_Enthalpies.getValue(), -113.11004762);

    const std::string gaussianFile = std::string(KINETRA_TEST_DATA) + "/s1_ch4_freq.out";
    const auto gaussian = readJobs(gaussianFile);
    const read_log_gaussian direct(gaussianFile);
    ASSERT_EQ(gaussian.size(), direct.Estructuras.size());
    for (std::size_t i = 0; i < gaussian.size(); ++i) {
        EXPECT_EQ(gaussian[i]->program, SourceProgram::Gaussian);
        EXPECT_FALSE(gaussian[i]->orca);
        EXPECT_EQ(gaussian[i]->text(), direct.Estructuras[i]->text());
    }
    EXPECT_THROW(readJobs(std::string(KINETRA_TEST_DATA) + "/orca"), ReadError);
}

}  // namespace
}  // namespace kinetra
