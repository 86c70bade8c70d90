// SPDX-License-Identifier: MIT
// kinetra-cli end to end: the bytes it prints must be those the core's text functions give, the
// run's findings must reach standard error (and --json), and its exit status must tell a result
// (0) from a failed read, run or write (1) and a bad command line (2).

#include <gtest/gtest.h>

#include <sys/wait.h>
#include "CliRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunOptions.h"
#include "kinetics/Ejecucion.h"
#include "read_log_gaussian/read_log_gaussian.h"
#include "report/RunText.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;

using namespace cli_testing;

// The S1 reaction step: CH4 + NH2 -> CH3 + NH3.
std::vector<std::string> s1Args() { return withS1Species({"run", "--title", "CH4 + NH2"}); }

// The S4 step H + C2H4 -> C2H5 (CBS-QB3): it runs, with warnings only (composite-method files,
// a product with one imaginary frequency).
std::vector<std::string> s4Args() {
    // The command word stands first so that a test can turn the same arguments into a plot command
    // by assigning to front(), as aPictureOnlyForAProducedRun does. There is no --prod2, since the
    // step has one product.
    return {"run",
            "--react1",
            dataFile("scf_one_space_h_cbsqb3.log"),
            "--react2",
            dataFile("s4_ethene_cbsqb3.log"),
            "--ts",
            dataFile("s4_ts_cbsqb3.log"),
            "--prod1",
            dataFile("s4_ethyl_cbsqb3_one_imaginary.log")};
}

// Takes `args` by value, so the caller's vector keeps its content and one base list can serve
// several rows of a table. The new arguments go at the end, which leaves the positions of the
// earlier ones, such as args[2] and args[8], as they were.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// True when `text` has a line that starts with `start` and contains `part`.
bool hasLine(const std::string& text, const std::string& start, const std::string& part) {
    // Both texts must be met on the same line, so a severity on one line and a code on another do
    // not count together. An empty `part` is found in any line, which leaves only the check of the
    // start.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos) return true;
    return false;
}

// Gives the last job of a data file, for building a run in the test's own process. The file must
// hold at least one job, because back() needs a non-empty list. The byte comparisons with the
// program hold only while it picks this same job for a path given without a job number.
EstructuraPtr lastJob(const std::string& name) {
    return read_log_gaussian(dataFile(name)).Estructuras.back();
}

Ejecucion s1Run(bool cage, bool diffusion, bool printData) {
    Ejecucion run("CH4 + NH2", lastJob("s1_ch4_freq.out"), lastJob("s1_nh2_freq.out"),
                  lastJob("s1_ts1_freq.out"), lastJob("s1_ch3_freq.out"),
                  lastJob("s1_nh3_freq.out"), cage, diffusion, "Water", 2.0, 3.0, 5.0, 1.0,
                  printData);
    // The run is carried out here, before the object is returned, because the callers hand it
    // straight to the text functions.
    run.run();
    return run;
}

