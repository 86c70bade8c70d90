// SPDX-License-Identifier: MIT
// The batch: results in project order whatever the threads, each file read once and let go,
// a failing step failing alone, shards that add up to the whole, and a scan that agrees with
// the thermochemistry the programs printed.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

#include "../read_log_gaussian/ReaderTestSupport.h"
#include "project/Batch.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;
using testing::dataPath;

// A project file that is never written: its folder locates "../s1_ch4_freq.out".
const std::string kInlinePath = dataPath("projects/inline.toml");

// The five species of CH4 + NH2 -> CH3 + NH3, their files under `folder` (relative to the
// project's) with `suffix` before ".out".
std::string s1Species(const std::string& prefix, const std::string& folder = "..",
                      const std::string& suffix = "") {
    std::string text;
    for (const char* name : {"ch4", "nh2", "ts1", "ch3", "nh3"})
        text += "[species." + prefix + name + "]\nfile = \"" + folder + "/s1_" + name + "_freq" +
                suffix + ".out\"\n";
    return text;
}

std::string s1Step(const std::string& name, const std::string& prefix,
                   const std::string& more = "") {
    return "[[step]]\nname = \"" + name + "\"\nreactants = [\"" + prefix + "ch4\", \"" + prefix +
           "nh2\"]\nts = \"" + prefix + "ts1\"\nproducts = [\"" + prefix + "ch3\", \"" + prefix +
           "nh3\"]\n" + more;
}

BatchOptions threads(unsigned count, BatchTiming* timing = nullptr) {
    BatchOptions o;
    o.threads = count;
    o.timing = timing;
    return o;
}

BatchOptions chosen(std::vector<std::string> steps, std::optional<BatchShard> shard = {}) {
    BatchOptions o;
    o.steps = std::move(steps);
    o.shard = shard;
    return o;
}

// Same bits, NaN equal to NaN.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectSameScans(const RateScan& a, const RateScan& b) {
    ASSERT_EQ(a.points.size(), b.points.size());
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        const ScanPoint& p = a.points[i];
        const ScanPoint& q = b.points[i];
        for (auto field :
             {&ScanPoint::temperatureK, &ScanPoint::dgActKcalPerMol, &ScanPoint::dhActKcalPerMol,
              &ScanPoint::dsActCalPerMolK, &ScanPoint::dgRxnKcalPerMol, &ScanPoint::dhRxnKcalPerMol,
              &ScanPoint::kappa, &ScanPoint::kTst, &ScanPoint::k})
            EXPECT_TRUE(same(p.*field, q.*field)) << i;
    }
    EXPECT_EQ(a.arrhenius.has_value(), b.arrhenius.has_value());
}

TEST(Batch, realStepsComeInProjectOrderWhateverTheThreads) {
    const Project project = readProject(dataPath("projects/real_steps.toml"));
    BatchTiming timing;
    const auto one = runBatch(project, threads(1, &timing));
    const auto four = runBatch(project, threads(4));
    const std::vector<std::string> names = {"CH4+NH2", "C2H6+NH2", "NH2+N2H3", "H+C2H4"};
    ASSERT_EQ(one.size(), names.size());
    ASSERT_EQ(four.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(one[i].step, names[i]);
        EXPECT_EQ(four[i].step, names[i]);
        EXPECT_EQ(one[i].index, i);
        ASSERT_TRUE(one[i].ok()) << one[i].error;
        ASSERT_TRUE(four[i].ok()) << four[i].error;
        ASSERT_TRUE(one[i].scan && four[i].scan);
        EXPECT_EQ(one[i].scan->points.size(), 4u);
        expectSameScans(*one[i].scan, *four[i].scan);
    }
    // 17 species, each in its own file.
    EXPECT_EQ(timing.filesRead, 17u);
    EXPECT_GT(timing.readSeconds, 0.0);
    EXPECT_GE(timing.stepSeconds, timing.readSeconds);
}

