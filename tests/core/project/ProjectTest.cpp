// SPDX-License-Identifier: MIT
// Project files: every mistake reported at its place and all at once, paths relative to the
// project file, the real example, and the writer's round trip.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../read_log_gaussian/ReaderTestSupport.h"
#include "project/Project.h"
#include "text/TemperatureList.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;
using testing::dataPath;

// A folder of this test, removed with the object.
class TempFolder {
public:
    // The folder's name joins the process id and the running test's name, so tests run side by
    // side in separate processes don't share one. It must be made inside a running test:
    // current_test_info() gives null outside one, and name() is then called through it. Two
    // objects in the same test would have the same path, and the second would wipe the first one's
    // files.
    TempFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("kinetra-project-" + std::to_string(::getpid()) + "-" + test->name());
        // An earlier process with the same id may have left a folder here. Its old entries would
        // make mkfifo and create_symlink fail, because neither replaces an existing name.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Not copyable: two objects would name the same folder, and the first one destroyed would
    // delete it while the other still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // The overload with an error code reports failure without throwing for a file system error. An
    // exception leaving a destructor ends the whole test program. Links in the folder are removed
    // as links, so the outputs they point to stay.
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Joins the name to the folder and touches nothing on disk, so it also serves for links and
    // files that are still to be made.
    fs::path operator/(const std::string& name) const { return path_ / name; }
    // Makes the parent folders first, so a name such as "real/outputs/ch4.out" needs no
    // preparation. An empty text gives an empty file, which a caller may then stretch to a wanted
    // size.
    std::string write(const std::string& name, const std::string& text) const {
        fs::create_directories((path_ / name).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text has been
        // handed to the file system before the path is returned and read.
        std::ofstream(path_ / name, std::ios::binary) << text;
        return (path_ / name).string();
    }

private:
    fs::path path_;
};

// A project file that is never written: its folder locates "../s1_ch4_freq.out".
const std::string kInlinePath = dataPath("projects/inline.toml");

// The expected form of a resolved path. Normalising works on the text alone, folding "a/../b" into
// "b" without looking at the disk, so it also gives the path of a file that does not exist, as the
// "looked for" messages need.
fs::path dataFile(const std::string& name) { return fs::path(dataPath(name)).lexically_normal(); }

// Parses the text as if it stood at `path` and returns the mistakes, one string each. An empty
// list means that the text was accepted, so a caller expecting a mistake must check for that
// first. Any other exception type passes through and fails the test.
std::vector<std::string> problemsOf(const std::string& text,
                                    const std::string& path = kInlinePath) {
    try {
        parseProject(text, path);
    } catch (const ProjectError& e) {
        return e.problems();
    }
    return {};
}

// One step and the two species it names, after the case's own lines so that those keep their
// line numbers.
const std::string kValidTail = R"(
[[step]]
name = "ok"
reactants = ["r"]
ts = "ts"
[species.ts]
file = "../s1_ts1_freq.out"
[species.r]
file = "../s1_ch4_freq.out"
)";

