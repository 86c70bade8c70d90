// SPDX-License-Identifier: MIT
// The checks every path runs on a step: the mistakes a chemist makes with real files (a minimum
// as the transition state, a species left out, a single point of another molecule ...) are
// findings on the rate-scan path, which the scan command, the batch and the Kinetics window all
// take, and the sound real steps give none.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../read_log_gaussian/ReaderTestSupport.h"
#include "JobLines.h"
#include "kinetics/Diagnostics.h"
#include "kinetics/ScanInputs.h"
#include "kinetics/StepChecks.h"
#include "read/ReadJobs.h"

namespace kinetra {
namespace {

using testing::dataPath;
using testing::job;
using testing::JobLines;

// Role -> file name in tests/data, and optionally the file of its electronic energy.
struct RoleFile {
    Role role;
    const char* file;
    // Null means that no separate energy job is attached and the species keeps its own file's
    // energy.
    const char* energy = nullptr;
};

// Loads each listed file, with no job named, and attaches an energy job where one is given. Roles
// not listed stay empty, which is how the tests leave a species out.
ScanSpeciesJobs scanJobs(std::initializer_list<RoleFile> files) {
    ScanSpeciesJobs jobs;
    for (const RoleFile& f : files) {
        ScanSpeciesJob species = loadScanSpecies(dataPath(f.file), std::nullopt);
        if (f.energy)
            takeEnergyFrom(species, readJobs(dataPath(f.energy)), dataPath(f.energy), std::nullopt);
        jobs[roleIndex(f.role)] = std::move(species);
    }
    return jobs;
}

// Reshapes the loaded species into the form checkStep and checkSpeciesTogether take, so one set of
// files can be put through both the scan path and the classic one. Empty roles stay empty.
StepJobs stepOf(const ScanSpeciesJobs& jobs) {
    StepJobs step;
    for (Role role : kRoles)
        if (const auto& j = jobs[roleIndex(role)])
            step[roleIndex(role)] = StepJob{j->job, j->file, j->energyJob, j->energyFile};
    return step;
}

// What a scan is told: the findings fillScanSpecies returns.
std::vector<Finding> scanFindings(const ScanSpeciesJobs& jobs) {
    // The request is only there to be filled and is dropped afterwards; the tests look at the
    // findings alone.
    ScanRequest request;
    return fillScanSpecies(request, jobs);
}

// Order and repeats are kept, so comparing the result with a list also checks how many findings
// there are and in what sequence.
std::vector<std::string> codes(const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.code);
    return out;
}

// Gives the first finding with the code, or null. The pointer leads into the caller's vector, so a
// test that reads the finding must keep that vector in a variable; passing a temporary is fine
// only for a comparison with null.
const Finding* find(const std::vector<Finding>& findings, const std::string& code) {
    const auto it = std::find_if(findings.begin(), findings.end(),
                                 [&](const Finding& f) { return f.code == code; });
    return it == findings.end() ? nullptr : &*it;
}

// The base step, CH4 + NH2 -> CH3 + NH3, sound as it stands, so that a single replaced role is the
// only mistake in a case.
constexpr RoleFile kS1[] = {{Role::React1, "s1_ch4_freq.out"},
                            {Role::React2, "s1_nh2_freq.out"},
                            {Role::TransitionState, "s1_ts1_freq.out"},
                            {Role::Product1, "s1_ch3_freq.out"},
                            {Role::Product2, "s1_nh3_freq.out"}};

// S1 with some roles replaced (file nullptr: the role left empty).
ScanSpeciesJobs s1With(std::initializer_list<RoleFile> changes) {
    ScanSpeciesJobs jobs;
    for (const RoleFile& f : kS1) {
        // A change replaces the whole entry, energy file included. A change that names only the
        // frequency file therefore also drops any energy file of the base entry.
        RoleFile chosen = f;
        for (const RoleFile& c : changes)
            if (c.role == f.role) chosen = c;
        if (chosen.file == nullptr) continue;
        // scanJobs returns a full set with just this role filled, and that one slot is copied
        // over.
        jobs[roleIndex(f.role)] = scanJobs({chosen})[roleIndex(f.role)];
    }
    return jobs;
}

// Guards against false alarms: the lists must be empty, so even a warning on one of these steps
// fails the test.
TEST(StepChecks, soundRealStepsGiveNoFindingOnEitherPath) {
    const ScanSpeciesJobs steps[] = {
        s1With({}),
        scanJobs({{Role::React1, "s2_c2h6_freq.out"},
                  {Role::React2, "s1_nh2_freq.out"},
                  {Role::TransitionState, "s2_ts2_freq.out"},
                  {Role::Product1, "s2_c2h5_freq.out"},
                  {Role::Product2, "s1_nh3_freq.out"}}),
        scanJobs({{Role::React1, "s6_nh2_freq.out"},
                  {Role::React2, "s6_n2h3_freq.out"},
                  {Role::TransitionState, "s6_ts_triplet_freq.out"},
                  {Role::Product1, "s6_nh_freq.out"},
                  {Role::Product2, "s6_n2h4_freq.out"}}),
        // Every species' energy from a job of its own file: the same molecule and geometry.
        scanJobs({{Role::React1, "s1_ch4_freq.out", "s1_ch4_freq.out"},
                  {Role::React2, "s1_nh2_freq.out", "s1_nh2_freq.out"},
                  {Role::TransitionState, "s1_ts1_freq.out", "s1_ts1_freq.out"},
                  {Role::Product1, "s1_ch3_freq.out", "s1_ch3_freq.out"},
                  {Role::Product2, "s1_nh3_freq.out", "s1_nh3_freq.out"}}),
    };
    // The trace label reads the transition state's file without a check, so each step in the table
    // must have that role filled.
    for (const auto& jobs : steps) {
        SCOPED_TRACE(jobs[roleIndex(Role::TransitionState)]->file);
        EXPECT_EQ(codes(scanFindings(jobs)), std::vector<std::string>{});
        EXPECT_EQ(codes(checkStep(stepOf(jobs), CheckPath::ClassicRun)),
                  std::vector<std::string>{});
    }
}

TEST(StepChecks, compositeStepWarnsOnlyWhereTheLowLevelLinesAreRead) {
    // H + C2H4 -> C2H5 at CBS-QB3: the classic run reads each job's B3LYP lines and says so;
    // the computations take the CBS-QB3 energies and say nothing. The ethyl radical's spurious
    // imaginary mode is a finding on both.
    const auto jobs = scanJobs({{Role::React1, "scf_one_space_h_cbsqb3.log"},
                                {Role::React2, "s4_ethene_cbsqb3.log"},
                                {Role::TransitionState, "s4_ts_cbsqb3.log"},
                                {Role::Product1, "s4_ethyl_cbsqb3_one_imaginary.log"}});
    const auto findings = scanFindings(jobs);
    // Errors are ruled out first because a composite method is no reason to refuse a scan; the
    // exact list then shows that the radical's imaginary mode is the single thing said.
    EXPECT_FALSE(hasErrors(findings)) << ::testing::PrintToString(codes(findings));
    EXPECT_EQ(codes(findings), std::vector<std::string>{"imaginary-in-minimum"});
    // Four jobs give four composite-method findings. The radical in Product1 comes last and gives
    // its imaginary mode before its method, which puts that code in fourth place.
    const std::vector<std::string> classic = {"composite-method", "composite-method",
                                              "composite-method", "imaginary-in-minimum",
                                              "composite-method"};
    EXPECT_EQ(codes(checkStep(stepOf(jobs), CheckPath::ClassicRun)), classic);
}

// Q-Chem, Psi4 and Molpro jobs: their level of theory read from what each printed (a method
// with brackets too), and a job that did not end with the program's own last line is said so.
TEST(StepChecks, otherProgramsJobsGiveTheirLevelAndTheirEnd) {
    // An empty level is a valid expectation: the Molpro job that stopped on its basis set gives no
    // level, yet its end must still be reported.
    const struct {
        const char* file;
        const char* level;
        bool finished;
    } cases[] = {
        {"molpro/ethylene_ccsdt_f12_2010.out", "ccsd(t)-f12b/vtz-f12", true},
        {"molpro/error_unrecognized_basis_set.out", "", false},
        {"qchem/qchem4.4_c2h6_freq.out", "wb97x-d3/6-311+g(d,p)", true},
        {"qchem/qchem5.1_water_ccsd_t_single_point.out", "ccsd(t)/sto-3g", true},
        {"psi4/opt_freq_water_rhf.out", "scf/6-31g(d_p)", true},
        {"psi4/io_error_termination.out", "adc/def2-svp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = std::string(KINETRA_TEST_DATA) + "/" + c.file;
        const auto jobs = readJobs(file);
        EXPECT_EQ(levelOfTheoryText(*jobs.back()), c.level);
        // With no role given, the job is checked by itself. Only the termination code is looked
        // for, so other findings about these files do not affect the result.
        const auto findings = checkJob(std::nullopt, Species{jobs.back(), file, 0});
        const bool said = std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
            return f.code == "abnormal-termination";
        });
        EXPECT_EQ(said, !c.finished);
    }
    // Psi4's name for Pople's (d,p) is the same basis as Gaussian's.
    const auto psi4 = readJobs(std::string(KINETRA_TEST_DATA) + "/psi4/opt_freq_water_rhf.out");
    // Psi4's (d_p) and Gaussian's ** must compare equal although the texts differ. The Gaussian
    // side is made from a route line, so no second data file is needed.
    EXPECT_TRUE(sameLevelOfTheory(*psi4.back(), *job({.route = "#P freq scf/6-31G**"}).structure));
}