// Thirty steps over the same five files read them five times, not 150; three steps over three
// sets of files, one thread, never hold more than one step's files.
TEST(Batch, eachFileIsReadOnceAndLetGoWhenNoStepNeedsIt) {
    std::string shared = s1Species("");
    for (int i = 0; i < 30; ++i) shared += s1Step("step " + std::to_string(i), "");
    BatchTiming timing;
    const auto results = runBatch(parseProject(shared, kInlinePath), threads(4, &timing));
    ASSERT_EQ(results.size(), 30u);
    for (const auto& r : results) EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(timing.filesRead, 5u);

    const fs::path folder =
        fs::temp_directory_path() / ("kinetra-batch-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::string apart;
    for (const std::string set : {"a", "b", "c"}) {
        for (const char* name : {"ch4", "nh2", "ts1", "ch3", "nh3"})
            fs::create_symlink(dataPath(std::string("s1_") + name + "_freq.out"),
                               folder / ("s1_" + std::string(name) + "_freq_" + set + ".out"));
        apart += s1Species(set, folder.string(), "_" + set) + s1Step(set, set);
    }
    const auto sets = runBatch(parseProject(apart, kInlinePath), threads(1, &timing));
    fs::remove_all(folder);
    ASSERT_EQ(sets.size(), 3u);
    for (const auto& r : sets) EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(timing.filesRead, 15u);
    EXPECT_EQ(timing.peakFilesHeld, 5u);
    // The copies give the numbers of the originals.
    EXPECT_TRUE(same(sets[0].run->k, results[0].run->k));
    EXPECT_TRUE(same(sets[2].run->dgAct, results[0].run->dgAct));
}

TEST(Batch, aFailingStepFailsAloneAndSaysWhy) {
    const std::string text = s1Species("") + R"(
[species.single_point]
file = "../two_jobs_second_single_point.log"
job = 1
[species.job_seven]
file = "../s1_ts1_freq.out"
job = 7
[species.with_energy]
file = "../s1_ts1_freq.out"
energy = "../s1_ts1_freq.out"
[species.qchem_ts]
file = "../qchem/qchem6.1_acetaldehyde_opt_then_freq_one_imaginary.out"
)" + s1Step("good first", "") +
                             R"([[step]]
name = "single point TS"
reactants = ["ch4", "nh2"]
ts = "single_point"
products = ["ch3", "nh3"]
[[step]]
name = "job out of range"
reactants = ["ch4", "nh2"]
ts = "job_seven"
[[step]]
name = "single point TS, scanned"
reactants = ["ch4", "nh2"]
ts = "single_point"
temperatures = [300.0, 400.0]
[[step]]
name = "energy without temperatures"
reactants = ["ch4", "nh2"]
ts = "with_energy"
[[step]]
name = "Q-Chem without temperatures"
reactants = ["ch4", "nh2"]
ts = "qchem_ts"
[[step]]
name = "Q-Chem scanned"
reactants = ["ch4", "nh2"]
ts = "qchem_ts"
temperatures = [298.15]
)" + s1Step("good last", "");
    const auto results = runBatch(parseProject(text, kInlinePath), threads(3));
    const struct {
        const char* step;
        const char* inError;  // empty: the step succeeds
    } cases[] = {
        {"good first", ""},
        {"single point TS", "[missing-value]"},
        {"job out of range", "no job 7 (the file holds 1 job"},
        {"single point TS, scanned", "two_jobs_second_single_point.log"},
        {"energy without temperatures", "only a rate scan uses"},
        // The classic run reads printed lines a Q-Chem job lacks (its G); a scan computes it, so
        // what stops this odd step is its balance, not a missing line.
        {"Q-Chem without temperatures", "is a Q-Chem output, which only a rate scan computes"},
        {"Q-Chem scanned", "[unbalanced-step]"},
        {"good last", ""},
    };
    ASSERT_EQ(results.size(), std::size(cases));
    for (std::size_t i = 0; i < results.size(); ++i) {
        const auto& r = results[i];
        const auto& c = cases[i];
        SCOPED_TRACE(c.step);
        EXPECT_EQ(r.step, c.step);
        if (*c.inError == '\0') {
            ASSERT_TRUE(r.ok()) << r.error;
            ASSERT_TRUE(r.run);
            EXPECT_TRUE(std::isfinite(r.run->k));
        } else {
            EXPECT_NE(r.error.find(c.inError), std::string::npos) << r.error;
            EXPECT_FALSE(r.run || r.scan);
        }
    }
}

