// SPDX-License-Identifier: MIT
// kinetra-cli thermo with several files: one species made of its conformers. The ensemble's G
// against a hand sum over the free energies Gaussian printed for S8's two ethanol conformers,
// the lowest rule, a conformer given twice, and members that cannot belong together.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CliRun.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace cli_testing;

const std::string kEthanol061 = dataFile("s8_ethanol_conformer_061.log");
const std::string kEthanol180 = dataFile("s8_ethanol_conformer_180.log");
const std::string kTs067 = dataFile("s8_ts_conformer_067.log");
const std::string kTs180 = dataFile("s8_ts_conformer_180.log");

Json jsonOf(const CliResult& result) {
    EXPECT_EQ(result.status, 0) << result.err;
    return Json::parse(result.out);
}

// Gaussian printed G = -152.063588 and -152.063323 hartree at 298.15 K. By hand, with
// RT = 9.441849e-4 hartree: G = -152.063588 - RT ln(1 + e^(-2.65e-4/RT)) = -152.0641192, and
// the lower conformer weighs 0.569709. The engine reproduces each printed G within 1e-6.
TEST(CliEnsemble, boltzmannGIsTheHandSumOverThePrintedFreeEnergies) {
    const Json rows = jsonOf(runCli({"thermo", kEthanol061, kEthanol180, "--json"}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0]["G"].get<double>(), -152.0641192, 2e-6);
    EXPECT_EQ(rows[0]["ensemble"], "boltzmann");
    ASSERT_EQ(rows[0]["conformers"].size(), 2u);
    EXPECT_EQ(rows[0]["conformers"][0]["file"], kEthanol061);
    // G = H - T S holds for the ensemble, the conformational entropy inside S.
    const double hartreePerCal = 1.0 / 627509.474;  // 627.509474 kcal/mol a hartree
    EXPECT_NEAR(rows[0]["G"].get<double>(),
                rows[0]["H"].get<double>() - 298.15 * rows[0]["S"].get<double>() * hartreePerCal,
                1e-8);
    EXPECT_GT(rows[0]["S_conf"].get<double>(), 1.3);  // near R ln 2 = 1.377 for two near-equal
    EXPECT_LT(rows[0]["S_conf"].get<double>(), 1.378);
}

TEST(CliEnsemble, lowestTakesTheLowestConformerAlone) {
    const Json rows =
        jsonOf(runCli({"thermo", kEthanol180, kEthanol061, "--ensemble", "lowest", "--json"}));
    EXPECT_NEAR(rows[0]["G"].get<double>(), -152.063588, 1e-6);
    EXPECT_EQ(rows[0]["S_conf"].get<double>(), 0.0);
}

// A quoted glob is expanded by kinetra-cli itself, in byte order, and is the same ensemble.
TEST(CliEnsemble, aGlobIsTheSameEnsembleAsItsFiles) {
    const Json listed = jsonOf(runCli({"thermo", kEthanol061, kEthanol180, "--json"}));
    const Json globbed =
        jsonOf(runCli({"thermo", dataFile("s8_ethanol_conformer_*.log"), "--json"}));
    EXPECT_EQ(listed[0]["G"], globbed[0]["G"]);
    const auto none = runCli({"thermo", dataFile("no_such_conformer_*.log")});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no file matches"), std::string::npos) << none.err;
}

// One file given twice is one conformer: a warning, and the G of that file alone (no RT ln 2).
TEST(CliEnsemble, aConformerGivenTwiceCountsOnce) {
    const auto twice = runCli({"thermo", kEthanol061, kEthanol061, "--json"});
    const Json rows = jsonOf(twice);
    EXPECT_NE(twice.err.find("[duplicate-conformer]"), std::string::npos) << twice.err;
    EXPECT_NEAR(rows[0]["G"].get<double>(), -152.063588, 1e-6);
    EXPECT_EQ(runCli({"thermo", kEthanol061, kEthanol061, "--strict"}).status, 1);
}

// S8's transition-state conformers (-2539.04 and -2525.97 cm-1) are silent; the second with its
// imaginary frequency changed to -1000 cm-1 is likely another saddle point: a warning naming both.
TEST(CliEnsemble, transitionStateMembersAreCheckedForOneReaction) {
    const auto real = runCli({"thermo", kTs067, kTs180, "--strict"});
    EXPECT_EQ(real.status, 0) << real.err;
    const fs::path folder = fs::temp_directory_path() / "kinetra_ensemble_ts";
    fs::create_directories(folder);
    const fs::path other = folder / "ts_other.log";
    {
        std::string text = slurp(kTs180);
        const std::string printed = "Frequencies -- -2525.9663";
        const auto at = text.find(printed);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, printed.size(), "Frequencies -- -1000.0000");
        std::ofstream(other) << text;
    }
    const auto warned = runCli({"thermo", kTs067, other.string()});
    EXPECT_EQ(warned.status, 0) << warned.err;
    EXPECT_NE(warned.err.find("[ensemble-other-ts]"), std::string::npos) << warned.err;
    EXPECT_NE(warned.err.find("-1000.00 cm-1"), std::string::npos) << warned.err;
    fs::remove_all(folder);
}