// A project may put a Psi4 job in a row for the analysis windows; the classic run, which reads
// printed lines, refuses it and says where to compute the step.
TEST(StepChecks, theClassicRunRefusesAnotherProgramsJob) {
    // The other two species are Gaussian jobs, so the refusal can only be about React-2, and the
    // role on the finding is checked to prove it.
    RunRequest request;
    request[Role::React1] = loadSpecies(dataPath("s1_ch4_freq.out"), std::nullopt);
    request[Role::TransitionState] = loadSpecies(dataPath("s1_ts1_freq.out"), std::nullopt);
    const std::string psi4 = dataPath("psi4/opt_freq_water_rhf.out");
    request[Role::React2] = chooseSpecies(readJobs(psi4), psi4, std::nullopt);
    const auto findings = checkRequest(request);
    const Finding* refused = find(findings, "classic-run-program");
    ASSERT_NE(refused, nullptr);
    // This has to be an error and not a warning, since the classic run cannot go on with such a
    // job.
    EXPECT_EQ(refused->severity, Severity::Error);
    EXPECT_EQ(refused->role, Role::React2);
    EXPECT_NE(refused->message.find("opt_freq_water_rhf.out is a Psi4 output"), std::string::npos)
        << refused->message;
}

// A Q-Chem species beside Gaussian ones is said to come from another program; a Molpro
// single point giving a Gaussian job its energy is the normal case and says nothing.
TEST(StepChecks, programsAreMixedOnlyByFrequencyJobs) {
    // C2H6 alone does not balance this transition state, which contains nitrogen, so the test
    // looks up one code instead of comparing the whole list.
    const auto qchem = scanJobs({{Role::React1, "qchem/qchem4.4_c2h6_freq.out"},
                                 {Role::TransitionState, "s1_ts1_freq.out"}});
    const auto findings = checkSpeciesTogether(stepOf(qchem), CheckPath::Computation);
    const Finding* mixed = find(findings, "mixed-programs");
    ASSERT_NE(mixed, nullptr);
    EXPECT_NE(mixed->message.find("Q-Chem"), std::string::npos) << mixed->message;
    // The energy comes from ethylene although the species is methane. That mismatch does not
    // matter here, because only the mixed-programs code is looked up; what counts is that the
    // Molpro job is attached as an energy and not as a species.
    const auto molpro =
        scanJobs({{Role::React1, "s1_ch4_freq.out", "molpro/ethylene_ccsdt_f12_2010.out"},
                  {Role::TransitionState, "s1_ts1_freq.out"}});
    EXPECT_EQ(find(checkSpeciesTogether(stepOf(molpro), CheckPath::Computation), "mixed-programs"),
              nullptr);
}

