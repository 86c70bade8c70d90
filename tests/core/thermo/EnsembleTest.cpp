// SPDX-License-Identifier: MIT
// Conformer ensembles against hand-worked sums: RT ln 2 for two equal members or a mirror pair,
// S8's two ethanol conformers from the free energies Gaussian printed, and the lowest member
// changing with temperature.

#include "thermo/Ensemble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kinetra {
namespace {

// R = 8.314462618 J/(mol K), 1 hartree = 2625499.639 J/mol (CODATA 2018), 4.184 J/cal:
// at 298.15 K RT = 9.44185e-4 hartree; R ln 2 = 1.377425 cal/(mol K).
constexpr double kRtHartree298 = 9.441849e-4;
constexpr double kRLn2Cal = 1.377425;

MemberThermo member(double g, double h, double sCal, double degeneracy = 1.0) {
    return {g, h, sCal, g, g, degeneracy};
}

TEST(Ensemble, twoEqualMembersOrOneMirrorPairLowerGByRTLn2) {
    // G = H - T S for each member: H = -1 hartree, S = 60 cal/(mol K) at 298.15 K.
    const double h = -1.0, s = 60.0, t = 298.15;
    const double g = h - t * s * 4.184 / 2625499.639;
    const std::vector<MemberThermo> pair = {member(g, h, s), member(g, h, s)};
    const std::vector<MemberThermo> mirror = {member(g, h, s, 2.0)};
    for (const auto* members : {&pair, &mirror}) {
        const EnsembleThermo e = combineEnsemble(*members, t, EnsembleRule::Boltzmann);
        EXPECT_NEAR(e.freeEnergyHartree, g - kRtHartree298 * std::log(2.0), 1e-9);
        EXPECT_NEAR(e.conformationalEntropyCalPerMolK, kRLn2Cal, 1e-5);
        EXPECT_NEAR(e.entropyCalPerMolK, s + kRLn2Cal, 1e-5);
        EXPECT_NEAR(e.enthalpyHartree, h, 1e-12);
        // G = H - T S holds for the ensemble as for each member.
        EXPECT_NEAR(e.freeEnergyHartree,
                    e.enthalpyHartree - t * e.entropyCalPerMolK * 4.184 / 2625499.639, 1e-9);
    }
}

// S8's ethanol conformers as Gaussian printed them at 298.15 K, hartree: G -152.063588 and
// -152.063323, H -152.033275 and -152.032932. By hand: dG/RT = 2.65e-4 / 9.44186e-4 = 0.280665,
// weights 1 / (1 + e^-0.280665) = 0.569709 and 0.430291, G = -152.063588 - RT ln 1.755281
// = -152.0641192, H = -152.0331274.
TEST(Ensemble, s8EthanolConformersFromThePrintedFreeEnergies) {
    const std::vector<MemberThermo> members = {
        {-152.063588, -152.033275, 0.0, -152.038278, 0.0, 1.0},
        {-152.063323, -152.032932, 0.0, -152.037981, 0.0, 1.0}};
    const EnsembleThermo e = combineEnsemble(members, 298.15, EnsembleRule::Boltzmann);
    EXPECT_EQ(e.lowest, 0u);
    EXPECT_NEAR(e.weights[0], 0.569709, 2e-6);
    EXPECT_NEAR(e.weights[1], 0.430291, 2e-6);
    EXPECT_NEAR(e.freeEnergyHartree, -152.0641192, 2e-7);
    EXPECT_NEAR(e.enthalpyHartree, -152.0331274, 2e-7);
    const EnsembleThermo lowest = combineEnsemble(members, 298.15, EnsembleRule::Lowest);
    EXPECT_EQ(lowest.freeEnergyHartree, -152.063588);
    EXPECT_EQ(lowest.conformationalEntropyCalPerMolK, 0.0);
}

// A lies 1 mhartree below B in H and 10 cal/(mol K) below it in S: G_A = G_B at
// T = 0.001 x 627509.47 / 10 = 62.75 K, so A is the lowest below and B above.
TEST(Ensemble, theLowestMemberChangesWithTemperature) {
    const auto at = [](double t) {
        const auto g = [t](double h, double s) { return h - t * s * 4.184 / 2625499.639; };
        return std::vector<MemberThermo>{member(g(-1.000, 50.0), -1.000, 50.0),
                                         member(g(-0.999, 60.0), -0.999, 60.0)};
    };
    for (const auto& [t, lowest] : {std::pair{50.0, 0u}, std::pair{100.0, 1u}}) {
        SCOPED_TRACE(t);
        const auto members = at(t);
        const EnsembleThermo e = combineEnsemble(members, t, EnsembleRule::Lowest);
        EXPECT_EQ(e.lowest, lowest);
        EXPECT_EQ(e.freeEnergyHartree, members[lowest].freeEnergyHartree);
        EXPECT_EQ(e.enthalpyHartree, members[lowest].enthalpyHartree);
    }
}

TEST(Ensemble, refusesNoMemberAMissingEnergyOrADegeneracyBelowOne) {
    const double nan = std::nan("");
    const std::vector<std::vector<MemberThermo>> bad = {{},
                                                        {member(nan, -1.0, 50.0)},
                                                        {member(-1.0, -1.0, 50.0, 0.5)},
                                                        {member(-1.0, -1.0, 50.0, nan)}};
    for (const auto& members : bad)
        EXPECT_THROW(combineEnsemble(members, 298.15, EnsembleRule::Boltzmann), ThermoError);
}

}  // namespace
}  // namespace kinetra