// The expected text comes from the reader called directly on the same file, so a change to the
// reader's text form moves both sides together. What is tested is that the program adds, drops and
// alters nothing.
TEST(CliStructures, printsTheReadersTextFormByteForByte) {
    const auto result = runCli({"structures", dataFile("s1_ts1_freq.out")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, read_log_gaussian(dataFile("s1_ts1_freq.out")).text());
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". Here it also keeps two equally empty texts from passing the comparison above.
    EXPECT_EQ(result.out.rfind("0 ", 0), 0u);
}

// A file that can be read but holds no job is an empty result, not a failure: the status is 0 and
// both streams stay empty. The next test has the other case, a file that cannot be read, with
// status 1.
TEST(CliStructures, aFileWithoutJobsPrintsNothing) {
    const fs::path empty = fs::temp_directory_path() / "kinetra-cli-no-jobs.log";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program is started to read it.
    std::ofstream(empty) << " Entering Gaussian System\n no job here\n";
    const auto result = runCli({"structures", empty.string()});
    fs::remove(empty);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

// Standard output must stay empty on a failure, so that a caller who redirects it to a file never
// takes an error message for data. The message names the file that was asked for.
TEST(CliStructures, aFailedReadPrintsOnlyTheError) {
    const auto result = runCli({"structures", dataFile("no-such-file.log")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("no-such-file.log"), std::string::npos) << result.err;
}

TEST(CliUsage, badCommandLinesExitTwoWithUsage) {
    // `args` is what follows the program's name, so the first row runs it with no argument at all.
    // `inError` is only a part of the expected message; the loop checks the rest of the form,
    // which the rows share.
    const struct {
        std::vector<std::string> args;
        const char* inError;
    } cases[] = {
        {{}, "a command is required"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"structures"}, "FILE"},
        {{"structures", "a.log", "b.log"}, "b.log"},
        {{"run", "--ts"}, "--ts"},
        {{"run", "--bogus"}, "--bogus"},
        {{"run", "--panels", "--json"}, "--panels excludes --json"},
        {{"run", "--radius1", "two"}, "--radius1: Not a number: 'two'"},
        {{"run", "--degeneracy", " "}, "--degeneracy: Not a number"},
        // A value that reads as an option is refused unless joined with "=".
        {{"run", "--title", "--cage"}, "--title needs a value, not the option --cage"},
        {{"run", "--ts", "--react1", "a.log"}, "--ts needs a value"},
        // A repeated option used to keep its last value silently.
        {{"run", "--ts", "a.log", "--ts", "b.log"}, "--ts is given more than once"},
        {{"run", "--ts=a.log", "--ts", "b.log"}, "--ts is given more than once"},
        {{"run", "--title", "A", "--title=B"}, "--title is given more than once"},
        {{"plot", "--out", "a.svg", "--out", "b.svg"}, "--out is given more than once"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inError);
        const auto result = runCli(c.args);
        // Status 2 sets a bad command line apart from a failed run, which gives 1. A program ended
        // by a signal would not pass either, since runCli reports -1 for it.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.inError), std::string::npos) << result.err;
        // The usage is looked for on standard error, together with the message, while standard
        // output stays empty. Help that was asked for goes the other way, as the next test checks.
        EXPECT_NE(result.err.find("Usage: kinetra-cli"), std::string::npos) << result.err;
    }
}

// Each command has its help, on standard output with exit 0, naming its own options.
TEST(CliUsage, helpOfEachCommandGoesToStandardOutput) {
    // `shown` lists fragments that must each appear somewhere in the help; neither their order nor
    // the text between them is checked, so the help can be reworded around them.
    const struct {
        std::vector<std::string> args;
        std::vector<const char*> shown;
    } cases[] = {
        {{"--help"},
         {"Usage: kinetra-cli [OPTIONS] COMMAND", "structures", "run", "plot", "Exit status"}},
        {{"-h"}, {"Usage: kinetra-cli [OPTIONS] COMMAND"}},
        {{"help"}, {"Usage: kinetra-cli [OPTIONS] COMMAND"}},
        {{"structures", "--help"}, {"Usage: kinetra-cli structures [OPTIONS] FILE"}},
        {{"run", "--help"},
         {"Usage: kinetra-cli run [OPTIONS]", "--ts FILE[:N]", "--solvent NAME", "--strict",
          "--panels", "--json", "Pentyl ethanoate", "FILE:N"}},
        {{"plot", "--help"},
         {"Usage: kinetra-cli plot [OPTIONS]", "--ts FILE[:N]", "--strict",
          "--out FILE.svg|FILE.png|FILE.pdf", "--picture profile|eckart|both", "--no-enthalpy"}},
        // --help wins over an incomplete command line.
        {{"plot", "--ts", "ts.log", "--help"}, {"Usage: kinetra-cli plot [OPTIONS]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        for (const char* text : c.shown)
            EXPECT_NE(result.out.find(text), std::string::npos) << text;
    }
    // The two commands share many options, so their helps could easily be mixed up. --out belongs
    // to plot and --panels to run, and each must be absent from the other's help.
    EXPECT_EQ(runCli({"run", "--help"}).out.find("--out"), std::string::npos);
    EXPECT_EQ(runCli({"plot", "--help"}).out.find("--panels"), std::string::npos);
}

// The version is the project's, from CMake's project(VERSION), as X.Y.Z (a missing patch
// number is 0); --version prints it alone, and every help names it.
TEST(CliUsage, versionIsTheProjectsAndEveryHelpNamesIt) {
    std::string expected = KINETRA_PROJECT_VERSION;
    // One dot means that the patch number was left out: "1.2" has one and becomes "1.2.0", while
    // "1.2.3" has two and stays as it is.
    if (std::count(expected.begin(), expected.end(), '.') == 1) expected += ".0";
    // The line break is part of the expected text. In the search through the helps below, it makes
    // the version end its line, so "1.2.0" would not be found in "1.2.0-beta".
    const std::string line = "kinetra-cli " + expected + "\n";
    const auto version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, line);
    // The first element spells out its type, which settles the type of the whole list; the others
    // can then be plain braces.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"help"},
                                                 {"structures", "--help"},
                                                 {"run", "--help"},
                                                 {"plot", "--help"},
                                                 {"thermo", "--help"},
                                                 {"scan", "--help"},
                                                 {"batch", "--help"}}) {
        SCOPED_TRACE(args.front());
        const auto help = runCli(args);
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find(line), std::string::npos) << help.out;
    }
}