// Each row makes one mistake in S1 and gives the severity expected on each path. The two differ
// for an unbalanced step: the scan refuses it, while the classic run only warns. One wrong file
// may cause several findings, as methane in place of the transition state also upsets the atom
// balance, so the row's own code is looked up.
TEST(StepChecks, mistakesWithRealFilesAreFindings) {
    const struct {
        const char* name;
        ScanSpeciesJobs jobs;
        const char* code;
        Severity scan;
        Severity classic;
    } cases[] = {
        {"a minimum as the transition state", s1With({{Role::TransitionState, "s1_ch4_freq.out"}}),
         "ts-imaginary-count", Severity::Error, Severity::Error},
        {"a radical as the transition state", s1With({{Role::TransitionState, "s1_nh2_freq.out"}}),
         "ts-imaginary-count", Severity::Error, Severity::Error},
        {"an wB97X-D species in a B2PLYP step", s1With({{Role::React2, "s6_nh2_freq.out"}}),
         "level-of-theory", Severity::Warning, Severity::Warning},
        {"NH2 given as a product", s1With({{Role::Product2, "s1_nh2_freq.out"}}), "unbalanced-step",
         Severity::Error, Severity::Warning},
        {"another step's transition state", s1With({{Role::TransitionState, "s2_ts2_freq.out"}}),
         "unbalanced-step", Severity::Error, Severity::Warning},
        {"a reactant left out", s1With({{Role::React2, nullptr}}), "unbalanced-step",
         Severity::Error, Severity::Warning},
        {"a product left out", s1With({{Role::Product2, nullptr}}), "unbalanced-step",
         Severity::Error, Severity::Warning},
        {"a single point of another molecule",
         s1With({{Role::React1, "s1_ch4_freq.out", "s1_nh3_freq.out"},
                 {Role::React2, "s1_nh2_freq.out", "s1_nh2_freq.out"},
                 {Role::TransitionState, "s1_ts1_freq.out", "s1_ts1_freq.out"},
                 {Role::Product1, "s1_ch3_freq.out", "s1_ch3_freq.out"},
                 {Role::Product2, "s1_nh3_freq.out", "s1_nh3_freq.out"}}),
         "energy-file-mismatch", Severity::Error, Severity::Error},
        {"a single point for the transition state alone",
         s1With({{Role::TransitionState, "s1_ts1_freq.out", "s1_ts1_freq.out"}}),
         "partial-energies", Severity::Error, Severity::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto scan = scanFindings(c.jobs);
        const Finding* found = find(scan, c.code);
        // The assertion stops here before the pointer is used, and prints the codes that did come,
        // which shows what was found instead.
        ASSERT_NE(found, nullptr) << ::testing::PrintToString(codes(scan));
        EXPECT_EQ(found->severity, c.scan);
        // A finding's message must fit on one line.
        EXPECT_EQ(found->message.find('\n'), std::string::npos);
        // The same loaded jobs go through the classic check, so a difference in severity comes
        // from the path and not from the files.
        const auto classic = checkStep(stepOf(c.jobs), CheckPath::ClassicRun);
        const Finding* same = find(classic, c.code);
        ASSERT_NE(same, nullptr) << ::testing::PrintToString(codes(classic));
        EXPECT_EQ(same->severity, c.classic);
    }
}

// The reactants hold C, N and six H, the transition state the same, but the products only five H,
// so the message must name one missing H.
TEST(StepChecks, anUnbalancedStepSaysEachSidesFormulaAndWhatDiffers) {
    // CH4 + NH2 -> CH3 + NH2: the products lack an H, by hand from the species' formulas.
    const auto findings = scanFindings(s1With({{Role::Product2, "s1_nh2_freq.out"}}));
    const Finding* f = find(findings, "unbalanced-step");
    ASSERT_NE(f, nullptr);
    // Formulas put carbon first, then hydrogen, then the rest by letter, and go purely by letter
    // without carbon. That is why NH2 is written H2N and the transition state CH6N.
    EXPECT_NE(f->message.find("reactants CH4 + H2N, transition state CH6N, products CH3 + H2N"),
              std::string::npos)
        << f->message;
    EXPECT_NE(f->message.find("the products against the reactants missing H"), std::string::npos)
        << f->message;
    // No products: the reactants against the transition state alone, which balance.
    EXPECT_EQ(find(scanFindings(s1With({{Role::Product1, nullptr}, {Role::Product2, nullptr}})),
                   "unbalanced-step"),
              nullptr);
}

// Calls the energy check directly on one species, without the rest of the step, so that exactly
// one finding can be expected.
TEST(StepChecks, aSinglePointOfAnotherMoleculeNamesBothFormulas) {
    ScanSpeciesJob ch4 = loadScanSpecies(dataPath("s1_ch4_freq.out"), std::nullopt);
    takeEnergyFrom(ch4, readJobs(dataPath("s1_nh3_freq.out")), dataPath("s1_nh3_freq.out"),
                   std::nullopt);
    const auto findings =
        checkEnergyJob(std::nullopt, StepJob{ch4.job, ch4.file, ch4.energyJob, ch4.energyFile});
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].severity, Severity::Error);
    // The energy job's formula comes first and the frequency job's second; the same order holds
    // for charges and multiplicities.
    EXPECT_NE(findings[0].message.find("H3N against CH4"), std::string::npos)
        << findings[0].message;
    // The finding points at the energy file, the one the user has to replace, and not at the
    // species' own file.
    EXPECT_EQ(findings[0].file, dataPath("s1_nh3_freq.out"));
}