// A value that is wrong is placed at the value, an unknown key at the key, and a missing key at
// the header of its table. Columns count from 1: in `cage = "yes"` the value starts at column 8,
// while a step lacking 'ts' is reported at 1:1, where its [[step]] stands.
TEST(Project, reportsEachMistakeAtItsLineAndColumn) {
    const struct {
        const char* text;
        const char* where;  // line:column
        // A std::string where its neighbours are plain pointers, because some cases build the
        // expected message from dataFile() at run time.
        std::string fragment;
        // False where the tail would spoil the case: its [[step]] would clash with a plain [step]
        // table, and a project meant to have no step would gain one.
        bool tail = true;
    } cases[] = {
        // TOML itself
        {"x = = 1", "1:5", "could not determine value type"},
        {"[defaults]\ncage = true\ncage = false", "3:8", "cannot redefine existing boolean 'cage'"},
        // unknown keys, wherever they are
        {"colour = 1", "1:1", "unknown key 'colour' in the project; the keys are 'defaults'"},
        {"[defaults]\ntemprature = 300", "2:1", "unknown key 'temprature' in [defaults]"},
        {"[species.x]\nfile = \"../s1_ch4_freq.out\"\nfiles = 1", "3:1",
         "unknown key 'files' in species 'x'"},
        {"[[step]]\nname = \"a\"\nreactants = [\"r\"]\nts = \"ts\"\ntitle = \"T\"", "5:1",
         "unknown key 'title' in [[step]]"},
        {"[defaults]\ntemperatures = { from = 300, to = 400, step = 50, by = 1 }", "2:51",
         "unknown key 'by' in 'temperatures'"},
        // wrong types
        {"[defaults]\ncage = \"yes\"", "2:8", "'cage' must be true or false, not a string"},
        {"[defaults]\ndegeneracy = \"2\"", "2:14", "'degeneracy' must be a number, not a string"},
        {"[defaults]\ntemperatures = 300", "2:16",
         "'temperatures' must be an array of kelvins or a table {from, to, step}, not an integer"},
        {"[defaults]\ntemperatures = [300, \"hot\"]", "2:22",
         "'temperatures' must be a number, not a string"},
        {"[defaults]\nsolvent = 3", "2:11", "'solvent' must be a string, not an integer"},
        {"[species.x]\nfile = \"../s1_ch4_freq.out\"\njob = 1.0", "3:7",
         "'job' must be an integer counted from 0, not a floating-point number"},
        {"[species.x]\nfile = 7", "2:8", "'file' must be a string, not an integer"},
        {"[species]\nx = \"../s1_ch4_freq.out\"", "2:5",
         "species 'x' must be a table with 'file', not a string"},
        {"defaults = 3", "1:12", "'defaults' must be a table, not an integer"},
        {"[step]\nname = \"a\"", "1:1", "'step' must be an array of tables", false},
        {"[[step]]\nname = \"a\"\nreactants = \"r\"\nts = \"ts\"", "3:13",
         "'reactants' must be an array of species names, not a string"},
        {"[[step]]\nname = \"a\"\nreactants = [\"r\", 2]\nts = \"ts\"", "3:19",
         "'reactants' must name species by strings, not an integer"},
        // numbers out of range; NaN fails as any other
        {"[defaults]\ndegeneracy = 0", "2:14", "'degeneracy' must be a positive number, not 0"},
        {"[defaults]\ndegeneracy = -2.5", "2:14", "not -2.5"},
        {"[defaults]\ndegeneracy = nan", "2:14", "'degeneracy' must be a positive number, not nan"},
        {"[defaults]\ntemperatures = [300.0, -5.0]", "2:24", "not -5"},
        {"[defaults]\ntemperatures = [inf]", "2:17", "not inf"},
        {"[defaults]\ntemperatures = []", "2:16", "'temperatures' is empty"},
        {"[defaults]\ntemperatures = { from = 500, to = 300, step = 50 }", "2:35",
         "'to' (300) is below 'from' (500)"},
        {"[defaults]\ntemperatures = { from = 300, to = 500, step = 0 }", "2:47",
         "'step' must be a positive number, not 0"},
        {"[defaults]\ntemperatures = { from = 300, to = 500 }", "2:16",
         "'temperatures' needs 'step'"},
        {"[defaults]\ntemperatures = { from = 1, to = 1e6, step = 1 }", "2:16",
         "more than 100000 temperatures"},
        {"[defaults]\ncutoff = 0", "2:10", "'cutoff' must be a positive number"},
        {"[defaults]\nscale = -0.97", "2:9", "'scale' must be a positive number"},
        {"[defaults]\nviscosity = 0.0", "2:13", "'viscosity' must be a positive number"},
        {"[defaults]\nradius1 = -1", "2:11", "'radius1' must be zero or a positive number, not -1"},
        {"[species.x]\nfile = \"../s1_ch4_freq.out\"\njob = -1", "3:7", "'job' must be 0 or more"},
        {"[species.x]\nfile = \"../s1_ch4_freq.out\"\njob = 100000", "3:7",
         "'job' is 100000, past the last job a file may hold"},
        // an integer where a double is wanted: exact up to 2^53, refused past it
        {"[defaults]\ndegeneracy = 9007199254740993", "2:14",
         "'degeneracy' is the integer 9007199254740993, past 2^53 = 9007199254740992"},
        {"[defaults]\ntemperatures = [300, 9223372036854775807]", "2:22",
         "'temperatures' is the integer 9223372036854775807"},
        {"[defaults]\ntemperatures = { from = 300, to = 9007199254740993, step = 1 }", "2:35",
         "'to' is the integer 9007199254740993"},
        {"[defaults]\nradius1 = -9007199254740993", "2:11", "'radius1' is the integer"},
        // a NUL would cut a path or a name short
        {"[species.x]\nfile = \"../s1_ch4_freq.out\\u0000.txt\"", "2:8",
         "'file' holds a NUL character (\\u0000), which would cut it short"},
        {"[[step]]\nname = \"a\\u0000b\"\nreactants = [\"r\"]\nts = \"ts\"", "2:8",
         "'name' holds a NUL character"},
        {"[species.\"x\\u0000y\"]\nfile = \"../s1_ch4_freq.out\"", "1:10",
         "a key holds a NUL character"},
        {"[defaults]\nsolvent = \"Water\\u0000\"", "2:11", "'solvent' holds a NUL character"},
        // names outside their lists, which the message gives
        {"[defaults]\ntunnelling = \"bell\"", "2:14",
         "unknown tunnelling 'bell'; give 'eckart', 'eckart40', 'wigner' or 'none'"},
        {"[defaults]\nqrrho = \"grime\"", "2:9",
         "unknown qrrho 'grime'; give 'harmonic', 'grimme' or 'truhlar'"},
        {"[defaults]\nqh_enthalpy = \"headgordon\"", "2:15",
         "give 'harmonic', 'head-gordon' or 'truhlar'"},
        {"[defaults]\nstandard_state = \"1 M\"", "2:18",
         "unknown standard_state '1 M'; give '1M' or '1atm'"},
        {"[defaults]\nsolvent = \"water\"", "2:11",
         "unknown solvent 'water'; give 'Benzene', 'Gas phase (Air)', 'Pentyl ethanoate' or "
         "'Water' (matched exactly, case included)"},
        // steps
        {"[[step]]\nname = \"a\"\nreactants = [\"r\"]\nts = \"tss\"", "4:6",
         "unknown species 'tss' in 'ts'; add a [species.tss] table"},
        {"[[step]]\nname = \"a\"\nreactants = [\"r\", \"zz\"]\nts = \"ts\"", "3:19",
         "unknown species 'zz' in 'reactants'"},
        {"[[step]]\nname = \"a\"\nreactants = [\"r\"]\nts = \"ts\"\nproducts = [\"nope\"]", "5:13",
         "unknown species 'nope' in 'products'"},
        {"[[step]]\nname = \"ok\"\nreactants = [\"r\"]\nts = \"ts\"", "6:8",
         "a second step named 'ok' (the first begins on line 1)"},
        {"[[step]]\nname = \"a\"\nreactants = [\"r\"]", "1:1", "the step needs 'ts'"},
        {"[[step]]\nreactants = [\"r\"]\nts = \"ts\"", "1:1", "the step needs 'name'"},
        {"[[step]]\nname = \"a\"\nts = \"ts\"", "1:1", "the step needs 'reactants'"},
        {"[[step]]\nname = \"\"\nreactants = [\"r\"]\nts = \"ts\"", "2:8", "'name' is empty"},
        {"[[step]]\nname = \"a\"\nreactants = []\nts = \"ts\"", "3:13", "'reactants' is empty"},
        {"[[step]]\nname = \"a\"\nreactants = [\"r\", \"r\", \"r\"]\nts = \"ts\"", "3:13",
         "'reactants' names 3 species; a step takes at most 2"},
        {"[[step]]\nname = \"a\"\nreactants = [\"r\"]\nts = \"ts\"\n"
         "products = [\"r\", \"r\", \"r\"]",
         "5:12", "'products' names 3 species; a step takes at most 2"},
        {"[defaults]\ndiffusion = true", "3:1",
         "step 'ok' sets 'diffusion' without a 'solvent' or 'viscosity'"},
        {"[species.x]\nfile = \"../s1_ch4_freq.out\"", "1:1",
         "the project has no step; add one under [[step]]", false},
        // files
        {"[species.x]\nfile = \"nowhere.out\"", "2:8",
         "no file 'nowhere.out' (looked for " + dataFile("projects/nowhere.out").string() + ")"},
        {"[species.x]\nfile = \"../s1_ch4_freq.out\"\nenergy = \"../sp.out\"", "3:10",
         "no file '../sp.out' (looked for " + dataFile("sp.out").string() + ")"},
        {"[species.x]\nfile = \"../gui\"", "2:8",
         "'../gui' is not a regular file (" + dataFile("gui").string() + ")"},
        {"[species.x]\nfile = \"\"", "2:8", "'file' is empty"},
        {"[species.x]\njob = 0", "1:1", "species 'x' needs 'file'"},
        {"[species.x]\nfile = \"../s1_ch4_freq.out\"\nenergy_job = 1", "3:14",
         "'energy_job' needs 'energy'"},
        {"[species.x]\nfile = \"../s1_ch4_freq.out\"\nenergy_method = \"mp2\"", "3:17",
         "'energy_method' needs 'energy'"},
        // conformers
        {"[species.x]\nfile = \"../s8_ts_conformer_067.log\"\n"
         "conformers = [\"../s8_ts_conformer_180.log\"]",
         "3:14", "species 'x' gives both 'file' and 'conformers'"},
        {"[species.x]\nensemble = \"lowest\"", "1:1",
         "species 'x' needs 'file' (one job) or 'conformers'"},
        {"[species.x]\nfile = \"../s1_ch4_freq.out\"\nensemble = \"lowest\"", "3:12",
         "'ensemble' needs 'conformers'"},
        {"[species.x]\nconformers = []", "2:14", "'conformers' is empty; give at least one"},
        {"[species.x]\nconformers = \"../s8_ts_conformer_067.log\"", "2:14",
         "'conformers' must be an array of paths or tables, not a string"},
        {"[species.x]\nconformers = [\"../nothing_*.log\"]", "2:15",
         "no output file matches '../nothing_*.log' (looked for " + dataFile("projects").string() +
             "/../nothing_*.log)"},
        {"[species.x]\nconformers = [\"../nowhere.log\"]", "2:15", "no file '../nowhere.log'"},
        {"[species.x]\nconformers = [\"../s8_ts_conformer_067.log\", 3]", "2:45",
         "a conformer of species 'x' is a path or a table {file, job, energy, energy_job, "
         "degeneracy}, not an integer"},
        {"[species.x]\nconformers = [{ job = 0 }]", "2:15",
         "a conformer of species 'x' needs 'file'"},
        {"[species.x]\nconformers = [{ file = \"../s8_ts_conformer_067.log\", colour = 1 }]",
         "2:54", "unknown key 'colour' in a conformer of species 'x'"},
        {"[species.x]\nconformers = [{ file = \"../s8_ts_conformer_067.log\", energy_job = 1 }]",
         "2:67", "'energy_job' needs 'energy'"},
        {"[species.x]\nconformers = [{ file = \"../s8_ts_conformer_067.log\", degeneracy = 0.5 }]",
         "2:67", "a conformer's 'degeneracy' must be a number of 1 or more"},
        {"[species.x]\nconformers = [{ file = \"../s8_ts_conformer_067.log\", degeneracy = inf }]",
         "2:67", "not inf"},
        {"[species.x]\nconformers = [\"../s8_ts_conformer_067.log\"]\njob = 0", "3:7",
         "'job' of species 'x' goes in each conformer's table {file, job}"},
        {"[species.x]\nconformers = [\"../s8_ts_conformer_067.log\"]\nensemble = \"best\"", "3:12",
         "unknown ensemble 'best'; give 'boltzmann' or 'lowest'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto problems = problemsOf(std::string(c.text) + (c.tail ? kValidTail : ""));
        ASSERT_FALSE(problems.empty()) << "no ProjectError";
        // The colon and space at the end close the column number. Without them a wanted 2:1 would
        // also match a mistake reported at 2:14.
        const std::string place = kInlinePath + ":" + c.where + ": ";
        // One match is enough, since a case may bring further mistakes with it. The exact number
        // and order of mistakes are the next test's concern.
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const auto& p) {
            return p.starts_with(place) && p.find(c.fragment) != std::string::npos;
        });
        std::string all;
        for (const auto& p : problems) all += p + "\n";
        EXPECT_TRUE(found) << "wanted " << place << "..." << c.fragment << "\ngot\n" << all;
    }
}