// A misspelt command or option is named with the closest word, within two edits or begun by
// it, and the exit status stays that of a bad command line.
TEST(CliUsage, aMisspeltWordIsAnsweredWithTheClosestOne) {
    // The rows cover both ways to a suggestion: "--tss" is one edit from "--ts", and "therm"
    // begins "thermo". "--reac1" is one edit from "--react1" but two from "--react2", so the
    // nearer word must win. In "--tss=a.log" only the part before the "=" is compared, or the
    // value would push the word out of reach.
    const struct {
        std::vector<std::string> args;
        const char* suggestion;  // null: no suggestion
    } cases[] = {
        {{"rnu"}, "did you mean 'run'?"},
        {{"strucutres", "a.log"}, "did you mean 'structures'?"},
        {{"therm"}, "did you mean 'thermo'?"},
        {{"batc", "p.kinetra"}, "did you mean 'batch'?"},
        {{"frobnicate"}, nullptr},
        {{"s"}, nullptr},  // begins both structures and scan
        {{"--verison"}, "did you mean '--version'?"},
        {{"run", "--reac1", "a.log"}, "did you mean '--react1'?"},
        {{"run", "--tss=a.log"}, "did you mean '--ts'?"},
        {{"plot", "--outt", "a.svg"}, "did you mean '--out'?"},
        {{"scan", "--tunelling", "none"}, "did you mean '--tunnelling'?"},
        {{"scan", "--temperature", "300"}, "did you mean '--temperatures'?"},
        {{"run", "--zzzzzz"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
        // A null suggestion demands that no word is offered at all. Merely skipping the check
        // would let a far-fetched guess for "frobnicate", or an arbitrary choice for "s", go
        // unseen.
        if (c.suggestion != nullptr)
            EXPECT_NE(result.err.find(c.suggestion), std::string::npos) << result.err;
        else
            EXPECT_EQ(result.err.find("did you mean"), std::string::npos) << result.err;
    }
    // The window's spelling is accepted, not offered in the help.
    EXPECT_EQ(runCli({"scan", "--help"}).out.find("--tunneling"), std::string::npos);
}

// A solvent outside the viscosity table used to give k = nan ("water" for "Water"); now it is a
// bad command line that lists the names, and so is diffusion without a solvent.
TEST(CliUsage, aSolventOutsideTheTableIsRefusedWithTheNames) {
    // The rows differ from a listed name by case, by a trailing space or by the whole name, which
    // shows that names are compared exactly. The last two give no solvent, the second of them with
    // both radii and the distance present, so that only the solvent can be what is lacking.
    const struct {
        std::vector<std::string> options;
        const char* inError;
    } cases[] = {
        {{"--solvent", "water"}, "--solvent: 'water' is not in the viscosity table"},
        {{"--solvent", "Water "}, "'Water ' is not in the viscosity table"},
        {{"--solvent", "Gas phase"}, "'Gas phase' is not"},
        {{"--diffusion", "--solvent", "benzene"}, "'benzene' is not"},
        {{"--diffusion"}, "--diffusion needs --solvent"},
        {{"--diffusion", "--radius1", "2", "--radius2", "3", "--distance", "5"},
         "--diffusion needs --solvent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inError);
        // Both commands take the run's options, so each row is tried with both and must be refused
        // in the same words.
        for (const char* command : {"run", "plot"}) {
            auto args = with(s1Args(), c.options);
            args.front() = command;
            // plot requires --out. Without it the refusal could be about the missing option
            // instead of the solvent, and the row would not test what it names.
            if (args.front() == std::string("plot")) args = with(args, {"--out", "unused.svg"});
            const auto result = runCli(args);
            EXPECT_EQ(result.status, 2);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
            EXPECT_NE(result.err.find(c.inError), std::string::npos) << result.err;
            // Each name is searched for with its quotation marks, so a name that is only part of a
            // longer one is not counted as listed.
            for (const auto name : kSolventNames)
                EXPECT_NE(result.err.find("\"" + std::string(name) + "\""), std::string::npos)
                    << name;
            EXPECT_NE(result.err.find("matched exactly"), std::string::npos) << result.err;
        }
    }
    // The path is relative, and the program inherits the test's working directory, so both mean
    // the same file. A refused command line must not leave a picture behind.
    EXPECT_FALSE(fs::exists("unused.svg"));
}

// A value that starts with -- is given with "="; a negative number is a value as it stands.
TEST(CliUsage, valuesThatLookLikeOptions) {
    // The line break at the end of `inReport` makes the title run to the end of its line, so a
    // title with something added after it does not match.
    const struct {
        std::vector<std::string> options;
        const char* inReport;
    } cases[] = {
        {{"--title=--cage"}, "Pathway: --cage\n"},
        {{"--title=-x"}, "Pathway: -x\n"},
        {{"--title", "-x"}, "Pathway: -x\n"},
    };
    auto untitled = s1Args();
    // Removes positions 1 and 2, the option and its value, and leaves "run" at 0. Each row below
    // brings its own --title, and a second one on the same command line would be refused with
    // status 2.
    untitled.erase(untitled.begin() + 1, untitled.begin() + 3);  // --title "CH4 + NH2"
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.back());
        const auto result = runCli(with(untitled, c.options));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(c.inReport), std::string::npos) << result.out;
    }
    // -1 reaches the run as a number, which refuses it: a negative count of paths would print a
    // negative rate constant.
    for (const auto& negative :
         {std::vector<std::string>{"--degeneracy", "-1"}, {"--degeneracy=-1"}}) {
        const auto result = runCli(with(untitled, negative));
        // Status 1, not 2, shows that the command line was accepted with either spelling and that
        // the refusal came later, from the run. The tag "[degeneracy]" checked below marks it as
        // one of the run's findings.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("degeneracy is -1.0:"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("[degeneracy]"), std::string::npos) << result.err;
    }
}

