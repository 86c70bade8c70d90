// SPDX-License-Identifier: MIT
// kinetra-cli batch end to end: each step's numbers are those `run` prints for it, the output is
// the same on one thread or four, a failing step leaves the others complete with exit 1, shards
// add up to the whole, and a project's mistakes are listed at their line and column.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include "CliRun.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace kinetra {
namespace {

namespace fs = std::filesystem;

using namespace cli_testing;

const std::string kRealSteps = kData + "/projects/real_steps.toml";

// A folder of this test process, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& name = "project")
        : path_(fs::temp_directory_path() /
                ("kinetra-batch-cli-" + std::to_string(::getpid()) + "-" + name)) {
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
        return (path_ / name).string();
    }

private:
    fs::path path_;
};

using CsvRow = std::vector<std::string>;

// RFC 4180, as the batch writes it: quoted fields may hold commas and doubled quotes.
std::vector<CsvRow> parseCsv(const std::string& text) {
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string field;
    bool quotedField = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quotedField) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quotedField = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quotedField = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

double parsed(const std::string& text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

struct StepLine {
    const char* name;
    std::vector<const char*> reactants;
    const char* ts;
    std::vector<const char*> products;
    const char* degeneracy;
    bool fails;
};

// Three real steps and two that cannot run: a single-point transition state and a job that
// the file does not have.
const StepLine kClassicSteps[] = {
    {"CH4+NH2",
     {"s1_ch4_freq.out", "s1_nh2_freq.out"},
     "s1_ts1_freq.out",
     {"s1_ch3_freq.out", "s1_nh3_freq.out"},
     "4",
     false},
    {"single point TS",
     {"s1_ch4_freq.out", "s1_nh2_freq.out"},
     "two_jobs_second_single_point.log:1",
     {"s1_ch3_freq.out", "s1_nh3_freq.out"},
     "1",
     true},
    {"C2H6+NH2",
     {"s2_c2h6_freq.out", "s1_nh2_freq.out"},
     "s2_ts2_freq.out",
     {"s2_c2h5_freq.out", "s1_nh3_freq.out"},
     "6",
     false},
    {"job out of range", {"s1_ch4_freq.out"}, "s1_ts1_freq.out:7", {"s1_ch3_freq.out"}, "1", true},
    {"NH2+N2H3",
     {"s6_nh2_freq.out", "s6_n2h3_freq.out"},
     "s6_ts_triplet_freq.out",
     {"s6_nh_freq.out", "s6_n2h4_freq.out"},
     "1",
     false},
};

// The project of kClassicSteps: one species per use, named after its place, absolute paths.
std::string classicProject() {
    std::string species, steps;
    int n = 0;
    auto add = [&](const std::string& source) {
        const std::string name = "s" + std::to_string(n++);
        const auto colon = source.find(':');
        species += "[species." + name + "]\nfile = \"" + dataFile(source.substr(0, colon)) + "\"\n";
        if (colon != std::string::npos) species += "job = " + source.substr(colon + 1) + "\n";
        return "\"" + name + "\"";
    };
    for (const StepLine& s : kClassicSteps) {
        std::string reactants, products;
        for (const char* r : s.reactants) reactants += (reactants.empty() ? "" : ", ") + add(r);
        const std::string ts = add(s.ts);
        for (const char* p : s.products) products += (products.empty() ? "" : ", ") + add(p);
        steps += "[[step]]\nname = \"" + std::string(s.name) + "\"\nreactants = [" + reactants +
                 "]\nts = " + ts + "\nproducts = [" + products + "]\ndegeneracy = " + s.degeneracy +
                 "\n";
    }
    return species + steps;
}

std::vector<std::string> runArgs(const StepLine& s) {
    std::vector<std::string> args = {"run",          "--json",     "--title", s.name,
                                     "--degeneracy", s.degeneracy, "--ts",    dataFile(s.ts)};
    const char* reactants[] = {"--react1", "--react2"};
    const char* products[] = {"--prod1", "--prod2"};
    for (std::size_t i = 0; i < s.reactants.size(); ++i)
        args.insert(args.end(), {reactants[i], dataFile(s.reactants[i])});
    for (std::size_t i = 0; i < s.products.size(); ++i)
        args.insert(args.end(), {products[i], dataFile(s.products[i])});
    return args;
}

// The batch of classic runs gives, step by step, the numbers and the JSON that `run --json`
// prints for the same files and options; the failing steps fail alone.
TEST(CliBatch, classicStepsGiveTheNumbersOfRun) {
    const TempFolder folder;
    const std::string project = folder.write("classic.toml", classicProject());
    const auto csv = runCli({"batch", project, "--csv", "--jobs", "3"});
    const auto json = runCli({"batch", project, "--json"});
    EXPECT_EQ(csv.status, 1) << csv.err;
    EXPECT_EQ(json.status, 1) << json.err;
    const auto rows = parseCsv(csv.out);
    const auto list = nlohmann::json::parse(json.out);
    const CsvRow header = {"step",     "dG_rxn",   "dG_act", "dH_rxn", "dH_act",
                           "dZPE_rxn", "dZPE_act", "kappa",  "k",      "error"};
    ASSERT_EQ(rows.size(), std::size(kClassicSteps) + 1) << csv.out;
    EXPECT_EQ(rows[0], header);
    ASSERT_EQ(list.size(), std::size(kClassicSteps));
    for (std::size_t i = 0; i < std::size(kClassicSteps); ++i) {
        const StepLine& s = kClassicSteps[i];
        SCOPED_TRACE(s.name);
        const CsvRow& row = rows[i + 1];
        ASSERT_EQ(row.size(), header.size());
        EXPECT_EQ(row[0], s.name);
        EXPECT_EQ(list[i]["step"], s.name);
        const auto single = runCli(runArgs(s));
        EXPECT_EQ(single.status, s.fails ? 1 : 0) << single.err;
        if (s.fails) {
            EXPECT_NE(row.back(), "");
            EXPECT_EQ(list[i]["error"], row.back());
            for (std::size_t c = 1; c + 1 < row.size(); ++c) EXPECT_EQ(row[c], "") << c;
            EXPECT_NE(csv.err.find("step '" + std::string(s.name) + "': error: "),
                      std::string::npos)
                << csv.err;
            continue;
        }
        const auto run = nlohmann::json::parse(single.out);
        const auto& r = run["results"];
        const double expected[] = {r["Greact"],
                                   r["Gact"],
                                   r["dH_react"],
                                   r["dHact"],
                                   r["Zreact"],
                                   r["Zact"],
                                   run["CalcularTunel"]["G"],
                                   r["rateCte"]};
        for (std::size_t c = 0; c < std::size(expected); ++c)
            EXPECT_EQ(parsed(row[c + 1]), expected[c]) << header[c + 1];
        EXPECT_EQ(row.back(), "");
        EXPECT_TRUE(list[i]["error"].is_null());
        for (const char* key : {"inputs", "results", "CalcularTunel", "diagnostics"})
            EXPECT_EQ(list[i][key], run[key]) << key;
    }
}

// A scan's rows, one per temperature; the same bytes on one thread as on four.
TEST(CliBatch, realStepsPrintTheSameOnOneThreadAsOnFour) {
    const auto csv = runCli({"batch", kRealSteps, "--csv", "--jobs", "1"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    for (const std::string format : {"--csv", "--json", ""}) {  // "": the table
        SCOPED_TRACE(format);
        std::vector<std::string> args = {"batch", kRealSteps};
        if (!format.empty()) args.push_back(format);
        args.emplace_back("--jobs=1");
        const auto one = runCli(args);
        args.back() = "--jobs=4";
        const auto four = runCli(args);
        EXPECT_EQ(one.status, 0);
        EXPECT_EQ(four.out, one.out);
        EXPECT_EQ(four.err, one.err);
    }
    const auto rows = parseCsv(csv.out);
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(rows[0], (CsvRow{"step", "T", "dG_act", "dH_act", "dS_act", "dG_rxn", "dH_rxn",
                               "kappa", "k_tst", "k", "error"}));
    const std::vector<std::string> steps = {"CH4+NH2", "C2H6+NH2", "NH2+N2H3", "H+C2H4"};
    const double temperatures[4][4] = {{298.15, 400, 500, 1000},
                                       {298.15, 400, 500, 1000},
                                       {298.15, 400, 500, 1000},
                                       {300, 400, 500, 600}};
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], steps[(i - 1) / 4]);
        EXPECT_EQ(parsed(rows[i][1]), temperatures[(i - 1) / 4][(i - 1) % 4]);
        // k is kappa k_tst, less where diffusion limits it (the addition in water).
        const double kappa = parsed(rows[i][7]), kTst = parsed(rows[i][8]), k = parsed(rows[i][9]);
        EXPECT_LE(k, kappa * kTst * (1 + 1e-12));
        if (rows[i][0] != "H+C2H4") {
            EXPECT_DOUBLE_EQ(k, kappa * kTst);
        }
    }
    const auto json = nlohmann::ordered_json::parse(runCli({"batch", kRealSteps, "--json"}).out);
    ASSERT_EQ(json.size(), 4u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json[0].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"step", "error", "points", "arrhenius",
                                              "modified_arrhenius", "diagnostics"}));
    EXPECT_EQ(json[0]["points"][0]["k"].get<double>(), parsed(rows[1][9]));
    EXPECT_GT(json[0]["arrhenius"]["Ea_kcal"].get<double>(), 0.0);
    EXPECT_EQ(json[3]["points"].size(), 4u);
}

