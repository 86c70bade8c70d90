// SPDX-License-Identifier: MIT
// One check set and one vocabulary on every command: a mistake found in `run` is found in
// `scan`, `batch` and `thermo` too, and each option word means the same in `scan` as in a
// project run by `batch`.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "CliRun.h"
#include "kinetics/OptionVocabulary.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;
using cli_testing::CliResult;
using cli_testing::dataFile;
using cli_testing::runCli;

// Takes args by value, so the caller's list stays as it was: a test can build several command
// lines from one base. The additions go at the end, in order.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The command stays the first element, ahead of the S1 species options; the first test relies on
// that when it turns a scan into a run by overwriting args[0].
std::vector<std::string> s1(const char* command) { return cli_testing::withS1Species({command}); }

// A project in a folder of its own, its species the real files by absolute path.
class ProjectFile {
public:
    // The process id keeps test processes running side by side apart, and the counter separates
    // projects within one process. Both are needed because the destructor deletes the whole
    // folder.
    explicit ProjectFile(const std::string& text) {
        static int count = 0;
        dir_ = fs::temp_directory_path() /
               ("kinetra-checks-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        fs::create_directories(dir_);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before any command opens the file.
        std::ofstream(path()) << text;
    }
    // The file lives only as long as this object, so keep the object in scope until runCli has
    // returned.
    ~ProjectFile() { fs::remove_all(dir_); }
    // A copy would share the folder, and the first of the two destroyed would delete it under the
    // other. Declaring this also rules out moves.
    ProjectFile(const ProjectFile&) = delete;
    ProjectFile& operator=(const ProjectFile&) = delete;
    std::string path() const { return (dir_ / "p.toml").string(); }

private:
    fs::path dir_;
};

// Builds one TOML table, for example [species.ch4] with its file line. An empty energy leaves the
// key out altogether, so the species has no single point. The closing blank line lets the tables
// be joined by plain concatenation.
std::string species(const std::string& name, const std::string& file,
                    const std::string& energy = "") {
    std::string text = "[species." + name + "]\nfile = \"" + dataFile(file) + "\"\n";
    if (!energy.empty()) text += "energy = \"" + dataFile(energy) + "\"\n";
    return text + "\n";
}

// The names given here are the ones the [[step]] tables refer to. The string is built during
// static initialization, so dataFile is already called before the tests start.
const std::string kS1Species =
    species("ch4", "s1_ch4_freq.out") + species("nh2", "s1_nh2_freq.out") +
    species("ts1", "s1_ts1_freq.out") + species("ch3", "s1_ch3_freq.out") +
    species("nh3", "s1_nh3_freq.out");

// ---- the same finding on every path -----------------------------------------------------------

TEST(CliChecks, anErrorFindingStopsRunAndScanWithNothingPrinted) {
    // Each row should trip its own check. The mismatch row gives all five energies, four of them
    // from the species' own files, so that it is not reported as partial energies instead. The
    // last row is out of the run for another reason than the energy rows: there the imbalance is
    // only a warning, as the next test shows.
    const struct {
        const char* name;
        std::vector<std::string> changes;  // appended to the S1 options (later options win)
        const char* code;
        bool inRun;  // the classic run takes no energy jobs
    } cases[] = {
        {"a minimum as the transition state",
         {"--ts", dataFile("s1_ch4_freq.out")},
         "ts-imaginary-count",
         true},
        {"a negative degeneracy", {"--degeneracy=-2"}, "degeneracy", true},
        {"a single point of another molecule",
         {"--energy-react1", dataFile("s1_nh3_freq.out"), "--energy-react2",
          dataFile("s1_nh2_freq.out"), "--energy-ts", dataFile("s1_ts1_freq.out"), "--energy-prod1",
          dataFile("s1_ch3_freq.out"), "--energy-prod2", dataFile("s1_nh3_freq.out")},
         "energy-file-mismatch",
         false},
        {"a single point for the transition state alone",
         {"--energy-ts", dataFile("s1_ts1_freq.out")},
         "partial-energies",
         false},
        {"NH2 as a product", {"--prod2", dataFile("s1_nh2_freq.out")}, "unbalanced-step", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop reads changes as option and value pairs and drops the matching pair from args.
        // With --ts, the S1 option and its path go, and the new pair is appended afterwards. The
        // single word --degeneracy=-2 is no pair: k + 1 < 1 fails at once, so nothing is removed
        // and it is just appended.
        auto args = s1("scan");
        // A later --ts replaces nothing on the command line: rebuild without the S1 option.
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            for (std::size_t k = 0; k + 1 < c.changes.size(); k += 2)
                if (args[i] == c.changes[k])
                    args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
        const CliResult scan = runCli(with(args, c.changes));
        // Status 1 means the options were understood and the chemistry was refused; an unknown
        // option word ends with 2, as the last test checks.
        EXPECT_EQ(scan.status, 1) << scan.err;
        EXPECT_EQ(scan.out, "");
        // The brackets matter: a bare "degeneracy" could also match the option's name in some
        // other message.
        EXPECT_NE(scan.err.find(std::string("[") + c.code + "]"), std::string::npos) << scan.err;
        if (!c.inRun) continue;
        // The same edited arguments serve again, so scan and run see exactly the same mistake.
        args[0] = "run";
        const CliResult run = runCli(with(args, c.changes));
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(std::string("[") + c.code + "]"), std::string::npos) << run.err;
    }
}

TEST(CliChecks, anUnbalancedRunIsAWarningBesideTheRunsOwnFindings) {
    // The classic run keeps its own findings and texts: the missing hydrogen is a warning there,
    // beside the Eckart barrier the absurd product energy cannot give.
    const CliResult run = runCli(cli_testing::withS1Species({"run"}, "s1_nh2_freq.out"));
    // Formulas are printed in Hill order, alphabetical when there is no carbon, which is why NH2
    // reads H2N here.
    EXPECT_NE(run.err.find("warning: the step is not balanced (reactants CH4 + H2N"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("[unbalanced-step]"), std::string::npos);
    EXPECT_NE(run.err.find("[eckart-barrier]"), std::string::npos);
}

TEST(CliChecks, aFailedBatchStepCarriesItsFindingAndTheOthersGoOn) {
    // The species ts_sp takes its energy from its own frequency file, so the single point matches
    // its molecule. What is wrong in the third step is that no reactant or product has an energy
    // beside it.
    const ProjectFile project(
        "[defaults]\ntemperatures = [298.15, 500.0]\n\n" + kS1Species +
        species("ts_sp", "s1_ts1_freq.out", "s1_ts1_freq.out") +
        "[[step]]\nname = \"sound\"\nreactants = [\"ch4\", \"nh2\"]\nts = \"ts1\"\n"
        "products = [\"ch3\", \"nh3\"]\n\n"
        "[[step]]\nname = \"minimum as TS\"\nreactants = [\"ch4\", \"nh2\"]\nts = \"ch4\"\n"
        "products = [\"ch3\", \"nh3\"]\n\n"
        "[[step]]\nname = \"TS energy alone\"\nreactants = [\"ch4\", \"nh2\"]\nts = \"ts_sp\"\n"
        "products = [\"ch3\", \"nh3\"]\n");
    const CliResult batch = runCli({"batch", project.path(), "--csv"});
    // One failed step is enough for status 1, yet the rows are still printed and can be examined
    // below.
    EXPECT_EQ(batch.status, 1) << batch.err;
    std::istringstream lines(batch.out);
    std::string line;
    // The key is the text before the first comma. A step with a row for each of the two
    // temperatures keeps only the later one, and the header line lands under its own first column
    // name, where it does no harm.
    std::map<std::string, std::string> rowOf;  // step -> its last row
    while (std::getline(lines, line)) rowOf[line.substr(0, line.find(','))] = line;
    for (const auto& [step, code] : std::vector<std::pair<std::string, std::string>>{
             {"minimum as TS", "[ts-imaginary-count]"},
             {"TS energy alone", "[partial-energies]"}}) {
        SCOPED_TRACE(step);
        // Checked first because operator[] would quietly insert an empty row for a missing step.
        ASSERT_TRUE(rowOf.count(step)) << batch.out;
        EXPECT_NE(rowOf[step].find(code), std::string::npos) << rowOf[step];
    }
    ASSERT_TRUE(rowOf.count("sound")) << batch.out;
    // The error column is the last one, so an empty error leaves the line ending in its separator.
    EXPECT_EQ(rowOf["sound"].back(), ',') << "the sound step has an empty error column";
}

TEST(CliChecks, thermoChecksItsEnergyJob) {
    const CliResult other =
        runCli({"thermo", dataFile("s1_ch4_freq.out"), "--energy", dataFile("s1_nh3_freq.out")});
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.out, "");
    EXPECT_NE(other.err.find("H3N against CH4"), std::string::npos) << other.err;
    EXPECT_NE(other.err.find("[energy-file-mismatch]"), std::string::npos) << other.err;
    // The counterpart: a molecule's own file as its energy job must pass without even a warning.
    const CliResult same =
        runCli({"thermo", dataFile("s1_ch4_freq.out"), "--energy", dataFile("s1_ch4_freq.out")});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.err, "");
}