TEST(CliEnsemble, membersOfAnotherSpeciesOrAnEnergyFileAreRefused) {
    const auto mixed = runCli({"thermo", kEthanol061, kTs067});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.out, "");
    EXPECT_NE(mixed.err.find("is C2H7O but"), std::string::npos) << mixed.err;
    EXPECT_NE(mixed.err.find("[ensemble-member]"), std::string::npos) << mixed.err;
    const auto energy = runCli({"thermo", kEthanol061, kEthanol180, "--energy", kEthanol061});
    EXPECT_EQ(energy.status, 2);
    EXPECT_NE(energy.err.find("--energy takes one job's electronic energy"), std::string::npos)
        << energy.err;
}

// A second transition-state conformer made from S1's by raising every energy it prints by
// 1 mhartree (0.6275 kcal/mol). By hand at 298.15 K, RT = 0.5924849 kcal/mol: the ensemble lowers
// dG_act by RT ln(1 + e^(-0.6275095/RT)) = RT ln 1.346763 = 0.176385 kcal/mol; the lower member
// weighs 1/1.346763 = 0.742521.
TEST(CliEnsemble, aTransitionStateEnsembleLowersTheBarrierByItsConformationalFreeEnergy) {
    const fs::path folder = fs::temp_directory_path() / "kinetra_ensemble_scan";
    fs::create_directories(folder);
    const fs::path raised = folder / "ts_raised.out";
    editedCopy("s1_ts1_freq.out", raised,
               {{"-0.96317425359078D+02", "-0.96316425359078D+02"},
                {"-96.253744", "-96.252744"},
                {"-96.249038", "-96.248038"},
                {"-96.248094", "-96.247094"},
                {"-96.280050", "-96.279050"}});
    // S1's species with the transition state given as `ts`, one --ts a file.
    const auto scanWith = [](const std::vector<std::string>& ts) {
        std::vector<std::string> args =
            withS1Species({"scan", "--temperatures", "298.15", "--json"});
        const auto at = std::find(args.begin(), args.end(), "--ts");
        args.erase(at, at + 2);
        for (const std::string& file : ts) args.insert(args.end(), {"--ts", file});
        return runCli(args);
    };
    const Json single = jsonOf(scanWith({dataFile("s1_ts1_freq.out")}));
    const Json both = jsonOf(scanWith({dataFile("s1_ts1_freq.out"), raised.string()}));
    EXPECT_NEAR(
        single["points"][0]["dG_act"].get<double>() - both["points"][0]["dG_act"].get<double>(),
        0.176385, 2e-5);
    ASSERT_EQ(both["ensembles"].size(), 1u);
    EXPECT_EQ(both["ensembles"][0]["role"], "Transition state");
    EXPECT_NEAR(both["ensembles"][0]["points"][0]["lowest_weight"].get<double>(), 0.742521, 2e-6);
    EXPECT_FALSE(single.contains("ensembles"));
    const auto energy = runCli({"scan", "--react1", dataFile("s1_ch4_freq.out"), "--ts",
                                dataFile("s1_ts1_freq.out"), "--ts", raised.string(), "--energy-ts",
                                dataFile("s1_ts1_freq.out")});
    EXPECT_EQ(energy.status, 2);
    EXPECT_NE(energy.err.find("--energy-ts takes one job's energy"), std::string::npos)
        << energy.err;
    fs::remove_all(folder);
}

// S8 with its real conformers and its H atom single point: by hand from the free energies
// Gaussian printed at 298.15 K (hartree), TS -152.520461 - RT ln(1 + e^(-1.22e-4/RT)) =
// -152.521056, ethanol -152.0641192 (above), H atom -0.477236 (translation and doublet, as
// Gaussian printed for S4's H atom), so dG_act = 0.020299 hartree = 12.738 kcal/mol at 1 atm and
// 12.738 - RT ln 24.4654 = 10.844 kcal/mol at 1 M.
TEST(CliEnsemble, s8WithItsConformersAndItsHAtom) {
    const auto result = runCli({"scan", "--react1", kEthanol061, "--react1", kEthanol180,
                                "--react2", dataFile("s8_h_atom_single_point.log"), "--ts", kTs067,
                                "--ts", kTs180, "--temperatures", "298.15", "--json"});
    const Json scan = jsonOf(result);
    EXPECT_NEAR(scan["points"][0]["dG_act"].get<double>(), 10.844, 3e-3);
    EXPECT_EQ(scan["ensembles"].size(), 2u);
    EXPECT_EQ(result.err.find("missing-value"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace kinetra