// A scanned step's object holds what `scan --json` prints for the same files and options.
TEST(CliBatch, scannedStepsGiveTheJsonOfScan) {
    const auto batch = runCli({"batch", kRealSteps, "--json", "--steps", "CH4+NH2"});
    ASSERT_EQ(batch.status, 0) << batch.err;
    const auto scan = runCli({"scan",           "--json",
                              "--react1",       dataFile("s1_ch4_freq.out"),
                              "--react2",       dataFile("s1_nh2_freq.out"),
                              "--ts",           dataFile("s1_ts1_freq.out"),
                              "--prod1",        dataFile("s1_ch3_freq.out"),
                              "--prod2",        dataFile("s1_nh3_freq.out"),
                              "--degeneracy",   "4",
                              "--temperatures", "298.15,400,500,1000",
                              "--qrrho",        "grimme",
                              "--tunnelling",   "eckart"});
    ASSERT_EQ(scan.status, 0) << scan.err;
    const auto step = nlohmann::json::parse(batch.out).at(0);
    const auto single = nlohmann::json::parse(scan.out);
    ASSERT_EQ(single["points"].size(), 4u);
    for (const char* key : {"points", "arrhenius", "modified_arrhenius", "diagnostics"})
        EXPECT_EQ(step[key], single[key]) << key;
}