// Two hydrogens 0.74 A apart and a carbon: a small molecule whose geometry a test can move.
std::vector<Atom> threeAtoms(double stretch = 0.0) {
    // The stretch lengthens only the C-H bond along x: 0.3 takes it from 1.09 to 1.39 A, while the
    // other hydrogen stays about 1.09 A from the carbon.
    return {{6, 0.0, 0.0, 0.0}, {1, 1.09 + stretch, 0.0, 0.0}, {1, -0.36, 1.03, 0.0}};
}

// Both jobs are printed and read back the same way, so they differ just in the fields a test sets.
// The separate file names keep the two apart in the findings.
StepJob withEnergyJob(const JobLines& frequency, const JobLines& energy) {
    return {job(frequency, "freq.log").structure, "freq.log", job(energy, "sp.log").structure,
            "sp.log"};
}

TEST(StepChecks, anEnergyJobMustBeTheSameMoleculeInTheSameGeometry) {
    const JobLines freq{.atoms = threeAtoms()};
    // Turned by 90 degrees about z and moved: the same geometry.
    JobLines turned{.atoms = {}};
    // The turn maps (x, y) to (-y, x), then moves the result by 3 in x and -1 in z. The hydrogen
    // at (1.09, 0, 0) lands at (3, 1.09, -1) and the carbon at (3, 0, -1), still 1.09 A apart.
    // Comparing raw coordinates would call this another geometry. The list starts empty because
    // the default carbon would otherwise be a fourth atom.
    for (const Atom& a : threeAtoms())
        turned.atoms.push_back({a.atomicNumber, -a.y + 3.0, a.x, a.z - 1.0});
    EXPECT_EQ(codes(checkEnergyJob(Role::React1, withEnergyJob(freq, turned))),
              std::vector<std::string>{});

    // One C-H bond 0.3 A longer: over the 0.05 A tolerance, a warning.
    const auto stretched =
        checkEnergyJob(Role::React1, withEnergyJob(freq, JobLines{.atoms = threeAtoms(0.3)}));
    // The size is settled before the first element is read; with an empty list the next line would
    // read past the end.
    ASSERT_EQ(codes(stretched), std::vector<std::string>{"energy-file-mismatch"});
    EXPECT_EQ(stretched[0].severity, Severity::Warning);

    // Unlike a changed geometry, each of these means a different species or electronic state, so
    // an error is expected. The charge case also moves to multiplicity 2, because taking one
    // electron from a singlet leaves an odd number.
    const struct {
        const char* name;
        JobLines energy;
        const char* says;
    } errors[] = {
        {"another charge",
         {.charge = 1, .multiplicity = 2, .atoms = threeAtoms()},
         "charge 1, multiplicity 2 against charge 0, multiplicity 1"},
        {"another multiplicity",
         {.multiplicity = 3, .atoms = threeAtoms()},
         "charge 0, multiplicity 3 against charge 0, multiplicity 1"},
        {"another formula", {.atoms = {{6, 0, 0, 0}, {1, 1.09, 0, 0}}}, "CH against CH2"},
    };
    for (const auto& c : errors) {
        SCOPED_TRACE(c.name);
        const auto found = checkEnergyJob(Role::React1, withEnergyJob(freq, c.energy));
        ASSERT_EQ(codes(found), std::vector<std::string>{"energy-file-mismatch"});
        EXPECT_EQ(found[0].severity, Severity::Error);
        EXPECT_NE(found[0].message.find(c.says), std::string::npos) << found[0].message;
    }
}

