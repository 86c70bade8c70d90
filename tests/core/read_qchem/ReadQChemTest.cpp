// SPDX-License-Identifier: MIT
#include "read_qchem/ReadQChem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "numeric/Codata2018.h"
#include "thermo/JobThermo.h"
#include "thermo/Thermochemistry.h"

namespace kinetra {
namespace {

// The block prints kcal/mol and ThermoBlock holds its corrections in hartree, so expected
// corrections are divided by this. The 1e-12 tolerances leave no room for the reader to use a
// slightly different factor.
constexpr double kKcal = Codata2018::kHartreeKcalPerMol;

std::string dataPath(const std::string& name) {
    return std::string(KINETRA_TEST_DATA) + "/qchem/" + name;
}

// Reads in binary so that the text keeps the file's bytes unchanged for the tests that edit or cut
// it. It returns a value, which rules out a gtest ASSERT; a missing file is therefore recorded as
// a failure and gives an empty string.
std::string fileText(const std::string& name) {
    std::ifstream in(dataPath(name), std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads from memory under the name "test.out", with which each refusal message has to begin.
// Default limits apply unless a test passes its own.
std::vector<EstructuraPtr> readText(const std::string& text, ReadLimits limits = {}) {
    std::istringstream in(text);
    return readQChem(in, "test.out", limits);
}

// Returns the first energy of that name. A missing one is recorded as a failure and gives NaN,
// which equals nothing, so the caller's comparison fails as well but the test runs on without a
// null check.
double energyNamed(const Estructura& job, const std::string& name) {
    for (const NamedEnergy& e : job.energies.values)
        if (e.name == name) return e.hartree;
    ADD_FAILURE() << "no energy " << name;
    return std::nan("");
}

// The expected values are those printed in the file.
TEST(ReadQChem, readsAFrequencyJobAndItsBlock) {
    const auto jobs = readQChem(dataPath("qchem4.4_c2h6_freq.out"));
    ASSERT_EQ(jobs.size(), 1u);
    const Estructura& j = *jobs[0];
    EXPECT_EQ(j.program, SourceProgram::QChem);
    EXPECT_EQ(j.programVersion, "4.4.0");
    EXPECT_EQ(j.route.getValue(), "wb97x-d3/6-311+g(d,p) freq");
    ASSERT_TRUE(j.chargeMultiplicity.getValue());
    EXPECT_EQ(j.chargeMultiplicity.Charge(), "0");
    EXPECT_EQ(j.chargeMultiplicity.Multiplicity(), "1");
    EXPECT_TRUE(j.normalTerm.getValue());
    EXPECT_DOUBLE_EQ(energyNamed(j, "E(WB97X-D3)"), -79.8274585748);
    // Kept as the printed text, not as a number, so the comparison is between strings.
    EXPECT_EQ(j.scf.getValue(), "-79.8274585748");

    // A nonlinear molecule of 8 atoms has 3 x 8 - 6 = 18 vibrations; fewer would mean that a row
    // of the frequency table was missed.
    ASSERT_EQ(j.frequencies.values.size(), 18u);
    EXPECT_DOUBLE_EQ(j.frequencies.values.front(), 352.37);
    EXPECT_DOUBLE_EQ(j.frequencies.values.back(), 3136.80);
    EXPECT_FALSE(j.multFreqs._Found);

    ASSERT_EQ(j.geometry.atoms.size(), 8u);
    EXPECT_EQ(j.geometry.atoms[0].atomicNumber, 6);
    EXPECT_DOUBLE_EQ(j.geometry.atoms[0].z, 0.7627789500);
    EXPECT_EQ(j.geometry.atoms[7].atomicNumber, 1);
    EXPECT_DOUBLE_EQ(j.geometry.atoms[7].x, -1.0181937923);

    ASSERT_TRUE(j.thermochemistry.block);
    const ThermoBlock& b = *j.thermochemistry.block;
    EXPECT_DOUBLE_EQ(b.temperatureK, 298.15);
    EXPECT_DOUBLE_EQ(b.pressureAtm, 1.0);
    EXPECT_DOUBLE_EQ(b.massAmu, 30.046980);
    EXPECT_EQ(b.symmetryNumber, 6);
    EXPECT_EQ(b.imaginaryIgnored, 0);
    ASSERT_EQ(b.momentsOfInertiaAmuBohr2.size(), 3u);
    EXPECT_DOUBLE_EQ(b.momentsOfInertiaAmuBohr2[0], 22.38706);
    EXPECT_EQ(b.rotationalConstantsGHz.size(), 3u);
    // 47.343 kcal/mol is about 0.07545 hartree. The zero-point energy is already contained in the
    // enthalpy correction of 50.077 below, so the two must not be added together.
    EXPECT_NEAR(b.zeroPointCorrection, 47.343 / kKcal, 1e-12);
    EXPECT_NEAR(b.thermalCorrectionEnthalpy, 50.077 / kKcal, 1e-12);
    // Sums are formed from the job's SCF energy and the converted correction: -79.8274585748 +
    // 0.0798028 is about -79.7476558 hartree.
    EXPECT_NEAR(b.sumEnthalpy, -79.8274585748 + 50.077 / kKcal, 1e-12);
    EXPECT_NEAR(b.sumZeroPoint, -79.8274585748 + 47.343 / kKcal, 1e-12);
    EXPECT_DOUBLE_EQ(b.total.entropyCalPerMolK, 54.132);
    EXPECT_DOUBLE_EQ(b.translational.entropyCalPerMolK, 36.134);
    EXPECT_DOUBLE_EQ(b.vibrational.energyKcalPerMol, 47.707);
    EXPECT_TRUE(std::isnan(b.sumFreeEnergy));  // Q-Chem prints no free energy
    EXPECT_TRUE(std::isnan(b.thermalCorrectionFreeEnergy));

    // The engine takes the job's SCF energy as the block's.
    EXPECT_DOUBLE_EQ(jobThermo(j).energy.hartree, -79.8274585748);
}

// Rotational constants from the printed moments, by the tabulated B = 505379.07 MHz amu A^2 / I:
// C2H6's I = 22.38706 amu bohr^2 = 6.26902 amu A^2 gives 80.615 GHz. CO's block prints a zero
// moment and must read as linear, with one constant: I = 30.92568 amu bohr^2, 58.357 GHz.
TEST(ReadQChem, rotationalConstantsComeFromTheMomentsAndALinearMoleculeKeepsOne) {
    const auto jobs = readQChem(dataPath("qchem4.4_c2h6_freq.out"));
    const ThermoBlock& b = *jobs[0]->thermochemistry.block;
    EXPECT_NEAR(b.rotationalConstantsGHz[0], 80.615, 0.001);

    std::string text = fileText("qchem4.4_c2h6_freq.out");
    const std::string moments = "22.38706    90.19702    90.19702";
    // Both strings are 32 characters wide, so the columns stay where the file had them. The rest
    // of the block still describes ethane, which does not matter because just the rotational
    // constants are checked.
    text.replace(text.find(moments), moments.size(), " 0.00000    30.92568    30.92568");
    const auto linear = readText(text);
    const ThermoBlock& l = *linear[0]->thermochemistry.block;
    // The zero moment would give an infinite constant and is left out, and the two equal ones
    // count once. By the formula above, 30.92568 amu bohr^2 is 8.6601 amu A^2, and 505379.07 /
    // 8.6601 = 58357 MHz.
    ASSERT_EQ(l.rotationalConstantsGHz.size(), 1u);
    EXPECT_NEAR(l.rotationalConstantsGHz[0], 58.357, 0.001);
}

// An optimisation and the frequency job that continues from it share one file. Each must keep its
// own route, energy and normal end, and the analysis must land on the second job without leaving
// traces on the first.
TEST(ReadQChem, readsJobsSeparatedByTheirInputEchoes) {
    const auto jobs = readQChem(dataPath("qchem6.1_acetaldehyde_opt_then_freq_one_imaginary.out"));
    ASSERT_EQ(jobs.size(), 2u);
    const Estructura& opt = *jobs[0];
    const Estructura& freq = *jobs[1];
    EXPECT_EQ(opt.programVersion, "6.1.1");
    EXPECT_EQ(freq.programVersion, "6.1.1");
    EXPECT_EQ(opt.route.getValue(), "m062x/6-31g** opt");
    EXPECT_EQ(freq.route.getValue(), "m062x/6-31g** freq");
    EXPECT_TRUE(opt.normalTerm.getValue());
    EXPECT_TRUE(freq.normalTerm.getValue());
    EXPECT_FALSE(opt.thermochemistry.block);
    EXPECT_TRUE(opt.frequencies.values.empty());
    // The optimisation's last energy; the frequency job's "$molecule read" takes its charge.
    EXPECT_DOUBLE_EQ(energyNamed(opt, "E(M062X)"), -153.75523950);
    // Differs from the optimisation's energy by just 5e-8 hartree, yet DOUBLE_EQ tells them apart:
    // an energy carried over from the first job would fail here.
    EXPECT_DOUBLE_EQ(energyNamed(freq, "E(M062X)"), -153.75523955);
    ASSERT_TRUE(freq.chargeMultiplicity.getValue());
    EXPECT_EQ(freq.chargeMultiplicity.Multiplicity(), "1");

    // 3 x 7 - 6 = 15 modes, the imaginary one included. It is stored as a negative number at the
    // front of the list.
    ASSERT_EQ(freq.frequencies.values.size(), 15u);
    EXPECT_DOUBLE_EQ(freq.frequencies.values.front(), -169.80);
    EXPECT_DOUBLE_EQ(freq.frecNeg._Value, -169.80);
    EXPECT_EQ(freq.multFreqs.getValue(), 1.0);
    ASSERT_EQ(freq.geometry.atoms.size(), 7u);
    EXPECT_EQ(freq.geometry.atoms[1].atomicNumber, 8);
    EXPECT_DOUBLE_EQ(freq.geometry.atoms[1].x, -1.2187838655);

    ASSERT_TRUE(freq.thermochemistry.block);
    const ThermoBlock& b = *freq.thermochemistry.block;
    // The imaginary mode stays in the frequency list, while the block records that one was left
    // out of its sums.
    EXPECT_EQ(b.imaginaryIgnored, 1);
    EXPECT_EQ(b.symmetryNumber, 1);
    EXPECT_DOUBLE_EQ(b.massAmu, 44.026230);
    EXPECT_NEAR(b.sumEnthalpy, -153.75523955 + 37.768 / kKcal, 1e-12);
    // The quasi-RRHO lines after the block do not replace its harmonic total.
    EXPECT_DOUBLE_EQ(b.total.entropyCalPerMolK, 60.095);
}

// The carbon atom's block prints no mass, moments or symmetry number: it reads as an atom's,
// and the translational entropy of 12C at 298.15 K and 1 atm (Sackur-Tetrode) is the printed
// 33.398 cal/(mol K).
TEST(ReadQChem, anAtomsBlockReadsAsAnAtom) {
    const auto jobs = readQChem(dataPath("qchem5.1_carbon_atom_block_without_vibrations.out"));
    ASSERT_EQ(jobs.size(), 1u);
    const Estructura& j = *jobs[0];
    EXPECT_EQ(j.route.getValue(), "hf/aug-cc-pvqz sp");
    EXPECT_DOUBLE_EQ(energyNamed(j, "E(HF)"), -37.6045426355);
    ASSERT_TRUE(j.thermochemistry.block);
    const ThermoBlock& b = *j.thermochemistry.block;
    EXPECT_FALSE(b.symmetryNumber);
    EXPECT_TRUE(b.rotationalConstantsGHz.empty());
    // With no mass printed, the value has to come from the atom itself: 12 amu for carbon-12.
    EXPECT_NEAR(b.massAmu, 12.0, 1e-9);
    // For an atom the enthalpy correction is 5/2 RT, the translational 3/2 RT plus RT: 2.5 x
    // 1.98720 x 298.15 = 1481 cal/mol.
    EXPECT_NEAR(b.thermalCorrectionEnthalpy, 1.481 / kKcal, 1e-12);
    const JobThermo t = jobThermo(j);
    // The kind matters because the missing symmetry number is acceptable for an atom, whereas the
    // cut ethane block further down is refused for the same gap.
    EXPECT_EQ(t.input.kind, MoleculeKind::Atom);
    EXPECT_DOUBLE_EQ(t.energy.hartree, -37.6045426355);
    const ThermoResult r = computeThermochemistry(t.input, t.conditions);
    EXPECT_NEAR(r.total.entropyCalPerMolK, 33.398, 0.0015);
}

// Each level of theory is a separate named energy, and a later, higher level does not overwrite
// the reference. The triples correction moves the total from -75.01768352 to -75.01776030, so
// taking the CCSD value by mistake would be visible.
TEST(ReadQChem, namesPostHartreeFockEnergiesAndTheLastStandsForTheJob) {
    const auto jobs = readQChem(dataPath("qchem5.1_water_ccsd_t_single_point.out"));
    ASSERT_EQ(jobs.size(), 1u);
    const Estructura& j = *jobs[0];
    EXPECT_EQ(j.route.getValue(), "ccsd(t)/sto-3g sp");
    EXPECT_EQ(j.programVersion, "5.1.2");
    EXPECT_DOUBLE_EQ(energyNamed(j, "E(HF)"), -74.9643287668);
    EXPECT_DOUBLE_EQ(energyNamed(j, "E(CCSD)"), -75.01768352);
    EXPECT_DOUBLE_EQ(energyNamed(j, "E(CCSD(T))"), -75.01776030);
    // Starting from null lets an empty list fail at the assertion below instead of being
    // dereferenced. The comparison uses the order field, so the position in the vector does not
    // matter.
    const NamedEnergy* last = nullptr;
    for (const NamedEnergy& e : j.energies.values)
        if (last == nullptr || e.order > last->order) last = &e;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name, "E(CCSD(T))");
    EXPECT_FALSE(j.thermochemistry.block);
}

// A small job: `rem` is the $rem body, `body` what follows the echo.
std::string job(const std::string& rem, const std::string& body, bool signOff = true) {
    return " Q-Chem 5.4, Q-Chem, Inc., Pleasanton, CA (2021)\nUser input:\n"
           "------------------------------------------\n$molecule\n-1 2\nO 0 0 0\nH 0 0 0.97\n"
           "$end\n$rem\n" +
           rem + "\n$end\n------------------------------------------\n" + body +
           (signOff ? "        *  Thank you very much for using Q-Chem.  Have a nice day.  *\n"
                    : "");
}

// Holds two SCFs in three lines. The first SCF prints -75.10 and then -75.11, and the tests expect
// the latter, so the "Total energy" line takes precedence over the "SCF energy" line; the second
// SCF gives -75.20.
const std::string kTwoScfs =
    " SCF   energy in the final basis set =      -75.10\n"
    " Total energy in the final basis set =      -75.11\n"
    " Total energy in the final basis set =      -75.20\n";

// A frequency job's energy is the first SCF's (the reference geometry; finite differences print
// more); an optimisation's the last. "SCF energy" and "Total energy" of one SCF count once.
TEST(ReadQChem, takesAFrequencyJobsFirstEnergyAndAnOptimisationsLast) {
    // The rows also vary how $rem is written: with or without "=", in either case, with a trailing
    // comment, and with the method split into exchange and correlation. In the last row the
    // correlation method names the route, and the absent jobtype reads as sp.
    const struct {
        const char* rem;
        double energy;
        const char* route;
    } cases[] = {
        {"jobtype = freq\nmethod = b3lyp\nbasis = sto-3g", -75.11, "b3lyp/sto-3g freq"},
        {"JOBTYPE OPT\nEXCHANGE B3LYP ! a comment\nBASIS=sto-3g", -75.20, "b3lyp/sto-3g opt"},
        {"exchange hf\ncorrelation mp2\nbasis sto-3g", -75.20, "mp2/sto-3g sp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rem);
        const auto jobs = readText(job(c.rem, kTwoScfs));
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0]->route.getValue(), c.route);
        // The three printed lines must leave a single entry, so neither the other SCF nor the
        // duplicate line may stay in the list.
        ASSERT_EQ(jobs[0]->energies.values.size(), 1u);
        EXPECT_DOUBLE_EQ(jobs[0]->energies.values[0].hartree, c.energy);
        EXPECT_EQ(jobs[0]->chargeMultiplicity.Charge(), "-1");
        EXPECT_EQ(jobs[0]->chargeMultiplicity.Multiplicity(), "2");
        EXPECT_EQ(jobs[0]->programVersion, "5.4");
    }
}

// water_ir_anharm.out (cclib) prints its harmonic block, then TOSH and VPT2 blocks with their own
// "Total Enthalpy": those must not replace the harmonic one the frequencies give.
TEST(ReadQChem, anAnharmonicBlockDoesNotReplaceTheHarmonicOne) {
    // The harmonic part leaves out the zero-point line on purpose of the last check: the value
    // 13.976 exists in the TOSH block alone, so NaN there shows that a gap is not filled from it
    // either. The enthalpies differ by 0.422 kcal/mol, far beyond the tolerance.
    const std::string body =
        " SCF   energy in the final basis set =      -75.3178467153\n"
        " STANDARD THERMODYNAMIC QUANTITIES AT   298.15 K  AND     1.00 ATM\n"
        "   Total Enthalpy:               16.769 kcal/mol\n"
        "   Total Entropy:                45.245  cal/mol.K\n"
        " STANDARD THERMODYNAMIC QUANTITIES FOR ANHARMONIC VIBRATION -- TOSH\n"
        "   Zero point vibrational energy:       13.976 kcal/mol\n"
        "   Total Enthalpy:               16.347 kcal/mol\n"
        "   Total Entropy:                45.246  cal/mol.K\n";
    const auto jobs = readText(job("jobtype freq", body));
    ASSERT_TRUE(jobs[0]->thermochemistry.block);
    const ThermoBlock& b = *jobs[0]->thermochemistry.block;
    EXPECT_NEAR(b.thermalCorrectionEnthalpy, 16.769 / kKcal, 1e-12);
    EXPECT_DOUBLE_EQ(b.total.entropyCalPerMolK, 45.245);
    EXPECT_TRUE(std::isnan(b.zeroPointCorrection));
}

// Two jobs are joined and just the second signs off. Its closing line must not be credited to the
// first, whose normalTerm stays unset rather than false.
TEST(ReadQChem, aJobWithoutItsSignOffDidNotEndNormally) {
    const auto jobs =
        readText(job("jobtype opt", kTwoScfs, false) + job("jobtype sp", kTwoScfs, true));
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_FALSE(jobs[0]->normalTerm._Found);
    EXPECT_TRUE(jobs[1]->normalTerm.getValue());
    // A limit of one job makes the second a ReadError; the reader does not return a shortened
    // list.
    EXPECT_THROW(readText(job("jobtype opt", "") + job("jobtype sp", ""), ReadLimits{1}),
                 ReadError);
}

// A file cut inside the block keeps what was read: the cut last line ("Rotational Symmetry
// Number is   6" cut to "...is   ") gives no symmetry number, and the job did not end.
TEST(ReadQChem, aFileCutInsideTheBlockKeepsWhatWasRead) {
    std::string text = fileText("qchem4.4_c2h6_freq.out");
    // The 31 characters end after "is" and before the digit. Lines above the cut, such as the
    // mass, are complete and kept, while the enthalpy comes later in the block and so reads as
    // NaN.
    text.resize(text.find("Rotational Symmetry Number is   6") + 31);
    const auto jobs = readText(text);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_FALSE(jobs[0]->normalTerm._Found);
    ASSERT_TRUE(jobs[0]->thermochemistry.block);
    const ThermoBlock& b = *jobs[0]->thermochemistry.block;
    EXPECT_DOUBLE_EQ(b.massAmu, 30.046980);
    EXPECT_FALSE(b.symmetryNumber);
    EXPECT_TRUE(std::isnan(b.thermalCorrectionEnthalpy));
    EXPECT_THROW(jobThermo(*jobs[0]), ThermoError);  // no symmetry number: said, not guessed
}

// The first three texts contain no job, and the rest hold one impossible value in a small job. All
// of them must raise a ReadError with a line number, even the empty text.
TEST(ReadQChem, refusesWhatIsNoQChemJobOrHoldsAbsurdValues) {
    // A valid heading opens the block for the cases that spoil a later line, so the error comes
    // from that line and not from the heading.
    const std::string block =
        " STANDARD THERMODYNAMIC QUANTITIES AT   298.15 K  AND     1.00 ATM\n";
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"gaussian", " Entering Gaussian System, Link 0=g16\n Normal termination\n",
         "not a Q-Chem output"},
        {"empty", "", "not a Q-Chem output"},
        {"banner only", " Welcome to Q-Chem\n", "ends before its first job"},
        {"negative temperature",
         job("jobtype freq", " STANDARD THERMODYNAMIC QUANTITIES AT  -298.15 K  AND  1.00 ATM\n"),
         "line 13: the thermochemistry heading"},
        {"zero symmetry number",
         job("jobtype freq", block + "   Rotational Symmetry Number is   0\n"), "symmetry number"},
        {"negative mass", job("jobtype freq", block + "   Molecular Mass:   -30.0 amu\n"),
         "molecular mass"},
        {"frequency not a number", job("jobtype freq", " Frequency:   352.37  ******\n"),
         "\"******\" is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading without an exception is itself a failure. Exceptions other than ReadError are
        // not caught here and end the test.
        try {
            readText(c.text);
            ADD_FAILURE() << "no error";
        } catch (const ReadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            // rfind with position 0 can match only at the start, so this demands that the message
            // begins with the file name and a line number, not merely that it contains them.
            EXPECT_EQ(std::string(error.what()).rfind("test.out: line ", 0), 0u) << error.what();
        }
    }
}

}  // namespace
}  // namespace kinetra