TEST(CliBatch, shardsAddUpToTheWholeInProjectOrder) {
    const auto whole = parseCsv(runCli({"batch", kRealSteps, "--csv"}).out);
    std::vector<CsvRow> joined;
    for (const char* shard : {"0/3", "1/3", "2/3"}) {
        const auto result = runCli({"batch", kRealSteps, "--csv", "--shard", shard});
        EXPECT_EQ(result.status, 0) << result.err;
        auto rows = parseCsv(result.out);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], whole[0]);
        joined.insert(joined.end(), rows.begin() + 1, rows.end());
    }
    // Shard 0/3 holds steps 0 and 3: its rows come first, in project order.
    EXPECT_EQ(joined.front()[0], "CH4+NH2");
    EXPECT_EQ(joined[4][0], "H+C2H4");
    std::vector<CsvRow> rest(whole.begin() + 1, whole.end());
    std::sort(rest.begin(), rest.end());
    std::sort(joined.begin(), joined.end());
    EXPECT_EQ(joined, rest);

    const auto named =
        parseCsv(runCli({"batch", kRealSteps, "--csv", "--steps", "H+C2H4,CH4+NH2"}).out);
    ASSERT_EQ(named.size(), 9u);
    EXPECT_EQ(named[1][0], "CH4+NH2");
    EXPECT_EQ(named[8][0], "H+C2H4");
}

