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
#include <cmath>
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
                               "kappa", "k_tst", "k", "arrhenius_A", "arrhenius_Ea_kcal",
                               "modified_A", "modified_n", "modified_Ea_kcal", "error"}));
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

// ln k = ln A - Ea/(R T) (+ n ln T for the modified form) by least squares, solved here from the
// normal equations of the centred variables, apart from the program's fit.
struct IndependentFit {
    double a = 0.0;
    double n = 0.0;
    double eaKcalPerMol = 0.0;
};

IndependentFit leastSquaresFit(const std::vector<double>& temperaturesK,
                               const std::vector<double>& rates, bool modified) {
    constexpr double kGasConstantKcalPerMolK = 8.31446261815324 / 4184.0;  // CODATA 2018
    const auto size = static_cast<double>(rates.size());
    double uMean = 0.0, vMean = 0.0, yMean = 0.0;  // u = ln T, v = 1/T, y = ln k
    for (std::size_t i = 0; i < rates.size(); ++i) {
        uMean += std::log(temperaturesK[i]) / size;
        vMean += 1.0 / temperaturesK[i] / size;
        yMean += std::log(rates[i]) / size;
    }
    double suu = 0.0, suv = 0.0, svv = 0.0, suy = 0.0, svy = 0.0;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        const double u = std::log(temperaturesK[i]) - uMean;
        const double v = 1.0 / temperaturesK[i] - vMean;
        const double y = std::log(rates[i]) - yMean;
        suu += u * u;
        suv += u * v;
        svv += v * v;
        suy += u * y;
        svy += v * y;
    }
    IndependentFit fit;
    double slope = svy / svv;  // of ln k against 1/T
    if (modified) {
        const double determinant = suu * svv - suv * suv;
        fit.n = (suy * svv - svy * suv) / determinant;
        slope = (suu * svy - suv * suy) / determinant;
    }
    fit.eaKcalPerMol = -slope * kGasConstantKcalPerMolK;
    fit.a = std::exp(yMean - fit.n * uMean - slope * vMean);
    return fit;
}

// Each scanned step's fits are on every one of its CSV rows, as --json gives them; CH4+NH2's
// equal least-squares fits of the CSV's own k over T.
TEST(CliBatch, scannedStepsCarryTheirFitsOnEveryRow) {
    const auto csv = runCli({"batch", kRealSteps, "--csv"});
    const auto json = runCli({"batch", kRealSteps, "--json"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    ASSERT_EQ(json.status, 0) << json.err;
    const auto rows = parseCsv(csv.out);
    const auto list = nlohmann::json::parse(json.out);
    ASSERT_EQ(rows.size(), 17u);
    ASSERT_EQ(list.size(), 4u);
    const CsvRow& header = rows[0];
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                        header.begin());
    };
    const struct {
        const char* column;
        const char* fit;
        const char* key;
    } fits[] = {{"arrhenius_A", "arrhenius", "A"},
                {"arrhenius_Ea_kcal", "arrhenius", "Ea_kcal"},
                {"modified_A", "modified_arrhenius", "A"},
                {"modified_n", "modified_arrhenius", "n"},
                {"modified_Ea_kcal", "modified_arrhenius", "Ea_kcal"}};
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto& step = list[(i - 1) / 4];
        SCOPED_TRACE(rows[i][0] + " row " + std::to_string(i));
        ASSERT_EQ(rows[i].size(), header.size());
        EXPECT_EQ(rows[i][0], step["step"]);
        for (const auto& f : fits) {
            ASSERT_TRUE(step[f.fit].is_object()) << f.fit;
            EXPECT_EQ(parsed(rows[i][column(f.column)]), step[f.fit][f.key].get<double>())
                << f.column;
        }
    }

    std::vector<double> temperatures, rates;
    for (std::size_t i = 1; i <= 4; ++i) {
        temperatures.push_back(parsed(rows[i][column("T")]));
        rates.push_back(parsed(rows[i][column("k")]));
    }
    const CsvRow& first = rows[1];
    const IndependentFit plain = leastSquaresFit(temperatures, rates, false);
    EXPECT_NEAR(parsed(first[column("arrhenius_A")]), plain.a, 1e-9 * plain.a);
    EXPECT_NEAR(parsed(first[column("arrhenius_Ea_kcal")]), plain.eaKcalPerMol, 1e-9);
    const IndependentFit modified = leastSquaresFit(temperatures, rates, true);
    EXPECT_NEAR(parsed(first[column("modified_A")]), modified.a, 1e-7 * modified.a);
    EXPECT_NEAR(parsed(first[column("modified_n")]), modified.n, 1e-8);
    EXPECT_NEAR(parsed(first[column("modified_Ea_kcal")]), modified.eaKcalPerMol, 1e-8);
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