TEST(Project, reportsEveryMistakeAtOnceInFileOrder) {
    const std::string text = R"([[step]]
name = "b"
reactants = ["r", "ghost"]
ts = "ts"
colour = "red"
[species.r]
file = "../s1_ch4_freq.out"
job = -3
[species.ts]
file = "missing_ts.out"
[defaults]
tunnelling = "bell"
)";
    const std::vector<std::string> where = {"3:19", "5:1", "8:7", "10:8", "12:14"};
    try {
        parseProject(text, kInlinePath);
        FAIL() << "no ProjectError";
    } catch (const ProjectError& e) {
        // Fatal on a wrong count, because the loop below indexes both lists with the same i.
        ASSERT_EQ(e.problems().size(), where.size()) << e.what();
        std::string joined;
        for (std::size_t i = 0; i < where.size(); ++i) {
            EXPECT_TRUE(e.problems()[i].starts_with(kInlinePath + ":" + where[i] + ": "))
                << e.problems()[i];
            // The line break goes before each mistake but the first, so what() is expected to hold
            // the same strings as problems(), with no break at the end.
            joined += (i ? "\n" : "") + e.problems()[i];
        }
        EXPECT_EQ(e.what(), joined);
    }
}

TEST(Project, readsTheRealStepsWithPathsResolvedAgainstTheProjectFile) {
    const Project p = readProject(dataPath("projects/real_steps.toml"));

    // The file's order, which is not the alphabetical order a TOML table keeps.
    std::vector<std::string> names;
    for (const auto& s : p.species) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ch4", "nh2", "ts1", "ch3", "nh3", "c2h6", "ts2",
                                               "c2h5", "nh2_wb97xd", "n2h3", "ts_triplet", "nh",
                                               "n2h4", "h", "ethene", "ts_addition", "ethyl"}));
    ASSERT_EQ(p.steps.size(), 4u);
    EXPECT_EQ(p.steps[0].name, "CH4+NH2");
    EXPECT_EQ(p.steps[3].name, "H+C2H4");

    // Fatal when the name is missing, since the next lines dereference what findSpecies returns.
    ASSERT_NE(p.findSpecies("ch4"), nullptr);
    EXPECT_EQ(p.findSpecies("ch4")->file, dataFile("s1_ch4_freq.out"));
    // A job left out stays unset and is not turned into job 0; compare ts_addition below, whose
    // job is 0. The writer needs this difference to give the same project back.
    EXPECT_EQ(p.findSpecies("ch4")->job, std::nullopt);
    EXPECT_EQ(p.findSpecies("ts_addition")->file, dataFile("s4_ts_cbsqb3.log"));
    EXPECT_EQ(p.findSpecies("ts_addition")->job, 0u);
    // Names are matched with their case: "CH4" does not find "ch4".
    EXPECT_EQ(p.findSpecies("CH4"), nullptr);

    const ProjectStep& s1 = *p.findStep("CH4+NH2");
    EXPECT_EQ(s1.reactants, (std::vector<std::string>{"ch4", "nh2"}));
    EXPECT_EQ(s1.ts, "ts1");
    EXPECT_EQ(s1.products, (std::vector<std::string>{"ch3", "nh3"}));
    EXPECT_EQ(s1.options.degeneracy, 4.0);

    // stepSettings turns the options a step carries and the project's defaults into complete
    // values for a run. A step has no 'title' key, which would be reported as unknown, so the
    // title is the step's own name.
    const StepSettings first = stepSettings(p, s1);
    EXPECT_EQ(first.run.title, "CH4+NH2");
    EXPECT_EQ(first.run.degeneracy, 4.0);
    EXPECT_EQ(first.temperaturesK, (std::vector<double>{298.15, 400.0, 500.0, 1000.0}));
    EXPECT_EQ(first.tunnelling, TunnellingModel::Eckart);
    EXPECT_EQ(first.thermo.entropy, LowModeEntropy::Grimme);
    EXPECT_EQ(first.thermo.enthalpy, LowModeEnthalpy::Harmonic);
    EXPECT_EQ(first.standardState, ScanStandardState::OneMolar);
    EXPECT_FALSE(first.run.diffusion);

    // Steps of one project may differ in their model: this one has Wigner where the first has
    // Eckart.
    EXPECT_EQ(stepSettings(p, p.steps[2]).tunnelling, TunnellingModel::Wigner);
    // The step with the most options of its own. It asks for diffusion, which the reader accepts
    // only along with a solvent or a viscosity; here the solvent is Water.
    const StepSettings addition = stepSettings(p, p.steps[3]);
    EXPECT_EQ(addition.temperaturesK, (std::vector<double>{300.0, 400.0, 500.0, 600.0}));
    EXPECT_TRUE(addition.run.cage);
    EXPECT_TRUE(addition.run.diffusion);
    EXPECT_EQ(addition.run.solvent, "Water");
    EXPECT_EQ(addition.run.radius1, 1.2);
    EXPECT_EQ(addition.run.radius2, 2.5);
    EXPECT_EQ(addition.run.distance, 3.0);
    EXPECT_EQ(addition.run.degeneracy, 1.0);  // neither the step nor the defaults set it
}