// The options given here and the arguments of s1Run must describe the same run: diffusion and data
// printing on, cage off, and the same solvent, radii and distance. Changing one side alone breaks
// the comparison.
TEST(CliRun, printsTheReportBlockOfTheRun) {
    auto args = s1Args();
    for (const char* extra : {"--diffusion", "--print-data", "--solvent", "Water", "--radius1", "2",
                              "--radius2", "3", "--distance", "5"})
        args.emplace_back(extra);
    const auto result = runCli(args);
    // ASSERT ends the test here on a failure, with the program's message shown, so that an empty
    // output is not compared with a whole report below.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, reportBlock(s1Run(false, true, true)));
}

TEST(CliRun, panelsPrintBothPanelBlocks) {
    auto args = s1Args();
    args.emplace_back("--cage");
    args.emplace_back("--panels");
    const auto result = runCli(args);
    ASSERT_EQ(result.status, 0) << result.err;
    // s1Run passes a solvent, radii and a distance that this command line does not give. With
    // diffusion off the two texts must still agree, so the panel blocks must not depend on those
    // values in that case.
    const auto run = s1Run(true, false, false);
    // The two blocks follow each other with nothing in between, and the first comes first.
    EXPECT_EQ(result.out, firstPanelBlock(run) + secondPanelBlock(run));
}