// Runs beside scans, and scans that give both fits, one or none: a single-point transition state
// (the step fails), two temperatures (no modified fit), a negative reverse barrier under Eckart
// (no k), a classic run, and the unimolecular scission C2H5 -> H + C2H4 (A in s^-1).
std::string mixedProject() {
    std::string species;
    for (const auto& [name, file] : {std::pair<std::string, std::string>{"ch4", "s1_ch4_freq.out"},
                                     {"nh2", "s1_nh2_freq.out"},
                                     {"ts", "s1_ts1_freq.out"},
                                     {"ch3", "s1_ch3_freq.out"},
                                     {"nh3", "s1_nh3_freq.out"},
                                     {"nh3_raised", "synthetic_s1_nh3_raised_above_ts.out"},
                                     {"h", "scf_one_space_h_cbsqb3.log"},
                                     {"ethene", "s4_ethene_cbsqb3.log"},
                                     {"ethyl", "s4_ethyl_cbsqb3_one_imaginary.log"}})
        species += "[species." + name + "]\nfile = \"" + dataFile(file) + "\"\n";
    species += "[species.sp]\nfile = \"" + dataFile("two_jobs_second_single_point.log") +
               "\"\njob = 1\n[species.ts_addition]\nfile = \"" + dataFile("s4_ts_cbsqb3.log") +
               "\"\njob = 0\n";
    const std::string twoTemperatures = "temperatures = [300.0, 400.0]\n";
    const std::string threeTemperatures = "temperatures = [300.0, 400.0, 500.0]\n";
    return species +
           "[[step]]\nname = \"single point, \\\"TS\\\"\"\nreactants = [\"ch4\", \"nh2\"]\n"
           "ts = \"sp\"\n" +
           twoTemperatures +
           "[[step]]\nname = \"good\"\nreactants = [\"ch4\", \"nh2\"]\nts = \"ts\"\n"
           "products = [\"ch3\", \"nh3\"]\n" +
           twoTemperatures +
           "[[step]]\nname = \"run\"\nreactants = [\"ch4\", \"nh2\"]\nts = \"ts\"\n"
           "products = [\"ch3\", \"nh3\"]\n"
           "[[step]]\nname = \"no k\"\nreactants = [\"ch4\", \"nh2\"]\nts = \"ts\"\n"
           "products = [\"ch3\", \"nh3_raised\"]\ntunnelling = \"eckart\"\n" +
           threeTemperatures +
           "[[step]]\nname = \"C2H5 scission\"\nreactants = [\"ethyl\"]\nts = \"ts_addition\"\n"
           "products = [\"h\", \"ethene\"]\n" +
           threeTemperatures;
}

