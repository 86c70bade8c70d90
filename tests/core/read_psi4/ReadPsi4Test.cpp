// SPDX-License-Identifier: MIT
// The Psi4 reader against real outputs of Psi4 1.3.2, 1.4a1.dev75 and 1.7 (tests/data/psi4,
// see ORIGIN.md there) and small synthetic texts built from their lines. Every expected number
// is copied from the line the file printed.
#include "read_psi4/ReadPsi4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "read/ReadJobs.h"
#include "thermo/JobThermo.h"
#include "thermo/Thermochemistry.h"

namespace kinetra {
namespace {

std::string psi4File(const std::string& name) {
    return std::string(KINETRA_TEST_DATA) + "/psi4/" + name;
}

// Parses a text held in memory through the stream overload of readPsi4. The name "inline.out"
// takes the place of a path, and the refusal test expects to find it in each error message.
std::vector<EstructuraPtr> readText(const std::string& text) {
    std::istringstream in(text);
    return readPsi4(in, "inline.out");
}

// Gives the message of the ReadError that reading throws, or an empty string when reading
// succeeds. Other exception types pass through and fail the test. A caller that searches the
// result for a non-empty piece therefore also fails when nothing was thrown.
std::string readError(const std::string& text) {
    try {
        readText(text);
    } catch (const ReadError& error) {
        return error.what();
    }
    return {};
}

// Returns the first energy with this name, or null when there is none, so callers assert before
// they dereference. The pointer leads into the job's own vector and must not outlive the job.
const NamedEnergy* energyNamed(const Estructura& job, const std::string& name) {
    for (const NamedEnergy& e : job.energies.values)
        if (e.name == name) return &e;
    return nullptr;
}

// Chooses by the order field rather than by position in the vector, and >= lets the later entry
// win a tie. The job must hold at least one energy, since front() on an empty vector is undefined.
const NamedEnergy& lastEnergy(const Estructura& job) {
    const NamedEnergy* last = &job.energies.values.front();
    for (const NamedEnergy& e : job.energies.values)
        if (e.order >= last->order) last = &e;
    return *last;
}

// --- Synthetic texts, in the layout of Psi4 1.3.2 ---------------------------------------------

const std::string kBanner =
    "          Psi4: An Open-Source Ab Initio Electronic Structure Package\n"
    "                               Psi4 1.3.2 release\n\n"
    "  ==> Input File <==\n\n"
    "--------------------------------------------------------------------------\n"
    "set basis cc-pvdz\n"
    "optimize('b3lyp')\n"
    "e, wfn = frequencies('b3lyp', return_wfn=True)\n"
    "--------------------------------------------------------------------------\n";

std::string geometry(const std::string& units, double z, const std::string& rotation) {
    return "    Geometry (in " + units +
           "), charge = 0, multiplicity = 2:\n\n"
           "       Center              X                  Y                   Z       Mass\n"
           "    ------------   ---------   ---------   ---------   ---------\n"
           "         O     0.000000000000     0.000000000000    " +
           std::to_string(z) +
           "    15.994914619570\n"
           "         H     0.000000000000     0.000000000000     1.000000000000     "
           "1.007825032230\n\n"
           "  Rotational constants: A = " +
           rotation + " [MHz]\n";
}

// The final line names just the UKS reference, so the name E(B3LYP) that the tests expect has to
// come from the functional heading above it. The iteration line repeats the energy in a form that
// must not count as a second result.
std::string scf(const std::string& energy) {
    return "   => Composite Functional: B3LYP <=\n  @DF-UKS iter   3:  " + energy +
           "  -1.0e-05\n  @DF-UKS Final Energy:  " + energy + "\n";
}

// The tests pass e0 with eight decimals while scf() may get fourteen, so pairing an analysis with
// its SCF energy has to allow for rounding. The analysis temperature stands only in the Total H
// and Total G lines at the end, so a text cut above them has none. The other numbers are fixed and
// do not follow from e0: the tests compare what is printed, not whether it adds up.
std::string block(const std::string& e0, const std::string& temperature) {
    return "  ==> Harmonic Vibrational Analysis <==\n"
           "  Freq [cm^-1]                3700.1234\n\n"
           "  ==> Thermochemistry Components <==\n\n"
           "    Translational S        34.608 [cal/(mol K)]      144.801 [J/(mol K)]  "
           "0.05515177 [mEh/K] (mol. weight = 17.0027 [u], P = 101325.00 [Pa])\n"
           "    Rotational S           10.346 [cal/(mol K)]       43.287 [J/(mol K)]  "
           "0.01648701 [mEh/K] (symmetry no. = 1)\n"
           "  Total S                  44.958 [cal/(mol K)]      188.103 [J/(mol K)]  "
           "0.07164468 [mEh/K]\n"
           "  Total E0, Electronic energy at well bottom at 0 [K]    " +
           e0 +
           " [Eh]\n"
           "  Correction ZPE    5.289 [kcal/mol]   22.130 [kJ/mol]   0.00842894 [Eh]\n"
           "  Total H, Enthalpy at  " +
           temperature +
           " [K]     -75.50000000 [Eh]\n"
           "  Total G, Free enthalpy at  " +
           temperature + " [K]     -75.52000000 [Eh]\n";
}

// --- Real outputs -----------------------------------------------------------------------------

// An RHF optimisation of water, then frequencies by finite differences of gradients: one job,
// with the reference geometry, not the last displaced one printed before the analysis.
TEST(ReadPsi4, optimisationThenFrequenciesIsOneJobWithThePrintedBlock) {
    const auto jobs = readPsi4(psi4File("opt_freq_water_rhf.out"));
    ASSERT_EQ(jobs.size(), 1u);
    const Estructura& job = *jobs[0];
    EXPECT_EQ(job.program, SourceProgram::Psi4);
    EXPECT_EQ(job.programVersion, "1.3.2");
    EXPECT_EQ(job.route._Value, "scf/6-31G(d_p) opt freq");
    EXPECT_TRUE(job.normalTerm._Value);
    EXPECT_EQ(job.isAnOptFreq._Value, true);
    ASSERT_TRUE(job.chargeMultiplicity._Found);
    EXPECT_EQ(job.chargeMultiplicity._Value->Charge, "0");
    EXPECT_EQ(job.chargeMultiplicity._Value->Multiplicity, "1");
    EXPECT_EQ(job.frequencies.values, (std::vector<double>{1770.2755, 4144.5208, 4261.7445}));
    // Without an imaginary mode multFreqs stays unset rather than zero; with one it reads 1.0, as
    // in imaginaryModesAndLinearRotation.
    EXPECT_FALSE(job.multFreqs._Found);
    // "  O   0.000000000000   0.000000000000  -0.063533652351  15.994914619570"
    ASSERT_EQ(job.geometry.atoms.size(), 3u);
    EXPECT_EQ(job.geometry.atoms[0].atomicNumber, 8);
    EXPECT_DOUBLE_EQ(job.geometry.atoms[0].x, 0.0);
    EXPECT_DOUBLE_EQ(job.geometry.atoms[0].z, -0.063533652351);
    EXPECT_DOUBLE_EQ(job.geometry.atoms[1].x, 0.753284812566);
    // "@DF-RHF Final Energy:   -76.02358055609..." at the optimised geometry.
    const NamedEnergy* rhf = energyNamed(job, "E(RHF)");
    ASSERT_NE(rhf, nullptr);
    EXPECT_NEAR(rhf->hartree, -76.0235805560937, 1e-12);
    EXPECT_TRUE(job.scf._Found);

    ASSERT_NE(job.thermochemistry.block, nullptr);
    const ThermoBlock& b = *job.thermochemistry.block;
    EXPECT_DOUBLE_EQ(b.temperatureK, 298.15);
    EXPECT_DOUBLE_EQ(b.pressureAtm, 1.0);  // "P = 101325.00 [Pa]"
    EXPECT_EQ(b.symmetryNumber, 2);
    // The mass is the sum of the geometry's Mass column, 18.01056468403 here. The 1e-10 tolerance
    // needs those twelve decimals: a molecular weight rounded to four, as block() prints it, could
    // be off by 5e-5.
    EXPECT_NEAR(b.massAmu, 15.994914619570 + 2 * 1.007825032230, 1e-10);
    // "Rotational constants: A = 876022.85313  B = 441858.93319  C = 293712.62836 [MHz]"
    ASSERT_EQ(b.rotationalConstantsGHz.size(), 3u);
    // Printed in MHz and kept in GHz: 876022.85313 / 1000 = 876.02285313.
    EXPECT_NEAR(b.rotationalConstantsGHz[0], 876.02285313, 1e-9);
    EXPECT_NEAR(b.rotationalConstantsGHz[2], 293.71262836, 1e-9);
    EXPECT_DOUBLE_EQ(b.zeroPointCorrection, 0.02318387);
    // Each sum is the electronic energy plus its correction: -76.02358056 + 0.02318387 =
    // -76.00039669. The enthalpy and free energy sums below follow the same pattern with their own
    // corrections.
    EXPECT_DOUBLE_EQ(b.sumZeroPoint, -76.00039669);
    EXPECT_DOUBLE_EQ(b.thermalCorrectionEnergy, 0.02601799);
    // Exceeds the energy correction above by kT, 0.00094419 hartree at 298.15 K.
    EXPECT_DOUBLE_EQ(b.thermalCorrectionEnthalpy, 0.02696218);
    // The enthalpy correction less T S: 298.15 K x 44.958 cal/(mol K) is 13.404 kcal/mol or
    // 0.02136086 hartree, and 0.02696218 - 0.02136086 = 0.00560132.
    EXPECT_DOUBLE_EQ(b.thermalCorrectionFreeEnergy, 0.00560132);
    EXPECT_DOUBLE_EQ(b.sumEnthalpy, -75.99661838);
    EXPECT_DOUBLE_EQ(b.sumFreeEnergy, -76.01797924);
    EXPECT_DOUBLE_EQ(b.total.entropyCalPerMolK, 44.958);
    EXPECT_DOUBLE_EQ(b.translational.entropyCalPerMolK, 34.608);
    EXPECT_DOUBLE_EQ(b.vibrational.heatCapacityCalPerMolK, 0.028);
    // The thermal energy includes the zero-point part: 0.02601799 hartree x 627.5095 = 16.327
    // kcal/mol.
    EXPECT_DOUBLE_EQ(b.total.energyKcalPerMol, 16.327);
    EXPECT_EQ(b.imaginaryIgnored, 0);
    EXPECT_EQ(job.iSThermo._Value, true);
    EXPECT_DOUBLE_EQ(job.Thermal_Free_Enthalpies._Value, -76.01797924);
}

// What the engine computes from the read job reproduces what Psi4 printed: ZPE, H, S and G.
TEST(ReadPsi4, engineReproducesThePrintedThermochemistry) {
    const auto jobs = readPsi4(psi4File("opt_freq_water_rhf.out"));
    const JobThermo t = jobThermo(*jobs[0]);
    // Checked before the totals because H and G are this energy plus a correction, so a wrong
    // choice of energy would shift both of them.
    EXPECT_EQ(t.energy.source, "E(RHF)");
    const ThermoResult r = computeThermochemistry(t.input, t.conditions);
    EXPECT_NEAR(r.zpeHartree, 0.02318387, 1e-8);
    EXPECT_NEAR(r.enthalpyHartree, -75.99661838, 1e-7);
    EXPECT_NEAR(r.freeEnergyHartree, -76.01797924, 1e-7);
    EXPECT_NEAR(r.total.entropyCalPerMolK, 44.958, 5e-4);  // printed to three decimals
}

// The file holds energies of rising level and no vibrational analysis. Each level keeps its own
// name, and the one with the highest order represents the job.
TEST(ReadPsi4, coupledClusterSinglePointStandsForItsLastTotalEnergy) {
    const auto jobs = readPsi4(psi4File("water_ccsd_t_energy.out"));
    ASSERT_EQ(jobs.size(), 1u);
    const Estructura& job = *jobs[0];
    EXPECT_EQ(job.programVersion, "1.7");
    EXPECT_EQ(job.route._Value, "ccsd(t)/sto-3g");
    EXPECT_EQ(job.thermochemistry.block, nullptr);
    EXPECT_TRUE(job.frequencies.values.empty());
    const struct {
        const char* name;
        double hartree;
    } printed[] = {{"E(RHF)", -74.96432876674535},
                   {"E(MP2)", -75.002378705145773},
                   {"E(CCSD)", -75.017758177656503},
                   {"E(CCSD(T))", -75.017834880709472}};
    for (const auto& p : printed) {
        SCOPED_TRACE(p.name);
        const NamedEnergy* e = energyNamed(job, p.name);
        ASSERT_NE(e, nullptr);
        EXPECT_DOUBLE_EQ(e->hartree, p.hartree);
    }
    EXPECT_EQ(lastEnergy(job).name, "E(CCSD(T))");
    // The scf field keeps the reference energy as the printed text, digit for digit, and is not
    // overwritten by the correlated energies that follow.
    EXPECT_EQ(job.scf._Value, "-74.96432876674535");
    ASSERT_EQ(job.geometry.atoms.size(), 3u);
    EXPECT_DOUBLE_EQ(job.geometry.atoms[1].y, -0.790649154947);
    EXPECT_TRUE(job.normalTerm._Value);
    // An energy alone is no basis for a thermochemistry: without a block or frequencies the
    // conversion refuses instead of returning partial values.
    EXPECT_THROW(jobThermo(job), ThermoError);
}

// "*** Psi4 encountered an error": the job reads, without its normal end.
TEST(ReadPsi4, errorTerminationReadsWithoutNormalEnd) {
    // Goes through the general readJobs rather than readPsi4, so the test also covers that this
    // file is recognised as Psi4's.
    const auto jobs = readJobs(psi4File("io_error_termination.out"));
    ASSERT_EQ(jobs.size(), 1u);
    const Estructura& job = *jobs[0];
    EXPECT_EQ(job.program, SourceProgram::Psi4);
    EXPECT_EQ(job.programVersion, "1.4a1.dev75");
    EXPECT_FALSE(job.normalTerm._Value);
    EXPECT_EQ(job.route._Value, "adc/def2-svp");
    EXPECT_EQ(job.geometry.atoms.size(), 31u);
    // The SCF had converged before the error, so its energy is kept although the job failed.
    ASSERT_NE(energyNamed(job, "E(RHF)"), nullptr);
    EXPECT_DOUBLE_EQ(energyNamed(job, "E(RHF)")->hartree, -906.27416773233767);
}

// --- Synthetic texts --------------------------------------------------------------------------

// Two analyses (a transition-state search's first Hessian, then the final one) and a later
// single point: three jobs, the last analysis the one a thermochemistry takes by default. Each
// analysis stands for the energy its "Total E0" printed, with that point's geometry, though
// displaced points came after it.
TEST(ReadPsi4, eachAnalysisIsAJobAndStandsForItsReferencePoint) {
    // In the first analysis the displaced energy lies 4e-7 from the printed "Total E0" and the
    // reference energy 1e-10, so rounding separates them. In the second, -75.7000000002 and
    // -75.7000000030 both round to -75.70000000; the expected one is the first printed, which is
    // also the nearer.
    const std::string text =
        kBanner + geometry("Angstrom", 0.1, "400000.0  B = 300000.0  C = 200000.0") +
        scf("-75.60000000010000") + geometry("Angstrom", 0.2, "410000.0  B = 1.0  C = 1.0") +
        scf("-75.60000040000000") + block("-75.60000000", "298.15") +
        geometry("Bohr", 0.3, "420000.0  B = 320000.0  C = 220000.0") + scf("-75.70000000020000") +
        geometry("Angstrom", 0.4, "1.0  B = 1.0  C = 1.0") + scf("-75.70000000300000") +
        block("-75.70000000", "500.00") +
        "   ENERGY\n  \"CCSD(T) TOTAL ENERGY\"   =>   -75.900000000000\n"
        "  \"CURRENT ENERGY\"  =>   -75.900000000000\n\n"
        "*** Psi4 exiting successfully. Buy a developer a beer!\n";
    const auto jobs = readText(text);
    ASSERT_EQ(jobs.size(), 3u);
    // With no job asked for, the choice skips the later single point at index 2, which has no
    // block, and falls on the second analysis.
    EXPECT_EQ(thermoJob(jobs, "inline.out", std::nullopt), 1u);
    // The second geometry is printed in Bohr, so its z of 0.3 must come back as 0.3 x
    // 0.529177210903 = 0.158753 Angstrom. Rotational constants go from MHz to GHz, 420000.0 to
    // 420.0, and belong to the same point as the coordinates.
    const struct {
        std::size_t job;
        double energy, z, rotationGHz, temperatureK;
    } cases[] = {{0, -75.60000000010000, 0.1, 400.0, 298.15},
                 {1, -75.70000000020000, 0.3 * 0.529177210903, 420.0, 500.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        const Estructura& job = *jobs[c.job];
        EXPECT_EQ(lastEnergy(job).name, "E(B3LYP)");
        EXPECT_DOUBLE_EQ(lastEnergy(job).hartree, c.energy);
        EXPECT_NEAR(job.geometry.atoms[0].z, c.z, 1e-12);
        ASSERT_NE(job.thermochemistry.block, nullptr);
        EXPECT_DOUBLE_EQ(job.thermochemistry.block->rotationalConstantsGHz.front(), c.rotationGHz);
        EXPECT_DOUBLE_EQ(job.thermochemistry.block->temperatureK, c.temperatureK);
        EXPECT_EQ(job.route._Value, "b3lyp/cc-pvdz opt freq");
        EXPECT_EQ(job.chargeMultiplicity._Value->Multiplicity, "2");
        // One closing line at the end of the file counts for both analyses, since they come from a
        // single run of the program.
        EXPECT_TRUE(job.normalTerm._Value);
    }
    // What follows the last analysis becomes a job of its own. "CURRENT ENERGY" repeats the value
    // of the coupled-cluster line and must not displace its name as the last energy.
    const Estructura& single = *jobs[2];
    EXPECT_EQ(single.thermochemistry.block, nullptr);
    EXPECT_EQ(lastEnergy(single).name, "E(CCSD(T))");
    EXPECT_DOUBLE_EQ(lastEnergy(single).hartree, -75.9);
}

// "617.1749i": an imaginary mode, negative; a linear molecule's "A = ************" keeps one
// rotational constant.
TEST(ReadPsi4, imaginaryModesAndLinearRotation) {
    std::string text = kBanner +
                       geometry("Angstrom", 0.1,
                                "************  B = 300000.0  C = "
                                "300000.0") +
                       scf("-75.6") + block("-75.60000000", "298.15");
    const std::string real = "  Freq [cm^-1]                3700.1234\n";
    // The search text has to match block()'s frequency line exactly: if it is not found, replace()
    // throws std::out_of_range and the test fails rather than running on unchanged text.
    text.replace(text.find(real), real.size(),
                 "  Freq [cm^-1]                617.1749i            944.3175\n");
    const auto jobs = readText(text);
    ASSERT_EQ(jobs.size(), 1u);
    const Estructura& job = *jobs[0];
    EXPECT_EQ(job.frequencies.values, (std::vector<double>{-617.1749, 944.3175}));
    EXPECT_DOUBLE_EQ(job.frecNeg._Value, -617.1749);
    EXPECT_EQ(job.multFreqs._Value, 1.0);
    EXPECT_EQ(job.thermochemistry.block->imaginaryIgnored, 1);
    // The starred A gives no number, and B and C are the same axis pair of a linear molecule, so
    // 300000.0 MHz is kept once as 300.0 GHz.
    EXPECT_EQ(job.thermochemistry.block->rotationalConstantsGHz, (std::vector<double>{300.0}));
}

// A file cut inside the block keeps what came; the cut last line ("Total H ... -75.50", no
// line end) is not taken, so its value reads as missing, not as a wrong one.
TEST(ReadPsi4, cutBlockKeepsWhatCameAndNotTheCutLine) {
    std::string text = kBanner + geometry("Angstrom", 0.1, "1.0  B = 1.0  C = 1.0") + scf("-75.6") +
                       block("-75.60000000", "298.15");
    // Six characters keep "-75.50" of the enthalpy, which would still parse as a number. The
    // missing line end is what marks the value as incomplete.
    text = text.substr(0, text.find("-75.50000000") + 6);
    const auto jobs = readText(text);
    ASSERT_EQ(jobs.size(), 1u);
    const ThermoBlock& b = *jobs[0]->thermochemistry.block;
    EXPECT_DOUBLE_EQ(b.zeroPointCorrection, 0.00842894);
    EXPECT_TRUE(std::isnan(b.sumEnthalpy));
    // The temperature is lost too, because the cut Total H line was the first to carry it.
    EXPECT_TRUE(std::isnan(b.temperatureK));
    EXPECT_FALSE(jobs[0]->normalTerm._Value);
    EXPECT_THROW(jobThermo(*jobs[0]), ThermoError);
}

// Each case but the first two spoils one value in a text that is otherwise complete, so the error
// can be traced to that value. The message must name the file as well as the trouble.
TEST(ReadPsi4, refusesWhatNoPsi4JobPrints) {
    const std::string good = kBanner + geometry("Angstrom", 0.1, "1.0  B = 1.0  C = 1.0") +
                             scf("-75.6") + block("-75.60000000", "298.15");
    // Works on a copy, so the cases stay independent, and changes the first occurrence alone. A
    // pattern that no longer matches the builders' spacing makes replace() throw while the table
    // is being built.
    const auto edited = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"no banner", " Entering Gaussian System, Link 0=g16\n Normal termination\n",
         "this is not a Psi4 output"},
        {"empty", "", "this is not a Psi4 output"},
        {"absurd frequency", edited("3700.1234", "3700123456.0"), "line 23: the vibrational"},
        {"absurd temperature", edited("at  298.15 [K]     -75.5", "at  1e300 [K]     -75.5"),
         "temperature"},
        {"absurd symmetry number", edited("symmetry no. = 1", "symmetry no. = 0.5"),
         "symmetry number"},
        {"absurd mass", edited("15.994914619570", "-15.99"), "atom mass"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = readError(c.text);
        EXPECT_NE(message.find("inline.out"), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace kinetra