// Builds a step from printed settings alone. No role has an energy job, hence the null pointer and
// the empty name, and roles not listed stay empty.
StepJobs syntheticStep(std::initializer_list<std::pair<Role, JobLines>> roles) {
    StepJobs jobs;
    for (const auto& [role, lines] : roles)
        jobs[roleIndex(role)] = StepJob{job(lines).structure, "job.log", nullptr, {}};
    return jobs;
}

// Multiplicity is 2S + 1, so two doublets, S = 1/2 each, can couple to S = 0 or 1, which is a
// singlet or a triplet. A quintet needs S = 2 and is out of reach. A singlet with a doublet can
// give only a doublet.
TEST(StepChecks, chargesAndSpinsTheReactantsCanGive) {
    // Two carbons balance two reactants of one carbon each, and the single imaginary mode makes
    // this a proper transition state, so that charge or spin is all that can be found.
    const auto ts = [](int charge, int multiplicity) {
        return JobLines{.imaginaryCount = 1,
                        .firstFrequency = -1500.0,
                        .charge = charge,
                        .multiplicity = multiplicity,
                        .atoms = {{6, 0, 0, 0}, {6, 1.5, 0, 0}}};
    };
    // Keeps the default single carbon atom and varies only the charge and multiplicity.
    const auto reactant = [](int charge, int multiplicity) {
        return JobLines{.charge = charge, .multiplicity = multiplicity};
    };
    // The same two carbons as the transition state, neutral and singlet, so a case with products
    // stays balanced in atoms.
    const JobLines product{.atoms = {{6, 0, 0, 0}, {6, 1.5, 0, 0}}};
    const struct {
        const char* name;
        StepJobs jobs;
        std::vector<std::string> codes;
    } cases[] = {
        {"two doublets give a singlet",
         syntheticStep({{Role::React1, reactant(0, 2)},
                        {Role::React2, reactant(0, 2)},
                        {Role::TransitionState, ts(0, 1)}}),
         {}},
        {"two doublets give a triplet",
         syntheticStep({{Role::React1, reactant(0, 2)},
                        {Role::React2, reactant(0, 2)},
                        {Role::TransitionState, ts(0, 3)}}),
         {}},
        {"two doublets cannot give a quintet",
         syntheticStep({{Role::React1, reactant(0, 2)},
                        {Role::React2, reactant(0, 2)},
                        {Role::TransitionState, ts(0, 5)}}),
         {"spin"}},
        {"a singlet and a doublet cannot give a singlet",
         syntheticStep({{Role::React1, reactant(0, 1)},
                        {Role::React2, reactant(0, 2)},
                        {Role::TransitionState, ts(0, 1)}}),
         {"spin"}},
        {"a cation and an anion give a neutral step",
         syntheticStep({{Role::React1, reactant(1, 1)},
                        {Role::React2, reactant(-1, 1)},
                        {Role::TransitionState, ts(0, 1)},
                        {Role::Product1, product}}),
         {}},
        {"a charge appears in the products",
         syntheticStep({{Role::React1, reactant(0, 1)},
                        {Role::React2, reactant(0, 1)},
                        {Role::TransitionState, ts(0, 1)},
                        {Role::Product1, JobLines{.charge = 1, .atoms = product.atoms}}}),
         {"charge-balance"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list is compared, so a case must give its own finding and nothing else. For
        // the ion pair, charges of +1 and -1 add up to the neutral transition state; in the last
        // case a sum of 0 meets a product of +1.
        auto found = checkSpeciesTogether(c.jobs, CheckPath::Computation);
        EXPECT_EQ(codes(found), c.codes);
        // Charge and spin are only warned about, even on the computation path, where an unbalanced
        // formula is an error.
        for (const Finding& f : found) EXPECT_EQ(f.severity, Severity::Warning);
    }
}

// Letter case, the hyphen in def2-TZVP, the u and ro prefixes, and stars against brackets are only
// spelling: * is (d) and ** is (d,p). A different functional, a larger basis or an added set of
// polarization functions is a real difference.
TEST(StepChecks, onlyRealDifferencesOfLevelAreFindings) {
    const struct {
        const char* first;
        const char* second;
        bool differ;
    } cases[] = {
        {"#P freq B3LYP/6-31G(d)", "#p freq b3lyp/6-31g*", false},
        {"#P freq b3lyp/6-31G(d,p)", "# freq ub3lyp/6-31g**", false},
        {"#P freq b3lyp/6-311++G(d,p)", "# freq rob3lyp/6-311++g**", false},
        {"#P freq b3lyp/6-31+G(d)", "# freq b3lyp/6-31+g*", false},
        {"#P freq b2plypd3/def2tzvp", "# freq ub2plypd3/def2-TZVP", false},
        {"#P freq b3lyp/6-31g(d)", "# freq b3lyp/6-311g(d)", true},
        {"#P freq b3lyp/def2svp", "# freq b3lyp/def2tzvp", true},
        {"#P freq b3lyp/6-31g(d)", "# freq m062x/6-31g(d)", true},
        {"#P freq b3lyp/6-31g(d)", "# freq b3lyp/6-31g(d,p)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " | " + c.second);
        const auto jobs = syntheticStep(
            {{Role::React1, JobLines{.route = c.first}},
             {Role::TransitionState,
              JobLines{.route = c.second, .imaginaryCount = 1, .firstFrequency = -900.0}}});
        // The comparison with null turns the lookup into a yes or no. Both jobs hold the same
        // single carbon, so the route lines are what sets them apart.
        EXPECT_EQ(
            find(checkSpeciesTogether(jobs, CheckPath::Computation), "level-of-theory") != nullptr,
            c.differ);
    }
}

// The transition state is a nitrogen atom, which could not balance a reactant counted as having no
// atoms. The exact list therefore shows that the balance is skipped and not worked out from an
// empty formula.
TEST(StepChecks, aJobWithoutGeometrySkipsTheBalance) {
    const auto jobs = syntheticStep(
        {{Role::React1, JobLines{.atoms = {}}},
         {Role::TransitionState,
          JobLines{.imaginaryCount = 1, .firstFrequency = -900.0, .atoms = {{7, 0, 0, 0}}}}});
    const auto found = checkSpeciesTogether(jobs, CheckPath::Computation);
    EXPECT_EQ(codes(found), std::vector<std::string>{"no-geometry"});
    // The finding must name the role whose geometry is absent, since the transition state has one.
    EXPECT_EQ(found[0].role, Role::React1);
}

// The computation path needs a finite number above zero, while the classic run also takes zero.
// Fractions such as 0.5 pass on both, so the value need not be a whole number. Negative, infinite
// and NaN values are errors on both.
TEST(StepChecks, theDegeneracyCountsPaths) {
    // NaN needs its own row because every ordered comparison with it is false, so a plain test for
    // a value below zero would let it through.
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    const struct {
        double degeneracy;
        bool classicError;
        bool computationError;
    } cases[] = {{1.0, false, false}, {0.5, false, false}, {12.0, false, false},
                 {0.0, false, true},  {-2.0, true, true},  {nan, true, true},
                 {inf, true, true},   {-inf, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degeneracy);
        EXPECT_EQ(hasErrors(checkDegeneracy(c.degeneracy, CheckPath::ClassicRun)), c.classicError);
        EXPECT_EQ(hasErrors(checkDegeneracy(c.degeneracy, CheckPath::Computation)),
                  c.computationError);
    }
    // The limit is written as a person reads it, not as the largest double.
    EXPECT_NE(checkDegeneracy(-2.0, CheckPath::Computation)[0].message.find("is -2.0:"),
              std::string::npos);
}

}  // namespace
}  // namespace kinetra