// A scan that cannot be had is one row, T empty, with its error; the other steps are complete.
// Runs beside scans take the columns of both, the run's T its species'. The fits' columns come
// before the error, empty wherever a fit could not be made.
TEST(CliBatch, aFailedScanIsOneRowWithItsError) {
    const TempFolder folder;
    const std::string project = folder.write("scan.toml", mixedProject());
    const auto result = runCli({"batch", project, "--csv"});
    EXPECT_EQ(result.status, 1);
    const auto rows = parseCsv(result.out);
    ASSERT_EQ(rows.size(), 11u) << result.out;
    const CsvRow header = parseCsv(
        "step,T,dG_rxn,dG_act,dH_rxn,dH_act,dZPE_rxn,dZPE_act,dS_act,kappa,k_tst,k,arrhenius_A,"
        "arrhenius_Ea_kcal,modified_A,modified_n,modified_Ea_kcal,error\n")[0];
    EXPECT_EQ(rows[0], header);
    for (const CsvRow& row : rows) ASSERT_EQ(row.size(), header.size()) << row[0];
    EXPECT_EQ(rows[1][0], "single point, \"TS\"");
    for (std::size_t c = 1; c + 1 < rows[1].size(); ++c) EXPECT_EQ(rows[1][c], "") << header[c];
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
    EXPECT_NE(result.err.find("error: 1 of 5 steps failed"), std::string::npos) << result.err;

    // The fits' five cells, row by row: two temperatures make only the Arrhenius fit, a missing
    // k neither.
    const std::size_t fits = 12;
    const struct {
        std::size_t row;
        const char* step;
        bool arrhenius;
        bool modified;
    } cases[] = {{2, "good", true, false},         {3, "good", true, false},
                 {4, "run", false, false},         {5, "no k", false, false},
                 {7, "no k", false, false},        {8, "C2H5 scission", true, true},
                 {10, "C2H5 scission", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const CsvRow& row = rows[c.row];
        EXPECT_EQ(row[0], c.step);
        for (std::size_t i = fits; i < fits + 5; ++i)
            EXPECT_EQ(row[i] != "", i < fits + 2 ? c.arrhenius : c.modified) << header[i];
    }
    EXPECT_EQ(rows[5][11], "");  // the negative reverse barrier leaves k out
    EXPECT_EQ(rows[2][fits], rows[3][fits]);
    EXPECT_EQ(rows[8][fits + 3], rows[10][fits + 3]);
}

// The lines `scan`'s table ends with: its Arrhenius and modified Arrhenius fits.
std::string scanFitLines(std::vector<std::string> args) {
    const auto scan = runCli(std::move(args));
    EXPECT_EQ(scan.status, 0) << scan.err;
    const auto at = scan.out.find("\nArrhenius: ");
    EXPECT_NE(at, std::string::npos) << scan.out;
    std::istringstream lines(scan.out.substr(at + 1));
    std::string arrhenius, modified;
    std::getline(lines, arrhenius);
    std::getline(lines, modified);
    return "  " + arrhenius + "\n  " + modified + "\n";
}

// The table keeps its columns, and under it each scanned step, by name, has the fit lines
// `scan` prints for the same species and temperatures (A in s-1 for the scission, M-1 s-1 for
// the others); a failed scan says it has none, and a classic run is not listed.
TEST(CliBatch, theTableListsEachScannedStepsFits) {
    const TempFolder folder;
    const std::string project = folder.write("mixed.toml", mixedProject());
    const auto result = runCli({"batch", project});
    EXPECT_EQ(result.status, 1);
    std::istringstream lines(result.out);
    std::string headerLine;
    std::getline(lines, headerLine);
    std::istringstream words(headerLine);
    std::vector<std::string> header;
    for (std::string w; words >> w;) header.push_back(w);
    EXPECT_EQ(header,
              (std::vector<std::string>{"step", "T", "dG_rxn", "dG_act", "dH_rxn", "dH_act",
                                        "dZPE_rxn", "dZPE_act", "dS_act", "kappa", "k_tst", "k"}));
    const auto fits = result.out.find("\nFits of k over T, step by step:\n");
    ASSERT_NE(fits, std::string::npos) << result.out;
    const std::string below = result.out.substr(fits);

    const std::string good = scanFitLines(withS1Species({"scan", "--temperatures", "300,400"}));
    const std::string scission = scanFitLines(
        {"scan", "--react1", dataFile("s4_ethyl_cbsqb3_one_imaginary.log"), "--ts",
         dataFile("s4_ts_cbsqb3.log") + ":0", "--prod1", dataFile("scf_one_space_h_cbsqb3.log"),
         "--prod2", dataFile("s4_ethene_cbsqb3.log"), "--temperatures", "300,400,500"});
    EXPECT_NE(good.find(" M-1 s-1, Ea = "), std::string::npos) << good;
    EXPECT_NE(good.find("Modified Arrhenius: no fit"), std::string::npos) << good;
    EXPECT_NE(scission.find("A = "), std::string::npos) << scission;
    EXPECT_EQ(scission.find("M-1"), std::string::npos) << scission;
    const std::string expected =
        "\nFits of k over T, step by step:\n"
        "\nsingle point, \"TS\"\n  no fit: the step failed\n"
        "\ngood\n" +
        good +
        "\nno k\n"
        "  Arrhenius: no fit (it needs two temperatures or more, each with a k)\n"
        "  Modified Arrhenius: no fit (it needs three temperatures or more, each with a k)\n"
        "\nC2H5 scission\n" +
        scission;
    EXPECT_EQ(below, expected);
}

// The footer under the table gives the units of the columns shown, and names no other: a table
// of classic runs used to explain dS_act, T and k_tst, which it lacks.
TEST(CliBatch, theTablesFooterNamesOnlyItsColumns) {
    const TempFolder folder;
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* footer;
    } cases[] = {
        {"classic runs",
         {"batch", folder.write("classic.toml", classicProject())},
         "Energies in kcal/mol; k in s^-1 (one reactant) or M^-1 s^-1 (two).\n"},
        {"scans",
         {"batch", kRealSteps, "--steps", "CH4+NH2"},
         "Energies in kcal/mol, dS_act in cal/(mol K), T in K; k and k_tst in s^-1 (one\n"
         "reactant) or M^-1 s^-1 (two).\n"},
        {"runs and scans",
         {"batch", folder.write("mixed.toml", mixedProject())},
         "Energies in kcal/mol, dS_act in cal/(mol K), T in K; k and k_tst in s^-1 (one\n"
         "reactant) or M^-1 s^-1 (two).\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = runCli(c.args);
        const auto footer = result.out.find("\nEnergies in ");
        ASSERT_NE(footer, std::string::npos) << result.out;
        // The footer ends at the blank line before the fits, or at the end.
        const std::string below = result.out.substr(footer + 1);
        const auto end = below.find("\n\n");
        EXPECT_EQ(below.substr(0, end == std::string::npos ? below.size() : end + 1), c.footer);
    }
}

// A transition state given as conformers by a glob: the step's JSON holds what `scan --json`
// prints for the same files, its ensemble included; the classic step fails alone, saying why.
TEST(CliBatch, anEnsembleStepGivesTheJsonOfScanWithItsEnsemble) {
    const TempFolder folder("ensemble");
    const std::string project = folder.write(
        "p.toml", "[species.r]\nfile = \"" + dataFile("s8_ts_conformer_180.log") +
                      "\"\n[species.ts]\nconformers = [\"" + dataFile("s8_ts_conformer_*.log") +
                      "\"]\n[[step]]\nname = \"scan\"\nreactants = [\"r\"]\nts = \"ts\"\n"
                      "temperatures = [298.15, 400]\ntunnelling = \"none\"\n"
                      "[[step]]\nname = \"run\"\nreactants = [\"r\"]\nts = \"ts\"\n");
    const auto batch = runCli({"batch", project, "--json"});
    EXPECT_EQ(batch.status, 1) << batch.err;  // the classic step fails
    const auto scan = runCli({"scan", "--json", "--react1", dataFile("s8_ts_conformer_180.log"),
                              "--ts", dataFile("s8_ts_conformer_*.log"), "--temperatures",
                              "298.15,400", "--tunnelling", "none"});
    ASSERT_EQ(scan.status, 0) << scan.err;
    const auto steps = nlohmann::json::parse(batch.out);
    ASSERT_EQ(steps.size(), 2u);
    const auto single = nlohmann::json::parse(scan.out);
    ASSERT_EQ(single["ensembles"].size(), 1u);
    for (const char* key : {"points", "ensembles", "diagnostics"})
        EXPECT_EQ(steps[0][key], single[key]) << key;
    EXPECT_EQ(steps[0]["ensembles"][0]["members"].size(), 2u);
    EXPECT_NE(steps[1].dump().find("species 'ts' is an ensemble of 2 conformers: give the step "
                                   "temperatures"),
              std::string::npos)
        << steps[1].dump();
    // The table names the ensemble under the step's fits, as `scan` does above its table.
    const auto table = runCli({"batch", project});
    EXPECT_NE(table.out.find("  Transition state: ensemble of 2 (lowest: " +
                             dataFile("s8_ts_conformer_180.log") + ", weight 0.53 at 298.15 K"),
              std::string::npos)
        << table.out;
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

// Step names a spreadsheet would run as formulas, one with a comma, one that retitles the
// terminal, and a failing one that recolours it; all are the S1 step, run as `run` runs it.
std::string hostileProject() {
    std::string text;
    for (const char* file : {"s1_ch4_freq.out", "s1_nh2_freq.out", "s1_ts1_freq.out",
                             "s1_ch3_freq.out", "s1_nh3_freq.out"})
        text += "[species.\"" + std::string(file) + "\"]\nfile = \"" + dataFile(file) + "\"\n";
    text +=
        "[species.sp]\nfile = \"" + dataFile("two_jobs_second_single_point.log") + "\"\njob = 1\n";
    const auto step = [](const std::string& name, const char* ts = "s1_ts1_freq.out") {
        return "[[step]]\nname = \"" + name +
               "\"\nreactants = [\"s1_ch4_freq.out\", \"s1_nh2_freq.out\"]\nts = \"" + ts +
               "\"\nproducts = [\"s1_ch3_freq.out\", \"s1_nh3_freq.out\"]\n";
    };
    return text + step("=cmd|' /C calc'!A0") + step("+SUM(1,2)") + step("@SUM(A1)") + step("-2+3") +
           step("a,b") + step("a") + step("\\u001b]0;owned\\u0007") + step("\\u001b[31mred", "sp");
}

const std::vector<std::string> kHostileNames = {
    "=cmd|' /C calc'!A0", "+SUM(1,2)",  "@SUM(A1)", "-2+3", "a,b", "a",
    "\x1b]0;owned\x07",   "\x1b[31mred"};

// Names that begin as formulas reached the CSV as bare cells; control characters reached the
// terminal raw, in the table and on standard error.
TEST(CliBatch, hostileStepNamesAreDefusedInTheCsvAndEscapedOnTheTerminal) {
    const TempFolder folder;
    const std::string project = folder.write("hostile.toml", hostileProject());
    const auto csv = runCli({"batch", project, "--csv"});
    EXPECT_EQ(csv.status, 1) << csv.err;
    const auto rows = parseCsv(csv.out);
    ASSERT_EQ(rows.size(), kHostileNames.size() + 1) << csv.out;
    const std::vector<std::string> cells = {
        "'=cmd|' /C calc'!A0", "'+SUM(1,2)", "'@SUM(A1)", "'-2+3", "a,b", "a",
        "\x1b]0;owned\x07",    "\x1b[31mred"};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cells[i]);
        EXPECT_EQ(rows[i + 1][0], cells[i]);
        // Numbers are left as they are, negative ones too: dG_rxn is -2.04 kcal/mol.
        if (i + 1 < cells.size()) {
            EXPECT_TRUE(rows[i + 1][1].starts_with("-2.04")) << rows[i + 1][1];
            for (std::size_t c = 1; c + 1 < rows[i + 1].size(); ++c) parsed(rows[i + 1][c]);
        }
    }
    EXPECT_NE(rows.back().back(), "");  // the failed step's error

    const auto table = runCli({"batch", project});
    EXPECT_EQ(table.status, 1);
    for (const auto* result : {&table, &csv}) {
        EXPECT_EQ(result->err.find('\x1b'), std::string::npos) << result->err;
        EXPECT_NE(result->err.find("step '\\x1b[31mred': error: "), std::string::npos)
            << result->err;
    }
    EXPECT_EQ(table.out.find('\x1b'), std::string::npos) << table.out;
    EXPECT_EQ(table.out.find('\x07'), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("\n\\x1b]0;owned\\x07  "), std::string::npos) << table.out;

    // A project's mistakes name what the file holds, escaped too.
    const std::string broken = folder.write("broken.toml",
                                            "[[step]]\nname = \"x\"\nreactants = [\"\\u001b[2J\"]\n"
                                            "ts = \"\\u009b2J\"\n");
    const auto mistakes = runCli({"batch", broken});
    EXPECT_EQ(mistakes.status, 1);
    EXPECT_NE(mistakes.err.find(":3:14: unknown species '\\x1b[2J'"), std::string::npos)
        << mistakes.err;
    EXPECT_NE(mistakes.err.find(":4:6: unknown species '\\u009b2J'"), std::string::npos)
        << mistakes.err;
    EXPECT_EQ(mistakes.err.find('\x1b'), std::string::npos);
}

