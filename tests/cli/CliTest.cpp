// kinetra-cli end to end: the bytes it prints must be those the core's text functions give, and
// its exit status must tell a failed read or run (1) from a bad command line (2).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

const std::string kData = KINETRA_TEST_DATA;

std::string dataFile(const std::string& name) { return kData + "/" + name; }

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

CliResult runCli(const std::vector<std::string>& args) {
    const fs::path dir = fs::temp_directory_path() / ("kinetra-cli-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string command = quoted(KINETRA_CLI);
    for (const auto& a : args) command += " " + quoted(a);
    command += " >" + quoted((dir / "out").string()) + " 2>" + quoted((dir / "err").string());
    const int raw = std::system(command.c_str());
    CliResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = slurp(dir / "out");
    result.err = slurp(dir / "err");
    fs::remove_all(dir);
    return result;
}

// The S1 reaction step: CH4 + NH2 -> CH3 + NH3.
std::vector<std::string> s1Args() {
    return {"run", "--title", "CH4 + NH2", "--react1", dataFile("s1_ch4_freq.out"),
            "--react2", dataFile("s1_nh2_freq.out"), "--ts", dataFile("s1_ts1_freq.out"),
            "--prod1", dataFile("s1_ch3_freq.out"), "--prod2", dataFile("s1_nh3_freq.out")};
}

EstructuraPtr lastJob(const std::string& name) {
    return read_log_gaussian(dataFile(name)).Estructuras.back();
}

Ejecucion s1Run(bool cage, bool diffusion, bool printData) {
    Ejecucion run("CH4 + NH2", lastJob("s1_ch4_freq.out"), lastJob("s1_nh2_freq.out"),
                  lastJob("s1_ts1_freq.out"), lastJob("s1_ch3_freq.out"),
                  lastJob("s1_nh3_freq.out"), cage, diffusion, "Water", 2.0, 3.0, 5.0, 1.0,
                  printData);
    run.run();
    return run;
}

TEST(CliStructures, printsTheReadersTextFormByteForByte) {
    const auto result = runCli({"structures", dataFile("s1_ts1_freq.out")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, read_log_gaussian(dataFile("s1_ts1_freq.out")).text());
    EXPECT_EQ(result.out.rfind("0 ", 0), 0u);
}

TEST(CliStructures, aFileWithoutJobsPrintsNothing) {
    const fs::path empty = fs::temp_directory_path() / "kinetra-cli-no-jobs.log";
    std::ofstream(empty) << " Entering Gaussian System\n no job here\n";
    const auto result = runCli({"structures", empty.string()});
    fs::remove(empty);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

TEST(CliStructures, aFailedReadPrintsOnlyTheError) {
    const auto result = runCli({"structures", dataFile("no-such-file.log")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("no-such-file.log"), std::string::npos) << result.err;
}

TEST(CliUsage, badCommandLinesExitTwoWithUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"structures"},
        {"structures", "a.log", "b.log"},
        {"run", "--ts"},
        {"run", "--bogus"},
        {"run", "--panels", "--json"},
        {"run", "--radius1", "two"},
        {"run", "--degeneracy", " "},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.empty() ? std::string("(none)") : args.back());
        const auto result = runCli(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("Usage:"), std::string::npos);
    }
}

TEST(CliUsage, helpGoesToStandardOutput) {
    const auto result = runCli({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("kinetra-cli run"), std::string::npos);
    EXPECT_NE(result.out.find("kinetra-cli structures FILE"), std::string::npos);
}

TEST(CliRun, printsTheReportBlockOfTheRun) {
    auto args = s1Args();
    for (const char* extra : {"--diffusion", "--print-data", "--solvent", "Water", "--radius1",
                              "2", "--radius2", "3", "--distance", "5"})
        args.emplace_back(extra);
    const auto result = runCli(args);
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
    const auto run = s1Run(true, false, false);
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
    EXPECT_GT(r["Gact"].get<double>(), 5.0);
    EXPECT_LT(r["Gact"].get<double>(), 30.0);
    EXPECT_LT(r["Greact"].get<double>(), 0.0);
    EXPECT_GT(j["CalcularTunel"]["G"].get<double>(), 1.0);
    EXPECT_GT(r["rateCte"].get<double>(), 1e-2);
    EXPECT_LT(r["rateCte"].get<double>(), 1e6);
    EXPECT_DOUBLE_EQ(j["inputs"]["React_1"]["zpe"].get<double>(), -40.438407);
    EXPECT_DOUBLE_EQ(j["inputs"]["degeneracy"].get<double>(), 1.0);
    EXPECT_TRUE(j["inputs"]["visc"].is_null());  // no solvent given
}

TEST(CliRun, failuresNameTheirCauseAndPrintNothing) {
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
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.inError), std::string::npos) << result.err;
    }
}