TEST(Batch, shardsAndNamesChooseStepsInProjectOrder) {
    std::string text = s1Species("");
    for (int i = 0; i < 7; ++i) text += s1Step("s" + std::to_string(i), "");
    const Project project = parseProject(text, kInlinePath);
    for (std::size_t count = 1; count <= 8; ++count) {
        std::multiset<std::size_t> all;
        for (std::size_t index = 0; index < count; ++index) {
            const auto shard = selectSteps(project, chosen({}, BatchShard{index, count}));
            EXPECT_TRUE(std::is_sorted(shard.begin(), shard.end()));
            for (std::size_t i : shard) EXPECT_EQ(i % count, index);
            all.insert(shard.begin(), shard.end());
        }
        EXPECT_EQ(all, (std::multiset<std::size_t>{0, 1, 2, 3, 4, 5, 6})) << count;
    }
    EXPECT_EQ(selectSteps(project, chosen({"s5", "s1", "s4"})),
              (std::vector<std::size_t>{1, 4, 5}));
    EXPECT_EQ(selectSteps(project, chosen({"s5", "s1", "s4"}, BatchShard{1, 2})),
              (std::vector<std::size_t>{1, 5}));
    EXPECT_THROW(selectSteps(project, chosen({"s1", "S1"})), BatchSelectionError);
    // A text is a step's whole name first, else names split at its commas.
    EXPECT_EQ(selectSteps(project, chosen({"s5,s1", "s4"})), (std::vector<std::size_t>{1, 4, 5}));
    EXPECT_THROW(selectSteps(project, chosen({"s1,"})), BatchSelectionError);
    const Project comma = parseProject(
        s1Species("") + s1Step("a,b", "") + s1Step("a", "") + s1Step("b", ""), kInlinePath);
    EXPECT_EQ(selectSteps(comma, chosen({"a,b"})), (std::vector<std::size_t>{0}));
    EXPECT_EQ(selectSteps(comma, chosen({"b,a"})), (std::vector<std::size_t>{1, 2}));

    const auto sharded = runBatch(project, chosen({}, BatchShard{2, 3}));
    ASSERT_EQ(sharded.size(), 2u);
    EXPECT_EQ(sharded[0].step, "s2");
    EXPECT_EQ(sharded[1].step, "s5");
}

