// SPDX-License-Identifier: MIT
// kinetra-cli thermo and scan end to end: thermo's H and G must be those Gaussian (or ORCA) printed
// for the same job, and move by hand-computed amounts with the standard state and the energy's
// source; scan's numbers must agree with the classic run, with the tunnelling formulas and with
// transition-state theory's textbook relations, and a model that cannot be applied must leave
// kappa and k empty, with a warning, rather than invent them.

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
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kinetra {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using namespace cli_testing;

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The command's JSON, after checking it ran cleanly; a failed parse fails the test.
Json jsonOf(const CliResult& result) {
    EXPECT_EQ(result.status, 0) << result.err;
    return Json::parse(result.out);
}

double relative(double got, double expected) {
    return std::abs(got - expected) / std::abs(expected);
}

std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

double parsed(const std::string& text) {
    double value = NAN;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

// RT ln(RT / (1 atm x 1 L)): the free energy a gas gains per mole going from 1 atm to 1 mol/L,
// with R = 8.314462618 J/(mol K) (CODATA 2018); 1 hartree = 2625499.639 J/mol. Worked by hand:
//   298.15 K: RT/(p V) = 24.4654, RT = 2478.957 J/mol, x ln 24.4654 = 7925.88 J/mol
//             = 0.0030188 hartree = 1.8943 kcal/mol
//   400 K:    RT/(p V) = 32.8229, RT = 3325.785 J/mol, x ln 32.8229 = 11610.7 J/mol
//             = 0.0044223 hartree = 2.7750 kcal/mol
struct OneMolarShift {
    double temperatureK;
    double hartree;
    double kcalPerMol;
};
constexpr OneMolarShift kOneMolarShifts[] = {{298.15, 0.0030188, 1.8943},
                                             {400.0, 0.0044223, 2.7750}};

// ---------------------------------------------------------------------------------------------
// thermo

TEST(CliThermo, reproducesGaussiansPrintedSumsForEachKindOfJob) {
    // The three sums as Gaussian printed them at 298.150 K and 1 atm:
    //   " Sum of electronic and zero-point Energies=            -40.438407"
    //   " Sum of electronic and thermal Enthalpies=             -40.434596"
    //   " Sum of electronic and thermal Free Energies=          -40.455716"
    // A composite job gives its composite's energies (" CBS-QB3 (0 K)=", " CBS-QB3
    // Enthalpy=", " CBS-QB3 Free Energy="), its low-level step's sums printed beside them.
    const struct {
        const char* file;
        double sumZpe;
        double sumH;
        double sumG;
        const char* composite;  // the method, or null
    } cases[] = {
        {"s1_ch4_freq.out", -40.438407, -40.434596, -40.455716, nullptr},  // nonlinear
        {"s6_nh_freq.out", -55.214562, -55.211257, -55.231806, nullptr},   // linear
        {"s1_ts1_freq.out", -96.253744, -96.248094, -96.280050, nullptr},  // one imaginary mode
        {"scf_one_space_h_cbsqb3.log", -0.499818, -0.497457, -0.510472, "CBS-QB3"},  // an atom
        {"s4_ts_cbsqb3.log", -78.912579, -78.907981, -78.936242, "CBS-QB3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto result = runCli({"thermo", dataFile(c.file), "--json", "--strict"});
        // No composite-method warning: that is about the classic run, which reads the
        // low-level step's lines.
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const Json all = jsonOf(result);
        ASSERT_TRUE(all.is_array());
        ASSERT_EQ(all.size(), 1u);
        const Json& j = all[0];
        for (const char* key : {"temperature", "pressure", "E", "ZPE", "H", "TS", "G", "qhTS",
                                "qhG", "qhH", "Cv", "gaussian"})
            EXPECT_TRUE(j.contains(key)) << key;
        EXPECT_DOUBLE_EQ(j["temperature"].get<double>(), 298.15);
        EXPECT_DOUBLE_EQ(j["pressure"].get<double>(), 1.0);
        const double e = j["E"].get<double>();
        EXPECT_NEAR(e + j["ZPE"].get<double>(), c.sumZpe, 1e-6);
        EXPECT_NEAR(j["H"].get<double>(), c.sumH, 1e-6);
        EXPECT_NEAR(j["G"].get<double>(), c.sumG, 1e-6);
        EXPECT_NEAR(j["H"].get<double>() - j["TS"].get<double>(), j["G"].get<double>(), 1e-12);
        EXPECT_GT(j["Cv"].get<double>(), 0.0);
        if (c.composite == nullptr) {
            EXPECT_FALSE(j.contains("composite"));
            const Json& printed = j["gaussian"];
            EXPECT_DOUBLE_EQ(printed["sum_zpe"].get<double>(), c.sumZpe);
            EXPECT_DOUBLE_EQ(printed["sum_h"].get<double>(), c.sumH);
            EXPECT_DOUBLE_EQ(printed["sum_g"].get<double>(), c.sumG);
        } else {
            const Json& printed = j["composite"];
            EXPECT_EQ(printed["method"].get<std::string>(), c.composite);
            EXPECT_DOUBLE_EQ(printed["E0"].get<double>(), c.sumZpe);
            EXPECT_DOUBLE_EQ(printed["H"].get<double>(), c.sumH);
            EXPECT_DOUBLE_EQ(printed["G"].get<double>(), c.sumG);
            EXPECT_NE(j["energy_source"].get<std::string>().find(c.composite), std::string::npos);
        }
    }
}

// Q-Chem's "Total Entropy" is translation, rotation and vibration only: --as-program leaves out
// R ln(multiplicity) as it does, the engine's own columns keep it. A triplet copy of the C2H6
// job shows it (the printed 54.132 cal/(mol K) is the same, as Q-Chem adds nothing for spin).
TEST(CliThermo, asProgramOnQChemLeavesOutTheElectronicEntropy) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "kinetra_thermo_qchem";
    fs::create_directories(folder);
    const fs::path triplet = folder / "c2h6_triplet.out";
    editedCopy("qchem/qchem4.4_c2h6_freq.out", triplet, {{"$molecule\n0 1\n", "$molecule\n0 3\n"}});
    const double rLn3 = 8.314462618 * std::log(3.0) / 4.184;  // cal/(mol K)
    const auto own = runCli({"thermo", triplet.string(), "--json"});
    const auto asQChem = runCli({"thermo", triplet.string(), "--json", "--as-program"});
    ASSERT_EQ(own.status, 0) << own.err;
    ASSERT_EQ(asQChem.status, 0) << asQChem.err;
    const Json a = jsonOf(own)[0];
    const Json b = jsonOf(asQChem)[0];
    EXPECT_NEAR(b["S"].get<double>(), 54.132, 0.002);  // "Total Entropy:  54.132  cal/mol.K"
    EXPECT_NEAR(a["S"].get<double>() - b["S"].get<double>(), rLn3, 1e-9);
    EXPECT_NEAR(b["G"].get<double>() - a["G"].get<double>(),
                298.15 * rLn3 * 4.184 / 2625499.6394799, 1e-9);
    EXPECT_DOUBLE_EQ(a["H"].get<double>(), b["H"].get<double>());
    EXPECT_EQ(b["printed"]["program"].get<std::string>(), "Q-Chem");
    fs::remove_all(folder);
}

// A Molpro single point gives its highest energy, CCSD(T)-F12b, unless --energy-method names
// another; a method it did not print is refused naming those it did. The energies are the ones
// the file prints: "!CCSD(T)-F12a total energy  -40.457889202733" and the F12b line.
TEST(CliThermo, energyMethodChoosesAmongTheSinglePointsEnergies) {
    const std::string molpro = dataFile("molpro/rate_demo_ch4_ccsdt_f12.out");
    const struct {
        const char* method;
        double hartree;
        const char* source;
    } cases[] = {
        {nullptr, -40.454360409024, "E(CCSD(T)-F12b)"},
        {"ccsd(t)-f12a", -40.457889202733, "E(CCSD(T)-F12a)"},
        {"E(CCSD(T)-F12b)", -40.454360409024, "E(CCSD(T)-F12b)"},
        {"hf", -40.215810932999, "E(RHF)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method ? c.method : "default");
        std::vector<std::string> args = {
            "thermo", dataFile("s1_ch4_freq.out"), "--energy", molpro, "--json", "--strict"};
        if (c.method) args.insert(args.end(), {"--energy-method", c.method});
        const auto result = runCli(args);
        ASSERT_EQ(result.status, 0) << result.err;
        const Json j = jsonOf(result)[0];
        EXPECT_DOUBLE_EQ(j["E"].get<double>(), c.hartree);
        EXPECT_NE(j["energy_source"].get<std::string>().find(c.source), std::string::npos);
    }
    const auto refused = runCli(
        {"thermo", dataFile("s1_ch4_freq.out"), "--energy", molpro, "--energy-method", "mrci"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("printed no mrci energy"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("E(CCSD(T)-F12a), E(CCSD(T)-F12b)"), std::string::npos)
        << refused.err;
}

TEST(CliThermo, temperatureListsGiveOneObjectEach) {
    const struct {
        const char* text;
        std::vector<double> temperaturesK;
    } cases[] = {
        {"200:400:100", {200.0, 300.0, 400.0}},
        {"200:450:100", {200.0, 300.0, 400.0}},  // TO is not reached: not added
        {"250,298.15", {250.0, 298.15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Json all = jsonOf(
            runCli({"thermo", dataFile("s1_ch4_freq.out"), "--json", "--temperatures", c.text}));
        ASSERT_EQ(all.size(), c.temperaturesK.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_DOUBLE_EQ(all[i]["temperature"].get<double>(), c.temperaturesK[i]);
    }
}

TEST(CliThermo, oneMolarStandardStateRaisesGAndLeavesH) {
    const auto at = [](const char* state) {
        return jsonOf(runCli({"thermo", dataFile("s1_ch4_freq.out"), "--json", "--temperatures",
                              "298.15,400", "--standard-state", state}));
    };
    const Json gas = at("1atm");
    const Json solution = at("1M");
    ASSERT_EQ(gas.size(), std::size(kOneMolarShifts));
    ASSERT_EQ(solution.size(), std::size(kOneMolarShifts));
    for (std::size_t i = 0; i < gas.size(); ++i) {
        SCOPED_TRACE(kOneMolarShifts[i].temperatureK);
        EXPECT_NEAR(solution[i]["G"].get<double>() - gas[i]["G"].get<double>(),
                    kOneMolarShifts[i].hartree, 2e-7);
        EXPECT_DOUBLE_EQ(solution[i]["H"].get<double>(), gas[i]["H"].get<double>());
    }
    // The file's own pressure is 1 atm: the default is the gas.
    const Json plain = jsonOf(runCli({"thermo", dataFile("s1_ch4_freq.out"), "--json"}));
    EXPECT_DOUBLE_EQ(plain[0]["G"].get<double>(), gas[0]["G"].get<double>());
}

TEST(CliThermo, anotherJobsEnergyShiftsHAndGByTheSameAmount) {
    const Json own = jsonOf(runCli({"thermo", dataFile("s1_ch4_freq.out"), "--json"}))[0];
    const Json other = jsonOf(runCli({"thermo", dataFile("s1_ch4_freq.out"), "--json", "--energy",
                                      dataFile("two_jobs_second_single_point.log")}))[0];
    // The file's last job's last " SCF Done:  E(RB3LYP) =  -79.8583990481     A.U.".
    EXPECT_DOUBLE_EQ(other["E"].get<double>(), -79.8583990481);
    EXPECT_NEAR(other["H"].get<double>() - other["E"].get<double>(),
                own["H"].get<double>() - own["E"].get<double>(), 1e-9);
    EXPECT_NEAR(other["G"].get<double>() - other["E"].get<double>(),
                own["G"].get<double>() - own["E"].get<double>(), 1e-9);
    EXPECT_DOUBLE_EQ(other["ZPE"].get<double>(), own["ZPE"].get<double>());
}

TEST(CliThermo, aJobWithoutFrequenciesFailsNamingTheFile) {
    const std::string file = dataFile("windows_build_b2plyp.log");
    const auto result = runCli({"thermo", file, "--json"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(file), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("thermochemistry"), std::string::npos) << result.err;
}

// S8's H atom is a single point: its thermochemistry is translation and the doublet's R ln 2.
// Gaussian printed for S4's H atom (a frequency job, same mass 1.00783 amu) at 298.15 K and
// 1 atm: thermal corrections to H 0.002360 and to G -0.010654 hartree.
TEST(CliThermo, anAtomsSinglePointIsTranslationAndItsSpin) {
    const Json rows = jsonOf(runCli({"thermo", dataFile("s8_h_atom_single_point.log"), "--json"}));
    ASSERT_EQ(rows.size(), 1u);
    const double e = rows[0]["E"].get<double>();
    EXPECT_EQ(e, -0.466581850384);
    EXPECT_NEAR(rows[0]["H"].get<double>() - e, 0.002360, 1e-6);
    EXPECT_NEAR(rows[0]["G"].get<double>() - e, -0.010654, 1e-6);
    // An O atom (the same file made a triplet oxygen) warns that its orbital and spin-orbit
    // levels are left out, so --strict refuses it.
    const fs::path folder = fs::temp_directory_path() / "kinetra_thermo_atom";
    fs::create_directories(folder);
    const fs::path oxygen = folder / "o_atom.log";
    editedCopy("s8_h_atom_single_point.log", oxygen,
               {{"      1          1           0", "      1          8           0"},
                {"Multiplicity = 2", "Multiplicity = 3"}});
    const auto o = runCli({"thermo", oxygen.string()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("spin-orbit levels are left out"), std::string::npos) << o.err;
    EXPECT_EQ(runCli({"thermo", oxygen.string(), "--strict"}).status, 1);
    fs::remove_all(folder);
}

TEST(CliThermo, badTemperatureListsAreUsageErrors) {
    for (const char* text : {"a:b", "300:200:10", "0", "-5,300", "300:400:0"}) {
        SCOPED_TRACE(text);
        const auto result =
            runCli({"thermo", dataFile("s1_ch4_freq.out"), "--json", "--temperatures", text});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("--temperatures"), std::string::npos) << result.err;
    }
}

// The option checks run before any file is read: with a missing file as well, a bad option is
// still a bad command line (exit 2, its own message), not a failed read (exit 1).
TEST(CliThermoScan, aBadOptionIsReportedBeforeAMissingFile) {
    const std::string missing = dataFile("no_such_output.out");
    const std::vector<std::string> scanMissing = {"scan", "--react1", missing, "--ts",
                                                  dataFile("s1_ts1_freq.out")};
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* inError;
    } cases[] = {
        {"thermo, reversed range",
         {"thermo", missing, "--temperatures", "300:200:10"},
         "--temperatures"},
        {"scan, temperature 0", with(scanMissing, {"--temperatures", "0"}), "--temperatures"},
        {"scan, --diffusion without a viscosity", with(scanMissing, {"--diffusion"}),
         "--diffusion needs --solvent or --viscosity"},
        {"scan, unknown solvent", with(scanMissing, {"--viscosity", "0.001", "--solvent", "Mud"}),
         "--solvent: 'Mud'"},
        // Outside the physical ranges: the option, the value and the range.
        {"thermo, 1e-10 K",
         {"thermo", missing, "--temperatures", "1e-10,300"},
         "--temperatures: 1e-10 K is outside 1 K to 100,000 K"},
        {"thermo, 200,000 K",
         {"thermo", missing, "--temperatures", "100000:200000:50000"},
         "--temperatures: 150,000 K is outside 1 K to 100,000 K"},
        {"thermo, scale 1e-300",
         {"thermo", missing, "--scale", "1e-300"},
         "--scale: 1e-300 is outside 0.5 to 1.5"},
        {"thermo, pressure 0", {"thermo", missing, "--pressure", "0"}, "--pressure: 0 atm"},
        {"thermo, cutoff nan", {"thermo", missing, "--cutoff", "nan"}, "--cutoff: nan cm-1"},
        {"scan, viscosity 1e300", with(scanMissing, {"--viscosity", "1e300"}), "--viscosity"},
        // An empty path is a mistake, not an option left out.
        {"thermo, --energy \"\"", {"thermo", missing, "--energy", ""}, "--energy: an empty path"},
        {"scan, --prod1 \"\"", with(scanMissing, {"--prod1", ""}), "--prod1: an empty path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.inError), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("cannot open"), std::string::npos) << result.err;
    }
}

// S1's transition state with its "Normal termination" line taken out: thermo warns, and with
// --strict refuses, as run and scan do.
TEST(CliThermo, strictRefusesAJobThatDidNotEndNormally) {
    const fs::path folder = fs::temp_directory_path() / "kinetra_thermo_strict";
    fs::create_directories(folder);
    const fs::path cut = folder / "ts_cut.out";
    {
        std::istringstream in(slurp(dataFile("s1_ts1_freq.out")));
        std::ofstream out(cut);
        for (std::string line; std::getline(in, line);)
            if (line.find("Normal termination") == std::string::npos) out << line << "\n";
    }
    const auto plain = runCli({"thermo", cut.string()});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.err.find("[abnormal-termination]"), std::string::npos) << plain.err;
    const auto strict = runCli({"thermo", cut.string(), "--strict"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.out, "");
    EXPECT_NE(strict.err.find("--strict counts the warnings above as errors"), std::string::npos);
    EXPECT_EQ(runCli({"thermo", dataFile("s1_ts1_freq.out"), "--strict"}).status, 0);
    fs::remove_all(folder);
}

// A path is bytes: an energy file whose name is not UTF-8 still gives valid JSON.
TEST(CliThermo, jsonStaysValidWithAPathThatIsNotUtf8) {
    const fs::path folder = fs::temp_directory_path() / "kinetra_thermo_utf8";
    fs::create_directories(folder);
    const fs::path energy = folder / "ch4_\xff.out";
    fs::copy_file(dataFile("s1_ch4_freq.out"), energy, fs::copy_options::overwrite_existing);
    const auto result =
        runCli({"thermo", dataFile("s1_ch4_freq.out"), "--energy", energy.string(), "--json"});
    const Json rows = jsonOf(result);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0]["energy_source"].get<std::string>().find("ch4_\xef\xbf\xbd.out"),
              std::string::npos);
    fs::remove_all(folder);
}

TEST(CliThermo, orcaJobAsProgramGivesOrcasGibbsFreeEnthalpy) {
    const std::string file = dataFile("orca/orca4.1_dvb_gibbs_free_enthalpy.out");
    // ORCA printed "Final Gibbs free enthalpy         ...   -381.90678131 Eh".
    const double orcaG = -381.90678131;
    const Json j = jsonOf(runCli({"thermo", file, "--as-program", "--json"}))[0];
    EXPECT_NEAR(j["G"].get<double>(), orcaG, 1e-6);
    ASSERT_TRUE(j.contains("orca"));
    EXPECT_DOUBLE_EQ(j["orca"]["G"].get<double>(), orcaG);
    // Without the flag G is the harmonic one, off ORCA's by the low modes' entropy.
    const Json harmonic = jsonOf(runCli({"thermo", file, "--json"}))[0];
    EXPECT_GT(std::abs(harmonic["G"].get<double>() - orcaG), 1e-5);
}

// ORCA's H and G as printed, to their last digits: its thermal energies take the Boltzmann
// constant as 0.69505 cm-1/K (CODATA's left the cctk job's H 1.3e-6 hartree below ORCA's, with
// 167 modes from 16 cm-1), its quasi-RRHO free rotor the soft mode's own moment.
TEST(CliThermo, orcaJobsAsProgramGiveOrcasPrintedEnthalpyAndFreeEnergy) {
    const struct {
        const char* file;
        double h, g;  // "Total Enthalpy", "Final Gibbs free energy" (or "enthalpy")
    } cases[] = {
        {"orca/orca5.0_compound_opt_freq_then_single_point_trimmed.out", -1493.38539502,
         -1493.47182452},
        {"orca/orca5.0_ts_doublet_one_imaginary.out", -116.19891123, -116.23067837},
        {"orca/orca4.1_dvb_gibbs_free_enthalpy.out", -381.86389179, -381.90678131},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Json j = jsonOf(runCli({"thermo", dataFile(c.file), "--as-program", "--json"}))[0];
        EXPECT_NEAR(j["H"].get<double>(), c.h, 3e-7);
        EXPECT_NEAR(j["G"].get<double>(), c.g, 5e-7);
    }
}

// ---------------------------------------------------------------------------------------------
// scan

// The S1 reaction step: CH4 + NH2 -> CH3 + NH3.
std::vector<std::string> s1Scan(const char* product2 = "s1_nh3_freq.out") {
    return withS1Species({"scan"}, product2);
}

// S1 with NH3's energy raised above the transition state: the reverse barrier is negative.
std::vector<std::string> raisedScan() { return s1Scan("synthetic_s1_nh3_raised_above_ts.out"); }

bool hasFinding(const Json& diagnostics, const std::string& code) {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [&](const Json& f) { return f["code"] == code; });
}

TEST(CliScan, agreesWithTheClassicRunAtItsTemperature) {
    const auto result =
        runCli(with(s1Scan(), {"--temperatures", "298.15", "--tunnelling", "eckart40", "--json"}));
    const Json j = jsonOf(result);
    for (const char* key : {"points", "arrhenius", "modified_arrhenius", "diagnostics"})
        EXPECT_TRUE(j.contains(key)) << key;
    ASSERT_EQ(j["points"].size(), 1u);
    const Json& p = j["points"][0];
    // A point's keys in the CSV's column order.
    const auto ordered = nlohmann::ordered_json::parse(result.out);
    std::vector<std::string> keys;
    for (const auto& item : ordered["points"][0].items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"T", "dG_act", "dH_act", "dS_act", "dG_rxn", "dH_rxn",
                                              "kappa", "k_tst", "k"}));
    // `kinetra-cli run` on the same five files with --json, by hand: "Gact": 16.124155034103683,
    // "rateCte": 622.30230356398 (from Gaussian's printed sums, so a little off the scan's own
    // thermochemistry).
    EXPECT_NEAR(p["dG_act"].get<double>(), 16.124155034103683, 3e-3);
    EXPECT_LT(relative(p["k"].get<double>(), 622.30230356398), 0.02);
    EXPECT_DOUBLE_EQ(p["T"].get<double>(), 298.15);
    // One temperature fits neither form.
    EXPECT_TRUE(j["arrhenius"].is_null());
    EXPECT_TRUE(j["modified_arrhenius"].is_null());
}

TEST(CliScan, aWideRangeGivesEveryPointAndBothFits) {
    const Json j = jsonOf(runCli(with(s1Scan(), {"--temperatures", "200:2000:100", "--json"})));
    ASSERT_EQ(j["points"].size(), 19u);
    for (std::size_t i = 0; i < 19; ++i)
        EXPECT_DOUBLE_EQ(j["points"][i]["T"].get<double>(), 200.0 + 100.0 * static_cast<double>(i));
    const Json& a = j["arrhenius"];
    const Json& m = j["modified_arrhenius"];
    ASSERT_TRUE(a.is_object());
    ASSERT_TRUE(m.is_object());
    for (const char* key : {"A", "Ea_kcal", "Ea_kJ", "max_rel_error"}) {
        EXPECT_TRUE(a.contains(key)) << key;
        EXPECT_TRUE(m.contains(key)) << key;
    }
    EXPECT_TRUE(m.contains("n"));
    EXPECT_NEAR(a["Ea_kJ"].get<double>(), 4.184 * a["Ea_kcal"].get<double>(), 1e-9);
    EXPECT_NEAR(m["Ea_kJ"].get<double>(), 4.184 * m["Ea_kcal"].get<double>(), 1e-9);

    // Each fit's reported error is its worst miss over the points, and the modified form, which
    // holds the plain one (n = 0), fits ln k at least as well. R in kcal/(mol K), CODATA 2018.
    const double r = 1.987204259e-3;
    double worstPlain = 0.0, worstModified = 0.0, squaresPlain = 0.0, squaresModified = 0.0;
    for (const Json& p : j["points"]) {
        const double t = p["T"].get<double>(), k = p["k"].get<double>();
        const double plain = a["A"].get<double>() * std::exp(-a["Ea_kcal"].get<double>() / (r * t));
        const double modified = m["A"].get<double>() * std::pow(t, m["n"].get<double>()) *
                                std::exp(-m["Ea_kcal"].get<double>() / (r * t));
        worstPlain = std::max(worstPlain, relative(plain, k));
        worstModified = std::max(worstModified, relative(modified, k));
        squaresPlain += std::pow(std::log(plain / k), 2);
        squaresModified += std::pow(std::log(modified / k), 2);
    }
    EXPECT_LT(relative(a["max_rel_error"].get<double>(), worstPlain), 1e-6);
    EXPECT_LT(relative(m["max_rel_error"].get<double>(), worstModified), 1e-6);
    EXPECT_LE(squaresModified, squaresPlain);
    // A fit that far off is a warning, both on standard error and in the diagnostics.
    EXPECT_TRUE(hasFinding(j["diagnostics"], "fit-error"));
}

// Without tunnelling k is transition-state theory's, whose Arrhenius energy for a bimolecular
// gas step in concentration units is dH_act + 2RT (Ea = RT^2 dln k/dT, with k ~ T^2 exp(-dH/RT)).
TEST(CliScan, arrheniusEnergyOverANarrowRangeIsTheEnthalpyPlusTwoRT) {
    const Json j = jsonOf(
        runCli(with(s1Scan(), {"--temperatures", "290:310:5", "--tunnelling", "none", "--json"})));
    ASSERT_EQ(j["points"].size(), 5u);
    const Json& middle = j["points"][2];
    ASSERT_DOUBLE_EQ(middle["T"].get<double>(), 300.0);
    const double r = 1.987204259e-3;  // kcal/(mol K), CODATA 2018
    EXPECT_NEAR(j["arrhenius"]["Ea_kcal"].get<double>(),
                middle["dH_act"].get<double>() + 2.0 * r * 300.0, 5e-3);
    EXPECT_LT(j["arrhenius"]["max_rel_error"].get<double>(), 1e-3);
}

TEST(CliScan, tunnellingModelsGiveTheirKappa) {
    // Wigner: kappa = 1 + (h c nu / kB T)^2 / 24, nu the transition state's imaginary mode,
    // " Frequencies --  -1791.1825 ..." in s1_ts1_freq.out; h, c and kB exact in CODATA 2018.
    const double h = 6.62607015e-34, c = 2.99792458e10 /* cm/s */, kB = 1.380649e-23;
    const double nuPerCm = 1791.1825;
    const auto wigner = [&](double t) {
        return 1.0 + std::pow(h * c * nuPerCm / (kB * t), 2) / 24.0;
    };
    const auto none = [](double) { return 1.0; };
    // --tunneling is the window's spelling of the same option.
    const struct {
        const char* option;
        const char* model;
        std::function<double(double)> kappa;
    } cases[] = {{"--tunnelling", "none", none},
                 {"--tunnelling", "wigner", wigner},
                 {"--tunneling", "wigner", wigner},
                 {"--tunneling=none", nullptr, none}};
    for (const auto& m : cases) {
        SCOPED_TRACE(std::string(m.option) + " " + (m.model ? m.model : ""));
        std::vector<std::string> model = {m.option};
        if (m.model != nullptr) model.emplace_back(m.model);
        const Json j =
            jsonOf(runCli(with(with(s1Scan(), {"--temperatures", "298.15,500", "--json"}), model)));
        ASSERT_EQ(j["points"].size(), 2u);
        for (const Json& p : j["points"]) {
            const double t = p["T"].get<double>();
            EXPECT_LT(relative(p["kappa"].get<double>(), m.kappa(t)), 1e-9) << t;
            EXPECT_LT(
                relative(p["k"].get<double>(), p["kappa"].get<double>() * p["k_tst"].get<double>()),
                1e-12)
                << t;
        }
    }
    const Json plain = jsonOf(
        runCli(with(s1Scan(), {"--temperatures", "298.15", "--tunnelling", "none", "--json"})));
    EXPECT_EQ(plain["points"][0]["k"], plain["points"][0]["k_tst"]);
}

TEST(CliScan, csvHasAHeaderAndARowPerTemperatureWithTheJsonsNumbers) {
    const std::vector<std::string> base = with(s1Scan(), {"--temperatures", "298.15,400,500"});
    const auto csv = runCli(with(base, {"--csv"}));
    const Json j = jsonOf(runCli(with(base, {"--json"})));
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "T,dG_act,dH_act,dS_act,dG_rxn,dH_rxn,kappa,k_tst,k");
    const char* columns[] = {"T",      "dG_act", "dH_act", "dS_act", "dG_rxn",
                             "dH_rxn", "kappa",  "k_tst",  "k"};
    std::size_t rows = 0;
    for (; std::getline(lines, line); ++rows) {
        ASSERT_LT(rows, j["points"].size()) << line;
        const auto fields = csvFields(line);
        ASSERT_EQ(fields.size(), std::size(columns)) << line;
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(parsed(fields[i]), j["points"][rows][columns[i]].get<double>()) << columns[i];
    }
    EXPECT_EQ(rows, 3u);
}

TEST(CliScan, aReverseBarrierNotPositiveLeavesEckartOutWithAWarning) {
    const std::vector<std::string> temperatures = {"--temperatures", "298.15,400,500"};
    for (const char* model : {"eckart", "eckart40"}) {
        SCOPED_TRACE(model);
        const auto result =
            runCli(with(raisedScan(), with(temperatures, {"--tunnelling", model, "--json"})));
        const Json j = jsonOf(result);
        for (const Json& p : j["points"]) {
            EXPECT_TRUE(p["kappa"].is_null()) << p;
            EXPECT_TRUE(p["k"].is_null()) << p;
            EXPECT_GT(p["k_tst"].get<double>(), 0.0) << p;
        }
        EXPECT_TRUE(j["arrhenius"].is_null());
        EXPECT_TRUE(j["modified_arrhenius"].is_null());
        EXPECT_TRUE(hasFinding(j["diagnostics"], "eckart-barrier")) << j["diagnostics"];
        EXPECT_NE(result.err.find("warning: "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("[eckart-barrier]"), std::string::npos) << result.err;

        const auto strict = runCli(
            with(raisedScan(), with(temperatures, {"--tunnelling", model, "--json", "--strict"})));
        EXPECT_EQ(strict.status, 1);
        EXPECT_EQ(strict.out, "");
        EXPECT_NE(strict.err.find("[eckart-barrier]"), std::string::npos) << strict.err;
    }

    const auto csv = runCli(with(raisedScan(), with(temperatures, {"--csv"})));
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::string line;
    std::getline(lines, line);
    std::size_t rows = 0;
    for (; std::getline(lines, line); ++rows) {
        const auto fields = csvFields(line);
        ASSERT_EQ(fields.size(), 9u) << line;
        EXPECT_EQ(fields[6], "") << line;  // kappa
        EXPECT_NE(fields[7], "") << line;  // k_tst
        EXPECT_EQ(fields[8], "") << line;  // k
    }
    EXPECT_EQ(rows, 3u);

    // The models that need no reverse barrier still give k and both fits.
    for (const char* model : {"wigner", "none"}) {
        SCOPED_TRACE(model);
        const auto result =
            runCli(with(raisedScan(), with(temperatures, {"--tunnelling", model, "--json"})));
        const Json j = jsonOf(result);
        for (const Json& p : j["points"]) EXPECT_GT(p["k"].get<double>(), 0.0) << p;
        EXPECT_TRUE(j["arrhenius"].is_object());
        EXPECT_TRUE(j["modified_arrhenius"].is_object());
        EXPECT_FALSE(hasFinding(j["diagnostics"], "eckart-barrier"));
        EXPECT_EQ(result.err.find("eckart-barrier"), std::string::npos) << result.err;
    }
}

TEST(CliScan, stepsThatCannotBeScannedFail) {
    const std::vector<std::string> withoutTs = {"scan",
                                                "--react1",
                                                dataFile("s1_ch4_freq.out"),
                                                "--react2",
                                                dataFile("s1_nh2_freq.out"),
                                                "--prod1",
                                                dataFile("s1_ch3_freq.out"),
                                                "--prod2",
                                                dataFile("s1_nh3_freq.out"),
                                                "--temperatures",
                                                "298.15",
                                                "--json"};
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* inError;
    } cases[] = {
        {"no transition state", withoutTs, 1, "no-transition-state"},
        {"--energy-ts without --ts", with(withoutTs, {"--energy-ts", dataFile("s1_ts1_freq.out")}),
         2, "--energy-ts needs --ts"},
        {"unknown model", with(s1Scan(), {"--tunnelling", "foo"}), 2, "--tunnelling"},
        {"bad temperatures", with(s1Scan(), {"--temperatures", "300:200:10"}), 2, "--temperatures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = runCli(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("error: "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.inError), std::string::npos) << result.err;
    }
}

// k_tst is one rate constant whichever standard state the free energies are counted in; only
// dG_act moves, by RT ln(RT / (1 atm x 1 L)) for a step that loses one molecule.
TEST(CliScan, standardStateMovesDGActButNotKTst) {
    const auto at = [](const char* state) {
        return jsonOf(runCli(with(s1Scan(), {"--temperatures", "298.15,400", "--standard-state",
                                             state, "--json"})))["points"];
    };
    const Json gas = at("1atm");
    const Json solution = at("1M");
    ASSERT_EQ(gas.size(), std::size(kOneMolarShifts));
    ASSERT_EQ(solution.size(), std::size(kOneMolarShifts));
    for (std::size_t i = 0; i < gas.size(); ++i) {
        SCOPED_TRACE(kOneMolarShifts[i].temperatureK);
        EXPECT_LT(relative(gas[i]["k_tst"].get<double>(), solution[i]["k_tst"].get<double>()),
                  1e-9);
        EXPECT_NEAR(gas[i]["dG_act"].get<double>() - solution[i]["dG_act"].get<double>(),
                    kOneMolarShifts[i].kcalPerMol, 1e-3);
        EXPECT_NEAR(gas[i]["dH_act"].get<double>(), solution[i]["dH_act"].get<double>(), 1e-12);
    }
}

}  // namespace
}  // namespace kinetra