TEST(Project, withoutDefaultsAStepTakesTheCommandsOwnValues) {
    const Project p = parseProject(kValidTail, kInlinePath);
    const StepSettings s = stepSettings(p, p.steps[0]);
    // The comparison is with freshly constructed settings instead of written numbers, so the test
    // still holds when a built-in value is changed on purpose.
    const RunSettings run;
    // An empty list is meaningful: a step without temperatures gets the classic run at its jobs'
    // own temperature, and one with temperatures gets a scan.
    EXPECT_TRUE(s.temperaturesK.empty());
    // Unset is kept apart from TunnellingModel::None, which is a choice a project can make.
    EXPECT_EQ(s.tunnelling, std::nullopt);
    EXPECT_EQ(s.run.degeneracy, run.degeneracy);
    EXPECT_EQ(s.run.solvent, run.solvent);
    EXPECT_EQ(s.run.radius1, run.radius1);
    EXPECT_EQ(s.thermo.entropy, LowModeEntropy::Harmonic);
    EXPECT_EQ(s.thermo.cutoffPerCm, ThermoOptions{}.cutoffPerCm);
    EXPECT_EQ(s.viscosityPaS, std::nullopt);
}

TEST(Project, aTemperatureRangeKeepsItsEndThroughARoundingSlip) {
    // (0.3 - 0.1) / 0.1 is 1.9999999999999998 in doubles: a plain floor would drop 0.3.
    const Project p = parseProject(
        "[defaults]\ntemperatures = { from = 0.1, to = 0.3, step = 0.1 }\n" + kValidTail,
        kInlinePath);
    ASSERT_TRUE(p.defaults.temperaturesK);
    // The values are 0.1, 0.2 and 0.3. Flooring 1.9999999999999998 gives one interval and so two
    // values; the reader has to allow for the rounding to count two intervals and three values.
    EXPECT_EQ(p.defaults.temperaturesK->size(), 3u);
}