TEST(BatchShard, readsOnlyIOverNWithIBelowN) {
    const struct {
        const char* text;
        bool valid;
        std::size_t index = 0, count = 0;
    } cases[] = {
        {"0/1", true, 0, 1}, {"3/4", true, 3, 4}, {"12/100", true, 12, 100},
        {"4/4", false},      {"0/0", false},      {"1", false},
        {"/2", false},       {"1/", false},       {"-1/2", false},
        {"1/2x", false},     {" 1/2", false},     {"a/b", false},
        {"", false},         {"1/2/3", false},    {"99999999999999999999/2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto shard = parseShard(c.text);
        ASSERT_EQ(shard.has_value(), c.valid);
        if (!shard) continue;
        EXPECT_EQ(shard->index, c.index);
        EXPECT_EQ(shard->count, c.count);
    }
}

// At the jobs' own temperature with harmonic low modes, the scan's engine must give the
// activation and reaction enthalpies that the classic run takes from the programs' printed
// thermochemistry (rounded there to 1e-6 hartree), and nearly its Eckart kappa.
TEST(Batch, aScanAtTheJobsTemperatureAgreesWithThePrintedThermochemistry) {
    const std::string text = s1Species("") + s1Step("run", "", "degeneracy = 4\n") +
                             s1Step("scan", "",
                                    "degeneracy = 4\ntemperatures = [298.15]\n"
                                    "qrrho = \"harmonic\"\nqh_enthalpy = \"harmonic\"\n");
    const auto results = runBatch(parseProject(text, kInlinePath), threads(2));
    ASSERT_EQ(results.size(), 2u);
    ASSERT_TRUE(results[0].run) << results[0].error;
    ASSERT_TRUE(results[1].scan) << results[1].error;
    EXPECT_FALSE(results[0].scanned);
    EXPECT_TRUE(results[1].scanned);
    const RunValues& run = *results[0].run;
    const ScanPoint& point = results[1].scan->points.at(0);
    EXPECT_EQ(run.temperatureK, 298.15);
    EXPECT_NEAR(point.dhActKcalPerMol, run.dhAct, 0.01);
    EXPECT_NEAR(point.dhRxnKcalPerMol, run.dhRxn, 0.01);
    EXPECT_NEAR(point.dgActKcalPerMol, run.dgAct, 0.01);
    EXPECT_NEAR(point.dgRxnKcalPerMol, run.dgRxn, 0.01);
    EXPECT_NEAR(point.kappa / run.kappa, 1.0, 0.01);
    EXPECT_NEAR(point.k / run.k, 1.0, 0.05);
}

// The transition state of CH3CH2OH + H -> CH3CH2O + H2 given by its two conformers (`conformers`
// the items of its array, `more` further keys of the species), against conformer 180 alone as
// the reactant: the barrier is then the ensemble's G less that one member's. The real
// reactants cannot stand in: the step's checks refuse the H atom's single point as a species
// without a frequency job. A scan at 298.15 K, and a classic run.
std::string s8Project(const std::string& conformers, const std::string& more = "") {
    return "[species.r]\nfile = \"../s8_ts_conformer_180.log\"\n"
           "[species.ts]\nconformers = [" +
           conformers + "]\n" + more +
           "[[step]]\nname = \"scan\"\nreactants = [\"r\"]\nts = \"ts\"\n"
           "temperatures = [298.15]\nqrrho = \"harmonic\"\nqh_enthalpy = \"harmonic\"\n"
           "tunnelling = \"none\"\n"
           "[[step]]\nname = \"run\"\nreactants = [\"r\"]\nts = \"ts\"\n";
}

std::string tsMember(const char* which, double degeneracy = 1.0) {
    return "{ file = \"../s8_ts_conformer_" + std::string(which) +
           ".log\", degeneracy = " + std::to_string(degeneracy) + " }";
}

// By hand from the free energies Gaussian printed at 298.15 K, G(067) = -152.520339 and G(180) =
// -152.520461 hartree: x = (G067 - G180)/RT = 0.000122 / 9.441849e-4 = 0.1292120, RT = 0.5924849
// kcal/mol. With a degeneracy g per member, the weight of 180 is g180/(g180 + g067 exp(-x)),
// and the barrier from conformer 180 alone is -RT ln(g180 + g067 exp(-x)).
TEST(Batch, aTransitionStateEnsembleWeighsItsConformersAsBoltzmannAndTheirDegeneracies) {
    const struct {
        double g067;
        double g180;
        double weight180;
        double dgActKcalPerMol;
    } cases[] = {
        {1.0, 1.0, 0.532258, -0.373637},
        {2.0, 2.0, 0.532258, -0.784316},  // RT ln 2 = 0.410679 below the first
        {1.0, 2.0, 0.694737, -0.626475},
    };
    double dgOfOnes = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.g067) + " " + std::to_string(c.g180));
        const std::string text =
            s8Project(tsMember("067", c.g067) + ", " + tsMember("180", c.g180));
        const auto results = runBatch(parseProject(text, kInlinePath), threads(1));
        ASSERT_EQ(results.size(), 2u);
        ASSERT_TRUE(results[0].scan) << results[0].error;
        const RateScan& scan = *results[0].scan;
        ASSERT_EQ(scan.ensembles.size(), 1u);
        const RoleEnsemble& e = scan.ensembles[0];
        EXPECT_EQ(e.role, Role::TransitionState);
        ASSERT_EQ(e.files.size(), 2u);
        ASSERT_EQ(e.points.size(), 1u);
        EXPECT_TRUE(e.files[e.points[0].lowest].ends_with("s8_ts_conformer_180.log"));
        EXPECT_NEAR(e.points[0].lowestWeight, c.weight180, 1e-3);
        const double dg = scan.points.at(0).dgActKcalPerMol;
        EXPECT_NEAR(dg, c.dgActKcalPerMol, 2e-3);
        // Against the run with g = 1 the engine's small departures from the printed G cancel,
        // wholly for g = 2 on both (RT ln 2), mostly where the weights change.
        if (c.g067 == 1.0 && c.g180 == 1.0) dgOfOnes = dg;
        EXPECT_NEAR(dg - dgOfOnes, c.dgActKcalPerMol - cases[0].dgActKcalPerMol,
                    c.g067 == c.g180 ? 1e-5 : 1e-4);
        // The classic run takes one job per species and says so.
        EXPECT_EQ(results[1].error,
                  "species 'ts' is an ensemble of 2 conformers: give the step temperatures; the "
                  "classic run takes one job per species");
    }
}