// ---- one vocabulary -------------------------------------------------------------------------

// The values of a CSV's rows by column name, each row a map.
std::vector<std::map<std::string, std::string>> csvRows(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
        // getline yields no field after a final comma: "a,b," gives two. The third, empty one is
        // added here so that the last column is not lost.
        if (!line.empty() && line.back() == ',') fields.emplace_back();
        if (header.empty()) {
            header = fields;
            continue;
        }
        std::map<std::string, std::string> row;
        // A row shorter than the header simply lacks the remaining columns, which the callers'
        // count and at then notice.
        for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i)
            row[header[i]] = fields[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

// The double a CSV field holds, to the last bit; NaN for an empty field.
double number(const std::string& field) {
    // NaN equals nothing, itself included, so an empty field fails the comparison even when both
    // sides are empty.
    if (field.empty()) return std::nan("");
    double value = 0.0;
    // Parsing must consume the whole field: "1.5x" stops early and is reported, as is plain text.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    EXPECT_TRUE(error == std::errc() && end == field.data() + field.size()) << field;
    return value;
}

TEST(CliVocabulary, everyOptionWordGivesTheSameNumbersInScanAndInAProject) {
    struct Word {
        std::string option;  // scan's
        std::string key;     // the project's
        std::string name;
    };
    // The list is filled from the program's own word tables, so a word added to one of them is
    // tested without a change here.
    std::vector<Word> words;
    for (const auto& w : kTunnellingWords)
        words.push_back({"--tunnelling", "tunnelling", std::string(w.name)});
    for (const auto& w : kEntropyWords) words.push_back({"--qrrho", "qrrho", std::string(w.name)});
    for (const auto& w : kEnthalpyWords)
        words.push_back({"--qh-enthalpy", "qh_enthalpy", std::string(w.name)});
    for (const auto& w : kStandardStateWords)
        words.push_back({"--standard-state", "standard_state", std::string(w.name)});
    for (const Word& w : words) {
        SCOPED_TRACE(w.option + " " + w.name);
        // The range 250:450:100 gives 250, 350 and 450, hence the three rows expected below.
        const CliResult scan = runCli(with(s1("scan"), {"--temperatures", "250:450:100", w.option,
                                                        w.name, "--cutoff", "500", "--csv"}));
        ASSERT_EQ(scan.status, 0) << scan.err;
        // The word's line has to stand before the first species table, since a TOML key belongs to
        // the table header last opened above it.
        const ProjectFile project(
            "[defaults]\ntemperatures = {from = 250, to = 450, step = 100}\n"
            "cutoff = 500\n" +
            w.key + " = \"" + w.name + "\"\n\n" + kS1Species +
            "[[step]]\nname = \"S1\"\nreactants = [\"ch4\", \"nh2\"]\n"
            "ts = \"ts1\"\nproducts = [\"ch3\", \"nh3\"]\n");
        const CliResult batch = runCli({"batch", project.path(), "--csv"});
        ASSERT_EQ(batch.status, 0) << batch.err;
        const auto scanRows = csvRows(scan.out);
        const auto batchRows = csvRows(batch.out);
        ASSERT_EQ(scanRows.size(), 3u);
        ASSERT_EQ(batchRows.size(), scanRows.size());
        // Only scan's columns are compared; batch may have more, such as its error column. The
        // numbers must be equal exactly, with no tolerance, though their spelling may differ.
        for (std::size_t i = 0; i < scanRows.size(); ++i)
            for (const auto& [column, value] : scanRows[i]) {
                SCOPED_TRACE(column);
                ASSERT_TRUE(batchRows[i].count(column));
                EXPECT_EQ(number(batchRows[i].at(column)), number(value));
            }
    }
}

TEST(CliVocabulary, truhlarIsTheEntropyAloneInEveryCommand) {
    // With the cutoff above every real mode of S1's species the treatments differ visibly; the
    // harmonic enthalpy stays with --qrrho truhlar, so dH_act equals the harmonic scan's.
    const auto base = with(s1("scan"), {"--temperatures", "298.15", "--cutoff", "500", "--csv"});
    const auto harmonic = csvRows(runCli(base).out);
    const auto truhlar = csvRows(runCli(with(base, {"--qrrho", "truhlar"})).out);
    const auto both =
        csvRows(runCli(with(base, {"--qrrho", "truhlar", "--qh-enthalpy", "truhlar"})).out);
    // The statuses are not checked, but a command that printed nothing would give no rows and stop
    // here.
    ASSERT_EQ(harmonic.size(), 1u);
    ASSERT_EQ(truhlar.size(), 1u);
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(truhlar[0].at("dH_act"), harmonic[0].at("dH_act"));
    // Since dG = dH - T dS, a changed entropy moves dG while dH stays. Without this inequality and
    // the next, the equality above would also hold if the options had no effect at all.
    EXPECT_NE(truhlar[0].at("dG_act"), harmonic[0].at("dG_act"));
    EXPECT_NE(both[0].at("dH_act"), harmonic[0].at("dH_act"));
}

TEST(CliVocabulary, helpReadsAsProse) {
    for (const char* command : {"run", "thermo", "scan"}) {
        SCOPED_TRACE(command);
        // Help must succeed with no species given.
        const CliResult help = runCli({command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.find(":POSITIVE"), std::string::npos) << help.out;
        EXPECT_EQ(help.out.find(":{"), std::string::npos) << help.out;
        EXPECT_EQ(help.out.find("179769"), std::string::npos) << help.out;
    }
    // Words are case-sensitive: truhlar is accepted above, Truhlar is refused, and the message has
    // to list the valid choices.
    const CliResult word = runCli(with(s1("scan"), {"--qrrho", "Truhlar"}));
    EXPECT_EQ(word.status, 2);
    EXPECT_NE(word.err.find("harmonic, grimme or truhlar"), std::string::npos) << word.err;
}

}  // namespace
}  // namespace kinetra