TEST(Project, aRangeGivesTheCommandLinesTemperatures) {
    // One reader for both: 11 is 5e-10 past the end, far more than a rounding's worth, so
    // neither keeps it; 200 to 2000 by 100 keeps its end in both.
    const struct {
        const char* toml;
        const char* typed;
        // Counted by hand, so that a mistake shared by both ways of giving a range still shows.
        // From 200 to 2000 by 100 there are 18 intervals, so 19 values; from 1 to 10.9999999995
        // there are 9 whole intervals, so 10.
        std::size_t count;
    } cases[] = {{"{ from = 1, to = 10.9999999995, step = 1 }", "1:10.9999999995:1", 10},
                 {"{ from = 200, to = 2000, step = 100 }", "200:2000:100", 19},
                 {"{ from = 0.1, to = 0.7, step = 0.1 }", "0.1:0.7:0.1", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Project p = parseProject(
            std::string("[defaults]\ntemperatures = ") + c.toml + "\n" + kValidTail, kInlinePath);
        ASSERT_TRUE(p.defaults.temperaturesK);
        EXPECT_EQ(p.defaults.temperaturesK->size(), c.count);
        // Compared without a tolerance: both must produce the same doubles, not merely close ones.
        EXPECT_EQ(*p.defaults.temperaturesK, parseTemperatures(c.typed));
    }
}

TEST(Project, relativePathsFollowTheProjectFileNotTheWorkingFolder) {
    const std::string ch4 = dataFile("s1_ch4_freq.out").string();
    // The same file named from two folders, and by its absolute path.
    const struct {
        std::string projectPath;
        std::string written;
    } cases[] = {
        {dataPath("projects/a.toml"), "../s1_ch4_freq.out"},
        {dataPath("a.toml"), "s1_ch4_freq.out"},
        {dataPath("gui/../projects/./a.toml"), "../s1_ch4_freq.out"},
        {dataPath("gui/a.toml"), ch4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projectPath + " " + c.written);
        // None of these project files has to exist, as parseProject gets the text directly and
        // needs the path for its folder and its messages. The species serves as both reactant and
        // transition state, which the reader accepts: it checks that names are known, not the
        // chemistry.
        const Project p = parseProject("[species.x]\nfile = \"" + c.written +
                                           "\"\n[[step]]\nname = \"s\"\nreactants = [\"x\"]\n"
                                           "ts = \"x\"\n",
                                       c.projectPath);
        EXPECT_EQ(p.species[0].file, ch4);
    }

    // A relative project path is taken from the working folder, then the file from it.
    struct Restore {
        // The working folder belongs to the whole process. It is saved when the object is made and
        // put back by its destructor, even if readProject throws, so tests that run later don't
        // resolve relative paths from the data folder.
        fs::path folder = fs::current_path();
        ~Restore() { fs::current_path(folder); }
    } restore;
    fs::current_path(dataPath(""));
    const Project p = readProject("projects/real_steps.toml");
    // The path comes out absolute although the project was named by a relative one, so it remains
    // valid after the working folder is restored.
    EXPECT_EQ(p.species[0].file, ch4);
}

// Reads a real file, unlike problemsOf, and returns the whole message. A project that is accepted
// is itself a failure; it is recorded with ADD_FAILURE because gtest's fatal assertions cannot be
// used in a function that returns a value.
std::string readError(const std::string& path) {
    try {
        readProject(path);
    } catch (const ProjectError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no ProjectError for " << path;
    return {};
}

// A FIFO given as the project (or reached through a link) blocked the read for good, and a
// file of any size was read whole before its first mistake was found.
TEST(Project, onlyARegularFileOfAtMost64MiBIsRead) {
    const TempFolder folder;
    const std::string fifo = (folder / "pipe.toml").string();
    // Nothing ever writes to this FIFO, so an ordinary open for reading would wait for a writer
    // and hang the test. The kind of file has to be found out before its content is touched.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, folder / "to_pipe.toml");
    // Two links that point at each other, so that following either one never reaches a file.
    fs::create_symlink(folder / "loop_b.toml", folder / "loop_a.toml");
    fs::create_symlink(folder / "loop_a.toml", folder / "loop_b.toml");
    // Makes an empty file and stretches it to the wanted size, which is enough here because the
    // limit is judged by the size the file system reports.
    const auto sized = [&](const std::string& name, std::uintmax_t bytes) {
        const std::string path = folder.write(name, "");
        fs::resize_file(path, bytes);  // sparse: nothing is written
        return path;
    };
    const std::string huge = sized("huge.toml", std::uintmax_t{1} << 30);
    // One byte past the limit: 64 x 1024 x 1024 = 67108864, so the message must name 67108865
    // bytes.
    const std::string justOver = sized("over.toml", kMaxProjectBytes + 1);
    const std::string none = dataPath("projects/none.toml");
    const std::string projects = dataPath("projects");
    // Whole messages are compared. Each names the path the user gave, so for to_pipe.toml it is
    // the link that appears and not the FIFO behind it.
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {none, none + ": cannot read the project file: there is no such file"},
        {projects,
         projects + " is not a regular file (it is a folder): choose a project (TOML) file"},
        {fifo, fifo + " is not a regular file (it is a FIFO): choose a project (TOML) file"},
        {(folder / "to_pipe.toml").string(),
         (folder / "to_pipe.toml").string() +
             " is not a regular file (it is a FIFO): choose a project (TOML) file"},
        {"/dev/zero",
         "/dev/zero is not a regular file (it is a device): choose a project (TOML) file"},
        {(folder / "loop_a.toml").string(),
         (folder / "loop_a.toml").string() +
             ": cannot read the project file: it is a loop of symbolic links"},
        {huge, huge + ": cannot read the project file: it holds 1073741824 bytes, more than the 64 "
                      "MiB a project file may hold; is it a project file?"},
        {justOver, justOver + ": cannot read the project file: it holds 67108865 bytes, more than "
                              "the 64 MiB a project file may hold; is it a project file?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(readError(c.path), c.message);
    }
    // At the cap the file is read: its NUL bytes are then a mistake at their place.
    const std::string atCap = sized("at_cap.toml", kMaxProjectBytes);
    // A file of exactly the maximum size passes the size check and reaches the parser, which stops
    // at its very first byte, hence 1:1. The limit refuses what is larger than the maximum, not
    // what equals it.
    EXPECT_TRUE(readError(atCap).starts_with(atCap + ":1:1: ")) << readError(atCap);
}

TEST(Project, everyListIsCappedBeforeItsItemsAreRead) {
    // Joins `count` copies of the item, with the separator between them and none at the ends:
    // repeated("a", 3, ".") is "a.a.a".
    const auto repeated = [](const std::string& item, std::size_t count,
                             const std::string& between = ", ") {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += (i ? between : "") + item;
        return text;
    };
    // 100,000 temperatures are taken, as on the command line; one more is not.
    const Project p = parseProject(
        "[defaults]\ntemperatures = [" + repeated("300", kMaxTemperatures) + "]\n" + kValidTail,
        kInlinePath);
    // The list of exactly the maximum length is taken whole, which together with the cases below
    // fixes the limit to the item.
    EXPECT_EQ(p.defaults.temperaturesK->size(), 100000u);
    // Dots in strings, comments and numbers are no key's.
    const Project dotted = parseProject(R"(# a.b.c.d.e.f.g.h.i.j
[defaults]
temperatures = [1.5, 2.5,3.5, 4.5]
solvent = """Water"""
[[step]]
name = '''a.b.c.d.e.f.g.h.i.j'''
reactants = ['r.r.r.r.r.r.r.r.r.r']
ts = "ts"
[species.ts]
file = "../s1_ts1_freq.out"
[species.'r.r.r.r.r.r.r.r.r.r']
file = "../s1_ch4_freq.out"
)",
                                        kInlinePath);
    // The name has ten parts by its dots, more than the eight a dotted key may have, yet the text
    // is accepted. A quoted part counts as one however many dots it holds, so
    // [species.'r.r.r.r.r.r.r.r.r.r'] is a key of two parts.
    EXPECT_EQ(dotted.steps[0].name, "a.b.c.d.e.f.g.h.i.j");
    std::string species = "[species]\n";
    // Running up to and including the limit gives one species too many. Each is a number where a
    // table is wanted, so reading them would bury the message about the limit under their own
    // mistakes.
    for (std::size_t i = 0; i <= kMaxProjectSpecies; ++i)
        species += "s" + std::to_string(i) + " = 1\n";
    std::string steps;
    // Again one past the limit. Each step is empty and would be reported for its missing keys if
    // it were looked at.
    for (std::size_t i = 0; i <= kMaxProjectSteps; ++i) steps += "[[step]]\n";
    const struct {
        std::string text;
        const char* where;
        const char* problem;
        bool alone = true;  // each item would add its own mistake
    } cases[] = {
        {"[defaults]\ntemperatures = [" + repeated("300", kMaxTemperatures + 1) + "]\n" +
             kValidTail,
         "2:16", "'temperatures': more than 100000 temperatures"},
        {"[defaults]\ntemperatures = [" + repeated("\"hot\"", kMaxTemperatures + 1) + "]\n" +
             kValidTail,
         "2:16", "'temperatures': more than 100000 temperatures"},
        // The step's own mistakes follow: it names no species.
        {species + "[[step]]\nname = \"s\"\n", "1:1", "more than 100000 species; split the project",
         false},
        {steps, "1:1", "more than 100000 steps; split the project"},
        {"[species.x]\nconformers = [" + repeated("1", kMaxProjectConformers + 1) + "]\n" +
             kValidTail,
         "2:14", "species 'x' has more than 100000 conformers; keep the lowest few"},
        // A key of 50,000 parts overflowed the TOML reader's stack.
        {"[defaults]\ncage = true\n  " + repeated("a", 50000, ".") + " = 1\n", "3:3",
         "a dotted key of more than 8 parts; no key of a project has more than 3"},
        {"[species . 'x' . \"y\".a.b.c.d.e.f]", "1:2",
         "a dotted key of more than 8 parts; no key of a project has more than 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        const auto problems = problemsOf(c.text);
        ASSERT_FALSE(problems.empty());
        // A single mistake shows that the items were not examined: each "hot" in the list of
        // temperatures, for one, would have been reported as a string where a number is wanted.
        if (c.alone) {
            EXPECT_EQ(problems.size(), 1u) << problems.back();
        }
        // The complete message, and in first place, including for the species case, where the
        // step's own mistakes come after it.
        EXPECT_EQ(problems.front(), kInlinePath + ":" + c.where + ": " + c.problem);
    }
}

TEST(Project, pastAHundredMistakesTheRestAreCounted) {
    std::string text = "[defaults]\n";
    for (int i = 0; i < 250; ++i) text += "key" + std::to_string(i) + " = 1\n";
    const auto problems = problemsOf(text + kValidTail);
    // The mistakes that are listed and one closing message: of the 250, 100 are given and 250 -
    // 100 = 150 are counted.
    ASSERT_EQ(problems.size(), kMaxProjectProblems + 1);
    EXPECT_TRUE(problems.front().starts_with(kInlinePath + ":2:1: unknown key 'key0'"));
    // The closing message carries the path but no line and column, since it speaks of the file as
    // a whole.
    EXPECT_EQ(problems.back(), kInlinePath +
                                   ": 150 more mistakes, not listed; mend those above and read "
                                   "the file again");
}

TEST(Project, anIntegerWhereANumberIsWantedIsReadExactlyUpTo2To53) {
    // 9007199254740992 is 2^53, up to which every integer has a double of its own. The next one,
    // 9007199254740993, would be rounded to this same value without notice, so the reader refuses
    // it. A radius may be zero, unlike a degeneracy, and an array may mix integers and
    // floating-point numbers.
    const Project p = parseProject(
        "[defaults]\ndegeneracy = 9007199254740992\nradius1 = 0\ntemperatures = [300, 1e3]\n" +
            kValidTail,
        kInlinePath);
    EXPECT_EQ(p.defaults.degeneracy, 9007199254740992.0);
    EXPECT_EQ(p.defaults.radius1Angstrom, 0.0);
    EXPECT_EQ(p.defaults.temperaturesK, (std::vector<double>{300.0, 1000.0}));
}

// A species file behind a loop of links was reported as missing.
TEST(Project, aSpeciesFileThatIsALoopOfLinksIsCalledSo) {
    const TempFolder folder;
    // The targets are relative, and a link's target is taken from the link's own folder, so the
    // two names lead to each other.
    fs::create_symlink("b.out", folder / "a.out");
    fs::create_symlink("a.out", folder / "b.out");
    const std::string text =
        "[species.x]\nfile = \"a.out\"\n[[step]]\nname = \"s\"\n"
        "reactants = [\"x\"]\nts = \"x\"\n";
    const std::string path = (folder / "p.toml").string();
    try {
        parseProject(text, path);
        FAIL() << "no ProjectError";
    } catch (const ProjectError& e) {
        // Exactly one mistake, although the step uses the species both as reactant and as
        // transition state: the file is reported where it is given, not at each use.
        ASSERT_EQ(e.problems().size(), 1u) << e.what();
        EXPECT_EQ(e.problems()[0], path + ":2:8: 'a.out' is a loop of symbolic links (" +
                                       (folder / "a.out").string() +
                                       "); point the link at an output file");
    }
}

// Saved through a link to a file in another folder, paths were written relative to the link's
// folder and so did not lead from the file written to the outputs.
TEST(Project, savedThroughALinkPathsFollowTheFileWritten) {
    const TempFolder folder;
    const std::string output = folder.write("real/outputs/ch4.out", "");
    const std::string target = folder.write("real/p.toml", "");
    fs::create_directories(folder / "elsewhere/deeper");
    const fs::path link = folder / "elsewhere/deeper/p.toml";
    // This target is relative to elsewhere/deeper, while the dangling link below has an absolute
    // one, so both ways of writing a link are covered.
    fs::create_symlink("../../real/p.toml", link);
    const fs::path dangling = folder / "elsewhere/new.toml";
    fs::create_symlink(folder / "real/new.toml", dangling);  // the save creates the file

    Project p;
    p.species = {{"ch4", output, std::nullopt, std::nullopt, std::nullopt}};
    p.steps = {ProjectStep{"s", {"ch4"}, "ch4", {}, {}}};
    // A project filled in by hand calls this itself, after both its species and its steps are in
    // place.
    p.indexNames();
    for (const fs::path& at : {link, dangling}) {
        SCOPED_TRACE(at.string());
        const std::string text = writeProject(p, at.string());
        // The path must lead from real/, where the file will lie. Counted from the first link's
        // folder it would have been "../../real/outputs/ch4.out", which means something else once
        // read from real/.
        EXPECT_NE(text.find("file = \"outputs/ch4.out\"\n"), std::string::npos) << text;
        // The text is saved to the place the link names. The parent is made canonical and the
        // link's target is joined to it; an absolute target replaces the parent in that join.
        // Calling canonical on the link itself would throw for the dangling one, whose file does
        // not exist until this statement has run.
        std::ofstream(fs::canonical(at.parent_path()) / fs::read_symlink(at), std::ios::binary)
            << text;
        // Read through the link or at the file itself, the species is the same output.
        EXPECT_EQ(readProject(at.string()).species[0].file, fs::path(output));
        // canonical works on both links by now, because the save above has created the missing
        // file.
        EXPECT_EQ(readProject(fs::canonical(at).string()).species[0].file, fs::path(output));
    }
}

TEST(Project, writerGivesTheProjectBackFromAnyFolder) {
    const Project real = readProject(dataPath("projects/real_steps.toml"));
    // The places lie at different depths, down to the root folder, so the relative paths differ in
    // how far they climb. Nothing is saved there: the text goes straight back to the parser, which
    // takes `at` as its place.
    for (const std::string& at : {dataPath("projects/copy.toml"), dataPath("gui/deeper/copy.toml"),
                                  std::string("/copy.toml")}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(parseProject(writeProject(real, at), at), real);
    }
    // Paths are written relative to the new file, and the order of species is kept.
    const std::string text = writeProject(real, dataPath("projects/copy.toml"));
    EXPECT_NE(text.find("[species.ch4]\nfile = \"../s1_ch4_freq.out\"\n"), std::string::npos);
    // Alphabetical order would put ch3 before ts1, so this fails if the writer sorts the species
    // by name.
    EXPECT_LT(text.find("[species.ts1]"), text.find("[species.ch3]"));
}

TEST(Project, aOneStepSessionSurvivesTheRoundTripInEveryField) {
    // Names that need quoting, every option set, numbers that need all their digits.
    Project p;
    // A third of a thousand has no short decimal form. Unless enough digits are written, a
    // slightly different double is read back and the comparison of the projects fails.
    p.defaults.temperaturesK = std::vector<double>{298.15, 1.0 / 3.0 * 1000.0};
    p.defaults.tunnelling = TunnellingModel::Eckart40;
    p.defaults.qrrho = LowModeEntropy::Truhlar;
    p.defaults.qhEnthalpy = LowModeEnthalpy::HeadGordon;
    p.defaults.cutoffPerCm = 50.0;
    p.defaults.frequencyScale = 0.9613;
    p.defaults.standardState = ScanStandardState::OneAtm;
    // Each name would break if written bare: a quotation mark and spaces, a dot that would split
    // the key in two, and a backslash that starts an escape. The job numbers need not exist in the
    // files, since a job out of range is found when the step is run and not when the project is
    // read.
    p.species = {
        {"CH4 \"opt\"", dataFile("s1_ch4_freq.out"), 0, dataFile("s1_ts1_freq.out"), 0},
        {"ts.1", dataFile("s1_ts1_freq.out"), std::nullopt, std::nullopt, std::nullopt},
        {"ch3\\", dataFile("s1_ch3_freq.out"), 2, std::nullopt, std::nullopt},
    };
    // Goes with the energy file given to this species above; the reader refuses 'energy_method'
    // without 'energy'.
    p.species[0].energyMethod = "CCSD(T)-F12a \"x\"";
    ProjectStep step;
    step.name = "CH4 + NH2 \u2192 \"x\"\t";
    step.reactants = {"CH4 \"opt\""};
    step.ts = "ts.1";
    step.products = {"ch3\\"};
    // The same value a step gets when nothing sets it. It must still be written, because the
    // project read back has to show the option as set.
    step.options.degeneracy = 1.0;
    step.options.cage = false;
    step.options.diffusion = true;
    step.options.solvent = "Gas phase (Air)";
    // Zero is allowed for a radius and has to return as a set value, not as a missing one.
    step.options.radius1Angstrom = 0.0;
    step.options.radius2Angstrom = 1e-5;
    step.options.reactionDistanceAngstrom = 3.25;
    step.options.viscosityPaS = 8.9e-4;
    step.options.tunnelling = TunnellingModel::None;
    // The step has its own list beside that of the defaults, and both must come back separately.
    // The value tests a very large exponent, since the reader asks for a positive finite number
    // and sets no upper limit.
    step.options.temperaturesK = std::vector<double>{1e300};
    p.steps = {step};
    p.indexNames();

    const std::string path = dataPath("projects/session.toml");
    const std::string text = writeProject(p, path);
    SCOPED_TRACE(text);
    // Compares whole projects, so a field that the writer drops or alters shows here without a
    // check of its own.
    EXPECT_EQ(parseProject(text, path), p);
    // A whole number keeps its decimal point, so it remains a floating-point number in TOML.
    EXPECT_NE(text.find("degeneracy = 1.0\n"), std::string::npos);
}

TEST(Project, conformersArePathsGlobsInByteOrderAndTables) {
    const TempFolder folder;
    const fs::path ts067 = dataFile("s8_ts_conformer_067.log");
    const fs::path ts180 = dataFile("s8_ts_conformer_180.log");
    // Byte order puts 'C' before 'c', whatever the locale's collation; a folder that matches
    // the glob is no conformer.
    fs::create_directories(folder / "ts/conf_0.log");
    // The copies come from different conformers under names that cross their order. Conf_z.log,
    // made second, must still be listed before conf_b.log.
    fs::copy_file(ts180, folder / "ts/conf_b.log");
    fs::copy_file(ts067, folder / "ts/Conf_z.log");
    fs::copy_file(ts067, folder / "ts/plain.log");
    const std::string path = folder.write(
        "p.toml", R"([species.ts]
conformers = [
    "ts/[Cc]onf_*.log",
    "ts/plain.log",
    { file = ")" + ts180.string() +
                      R"(", job = 0, energy = "ts/plain.log", energy_job = 0, degeneracy = 2 },
]
ensemble = "lowest"
[species.r]
file = "ts/plain.log"
[[step]]
name = "s"
reactants = ["r"]
ts = "ts"
)");
    const Project p = readProject(path);
    const ProjectSpecies& ts = *p.findSpecies("ts");
    // The glob gives two files, as conf_0.log is a folder and plain.log does not match; the plain
    // path and the table add one each.
    ASSERT_EQ(ts.conformers.size(), 4u);
    EXPECT_TRUE(ts.isEnsemble());
    EXPECT_FALSE(p.findSpecies("r")->isEnsemble());
    EXPECT_EQ(ts.conformers[0].file, folder / "ts/Conf_z.log");
    EXPECT_EQ(ts.conformers[1].file, folder / "ts/conf_b.log");
    EXPECT_EQ(ts.conformers[2].file, folder / "ts/plain.log");
    const ProjectConformer& last = ts.conformers[3];
    EXPECT_EQ(last.file, ts180);
    // This member was given by an absolute path, and the project remembers that along with the
    // resolved file.
    EXPECT_TRUE(last.fileAbsolute);
    EXPECT_EQ(last.job, 0u);
    EXPECT_EQ(last.energyFile, folder / "ts/plain.log");
    EXPECT_EQ(last.energyJob, 0u);
    EXPECT_EQ(last.degeneracy, 2.0);
    // A member that gives no degeneracy counts once; the 2 in the last table belongs to that
    // member alone.
    EXPECT_EQ(ts.conformers[0].degeneracy, 1.0);
    EXPECT_EQ(ts.ensemble, EnsembleRule::Lowest);
    // The species' own file is the first member's, for callers that take one job.
    EXPECT_EQ(ts.file, ts.conformers[0].file);
    // The first member has no energy file, so neither has the species; the one in the last table
    // stays with that member.
    EXPECT_FALSE(ts.energyFile);

    // Written back, the globs are the files they matched, and the project reads the same.
    for (const std::string& at : {path, (folder / "elsewhere/copy.toml").string()}) {
        SCOPED_TRACE(at);
        const std::string text = writeProject(p, at);
        SCOPED_TRACE(text);
        EXPECT_EQ(parseProject(text, at), p);
    }
    const std::string text = writeProject(p, path);
    // A member with no job, no energy and a degeneracy of 1 is written with its file alone.
    EXPECT_NE(text.find("{ file = \"ts/Conf_z.log\" },"), std::string::npos);
    // The project gave the integer 2, but the value is held as a double and is written as one.
    EXPECT_NE(text.find("degeneracy = 2.0 }"), std::string::npos);
    EXPECT_NE(text.find("ensemble = \"lowest\""), std::string::npos);
}

}  // namespace
}  // namespace kinetra