// A scan that cannot be had is one row, T empty, with its error; the other steps are complete.
// Runs beside scans take the columns of both, the run's T its species'.
TEST(CliBatch, aFailedScanIsOneRowWithItsError) {
    const TempFolder folder;
    const std::string scan = "temperatures = [300.0, 400.0]\n";
    const std::string project = folder.write(
        "scan.toml",
        "[species.ch4]\nfile = \"" + dataFile("s1_ch4_freq.out") +
            "\"\n"
            "[species.nh2]\nfile = \"" +
            dataFile("s1_nh2_freq.out") +
            "\"\n"
            "[species.ts]\nfile = \"" +
            dataFile("s1_ts1_freq.out") +
            "\"\n"
            "[species.ch3]\nfile = \"" +
            dataFile("s1_ch3_freq.out") +
            "\"\n"
            "[species.nh3]\nfile = \"" +
            dataFile("s1_nh3_freq.out") +
            "\"\n"
            "[species.sp]\nfile = \"" +
            dataFile("two_jobs_second_single_point.log") +
            "\"\njob = 1\n"
            "[[step]]\nname = \"single point, \\\"TS\\\"\"\nreactants = [\"ch4\", "
            "\"nh2\"]\nts = \"sp\"\n" +
            scan + "[[step]]\nname = \"good\"\nreactants = [\"ch4\", \"nh2\"]\nts = \"ts\"\n" +
            scan +
            "[[step]]\nname = \"run\"\nreactants = [\"ch4\", \"nh2\"]\nts = \"ts\"\n"
            "products = [\"ch3\", \"nh3\"]\n");
    const auto result = runCli({"batch", project, "--csv"});
    EXPECT_EQ(result.status, 1);
    const auto rows = parseCsv(result.out);
    ASSERT_EQ(rows.size(), 5u) << result.out;
    EXPECT_EQ(rows[0], (CsvRow{"step", "T", "dG_rxn", "dG_act", "dH_rxn", "dH_act", "dZPE_rxn",
                               "dZPE_act", "dS_act", "kappa", "k_tst", "k", "error"}));
    EXPECT_EQ(rows[1][0], "single point, \"TS\"");
    for (std::size_t c = 1; c + 1 < rows[1].size(); ++c) EXPECT_EQ(rows[1][c], "");
    EXPECT_NE(rows[1].back().find("two_jobs_second_single_point.log"), std::string::npos);
    EXPECT_EQ(rows[2][0], "good");
    EXPECT_EQ(rows[3][1], "400.0");
    EXPECT_EQ(rows[3][6], "");  // a scan has no ZPE differences
    EXPECT_NE(rows[3][8], "");
    EXPECT_EQ(rows[3].back(), "");
    EXPECT_EQ(rows[4][0], "run");
    EXPECT_EQ(rows[4][1], "298.15");
    EXPECT_NE(rows[4][6], "");
    EXPECT_EQ(rows[4][8], "");  // nor a run an activation entropy
    EXPECT_NE(result.err.find("error: 1 of 3 steps failed"), std::string::npos) << result.err;
}

TEST(CliBatch, aProjectsMistakesAreListedAndNothingRuns) {
    const TempFolder folder;
    const std::string project = folder.write("p.toml",
                                             "[defaults]\ncage = \"yes\"\n"
                                             "[[step]]\nname = \"x\"\nts = \"nowhere\"\n");
    const auto result = runCli({"batch", project, "--csv"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    for (const std::string where :
         {":2:8: 'cage' must be true or false", ":3:1: the step needs 'reactants'",
          ":5:6: unknown species 'nowhere'"})
        EXPECT_NE(result.err.find(project + where), std::string::npos) << result.err;
}

TEST(CliBatch, badCommandLinesExitTwo) {
    const struct {
        std::vector<std::string> args;
        const char* inError;
    } cases[] = {
        {{"batch"}, "PROJECT"},
        {{"batch", kRealSteps, "--csv", "--json"}, "--csv excludes --json"},
        {{"batch", kRealSteps, "--shard", "3/3"}, "--shard takes I/N"},
        {{"batch", kRealSteps, "--shard", "one/3"}, "--shard takes I/N"},
        {{"batch", kRealSteps, "--jobs", "0"}, "--jobs"},
        {{"batch", kRealSteps, "--steps", "CH4+NH2,nope"}, "no step named 'nope'"},
        {{"batch", kRealSteps, "--jobs", "2", "--jobs", "3"}, "--jobs is given more than once"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inError);
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.inError), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Usage: kinetra-cli batch"), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace kinetra