// --steps split every text at its commas, so "a,b" could not be chosen.
TEST(CliBatch, stepsTakesANameWithACommaWholeAndMayBeRepeated) {
    const TempFolder folder;
    const std::string project = folder.write("hostile.toml", hostileProject());
    const struct {
        std::vector<std::string> steps;
        std::vector<std::string> chosen;
    } cases[] = {
        {{"a,b"}, {"a,b"}},
        {{"a"}, {"a"}},
        {{"+SUM(1,2)"}, {"+SUM(1,2)"}},
        {{"a,@SUM(A1)"}, {"@SUM(A1)", "a"}},  // still split when not a name
        {{"a", "a,b", "+SUM(1,2)"}, {"+SUM(1,2)", "a,b", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps.front());
        std::vector<std::string> args = {"batch", project, "--json"};
        for (const std::string& s : c.steps) args.insert(args.end(), {"--steps", s});
        const auto result = runCli(args);
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<std::string> chosen;
        for (const auto& step : nlohmann::json::parse(result.out))
            chosen.push_back(step["step"].get<std::string>());
        EXPECT_EQ(chosen, c.chosen);
    }
    const auto unknown = runCli({"batch", project, "--steps", "a,\x1b[2J"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no step named '\\x1b[2J' in the project (read from 'a,\\x1b[2J' "
                               "split at its commas; a name that holds a comma is given alone) "
                               "(--steps)"),
              std::string::npos)
        << unknown.err;
    EXPECT_NE(runCli({"batch", "--help"}).out.find("may be repeated"), std::string::npos);
}

// A path that is not UTF-8 (a folder named in Latin-1) made nlohmann's dump throw.
TEST(CliBatch, jsonStaysValidUtf8WhateverThePathsHold) {
    const TempFolder folder;
    const fs::path latin1 = folder.path() / "caf\xe9";
    fs::create_directories(latin1);
    const char* files[] = {"s1_ch4_freq.out", "s1_nh2_freq.out", "s1_ts1_freq.out",
                           "s1_ch3_freq.out", "s1_nh3_freq.out"};
    std::string project;
    for (const char* file : files) {
        fs::create_symlink(dataFile(file), latin1 / file);
        project += "[species." + std::string(file, 6) + "]\nfile = \"" + file + "\"\n";
    }
    std::ofstream(latin1 / "p.toml") << project
                                     << "[[step]]\nname = \"s\"\nreactants = [\"s1_ch4\", "
                                        "\"s1_nh2\"]\nts = \"s1_ts1\"\n"
                                        "products = [\"s1_ch3\", \"s1_nh3\"]\n";
    const std::string replaced = (folder.path() / "caf\xef\xbf\xbd").string();
    const auto batch = runCli({"batch", (latin1 / "p.toml").string(), "--json"});
    ASSERT_EQ(batch.status, 0) << batch.err;
    const auto list = nlohmann::json::parse(batch.out);
    EXPECT_EQ(list[0]["inputs"]["React_1"]["source"]["file"], replaced + "/s1_ch4_freq.out");
    std::vector<std::string> run = {"run", "--json"};
    const char* roles[] = {"--react1", "--react2", "--ts", "--prod1", "--prod2"};
    for (std::size_t i = 0; i < std::size(files); ++i)
        run.insert(run.end(), {roles[i], (latin1 / files[i]).string()});
    const auto single = runCli(run);
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(nlohmann::json::parse(single.out)["inputs"]["trasition_rate"]["source"]["file"],
              replaced + "/s1_ts1_freq.out");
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