// A chemist's look at S1 (B2PLYP-D3): an H abstraction with a barrier of some kcal/mol,
// exergonic, tunnelling well above 1 at room temperature, and a bimolecular rate constant in
// M^-1 s^-1 between 1e-2 and 1e6.
TEST(CliRun, jsonCarriesEveryFieldAndPlausibleValues) {
    auto args = s1Args();
    args.emplace_back("--json");
    const auto result = runCli(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto j = nlohmann::json::parse(result.out);
    const auto& r = j["results"];
    EXPECT_DOUBLE_EQ(r["frequency_negative"].get<double>(), -1791.1825);
    EXPECT_DOUBLE_EQ(r["temp"].get<double>(), 298.15);
    // The bounds are wide on purpose of catching a wrong unit or sign, not a small shift in the
    // value. For the same step the plot test looks for 16.12; in hartree that would be about
    // 0.026, far below the lower bound.
    EXPECT_GT(r["Gact"].get<double>(), 5.0);
    EXPECT_LT(r["Gact"].get<double>(), 30.0);
    EXPECT_LT(r["Greact"].get<double>(), 0.0);
    EXPECT_GT(j["CalcularTunel"]["G"].get<double>(), 1.0);
    EXPECT_GT(r["rateCte"].get<double>(), 1e-2);
    EXPECT_LT(r["rateCte"].get<double>(), 1e6);
    // This value and the frequency above are compared with EXPECT_DOUBLE_EQ, which allows only a
    // few units in the last place, so a number rounded on its way into the JSON would fail.
    EXPECT_DOUBLE_EQ(j["inputs"]["React_1"]["zpe"].get<double>(), -40.438407);
    EXPECT_DOUBLE_EQ(j["inputs"]["degeneracy"].get<double>(), 1.0);
    EXPECT_TRUE(j["inputs"]["visc"].is_null());  // no solvent given
    // S1 is a clean step: no finding, and the list comes after the fields of before.
    ASSERT_TRUE(j["diagnostics"].is_array());
    EXPECT_TRUE(j["diagnostics"].empty());
    // nlohmann::json keeps the keys of an object sorted by name, so the order in which they were
    // written is lost in `j`. Parsing the text again as ordered_json keeps that order and lets the
    // last key be checked.
    const auto ordered = nlohmann::ordered_json::parse(result.out);
    EXPECT_EQ(std::prev(ordered.end()).key(), "diagnostics");
}

TEST(CliRun, failuresNameTheirCauseAndPrintNothing) {
    // `args` leaves out the command word, which the loop puts in front. The second row asks for a
    // job number that the file does not have, the third for a file that does not exist: both are
    // failed reads, but the message must tell them apart.
    const struct {
        std::vector<std::string> args;
        const char* inError;
    } cases[] = {
        {{"--react1", dataFile("s1_ch4_freq.out")}, "Please check your files"},
        {{"--ts", dataFile("s1_ts1_freq.out") + ":7"}, "s1_ts1_freq.out: no job 7"},
        {{"--ts", dataFile("missing.log")}, "missing.log"},
        // Only the transition state: its whole zero-point energy becomes the barrier.
        {{"--ts", dataFile("s1_ts1_freq.out")}, "Energy barrier or imaginary frequency exceeded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inError);
        auto args = c.args;
        args.insert(args.begin(), "run");
        const auto result = runCli(args);
        // These command lines are well formed, so the status is 1 and not 2; what fails is reading
        // the files or the run itself.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.inError), std::string::npos) << result.err;
    }
}

// Findings go to standard error, one per line, naming the role; the run's own error follows
// them. An error finding means no result.
TEST(CliDiagnostics, findingsGoToStandardErrorNamingTheRole) {
    const std::string ch4 = dataFile("s1_ch4_freq.out"), nh2 = dataFile("s1_nh2_freq.out"),
                      ts = dataFile("s1_ts1_freq.out"), ch3 = dataFile("s1_ch3_freq.out"),
                      nh3 = dataFile("s1_nh3_freq.out");
    // `lineStart` holds the severity and the role, `code` the kind of finding, and both must be on
    // one line. The status is a separate column because a warning does not decide it:
    // "[imaginary-in-minimum]" comes with status 1 in the second row and with 0 in the last.
    const struct {
        const char* what;
        std::vector<std::string> options;
        int status;
        const char* lineStart;
        const char* code;
    } cases[] = {
        {"no transition state",
         {"--react1", ch4},
         1,
         "error: Transition state: ",
         "[no-transition-state]"},
        {"the S1 TS as Product-1",
         {"--react1", ch4, "--react2", nh2, "--ts", ts, "--prod1", ts},
         1,
         "warning: Product-1: ",
         "[imaginary-in-minimum]"},
        {"a minimum as TS",
         {"--react1", ch4, "--react2", nh2, "--ts", ch4, "--prod1", ch3, "--prod2", nh3},
         1,
         "error: Transition state: ",
         "[ts-imaginary-count]"},
        {"Product-2 alone",
         {"--react1", ch4, "--react2", nh2, "--ts", ts, "--prod2", nh3},
         1,
         "error: Product-2: ",
         "[product-2-without-product-1]"},
        {"S4's product with one imaginary frequency",
         {"--react1", dataFile("scf_one_space_h_cbsqb3.log"), "--react2",
          dataFile("s4_ethene_cbsqb3.log"), "--ts", dataFile("s4_ts_cbsqb3.log"), "--prod1",
          dataFile("s4_ethyl_cbsqb3_one_imaginary.log")},
         0,
         "warning: Product-1: ",
         "[imaginary-in-minimum]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto args = c.options;
        args.insert(args.begin(), "run");
        const auto result = runCli(args);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_TRUE(hasLine(result.err, c.lineStart, c.code)) << result.err;
        if (c.status != 0) {
            EXPECT_EQ(result.out, "");
        } else {
            // With status 0 the report must be there from its first bytes even though a warning
            // was given. Warnings go to standard error and do not get into the report.
            EXPECT_EQ(result.out.rfind("Pathway: ", 0), 0u) << result.out;
        }
    }
}

TEST(CliDiagnostics, theRunsOwnErrorFollowsTheFindingsAsWorded) {
    const auto result = runCli({"run", "--react1", dataFile("s1_ch4_freq.out")});
    EXPECT_EQ(result.status, 1);
    // The line break after the code shows that the code ends its line.
    const auto finding = result.err.find("[no-transition-state]\n");
    // The leading line break makes this match only at the start of a later line, never at the very
    // start of standard error. If the error follows the finding directly, both searches share one
    // line break: the code with its brackets has 21 characters, so `error` is then `finding` + 21
    // and still the greater.
    const auto error = result.err.find("\nerror: Please check your files");
    ASSERT_NE(finding, std::string::npos) << result.err;
    ASSERT_NE(error, std::string::npos) << result.err;
    EXPECT_LT(finding, error);
}

// --strict turns warnings into a failure: nothing printed, no picture written.
TEST(CliDiagnostics, strictCountsWarningsAsErrors) {
    // The first two rows differ only in --strict, so the change of status from 0 to 1 is due to
    // that option. The last row shows that --strict alone does not make a run fail.
    const struct {
        std::vector<std::string> args;
        int status;
        bool printed;
    } cases[] = {
        {s4Args(), 0, true},
        {with(s4Args(), {"--strict"}), 1, false},
        {with(s4Args(), {"--strict", "--json"}), 1, false},
        {with(s1Args(), {"--strict"}), 0, true},  // no warning: nothing to count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, c.status) << result.err;
        // Compares two truth values, so it fails both when output is missing and when there is
        // some that should not be there.
        EXPECT_EQ(!result.out.empty(), c.printed);
        if (c.status == 1) {
            // The error line must name --strict; otherwise the user would see warnings only and
            // not learn why they ended in a failure.
            EXPECT_TRUE(hasLine(result.err, "error: ", "--strict")) << result.err;
        }
    }
}

TEST(CliJson, diagnosticsListEachFindingWithItsRoleAndFile) {
    const auto result = runCli(with(s4Args(), {"--json"}));
    ASSERT_EQ(result.status, 0) << result.err;
    // ordered_json is needed here because the loop compares the keys of each finding in the order
    // in which they were written; the sorted form would put "code" first.
    const auto j = nlohmann::ordered_json::parse(result.out);
    const auto& list = j["diagnostics"];
    ASSERT_TRUE(list.is_array());
    ASSERT_FALSE(list.empty());
    // Set when the product's finding is met. Without it the loop would pass on a list that lacks
    // this finding, since the checks on role and file run only inside the branch.
    bool productWarned = false;
    for (const auto& d : list) {
        std::vector<std::string> keys;
        for (const auto& item : d.items()) keys.push_back(item.key());
        // The comparison is of whole lists: a key that is missing, added or moved makes it fail,
        // so a change to the shape of a finding has to be made here too.
        EXPECT_EQ(keys, (std::vector<std::string>{"severity", "code", "role", "file", "message"}));
        EXPECT_EQ(d["severity"], "warning");  // S4 gives warnings only
        if (d["code"] == "imaginary-in-minimum") {
            productWarned = true;
            EXPECT_EQ(d["role"], "Product-1");
            EXPECT_EQ(d["file"], dataFile("s4_ethyl_cbsqb3_one_imaginary.log"));
            EXPECT_NE(d["message"].get<std::string>().find("imaginary"), std::string::npos);
        }
    }
    EXPECT_TRUE(productWarned);
    // The same findings as on standard error, one line each.
    EXPECT_EQ(static_cast<std::size_t>(std::count(result.err.begin(), result.err.end(), '\n')),
              list.size());
}

// --json failed with type_error.316 on a title or path that is not UTF-8; the bytes
// are replaced by U+FFFD there, while the report keeps them.
TEST(CliJson, textThatIsNotUtf8IsReplaced) {
    const fs::path dir =
        fs::temp_directory_path() / ("kinetra-cli-utf8-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The byte 0xff does not occur in valid UTF-8. It is put in the file's name, and not only in
    // the title, because the path reaches the JSON by a field of its own.
    const fs::path ts = dir / "ts\xff.out";
    fs::copy_file(dataFile("s1_ts1_freq.out"), ts);
    auto args = s1Args();
    // Positions in s1Args(): 0 is the command, 1 and 2 are --title and its value, 3 to 6 the two
    // reactants, 7 and 8 --ts and its value. Adding an argument in front of these moves them, and
    // this test would then replace the wrong ones.
    args[2] = "CH4 \xfe NH2";
    args[8] = ts.string();
    const auto report = runCli(args);
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_NE(report.out.find("CH4 \xfe NH2"), std::string::npos);
    // The same arguments as for the report above, with --json added, so the two results differ
    // only in the form of the output.
    const auto result = runCli(with(args, {"--json"}));
    // Removed before the ASSERT that follows, which would otherwise leave the folder behind when
    // it ends the test early.
    fs::remove_all(dir);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto j = nlohmann::json::parse(result.out);
    // The bytes ef bf bd are U+FFFD in UTF-8. The single byte fe becomes one such character, and
    // the text on both sides of it, spaces included, stays unchanged.
    EXPECT_EQ(j["inputs"]["title"], "CH4 \xef\xbf\xbd NH2");
    EXPECT_EQ(j["inputs"]["trasition_rate"]["source"]["file"],
              (dir / "ts\xef\xbf\xbd.out").string());
}

// A full disk or a closed standard output used to exit 0 with nothing written.
TEST(CliOutput, aFailedWriteOfStandardOutputExitsOne) {
    // On Linux, writing to /dev/full fails as on a full disk, and ">&-" starts the program with
    // standard output closed. The rows cover the report, the JSON, the panels, the structures and
    // the helps, so that a write whose result is not checked in one of them shows up.
    const struct {
        std::vector<std::string> args;
        const char* redirect;
        const char* reason;
    } cases[] = {
        {s1Args(), ">/dev/full", "No space left on device"},
        {with(s1Args(), {"--json"}), ">/dev/full", "No space left on device"},
        {with(s1Args(), {"--panels"}), ">/dev/full", "No space left on device"},
        {{"structures", dataFile("s1_ts1_freq.out")}, ">/dev/full", "No space left on device"},
        {{"--help"}, ">/dev/full", "No space left on device"},
        {{"run", "--help"}, ">/dev/full", "No space left on device"},
        {s1Args(), ">&-", "Bad file descriptor"},
        {{"structures", dataFile("s1_ts1_freq.out")}, ">&-", "Bad file descriptor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back() + std::string(" ") + c.redirect);
        const auto result = runCli(c.args, c.redirect);
        EXPECT_EQ(result.status, 1);
        // The whole of standard error is compared, not a part of it: one line with the system's
        // reason and nothing else. This works for the run rows because S1 gives no findings.
        EXPECT_EQ(result.err, std::string("error: cannot write the output: ") + c.reason + "\n");
    }
}

#ifdef KINETRA_WITH_PLOT
// The S1 step as a plot command. Only the first word is changed and --out is added at the end, so
// the species options are the same as for run.
std::vector<std::string> s1PlotArgs(const std::string& out) {
    auto args = s1Args();
    args.front() = "plot";
    args.insert(args.end(), {"--out", out});
    return args;
}

// The pixels-per-metre of a PNG's pHYs chunk, or 0 when it has none.
unsigned pngPixelsPerMetre(const std::string& png) {
    // In a PNG chunk the data follow the four letters of the type. For pHYs they begin with the
    // horizontal pixels per unit, four bytes with the highest first, so the number lies at `at` +
    // 4 to `at` + 7. A text that ends before `at` + 8 gives 0.
    const auto at = png.find("pHYs");
    if (at == std::string::npos || at + 8 > png.size()) return 0;
    unsigned value = 0;
    // Each step shifts the earlier bytes up and adds the next one: 00 00 2e 23 gives 0x2e23, which
    // is 11811. The cast to unsigned char matters where char is signed, since a byte from 0x80 up
    // would become negative and fill the upper bits.
    for (std::size_t i = at + 4; i < at + 8; ++i)
        value = value << 8 | static_cast<unsigned char>(png[i]);
    return value;
}

// The suffixes are written as .svg, .PNG and .Pdf, so the choice of format must not depend on
// upper or lower case. Each file is checked by its content, because a name alone would not show
// that the right format was written.
TEST(CliPlot, writesSvgPngOrPdfByTheSuffixAndPrintsNothing) {
    const fs::path dir =
        fs::temp_directory_path() / ("kinetra-cli-plot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto svg = runCli(s1PlotArgs((dir / "step.svg").string()));
    EXPECT_EQ(svg.status, 0) << svg.err;
    EXPECT_EQ(svg.out, "");
    EXPECT_EQ(svg.err, "");
    const std::string text = slurp(dir / "step.svg");
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("16.12"), std::string::npos);  // the Gibbs energy of activation
    EXPECT_NE(text.find("s1_ts1_freq.out"), std::string::npos);

    auto args = s1PlotArgs((dir / "eckart.PNG").string());
    args.insert(args.end(), {"--picture", "eckart"});
    const auto png = runCli(args);
    EXPECT_EQ(png.status, 0) << png.err;
    const std::string bytes = slurp(dir / "eckart.PNG");
    // The eight bytes with which a PNG file begins.
    EXPECT_EQ(bytes.rfind("\x89PNG\r\n\x1a\n", 0), 0u);
    // 300 dots per inch over 0.0254 metres per inch is 11811.02, stored as the whole number 11811.
    EXPECT_EQ(pngPixelsPerMetre(bytes), 11811u);  // 300 dpi

    // A PDF of one page, drawn as vectors: no image in it.
    const auto pdf = runCli(s1PlotArgs((dir / "step.Pdf").string()));
    EXPECT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_EQ(pdf.out, "");
    const std::string document = slurp(dir / "step.Pdf");
    EXPECT_EQ(document.rfind("%PDF-", 0), 0u);
    std::size_t pages = 0;
    // The text searched for is also the start of "/Type /Pages", the node that groups the pages.
    // The comparison over 12 characters, one more than the search, tells the two apart: it adds 0
    // for "/Type /Pages" and 1 for a page. Going on from `at` + 1 keeps the same match from being
    // found again.
    for (auto at = document.find("/Type /Page"); at != std::string::npos;
         at = document.find("/Type /Page", at + 1))
        pages += document.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 1u);
    EXPECT_EQ(document.find("/Subtype /Image"), std::string::npos) << "drawn as vectors";

    // "--out .svg" was refused as not ending in .svg.
    for (const char* name : {".svg", ".PNG", "a.b.Svg"}) {
        // ".svg" and ".PNG" are whole names that consist of the suffix; std::filesystem treats
        // such a name as having no extension, so the suffix has to be read from the end of the
        // name itself. "a.b.Svg" shows that only the last dot counts.
        SCOPED_TRACE(name);
        const auto result = runCli(s1PlotArgs((dir / name).string()));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(fs::is_regular_file(dir / name));
    }
    fs::remove_all(dir);
}

// Five files all called freq.out must not all read "freq.out" under the levels: the picture
// names each species by the shortest distinct end of its path.
TEST(CliPlot, speciesThatShareAFileNameAreToldApart) {
    const fs::path dir =
        fs::temp_directory_path() / ("kinetra-cli-names-" + std::to_string(::getpid()));
    // Pairs of an option and the name used both for the species' folder and for its data file. The
    // transition state is therefore "ts1", as in s1_ts1_freq.out, and not "ts" like its option.
    const std::vector<std::pair<std::string, std::string>> species = {{"--react1", "ch4"},
                                                                      {"--react2", "nh2"},
                                                                      {"--ts", "ts1"},
                                                                      {"--prod1", "ch3"},
                                                                      {"--prod2", "nh3"}};
    std::vector<std::string> args = {"plot", "--picture", "profile", "--out",
                                     (dir / "step.svg").string()};
    for (const auto& [option, name] : species) {
        fs::create_directories(dir / name);
        fs::copy_file(dataFile("s1_" + name + "_freq.out"), dir / name / "freq.out");
        args.insert(args.end(), {option, (dir / name / "freq.out").string()});
    }
    const auto result = runCli(args);
    // The picture is read before its folder is removed, and the folder is removed before the
    // ASSERT that may end the test. If no picture was written, slurp gives an empty text and the
    // status check below reports the cause.
    const std::string text = slurp(dir / "step.svg");
    fs::remove_all(dir);
    ASSERT_EQ(result.status, 0) << result.err;
    // "freq.out" is common to all five paths, so the shortest end that differs takes in the folder
    // as well: "ch4/freq.out", "nh2/freq.out" and so on.
    for (const auto& [option, name] : species)
        EXPECT_NE(text.find(name + "/freq.out"), std::string::npos) << name;
}

// No picture is written when the run gives an error finding, or a warning under --strict.
TEST(CliPlot, aPictureOnlyForAProducedRun) {
    const fs::path out =
        fs::temp_directory_path() / ("kinetra-cli-produced-" + std::to_string(::getpid()) + ".svg");
    auto s4 = s4Args();
    s4.front() = "plot";
    auto minimumAsTs = s1Args();
    minimumAsTs.front() = "plot";
    // Position 8 is the value of --ts in s1Args(). Methane at its minimum takes the place of the
    // transition state, which gives an error finding without any --strict.
    minimumAsTs[8] = dataFile("s1_ch4_freq.out");
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"warnings", s4, 0},
        {"warnings, strict", with(s4, {"--strict"}), 1},
        {"an error finding", minimumAsTs, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier row or an earlier run may have left, so that the existence check
        // below speaks for this row alone.
        fs::remove(out);
        const auto result = runCli(with(c.args, {"--out", out.string()}));
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(result.out, "");
        // Checked in both directions: the picture must be there after status 0 and must be absent
        // otherwise, so a file written before the findings are judged would be noticed.
        EXPECT_EQ(fs::exists(out), c.status == 0);
        EXPECT_TRUE(hasLine(result.err, c.status == 0 ? "warning: " : "error: ", "")) << result.err;
    }
    fs::remove(out);
}

TEST(CliPlot, anUnwritableFileOrAFailedRunExitsOne) {
    // The run itself succeeds here and only the writing fails, since the folder does not exist.
    // The message has to name the path, because nothing is wrong with the input files.
    const auto unwritable = runCli(s1PlotArgs("/no/such/folder/step.png"));
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err.rfind("error: ", 0), 0u) << unwritable.err;
    EXPECT_NE(unwritable.err.find("/no/such/folder/step.png"), std::string::npos) << unwritable.err;

    const fs::path out =
        fs::temp_directory_path() / ("kinetra-cli-unused-" + std::to_string(::getpid()) + ".svg");
    const auto failed = runCli({"plot", "--ts", dataFile("missing.log"), "--out", out.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("missing.log"), std::string::npos) << failed.err;
    // The read fails before there is anything to draw, so not even an empty file may remain at the
    // path given by --out.
    EXPECT_FALSE(fs::exists(out));
}
#endif

TEST(CliPlot, badCommandLinesExitTwo) {
    // The rows depend on the build. With KINETRA_WITH_PLOT they test plot's own options; without
    // it a well-formed plot command must itself be refused as a bad command line. The suffix rows
    // show that it must include the dot ("svg" is refused) and stand at the end ("step.svg.txt" is
    // refused).
    const struct {
        std::vector<std::string> args;
        const char* inError;
    } cases[] = {
#ifdef KINETRA_WITH_PLOT
        {{"plot", "--ts", "ts.log"}, "--out is required"},
        {{"plot", "--out"}, "--out"},
        {{"plot", "--out", "step.jpg"}, "--out: 'step.jpg' does not end in .svg, .png or .pdf"},
        {{"plot", "--out", "step.svg.txt"}, "does not end in .svg, .png or .pdf"},
        {{"plot", "--out", "svg"}, "does not end in .svg, .png or .pdf"},
        {{"plot", "--out", "step.svg", "--picture", "sideways"},
         "--picture takes profile, eckart or both"},
        {{"plot", "--out", "step.svg", "--panels"}, "--panels"},
        {{"plot", "--out", "step.svg", "--bogus"}, "--bogus"},
        {{"plot", "--out", "--ts", "ts.log"}, "--out needs a value, not the option --ts"},
#else
        {{"plot", "--out", "step.svg"}, "plot needs the build with Qt"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inError);
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.inError), std::string::npos) << result.err;
    }
}

TEST(CliJobSource, aSuffixCountsOnlyWhenItIsAllDigits) {
    // The split is made at the last colon: "d:1:2" gives the path "d:1" and job 2. When what
    // follows is empty or not all digits, the whole text stays the path, so "a:b.log" can name a
    // file. ":3" also stays whole, since nothing would be left for the path.
    const struct {
        const char* text;
        const char* path;
        int job;  // -1: none
    } cases[] = {
        {"ts.log", "ts.log", -1},   {"ts.log:1", "ts.log", 1},  {"ts.log:0", "ts.log", 0},
        {"a:b.log", "a:b.log", -1}, {"ts.log:", "ts.log:", -1}, {"ts.log:1a", "ts.log:1a", -1},
        {"d:1:2", "d:1", 2},        {":3", ":3", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto source = cli::parseJobSource(c.text);
        EXPECT_EQ(source.path, c.path);
        // Turns a missing job number into -1, so that it can be compared with the table. Job 0 is
        // a number like the others and must not be taken for "none", which the row "ts.log:0"
        // checks.
        EXPECT_EQ(source.job ? static_cast<int>(*source.job) : -1, c.job);
    }
}

}  // namespace
}  // namespace kinetra
