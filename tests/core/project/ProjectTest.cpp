// SPDX-License-Identifier: MIT
// Project files: every mistake reported at its place and all at once, paths relative to the
// project file, the real example, and the writer's round trip.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../read_log_gaussian/ReaderTestSupport.h"
#include "project/Project.h"
#include "text/TemperatureList.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;
using testing::dataPath;

// A project file that is never written: its folder locates "../s1_ch4_freq.out".
const std::string kInlinePath = dataPath("projects/inline.toml");

fs::path dataFile(const std::string& name) { return fs::path(dataPath(name)).lexically_normal(); }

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

TEST(Project, reportsEachMistakeAtItsLineAndColumn) {
    const struct {
        const char* text;
        const char* where;  // line:column
        std::string fragment;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto problems = problemsOf(std::string(c.text) + (c.tail ? kValidTail : ""));
        ASSERT_FALSE(problems.empty()) << "no ProjectError";
        const std::string place = kInlinePath + ":" + c.where + ": ";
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
        ASSERT_EQ(e.problems().size(), where.size()) << e.what();
        std::string joined;
        for (std::size_t i = 0; i < where.size(); ++i) {
            EXPECT_TRUE(e.problems()[i].starts_with(kInlinePath + ":" + where[i] + ": "))
                << e.problems()[i];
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

    ASSERT_NE(p.findSpecies("ch4"), nullptr);
    EXPECT_EQ(p.findSpecies("ch4")->file, dataFile("s1_ch4_freq.out"));
    EXPECT_EQ(p.findSpecies("ch4")->job, std::nullopt);
    EXPECT_EQ(p.findSpecies("ts_addition")->file, dataFile("s4_ts_cbsqb3.log"));
    EXPECT_EQ(p.findSpecies("ts_addition")->job, 0u);
    EXPECT_EQ(p.findSpecies("CH4"), nullptr);

    const ProjectStep& s1 = *p.findStep("CH4+NH2");
    EXPECT_EQ(s1.reactants, (std::vector<std::string>{"ch4", "nh2"}));
    EXPECT_EQ(s1.ts, "ts1");
    EXPECT_EQ(s1.products, (std::vector<std::string>{"ch3", "nh3"}));
    EXPECT_EQ(s1.options.degeneracy, 4.0);

    const StepSettings first = stepSettings(p, s1);
    EXPECT_EQ(first.run.title, "CH4+NH2");
    EXPECT_EQ(first.run.degeneracy, 4.0);
    EXPECT_EQ(first.temperaturesK, (std::vector<double>{298.15, 400.0, 500.0, 1000.0}));
    EXPECT_EQ(first.tunnelling, TunnellingModel::Eckart);
    EXPECT_EQ(first.thermo.entropy, LowModeEntropy::Grimme);
    EXPECT_EQ(first.thermo.enthalpy, LowModeEnthalpy::Harmonic);
    EXPECT_EQ(first.standardState, ScanStandardState::OneMolar);
    EXPECT_FALSE(first.run.diffusion);

    EXPECT_EQ(stepSettings(p, p.steps[2]).tunnelling, TunnellingModel::Wigner);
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
    const RunSettings run;
    EXPECT_TRUE(s.temperaturesK.empty());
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
    EXPECT_EQ(p.defaults.temperaturesK->size(), 3u);
}

TEST(Project, aRangeGivesTheCommandLinesTemperatures) {
    // One reader for both: 11 is 5e-10 past the end, far more than a rounding's worth, so
    // neither keeps it; 200 to 2000 by 100 keeps its end in both.
    const struct {
        const char* toml;
        const char* typed;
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
        const Project p = parseProject("[species.x]\nfile = \"" + c.written +
                                           "\"\n[[step]]\nname = \"s\"\nreactants = [\"x\"]\n"
                                           "ts = \"x\"\n",
                                       c.projectPath);
        EXPECT_EQ(p.species[0].file, ch4);
    }

    // A relative project path is taken from the working folder, then the file from it.
    struct Restore {
        fs::path folder = fs::current_path();
        ~Restore() { fs::current_path(folder); }
    } restore;
    fs::current_path(dataPath(""));
    const Project p = readProject("projects/real_steps.toml");
    EXPECT_EQ(p.species[0].file, ch4);
}

TEST(Project, readingAFileThatCannotBeReadSaysSo) {
    for (const std::string& path : {dataPath("projects/none.toml"), dataPath("projects")}) {
        try {
            readProject(path);
            FAIL() << "no ProjectError for " << path;
        } catch (const ProjectError& e) {
            EXPECT_EQ(std::string(e.what()), path + ": cannot read the project file");
        }
    }
}

TEST(Project, writerGivesTheProjectBackFromAnyFolder) {
    const Project real = readProject(dataPath("projects/real_steps.toml"));
    for (const std::string& at : {dataPath("projects/copy.toml"), dataPath("gui/deeper/copy.toml"),
                                  std::string("/copy.toml")}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(parseProject(writeProject(real, at), at), real);
    }
    // Paths are written relative to the new file, and the order of species is kept.
    const std::string text = writeProject(real, dataPath("projects/copy.toml"));
    EXPECT_NE(text.find("[species.ch4]\nfile = \"../s1_ch4_freq.out\"\n"), std::string::npos);
    EXPECT_LT(text.find("[species.ts1]"), text.find("[species.ch3]"));
}

TEST(Project, aOneStepSessionSurvivesTheRoundTripInEveryField) {
    // Names that need quoting, every option set, numbers that need all their digits.
    Project p;
    p.defaults.temperaturesK = std::vector<double>{298.15, 1.0 / 3.0 * 1000.0};
    p.defaults.tunnelling = TunnellingModel::Eckart40;
    p.defaults.qrrho = LowModeEntropy::Truhlar;
    p.defaults.qhEnthalpy = LowModeEnthalpy::HeadGordon;
    p.defaults.cutoffPerCm = 50.0;
    p.defaults.frequencyScale = 0.9613;
    p.defaults.standardState = ScanStandardState::OneAtm;
    p.species = {
        {"CH4 \"opt\"", dataFile("s1_ch4_freq.out"), 0, dataFile("s1_ts1_freq.out"), 0},
        {"ts.1", dataFile("s1_ts1_freq.out"), std::nullopt, std::nullopt, std::nullopt},
        {"ch3\\", dataFile("s1_ch3_freq.out"), 2, std::nullopt, std::nullopt},
    };
    ProjectStep step;
    step.name = "CH4 + NH2 \u2192 \"x\"\t";
    step.reactants = {"CH4 \"opt\""};
    step.ts = "ts.1";
    step.products = {"ch3\\"};
    step.options.degeneracy = 1.0;
    step.options.cage = false;
    step.options.diffusion = true;
    step.options.solvent = "Gas phase (Air)";
    step.options.radius1Angstrom = 0.0;
    step.options.radius2Angstrom = 1e-5;
    step.options.reactionDistanceAngstrom = 3.25;
    step.options.viscosityPaS = 8.9e-4;
    step.options.tunnelling = TunnellingModel::None;
    step.options.temperaturesK = std::vector<double>{1e300};
    p.steps = {step};
    p.indexNames();

    const std::string path = dataPath("projects/session.toml");
    const std::string text = writeProject(p, path);
    SCOPED_TRACE(text);
    EXPECT_EQ(parseProject(text, path), p);
    EXPECT_NE(text.find("degeneracy = 1.0\n"), std::string::npos);
}

}  // namespace
}  // namespace kinetra
