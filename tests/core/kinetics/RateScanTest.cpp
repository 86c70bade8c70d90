// SPDX-License-Identifier: MIT
// The run over temperature: the classic run's numbers at its own temperature, the standard
// state's effect, the tunnelling models and the findings on real steps.

#include "kinetics/RateScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../read_log_gaussian/ReaderTestSupport.h"
#include "../thermo/ThermoCases.h"
#include "kinetics/Ejecucion.h"
#include "kinetics/RunRequest.h"

namespace kinetra {
namespace {

using testing::dataPath;
using thermo_cases::gaussianCase;
using thermo_cases::inputOf;

struct Step {
    const char* name;
    std::array<const char*, 5> files;  // by role; nullptr for an empty one
};

const Step kS1{"S1",
               {"s1_ch4_freq.out", "s1_nh2_freq.out", "s1_ts1_freq.out", "s1_ch3_freq.out",
                "s1_nh3_freq.out"}};
const Step kS2{"S2",
               {"s2_c2h6_freq.out", "s1_nh2_freq.out", "s2_ts2_freq.out", "s2_c2h5_freq.out",
                "s1_nh3_freq.out"}};
const Step kS4{"S4",
               {"scf_one_space_h_cbsqb3.log", "s4_ethene_cbsqb3.log", "s4_ts_cbsqb3.log",
                "s4_ethyl_cbsqb3_one_imaginary.log", nullptr}};
const Step kS6{"S6",
               {"s6_nh2_freq.out", "s6_n2h3_freq.out", "s6_ts_triplet_freq.out", "s6_nh_freq.out",
                "s6_n2h4_freq.out"}};

ScanRequest scanRequest(const Step& step, std::vector<double> temperatures,
                        TunnellingModel model = TunnellingModel::Eckart) {
    ScanRequest request;
    for (Role role : kRoles)
        if (const char* file = step.files[roleIndex(role)])
            request[role] = inputOf(gaussianCase(file));
    request.imaginaryFrequencyPerCm =
        gaussianCase(step.files[roleIndex(Role::TransitionState)]).frequenciesPerCm.front();
    request.temperaturesK = std::move(temperatures);
    request.tunnelling = model;
    return request;
}

bool has(const std::vector<Finding>& findings, const std::string& code, Severity severity) {
    return std::any_of(findings.begin(), findings.end(),
                       [&](const Finding& f) { return f.code == code && f.severity == severity; });
}
const Finding* find(const std::vector<Finding>& findings, const std::string& code) {
    for (const auto& f : findings)
        if (f.code == code) return &f;
    return nullptr;
}

// At the species' own 298.15 K, harmonic, 1 M and the 40-point calculator, the scan gives the
// classic run's numbers up to the run's older constants (627.5095 kcal/mol per hartree,
// R = 1.987 cal/(mol K), k/h = 2.08e10, RT/p = 0.08206 T) and the engine's sums, which
// reproduce Gaussian's printed ones (rounded to 1e-6 hartree) within 1e-6 hartree.
// Observed, scan less classic: dG act -8.2e-4 (S1), -6.1e-4 (S2), -2.9e-5 (S4), -1.8e-4 (S6)
// kcal/mol and dG rxn -1.0e-4, -2.5e-4, -4.2e-4, +4.2e-4, the printed sums' rounding; kappa
// +1.6e-5, +5.1e-5, -7.3e-5, -5.0e-5 relative, from the barriers' rounding; k +0.60, +0.53,
// +0.25, +0.63 %, mostly k/h (2.0837e10 against 2.08e10: +0.18 %) and R (1.98720 against
// 1.987: dG act / RT x 1e-4).
TEST(RateScan, agreesWithTheClassicRunOnTheRealSteps) {
    for (const Step* step : {&kS1, &kS2, &kS4, &kS6}) {
        SCOPED_TRACE(step->name);
        RunRequest classicRequest;
        for (Role role : kRoles)
            if (const char* file = step->files[roleIndex(role)])
                classicRequest[role] = loadSpecies(dataPath(file));
        auto classic = makeRun(classicRequest);
        classic->run();

        const RateScan scan =
            scanRates(scanRequest(*step, {classic->temp}, TunnellingModel::Eckart40));
        ASSERT_EQ(scan.points.size(), 1u);
        const ScanPoint& p = scan.points[0];
        EXPECT_NEAR(p.dgActKcalPerMol, classic->Gact, 3e-3);
        EXPECT_NEAR(p.dgRxnKcalPerMol, classic->Greact, 3e-3);
        EXPECT_NEAR(p.dhActKcalPerMol, classic->dHact, 3e-3);
        EXPECT_NEAR(p.kappa / classic->CalcularTunel.G, 1.0, 1e-3);
        EXPECT_NEAR(p.k / classic->rateCte, 1.0, 0.02);
    }
}

// k does not depend on the standard state; a bimolecular dG act does, by
// -RT ln(RT/p) at 1 M against 1 atm: RT/p = 0.082057366 T L/mol (CODATA's printed R).
TEST(RateScan, standardStateMovesTheFreeEnergyButNotTheRate) {
    ScanRequest molar = scanRequest(kS1, {250.0, 298.15, 600.0});
    ScanRequest atm = molar;
    atm.standardState = ScanStandardState::OneAtm;
    const RateScan a = scanRates(molar), b = scanRates(atm);
    ASSERT_EQ(a.points.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const double T = a.points[i].temperatureK;
        SCOPED_TRACE(T);
        const double rtKcal = 8.314462618 / 4184.0 * T;
        EXPECT_NEAR(b.points[i].dgActKcalPerMol - a.points[i].dgActKcalPerMol,
                    rtKcal * std::log(0.082057366 * T), 1e-7);
        EXPECT_NEAR(b.points[i].dhActKcalPerMol, a.points[i].dhActKcalPerMol, 1e-9);
        // S1 makes two products from two reactants: the reaction's dG does not move.
        EXPECT_NEAR(b.points[i].dgRxnKcalPerMol, a.points[i].dgRxnKcalPerMol, 1e-9);
        EXPECT_NEAR(b.points[i].kTst / a.points[i].kTst, 1.0, 1e-7);
        EXPECT_NEAR(b.points[i].k / a.points[i].k, 1.0, 1e-7);
    }
}

// At 298.15 K: dS = (dH - dG)/T, k = kappa k_TST, and k_TST by hand from dG act:
// (k_B T / h) exp(-dG / RT) = 6.212438e12 s^-1 x exp(-dG / 0.5924849).
TEST(RateScan, pointHoldsTogether) {
    const RateScan scan = scanRates(scanRequest(kS1, {298.15}));
    ASSERT_EQ(scan.points.size(), 1u);
    const ScanPoint& p = scan.points[0];
    EXPECT_NEAR(p.dsActCalPerMolK, 1000.0 * (p.dhActKcalPerMol - p.dgActKcalPerMol) / 298.15, 1e-9);
    EXPECT_NEAR(p.kTst / (6.212438e12 * std::exp(-p.dgActKcalPerMol / 0.5924849)), 1.0, 1e-5);
    EXPECT_NEAR(p.k, p.kappa * p.kTst, 1e-12 * p.k);
    EXPECT_LT(p.dsActCalPerMolK, -10.0);  // two molecules become one
    // E0 barriers from the file's "Sum of electronic and zero-point Energies" lines:
    // TS -96.253744, CH4 -40.438407, NH2 -55.834739, CH3 -39.779000, NH3 -56.496912.
    EXPECT_NEAR(p.forwardBarrierKcalPerMol, 0.019402 * 627.5094740631, 2e-3);
    EXPECT_NEAR(p.reverseBarrierKcalPerMol, 0.022168 * 627.5094740631, 2e-3);
}

// A real step made unsound: NH3 raised by 0.03 hartree puts the products above the transition
// state (reverse barrier 13.9 - 18.8 = -4.9 kcal/mol).
TEST(RateScan, reverseBarrierNotPositiveWarnsAndLeavesKappaOut) {
    ScanRequest request = scanRequest(kS1, {300.0, 400.0, 500.0});
    request[Role::Product2]->electronicEnergyHartree += 0.03;
    for (auto model : {TunnellingModel::Eckart, TunnellingModel::Eckart40}) {
        request.tunnelling = model;
        const RateScan scan = scanRates(request);
        ASSERT_EQ(scan.points.size(), 3u);
        const Finding* finding = find(scan.findings, "eckart-barrier");
        ASSERT_NE(finding, nullptr);
        EXPECT_EQ(finding->severity, Severity::Warning);
        EXPECT_NE(finding->message.find("reverse barrier"), std::string::npos);
        EXPECT_NE(finding->message.find("wigner"), std::string::npos);
        for (const auto& p : scan.points) {
            EXPECT_TRUE(std::isnan(p.kappa) && std::isnan(p.k));
            EXPECT_TRUE(std::isfinite(p.dgActKcalPerMol) && std::isfinite(p.kTst));
            EXPECT_LT(p.reverseBarrierKcalPerMol, 0.0);
        }
        EXPECT_FALSE(scan.arrhenius || scan.modifiedArrhenius);
    }
    for (auto model : {TunnellingModel::Wigner, TunnellingModel::None}) {
        request.tunnelling = model;
        const RateScan scan = scanRates(request);
        EXPECT_EQ(find(scan.findings, "eckart-barrier"), nullptr);
        EXPECT_TRUE(std::isfinite(scan.points[0].k));
        EXPECT_TRUE(scan.arrhenius && scan.modifiedArrhenius);
    }
}

// S1 at 5 K tunnels beyond a double (ln kappa about 1199 > 709): kappa and k are left out there
// alone, the finding names the temperature, and 10 K and 300 K keep theirs.
TEST(RateScan, aTemperatureWhoseKappaCannotBeHadIsLeftOutAlone) {
    const RateScan scan = scanRates(scanRequest(kS1, {5.0, 10.0, 300.0}));
    ASSERT_EQ(scan.points.size(), 3u);
    const Finding* finding = find(scan.findings, "tunnelling-failed");
    ASSERT_NE(finding, nullptr);
    EXPECT_NE(finding->message.find("At 5.0 K the Eckart coefficient is too large"),
              std::string::npos)
        << finding->message;
    EXPECT_TRUE(std::isnan(scan.points[0].kappa) && std::isnan(scan.points[0].k));
    EXPECT_TRUE(std::isfinite(scan.points[0].kTst));
    for (std::size_t i : {1u, 2u}) {
        EXPECT_GT(scan.points[i].kappa, 1.0);
        EXPECT_NEAR(scan.points[i].k, scan.points[i].kappa * scan.points[i].kTst,
                    1e-12 * scan.points[i].k);
    }
    EXPECT_FALSE(scan.arrhenius || scan.modifiedArrhenius);
}

TEST(RateScan, findsDeepTunnellingAndAPoorFit) {
    std::vector<double> temperatures;
    for (double T = 150.0; T <= 2000.0; T += 50.0) temperatures.push_back(T);
    const RateScan scan = scanRates(scanRequest(kS1, temperatures));
    ASSERT_EQ(scan.points.size(), temperatures.size());
    EXPECT_TRUE(has(scan.findings, "deep-tunnelling", Severity::Warning));
    ASSERT_TRUE(scan.arrhenius && scan.modifiedArrhenius);
    // Tunnelling bends ln k against 1/T far from a straight line over this range.
    EXPECT_GT(scan.arrhenius->maxRelativeError, 0.1);
    EXPECT_TRUE(has(scan.findings, "fit-error", Severity::Warning));

    const RateScan hot = scanRates(scanRequest(kS1, {1000.0, 1200.0, 1400.0}));
    EXPECT_EQ(find(hot.findings, "deep-tunnelling"), nullptr);
    EXPECT_EQ(find(hot.findings, "fit-error"), nullptr);
}

// With r_A = r_B = R_AB / 2, Smoluchowski's rate is 8 R T / (3 eta) (in m^3, times 1000 for L),
// and Collins and Kimball add the reciprocals: 1/k = 1/k_D + 1/(kappa k_TST).
TEST(RateScan, diffusionCombinesWithTheSmoluchowskiRate) {
    ScanRequest request = scanRequest(kS1, {298.15, 350.0});
    request.diffusion = ScanDiffusion{"", 1.0, 2.0, 2.0, 4.0};
    const RateScan scan = scanRates(request);
    ASSERT_EQ(scan.points.size(), 2u);
    for (const auto& p : scan.points) {
        const double kD = 8.0 * 8.314462618 * p.temperatureK / (3.0 * 1.0) * 1000.0;
        EXPECT_NEAR(1.0 / p.k - 1.0 / (p.kappa * p.kTst), 1.0 / kD, 1e-9 / kD);
    }
    EXPECT_TRUE(scan.findings.empty());
}

TEST(RateScan, warnsWhenASolventsViscosityIsUsedFarFromItsTemperature) {
    const struct {
        const char* solvent;
        std::vector<double> temperatures;
        bool warns;
    } cases[] = {
        {"Benzene", {290.0, 320.0}, false},
        {"Benzene", {298.15, 330.0}, true},
        {"Water", {280.0, 360.0}, false},
        {"Water", {298.15, 400.0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solvent);
        ScanRequest request = scanRequest(kS1, c.temperatures);
        request.diffusion = ScanDiffusion{c.solvent, std::nullopt, 2.0, 2.0, 4.0};
        const RateScan scan = scanRates(request);
        EXPECT_EQ(has(scan.findings, "viscosity-at-temperature", Severity::Warning), c.warns);
        EXPECT_TRUE(std::isfinite(scan.points.back().k));
    }
}

TEST(RateScan, refusesWhatItCannotScan) {
    ScanRequest noTs = scanRequest(kS1, {298.15});
    noTs[Role::TransitionState].reset();
    ScanRequest noReactant = scanRequest(kS1, {298.15});
    noReactant[Role::React1].reset();
    noReactant[Role::React2].reset();
    ScanRequest badSolvent = scanRequest(kS1, {298.15});
    badSolvent.diffusion = ScanDiffusion{"water", std::nullopt, 2.0, 2.0, 4.0};
    ScanRequest badTemperature = scanRequest(kS1, {298.15, -5.0});
    ScanRequest badScale = scanRequest(kS1, {298.15});
    badScale.thermoOptions.frequencyScale = 1e-300;
    ScanRequest badRadius = scanRequest(kS1, {298.15});
    badRadius.diffusion = ScanDiffusion{"Water", std::nullopt, -2.0, 2.0, 4.0};
    const struct {
        const char* code;
        const ScanRequest* request;
    } cases[] = {{"no-transition-state", &noTs},   {"no-reactant", &noReactant},
                 {"unknown-solvent", &badSolvent}, {"out-of-range", &badTemperature},
                 {"out-of-range", &badRadius},     {"thermo-input", &badScale}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const RateScan scan = scanRates(*c.request);
        EXPECT_TRUE(has(scan.findings, c.code, Severity::Error));
        EXPECT_TRUE(scan.points.empty());
        EXPECT_FALSE(scan.arrhenius);
    }
}

// S4 read backwards, C2H5 -> H + C2H4: with one reactant the standard state moves the reaction's
// dG (by -RT ln(RT/p) at 1 atm against 1 M) but neither dG act nor k.
TEST(RateScan, unimolecularStepIsFreeOfTheStandardState) {
    ScanRequest molar = scanRequest(kS4, {298.15});
    molar[Role::React1] = molar[Role::Product1];
    molar[Role::React2].reset();
    molar[Role::Product1] = inputOf(gaussianCase("scf_one_space_h_cbsqb3.log"));
    molar[Role::Product2] = inputOf(gaussianCase("s4_ethene_cbsqb3.log"));
    ScanRequest atm = molar;
    atm.standardState = ScanStandardState::OneAtm;
    const ScanPoint a = scanRates(molar).points.at(0), b = scanRates(atm).points.at(0);
    EXPECT_NEAR(a.dgActKcalPerMol, b.dgActKcalPerMol, 1e-9);
    EXPECT_NEAR(a.k / b.k, 1.0, 1e-12);
    const double rtKcal = 8.314462618 / 4184.0 * 298.15;
    EXPECT_NEAR(b.dgRxnKcalPerMol - a.dgRxnKcalPerMol, -rtKcal * std::log(0.082057366 * 298.15),
                1e-7);
}

}  // namespace
}  // namespace kinetra
