// SPDX-License-Identifier: MIT
#include "CK/EckartExact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CK/Tunnelling.h"
#include "CK/tst.h"

namespace kinetra {
namespace {

// CODATA 2018, written out again so the reference below shares no code with the library.
constexpr long double kH = 6.62607015e-34L, kKb = 1.380649e-23L, kNa = 6.02214076e23L;
constexpr long double kCcm = 29979245800.0L, kPiL = 3.141592653589793238462643383279503L;

// The coefficient in Johnston and Heicklen's variables, in long double: energy E in joules
// per molecule from the reactants' level, xi = E / V1, the phases 2 pi a (reactant side),
// 2 pi b (product side, kinetic energy E - V1 + V2) and 2 pi d, and
// Gamma = exp(V1/kT) / kT int_{max(0, V1 - V2)}^inf P(E) exp(-E/kT) dE by
// composite Simpson in t = sqrt(E - Emin) on a fine grid.
long double referenceKappa(double forwardKcal, double reverseKcal, double nuPerCm, double T) {
    const long double perMolecule = 4184.0L / kNa;
    const long double v1 = forwardKcal * perMolecule, v2 = reverseKcal * perMolecule;
    const long double hnu = kH * kCcm * nuPerCm, kT = kKb * T;
    const long double alpha1 = 2 * kPiL * v1 / hnu, alpha2 = 2 * kPiL * v2 / hnu;
    const long double denominator = 1 / std::sqrt(alpha1) + 1 / std::sqrt(alpha2);
    const long double dSquared = alpha1 * alpha2 - kPiL * kPiL / 4;
    // cosh(2 pi d), or cos of its magnitude when d is imaginary (a low, broad barrier).
    const long double coshD =
        dSquared >= 0 ? std::cosh(2 * std::sqrt(dSquared)) : std::cos(2 * std::sqrt(-dSquared));
    const auto transmission = [&](long double E) {
        const long double xi = E / v1;
        const long double twoPiA = 2 * std::sqrt(alpha1 * xi) / denominator;
        const long double twoPiB = 2 * std::sqrt((xi - 1) * alpha1 + alpha2) / denominator;
        return 2 * std::sinh(twoPiA) * std::sinh(twoPiB) / (std::cosh(twoPiA + twoPiB) + coshD);
    };
    const long double eMin = std::max(0.0L, v1 - v2);
    const long double tMax = std::sqrt(v1 - eMin + 90 * kT);  // e^-90 past the top
    const int n = 100000;
    const long double h = tMax / n;
    long double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const long double t = i * h;
        const long double E = eMin + t * t;
        const long double f = 2 * t * transmission(E) * std::exp((v1 - E) / kT) / kT;
        sum += (i == n ? 1 : (i % 2 == 1 ? 4 : 2)) * f;
    }
    return sum * h / 3;
}

struct Barrier {
    const char* name;
    double forward, reverse, nu, T;
};

// Moderate and deep tunnelling, symmetric and both ways round, and a barrier so low and broad
// that 4 alpha1 alpha2 < pi^2 (cosh d becomes a cosine); the deep rows reach kappa near
// 1e11 at 298 K and 1e46 at 150 K, where cosh and exp of the plain formula overflow a double.
TEST(EckartExact, matchesAnIndependentHighResolutionIntegral) {
    const Barrier cases[] = {
        {"moderate, exothermic", 10.0, 15.0, 1500.0, 298.15},
        {"moderate, endothermic", 15.0, 10.0, 1500.0, 298.15},
        {"asymmetric, 150 K", 20.0, 25.0, 2500.0, 150.0},
        {"asymmetric reversed, 150 K", 25.0, 20.0, 2500.0, 150.0},
        {"steep, 298 K: about 1e11", 35.0, 35.0, 3500.0, 298.15},
        {"steep, 150 K: about 1e46", 45.0, 45.0, 4000.0, 150.0},
        {"hot and shallow", 2.0, 6.0, 800.0, 1500.0},
        {"low and broad: d imaginary", 0.3, 0.5, 1000.0, 298.15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long double reference = referenceKappa(c.forward, c.reverse, c.nu, c.T);
        const TunnellingResult result = eckartKappa({c.forward, c.reverse, c.nu}, c.T);
        ASSERT_TRUE(result.ok()) << result.failure;
        EXPECT_NEAR(result.kappa / static_cast<double>(reference), 1.0, 1e-9)
            << result.kappa << " against " << static_cast<double>(reference);
    }
    EXPECT_NEAR(std::log10(eckartKappa({35.0, 35.0, 3500.0}, 298.15).kappa), 11.17, 0.01);
    EXPECT_NEAR(std::log10(eckartKappa({45.0, 45.0, 4000.0}, 150.0).kappa), 46.74, 0.01);
}

// For V1 = V2 the barrier is V0 sech^2(x/L), whose transmission Landau and Lifshitz give in
// closed form: sinh^2(pi k L) / (sinh^2(pi k L) + cosh^2((pi/2) sqrt(8 m V0 L^2 / hbar^2 - 1))).
// In units hbar = m = k_B T = 1 the curvature fixes L = sqrt(2 V0) / u. Far below the top the
// probability is tiny; a difference of nearly equal terms would leave no digit of it.
TEST(EckartExact, symmetricBarrierHasTheSechSquaredTransmission) {
    const double forwardKcal = 30.0, nu = 3000.0, T = 298.15;
    const EckartProfile profile({forwardKcal, forwardKcal, nu}, T);
    const long double v0 = profile.forwardKT(), u = profile.u();
    const long double L = std::sqrt(2 * v0) / u;
    const long double cosine = std::cosh(kPiL / 2 * std::sqrt(8 * v0 * L * L - 1));
    for (double aboveTop : {-50.0, -45.0, -30.0, -10.0, -1.0, 0.0, 0.5, 3.0, 20.0}) {
        SCOPED_TRACE(aboveTop);
        const long double k = std::sqrt(2 * (aboveTop + v0));
        const long double s = std::sinh(kPiL * k * L);
        const long double expected = s * s / (s * s + cosine * cosine);
        EXPECT_NEAR(profile.transmission(aboveTop) / static_cast<double>(expected), 1.0, 1e-12)
            << profile.transmission(aboveTop);
    }
    EXPECT_LT(profile.transmission(-50.0), 1e-16);  // 1 - ratio would leave nothing of it
    EXPECT_EQ(profile.transmission(-profile.forwardKT()), 0.0);
    EXPECT_EQ(profile.transmission(-profile.forwardKT() - 1.0), 0.0);
}

// Far above a high barrier the correction tends to Wigner's leading term u^2/24; what is left
// shrinks as the barrier grows against k_B T.
TEST(EckartExact, tendsToWignersTermWhenHotAndHigh) {
    const double nu = 100.0, T = 1000.0;
    double previousExcess = 1.0;
    for (double barrierKcal : {20.0, 50.0, 200.0, 800.0}) {
        SCOPED_TRACE(barrierKcal);
        const double ratio = (eckartKappa({barrierKcal, barrierKcal, nu}, T).kappa - 1.0) /
                             (wignerKappa(nu, T) - 1.0);
        const double excess = ratio - 1.0;
        EXPECT_GT(excess, 0.0);
        EXPECT_LT(excess, previousExcess / 2.0);
        previousExcess = excess;
    }
    EXPECT_LT(previousExcess, 0.005);
    EXPECT_NEAR(eckartKappa({20.0, 20.0, 1000.0}, 1e5).kappa, 1.0, 1e-4);
}

// A barrier of 1e-9 kcal/mol is 1.7e-11 k_B T at 30,000 K: nothing to tunnel through, kappa is 1.
// The part below the lower asymptote once bisected 2^20 times here for digits that could not
// change kappa (10 s a point).
TEST(EckartExact, aBarrierFarBelowKTGivesKappaOne) {
    for (const EckartBarrier barrier :
         {EckartBarrier{1e-9, 1e-9, 1500.0}, EckartBarrier{1e-12, 1e-12, 1e-9}}) {
        const TunnellingResult result = eckartKappa(barrier, 30000.0);
        ASSERT_TRUE(result.ok()) << result.failure;
        EXPECT_NEAR(result.kappa, 1.0, 1e-9);
    }
}

TEST(EckartExact, deepTunnellingStaysFiniteAndFallsWithTemperature) {
    const EckartBarrier steep{45.0, 55.0, 4500.0};
    double previous = INFINITY;
    for (double T = 150.0; T <= 400.0; T += 10.0) {
        SCOPED_TRACE(T);
        const TunnellingResult result = eckartKappa(steep, T);
        ASSERT_TRUE(result.ok()) << result.failure;
        EXPECT_TRUE(std::isfinite(result.kappa));
        EXPECT_LT(result.kappa, previous);
        previous = result.kappa;
    }
}

// The classic 40-point rule and the adaptive one on the calculator's worked barrier
// (DELZPE -5, BARRZPE 10 kcal/mol, 1500 cm^-1, 298.15 K): the calculator gives 15.7837485.
// The exact coefficient is higher by 3.9e-5 relative: the rule's truncation (the tail above
// U taken as fully transmitted) and the older constants together.
TEST(EckartExact, agreesWithTheFortyPointCalculatorToItsQuadratureError) {
    const EckartBarrier worked{10.0, 15.0, 1500.0};
    const TunnellingResult classic = eckart40Kappa(worked, 298.15);
    ASSERT_TRUE(classic.ok());
    EXPECT_EQ(classic.kappa, tst(-5.0, 10.0, 1500.0, 298.15).G);
    EXPECT_NEAR(classic.kappa, 15.7837485, 1e-6);
    const double exact = eckartKappa(worked, 298.15).kappa;
    EXPECT_NEAR(exact / classic.kappa - 1.0, 3.9e-5, 0.2e-5);
}

TEST(EckartExact, refusesABarrierThatIsNotPositiveAndSaysWhich) {
    const struct {
        const char* name;
        EckartBarrier barrier;
        double T;
        const char* says;
    } cases[] = {
        {"reverse negative", {10.0, -2.0, 1500.0}, 298.15, "reverse barrier"},
        {"forward zero", {0.0, 5.0, 1500.0}, 298.15, "forward barrier"},
        {"no frequency", {10.0, 5.0, NAN}, 298.15, "imaginary frequency"},
        {"no temperature", {10.0, 5.0, 1500.0}, 0.0, "temperature"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto model : {TunnellingModel::Eckart, TunnellingModel::Eckart40}) {
            const TunnellingResult result = tunnellingKappa(model, c.barrier, c.T);
            EXPECT_FALSE(result.ok());
            EXPECT_TRUE(std::isnan(result.kappa));
            EXPECT_NE(result.failure.find(c.says), std::string::npos) << result.failure;
        }
    }
    // The other models need no barrier.
    EXPECT_EQ(tunnellingKappa(TunnellingModel::None, {10.0, -2.0, 1500.0}, 298.15).kappa, 1.0);
    EXPECT_TRUE(tunnellingKappa(TunnellingModel::Wigner, {10.0, -2.0, 1500.0}, 298.15).ok());
}

// hc/k is CODATA's printed second radiation constant, 1.438776877e-2 m K.
TEST(Wigner, isOnePlusTheSquaredReducedFrequencyOver24) {
    const struct {
        double nu, T, kappa;
    } cases[] = {
        {1500.0, 298.15, 1.0 + std::pow(1.438776877 * 1500.0 / 298.15, 2) / 24.0},
        {1791.1825, 1000.0, 1.0 + std::pow(1.438776877 * 1791.1825 / 1000.0, 2) / 24.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(wignerKappa(c.nu, c.T), c.kappa, 1e-9 * c.kappa);  // c2 printed to 10 digits
        EXPECT_EQ(tunnellingKappa(TunnellingModel::Wigner, {}, c.T).ok(), false);
    }
    EXPECT_NEAR(wignerKappa(1500.0, 298.15), 3.18317, 1e-5);  // by hand: u = 7.23851
    EXPECT_TRUE(std::isnan(wignerKappa(-1500.0, 298.15)));
}

TEST(TunnellingModel, namesRoundTripAndOthersAreRefused) {
    for (auto model : {TunnellingModel::Eckart, TunnellingModel::Eckart40, TunnellingModel::Wigner,
                       TunnellingModel::None})
        EXPECT_EQ(parseTunnellingModel(tunnellingModelName(model)), model);
    EXPECT_EQ(parseTunnellingModel("Eckart"), std::nullopt);
    EXPECT_EQ(parseTunnellingModel(""), std::nullopt);
}

}  // namespace
}  // namespace kinetra