std::vector<std::string> s1PlotArgs(const std::string& out) {
    auto args = s1Args();
    args.front() = "plot";
    args.insert(args.end(), {"--out", out});
    return args;
}

#ifdef KINETRA_WITH_PLOT
// The pixels-per-metre of a PNG's pHYs chunk, or 0 when it has none.
unsigned pngPixelsPerMetre(const std::string& png) {
    const auto at = png.find("pHYs");
    if (at == std::string::npos || at + 8 > png.size()) return 0;
    unsigned value = 0;
    for (std::size_t i = at + 4; i < at + 8; ++i) value = value << 8 | static_cast<unsigned char>(png[i]);
    return value;
}

TEST(CliPlot, writesSvgOrPngByTheSuffixAndPrintsNothing) {
    const fs::path dir = fs::temp_directory_path() / ("kinetra-cli-plot-" + std::to_string(::getpid()));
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
    EXPECT_EQ(bytes.rfind("\x89PNG\r\n\x1a\n", 0), 0u);
    EXPECT_EQ(pngPixelsPerMetre(bytes), 11811u);  // 300 dpi
    fs::remove_all(dir);
}

TEST(CliPlot, anUnwritableFileOrAFailedRunExitsOne) {
    const auto unwritable = runCli(s1PlotArgs("/no/such/folder/step.png"));
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err.rfind("error: ", 0), 0u) << unwritable.err;
    EXPECT_NE(unwritable.err.find("/no/such/folder/step.png"), std::string::npos) << unwritable.err;

    const fs::path out = fs::temp_directory_path() / ("kinetra-cli-unused-" + std::to_string(::getpid()) + ".svg");
    const auto failed = runCli({"plot", "--ts", dataFile("missing.log"), "--out", out.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("missing.log"), std::string::npos) << failed.err;
    EXPECT_FALSE(fs::exists(out));
}
#endif

TEST(CliPlot, badCommandLinesExitTwo) {
    const struct {
        std::vector<std::string> args;
        const char* inError;
    } cases[] = {
#ifdef KINETRA_WITH_PLOT
        {{"plot", "--ts", "ts.log"}, "plot needs --out"},
        {{"plot", "--out"}, "--out needs a value"},
        {{"plot", "--out", "step.jpg"}, "does not end in .svg or .png"},
        {{"plot", "--out", "step.svg", "--picture", "sideways"}, "--picture takes profile, eckart or both"},
        {{"plot", "--out", "step.svg", "--panels"}, "plot writes a picture"},
        {{"plot", "--out", "step.svg", "--bogus"}, "--bogus"},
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
    const struct {
        const char* text;
        const char* path;
        int job;  // -1: none
    } cases[] = {
        {"ts.log", "ts.log", -1},      {"ts.log:1", "ts.log", 1},   {"ts.log:0", "ts.log", 0},
        {"a:b.log", "a:b.log", -1},    {"ts.log:", "ts.log:", -1},  {"ts.log:1a", "ts.log:1a", -1},
        {"d:1:2", "d:1", 2},           {":3", ":3", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto source = cli::parseJobSource(c.text);
        EXPECT_EQ(source.path, c.path);
        EXPECT_EQ(source.job ? static_cast<int>(*source.job) : -1, c.job);
    }
}

}  // namespace
}  // namespace kinetra