TEST(Batch, anEnsemblesChecksGoWithItsStep) {
    // The lowest rule: the ensemble's G is its lowest member's, that of 180 given alone.
    const auto alone = runBatch(parseProject(s8Project(tsMember("180")), kInlinePath));
    const auto lowest = runBatch(
        parseProject(s8Project(tsMember("067") + ", " + tsMember("180"), "ensemble = \"lowest\"\n"),
                     kInlinePath));
    ASSERT_TRUE(alone[0].scan) << alone[0].error;
    ASSERT_TRUE(lowest[0].scan) << lowest[0].error;
    EXPECT_TRUE(alone[0].scan->ensembles.empty());
    EXPECT_NEAR(lowest[0].scan->points.at(0).dgActKcalPerMol,
                alone[0].scan->points.at(0).dgActKcalPerMol, 1e-9);

    // One conformer given twice is combined once, with a warning.
    const auto twice =
        runBatch(parseProject(s8Project(tsMember("067") + ", " + tsMember("067")), kInlinePath));
    ASSERT_TRUE(twice[0].scan) << twice[0].error;
    EXPECT_EQ(twice[0].scan->ensembles.at(0).files.size(), 1u);
    EXPECT_TRUE(std::any_of(twice[0].findings.begin(), twice[0].findings.end(),
                            [](const Finding& f) { return f.code == "duplicate-conformer"; }));

    // A member's own energy file: 067 given 180's SCF energy (-152.585570672 for -152.585663870
    // hartree) is 0.000093198 hartree higher, 0.000215198 above 180 in all, and 180 weighs
    // 1/(1 + exp(-0.000215198/RT)) = 0.556734.
    const auto energy = runBatch(parseProject(
        s8Project(tsMember("180") + ", { file = \"../s8_ts_conformer_067.log\", energy = "
                                    "\"../s8_ts_conformer_180.log\" }"),
        kInlinePath));
    ASSERT_TRUE(energy[0].scan) << energy[0].error;
    const RoleEnsemble& e = energy[0].scan->ensembles.at(0);
    EXPECT_EQ(e.points.at(0).lowest, 0u);
    EXPECT_NEAR(e.points.at(0).lowestWeight, 0.556734, 1e-3);

    // Another molecule among the members is an error: the step fails and says why.
    const auto mixed = runBatch(parseProject(
        s8Project(tsMember("067") + ", \"../s8_ethanol_conformer_180.log\""), kInlinePath));
    EXPECT_FALSE(mixed[0].scan);
    EXPECT_NE(mixed[0].error.find("[ensemble-member]"), std::string::npos) << mixed[0].error;
}

}  // namespace
}  // namespace kinetra
