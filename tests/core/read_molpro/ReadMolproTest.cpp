// SPDX-License-Identifier: MIT
// The Molpro reader against real outputs of Molpro 2010 to 2024 (tests/data/molpro, ORIGIN.md
// there) and small inline texts. Every expected number is copied from the line the file printed.

#include "read_molpro/ReadMolpro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "read/ReadJobs.h"
#include "thermo/JobThermo.h"
#include "thermo/Thermochemistry.h"

namespace kinetra {
namespace {

// KINETRA_TEST_DATA is a string macro supplied from outside this source, so the path depends on
// how the test target is configured, not on the working directory.
std::string molproFile(const std::string& name) {
    return std::string(KINETRA_TEST_DATA) + "/molpro/" + name;
}

// The count is checked with EXPECT because gtest's ASSERT macros contain a bare return and do not
// compile in a function that returns a value.
EstructuraPtr readFile(const std::string& name) {
    const auto jobs = readMolpro(molproFile(name));
    EXPECT_EQ(jobs.size(), 1u);
    return jobs.front();
}

// The stream overload takes the name that error messages carry, so tests on inline text match
// messages starting with "inline.out: ".
EstructuraPtr readText(const std::string& text) {
    std::istringstream in(text);
    return readMolpro(in, "inline.out").front();
}

// Returns the message of the ReadError, or an empty string when the text reads. An exception of
// another type passes through and fails the calling test.
std::string readError(const std::string& text) {
    try {
        readText(text);
    } catch (const ReadError& error) {
        return error.what();
    }
    return {};
}

// Matches the full stored name exactly, case included, unlike energyByMethod, which accepts what a
// user types. The pointer refers into the job's own vector, so it holds only while the job lives
// and the vector is unchanged.
const NamedEnergy* named(const Estructura& job, const std::string& name) {
    for (const NamedEnergy& e : job.energies.values)
        if (e.name == name) return &e;
    return nullptr;
}

// The energy the job stands for when it gives its energy to another job.
std::string highestName(const Estructura& job) {
    // With no energy to give, the name comes back empty, so a comparison with an expected method
    // fails instead of dereferencing nothing.
    const auto e = jobElectronicEnergy(job);
    return e ? e->source : "";
}

const std::string kBanner =
    " ***,test\n"
    "                                         ***  PROGRAM SYSTEM MOLPRO  ***\n"
    "                                    Version 2015.1 linked Aug 10 2018 15:00:15\n";

// Each listed energy is looked up by name, so the order of the table does not matter and a further
// energy in the job does not fail the test.
TEST(ReadMolpro, readsEveryFinalEnergyOfRealFilesUnderItsMethod) {
    const struct {
        const char* file;
        std::vector<std::pair<const char*, double>> energies;  // as the "!" lines print them
        const char* highest;
    } cases[] = {
        // Molpro 2024 prints "!RHF-UCCSD(T)-F12 energy" twice: F12a first, then F12b.
        {"c5oh5_uccsdt_f12_two_same_labels_2024.out",
         {{"E(RHF)", -267.134407573902},
          {"E(MP2)", -268.172923851628},
          {"E(MP2-F12)", -268.284220818439},
          {"E(CCSD(T)-F12a)", -268.336320614452},
          {"E(CCSD(T)-F12b)", -268.317057640597}},
         "E(CCSD(T)-F12b)"},
        {"ethylene_ccsdt_f12_2010.out",
         {{"E(RHF)", -78.068929700630},
          {"E(CCSD(T)-F12a)", -78.474353559604},
          {"E(CCSD(T)-F12b)", -78.468809022512}},
         "E(CCSD(T)-F12b)"},
        {"ts_uccsdt_freq_thermo_one_imaginary.out",
         {{"E(RHF)", -114.374596080119},
          {"E(MP2)", -114.804973010265},
          {"E(CCSD(T))", -114.833095701341}},
         "E(CCSD(T))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const EstructuraPtr job = readFile(c.file);
        for (const auto& [name, hartree] : c.energies) {
            SCOPED_TRACE(name);
            const NamedEnergy* e = named(*job, name);
            // Stops the test before the dereference below. The two SCOPED_TRACE calls put the file
            // and the method into the failure message.
            ASSERT_NE(e, nullptr);
            EXPECT_DOUBLE_EQ(e->hartree, hartree);
        }
        // The choice goes by rank, not by the lowest value: in the 2024 file F12a lies lower
        // (-268.3363) than F12b (-268.3171), yet F12b is expected.
        EXPECT_EQ(highestName(*job), c.highest);
        EXPECT_EQ(job->program, SourceProgram::Molpro);
    }
}

// Covers what surrounds the energies, including a job that stopped early: it still yields a
// version, a route, a charge and a multiplicity, with no atoms and no normal end.
TEST(ReadMolpro, readsTheJobAroundTheEnergies) {
    const struct {
        const char* file;
        const char* version;
        const char* route;
        const char* charge;
        const char* multiplicity;
        std::size_t atoms;
        bool normal;
    } cases[] = {
        {"c5oh5_uccsdt_f12_two_same_labels_2024.out", "2024.1", "ccsd(t)-f12b/cc-pvtz sp", "0", "2",
         11, true},
        // 2010 ends with "Variable memory released" alone, and prints "NUMBER OF ELECTRONS:
        // 8+ 8-" without a spin symmetry.
        {"ethylene_ccsdt_f12_2010.out", "2010.1", "ccsd(t)-f12b/vtz-f12 sp", "0", "1", 6, true},
        {"ts_uccsdt_freq_thermo_one_imaginary.out", "2015.1", "ccsd(t)/aug-cc-pvtz freq", "0", "2",
         5, true},
        // Stopped by "? Error" before any SCF: charge and multiplicity from "wf,spin=1,charge=0".
        {"error_unrecognized_basis_set.out", "2015.1", "6-311g** sp", "0", "2", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const EstructuraPtr job = readFile(c.file);
        EXPECT_EQ(job->programVersion, c.version);
        EXPECT_EQ(job->route.getValue(), c.route);
        // The value is dereferenced in the next two lines, so a job without charge and
        // multiplicity must end the test here.
        ASSERT_TRUE(job->chargeMultiplicity.getValue());
        EXPECT_EQ(job->chargeMultiplicity.getValue()->Charge, c.charge);
        // Multiplicity is the number of unpaired electrons plus one: "spin=1" in the input gives
        // 2, and "8+ 8-" leaves none unpaired and gives 1. Both fields are compared as text.
        EXPECT_EQ(job->chargeMultiplicity.getValue()->Multiplicity, c.multiplicity);
        EXPECT_EQ(job->geometry.atoms.size(), c.atoms);
        EXPECT_EQ(job->normalTerm.getValue(), c.normal);
    }
    EXPECT_TRUE(readFile("error_unrecognized_basis_set.out")->energies.values.empty());
}

TEST(ReadMolpro, convertsTheBohrCoordinatesToTheInputAngstroms) {
    // The input echo "O  -0.74884729  0.00001991  -0.09444518" (Angstrom) against the table's
    // "1  O  8.00  -1.415116287  0.000037624  -0.178475524" (bohr).
    const EstructuraPtr job = readFile("ts_uccsdt_freq_thermo_one_imaginary.out");
    // Guards the fixed indices below, the highest of which is 4.
    ASSERT_EQ(job->geometry.atoms.size(), 5u);
    const Atom& o = job->geometry.atoms.front();
    EXPECT_EQ(o.atomicNumber, 8);
    // -1.415116287 bohr times 0.529177210903 is -0.74884729 Angstrom. The tolerance of 2e-8 leaves
    // room for the eight decimals of the input echo, while a missed conversion would be off by
    // about 0.67.
    EXPECT_NEAR(o.x, -0.74884729, 2e-8);
    EXPECT_NEAR(o.y, 0.00001991, 2e-8);
    EXPECT_NEAR(o.z, -0.09444518, 2e-8);
    EXPECT_EQ(job->geometry.atoms[1].atomicNumber, 6);
    EXPECT_EQ(job->geometry.atoms[4].atomicNumber, 1);
    EXPECT_NEAR(job->geometry.atoms[4].z, 0.97987566, 2e-8);
}

TEST(ReadMolpro, readsTheFrequenciesWithTheImaginaryOneNegative) {
    const EstructuraPtr job = readFile("ts_uccsdt_freq_thermo_one_imaginary.out");
    // Five atoms in a non-linear arrangement have 3 * 5 - 6 = 9 vibrations. The vectors are
    // compared whole, so the imaginary mode must come first, the rest must keep this order, and no
    // zero mode for translation or rotation may slip in.
    const std::vector<double> expected = {-1997.98, 780.26,  982.12,  1134.14, 1140.78,
                                          1480.76,  2433.96, 3068.56, 3182.75};
    EXPECT_EQ(job->frequencies.values, expected);
    EXPECT_EQ(job->frequencies.analyses, 1u);
    ASSERT_TRUE(job->multFreqs.getValue());
    // multFreqs counts the imaginary modes, stored as a floating-point number; frecNeg below holds
    // the wavenumber of the single one.
    EXPECT_EQ(*job->multFreqs.getValue(), 1.0);
    ASSERT_TRUE(job->frecNeg._Found);
    EXPECT_EQ(job->frecNeg.getValue(), -1997.98);
    // A job that ran no frequency calculation leaves the list empty.
    EXPECT_TRUE(readFile("ethylene_ccsdt_f12_2010.out")->frequencies.values.empty());
}

TEST(ReadMolpro, readsTheThermochemistryBlockInHartree) {
    const EstructuraPtr job = readFile("ts_uccsdt_freq_thermo_one_imaginary.out");
    ASSERT_NE(job->thermochemistry.block, nullptr);
    // A reference into the block the job holds, so the job has to stay alive for the rest of the
    // test.
    const ThermoBlock& b = *job->thermochemistry.block;
    EXPECT_EQ(b.temperatureK, 298.150);
    EXPECT_EQ(b.pressureAtm, 1.0);
    EXPECT_EQ(b.massAmu, 31.03422);
    EXPECT_EQ(b.symmetryNumber, 1);
    EXPECT_EQ(b.rotationalConstantsGHz, (std::vector<double>{28.81835, 27.79767, 174.06161}));
    EXPECT_EQ(b.rotationalTemperaturesK, (std::vector<double>{1.38305, 1.33407, 8.35359}));
    // Eight, not nine: the imaginary mode has no vibrational temperature and is counted in
    // imaginaryIgnored instead.
    EXPECT_EQ(b.vibrationalTemperaturesK.size(), 8u);
    EXPECT_EQ(b.imaginaryIgnored, 1);
    EXPECT_EQ(b.sumZeroPoint, -114.800738);
    EXPECT_EQ(b.sumThermalEnergy, -114.797733);
    EXPECT_EQ(b.sumEnthalpy, -114.796789);
    EXPECT_EQ(b.sumFreeEnergy, -114.823604);
    // From the kJ/mol lines, against the kcal/mol ones ("20.305 [kcal/Mol]", "H(T)-E(0)
    // 22.783 kcal/Mol") and the hartree sums (E + ZPE less E at 0 K).
    EXPECT_NEAR(b.zeroPointCorrection, 20.305 / 627.5094740631, 1e-6);
    // Both routes give the same number: 20.305 / 627.5095 = 0.032358 and 114.833096 - 114.800738 =
    // 0.032358. A value left in kJ/mol or kcal/mol would miss by orders of magnitude.
    EXPECT_NEAR(b.zeroPointCorrection, -114.800738 - -114.833096, 1e-6);
    EXPECT_NEAR(b.thermalCorrectionEnthalpy, 22.783 / 627.5094740631, 1e-6);
    EXPECT_NEAR(b.thermalCorrectionEnthalpy, -114.796789 - -114.833096, 1e-6);
    // The tolerance is tight enough to fix which energy is subtracted: with the full
    // -114.833095701341 in place of the rounded -114.833096 the result would differ by 3e-7 and
    // fail.
    EXPECT_NEAR(b.thermalCorrectionFreeEnergy, -114.823604 - -114.833096, 1e-9);
    EXPECT_EQ(b.total.entropyCalPerMolK, 56.436);
    // The electronic entropy of a doublet is R ln 2 = 1.98720 * 0.693147 = 1.377 cal/(mol K).
    EXPECT_EQ(b.electronic.entropyCalPerMolK, 1.377);
    EXPECT_EQ(b.vibrational.heatCapacityCalPerMolK, 1.663);
    EXPECT_EQ(job->Thermal_Free_Enthalpies.getValue(), -114.823604);
}

TEST(ReadMolpro, thermochemistryOfTheBlockComesOutAsPrinted) {
    // The engine, from the frequencies, mass, rotation and multiplicity read, against the
    // printed sums (six decimals): H -114.796789, G -114.823604, S 56.436 cal/(mol K).
    const EstructuraPtr job = readFile("ts_uccsdt_freq_thermo_one_imaginary.out");
    const JobThermo thermo = jobThermo(*job);
    // Checked before the sums because H and G are both built on this energy: another method's
    // value would shift them by the same amount.
    EXPECT_EQ(thermo.energy.source, "E(CCSD(T))");
    const ThermoResult r = computeThermochemistry(thermo.input, thermo.conditions);
    EXPECT_NEAR(r.enthalpyHartree, -114.796789, 1e-6);
    EXPECT_NEAR(r.freeEnergyHartree, -114.823604, 1e-6);
    // S ties the two sums together: 298.15 * 56.436 / 1000 / 627.5095 = 0.026815 hartree, which is
    // the printed H less the printed G.
    EXPECT_NEAR(r.total.entropyCalPerMolK, 56.436, 1e-3);
}

// Case, surrounding spaces, the "E(...)" wrapper and a leading "u" make no difference, and "hf"
// finds E(RHF). A name that fits only in part finds nothing: "ccsd(t)-f12" could mean F12a or
// F12b, and "ccsd(t)" is not in this file.
TEST(ReadMolpro, findsAnEnergyByTheMethodAChemistTypes) {
    const EstructuraPtr job = readFile("c5oh5_uccsdt_f12_two_same_labels_2024.out");
    const struct {
        const char* typed;
        double hartree;  // 0: none
    } cases[] = {
        {"ccsd(t)-f12a", -268.336320614452},
        {"CCSD(T)-F12b", -268.317057640597},
        {"E(CCSD(T)-F12b)", -268.317057640597},
        {"uccsd(t)-f12a", -268.336320614452},
        {" mp2 ", -268.172923851628},
        {"hf", -267.134407573902},
        {"ccsd(t)", 0.0},
        {"ccsd(t)-f12", 0.0},
        {"", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const NamedEnergy* e = energyByMethod(*job, c.typed);
        // The literal 0.0 marks a row that expects no match, so the exact comparison is sound, and
        // the continue keeps the null pointer from being dereferenced.
        if (c.hartree == 0.0) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->hartree, c.hartree);
    }
}

// Nine labelled lines give five energies. The dipole moment, the correlation energy, the reference
// energy and the second root (state 2.1) are left out, while state 1.2, a first root in another
// symmetry, counts.
TEST(ReadMolpro, namesAndRanksOlderAndMultireferenceLabels) {
    const EstructuraPtr job = readText(
        kBanner +
        " !RHF STATE 1.1 ENERGY                -76.024889896268\n"
        " !RHF STATE 1.1 DIPOLE MOMENT           0.00000000     0.00000000     0.82011605\n"
        " !MCSCF STATE 1.1 Energy             -111.361729066869\n"
        " !MCSCF STATE 2.1 Energy             -111.200000000000\n"
        " !RMP2 STATE 1.2 correl. energy        -0.460185122779\n"
        " !Reference STATE 1.2 energy         -150.232591258293\n"
        " !MRCI STATE 1.1 Energy              -111.680482516555\n"
        " !CCSD(T) STATE 1.1 ENERGY            -76.240837956347\n"
        " !RSPT2 STATE 1.2 Energy             -150.700151809954\n");
    std::vector<std::string> names;
    for (const NamedEnergy& e : job->energies.values) names.push_back(e.name);
    // The names stand in the order the lines were printed; rank is kept apart from it, in each
    // energy's order field.
    EXPECT_EQ(names, (std::vector<std::string>{"E(RHF)", "E(MCSCF)", "E(MRCI)", "E(CCSD(T))",
                                               "E(RSPT2)"}));
    // The second root does not replace the first.
    EXPECT_EQ(named(*job, "E(MCSCF)")->hartree, -111.361729066869);
    // Printed last, CASPT2 still ranks below MRCI, and MRCI below CCSD(T).
    EXPECT_EQ(highestName(*job), "E(CCSD(T))");
    EXPECT_LT(named(*job, "E(RSPT2)")->order, named(*job, "E(MRCI)")->order);
    // "casscf" and "CASPT2" are everyday names for what the labels call MCSCF and RSPT2, so the
    // lookup has to translate them.
    EXPECT_EQ(energyByMethod(*job, "casscf")->hartree, -111.361729066869);
    EXPECT_EQ(energyByMethod(*job, "CASPT2")->hartree, -150.700151809954);
    // The SCF energy is kept as the text printed, with all its digits, and is not replaced by the
    // correlated energies that follow.
    EXPECT_EQ(job->scf.getValue(), "-76.024889896268");
}

TEST(ReadMolpro, refusesWhatIsNotAMolproJobOrPrintsAnAbsurdNumber) {
    EXPECT_NE(readError(" Entering Gaussian System, Link 0=g16\n Normal termination\n")
                  .find("no Molpro banner"),
              std::string::npos);
    EXPECT_NE(readError("").find("no Molpro banner"), std::string::npos);
    try {
        readMolpro(std::string(KINETRA_TEST_DATA) + "/molpro");
        // Without this a read that throws nothing would pass unnoticed, since the check on the
        // message sits in the catch block.
        ADD_FAILURE() << "a folder read";
    } catch (const ReadError& error) {
        EXPECT_NE(std::string(error.what()).find("is not a regular file"), std::string::npos)
            << error.what();
    }
    const std::string frequency = readError(kBanner +
                                            "     Vibration        Wavenumber\n"
                                            "        Nr             [1/cm]\n"
                                            "        1              1e9\n");
    EXPECT_NE(frequency.find("inline.out: line 6: "), std::string::npos) << frequency;
    EXPECT_NE(frequency.find("1e9 cm-1"), std::string::npos) << frequency;
    const std::string temperature =
        readError(kBanner + " FREQUENCIES * CALCULATION OF THERMODYNAMICAL PROPERTIES\n" +
                  " Temperature   1e308 [K]  Pressure   1.00000 [atm]\n");
    EXPECT_NE(temperature.find("line 5: the temperature"), std::string::npos) << temperature;
}

TEST(ReadMolpro, aFileCutShortEndsAbnormallyAndKeepsOnlyCompleteGeometries) {
    // Ends right after the second row. A block counts as complete once a blank line follows its
    // rows, so this text alone gives no atoms; the "\n" added for the second read supplies that
    // line.
    const std::string geometry =
        " ATOMIC COORDINATES\n\n"
        " NR  ATOM    CHARGE       X              Y              Z\n\n"
        "   1  O       8.00    0.000000000    0.000000000   -0.127449274\n"
        "   2  H1      1.00    0.000000000    1.457819894    1.011524455\n";
    const EstructuraPtr cut = readText(kBanner + geometry);
    EXPECT_FALSE(cut->normalTerm.getValue());
    EXPECT_TRUE(cut->geometry.atoms.empty());
    const EstructuraPtr whole = readText(kBanner + geometry + "\n Variable memory released\n");
    EXPECT_TRUE(whole->normalTerm.getValue());
    ASSERT_EQ(whole->geometry.atoms.size(), 2u);
    EXPECT_EQ(whole->geometry.atoms[1].atomicNumber, 1);  // "H1": hydrogen
    EXPECT_NEAR(whole->geometry.atoms[1].y, 1.457819894 * 0.529177210903, 1e-12);
    // An error line outweighs the closing "Variable memory released", which alone was enough for a
    // normal end in the read above.
    const EstructuraPtr failed =
        readText(kBanner + " ? Error\n ? Basis library exhausted\n Variable memory released\n");
    EXPECT_FALSE(failed->normalTerm.getValue());
}

// readJobs is given only a path, so the reader has to be chosen from the file itself; the program
// recorded in the job shows which one ran.
TEST(ReadMolpro, readJobsHandsAMolproFileToThisReader) {
    const auto jobs = readJobs(molproFile("ethylene_ccsdt_f12_2010.out"));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs.front()->program, SourceProgram::Molpro);
}

}  // namespace
}  // namespace kinetra
