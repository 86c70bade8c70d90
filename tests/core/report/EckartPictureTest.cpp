// SPDX-License-Identifier: MIT
#include "report/EckartPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "../kinetics/WorkedExample.h"
#include "kinetics/Ejecucion.h"
#include "read_log_gaussian/read_log_gaussian.h"

namespace kinetra {
namespace {

using namespace fixtures;

// Takes the last job of the log, so a file that holds several is represented by its final one. The
// log must contain at least one, because back() on an empty list is undefined.
EstructuraPtr lastJob(const char* name) {
    return read_log_gaussian(std::string(KINETRA_TEST_DATA "/") + name).Estructuras.back();
}

// The order is both reactants, the transition state, then both products. The run is executed
// before it is returned, because EckartPicture reads its results, such as the barrier and the
// tunnelling coefficient.
Ejecucion ran(EstructuraPtr r1, EstructuraPtr r2, EstructuraPtr ts, EstructuraPtr p1,
              EstructuraPtr p2) {
    Ejecucion run("Title", r1, r2, ts, p1, p2, false, false, "", 0.0, 0.0, 0.0, 1.0);
    run.run();
    return run;
}

Ejecucion workedExample() {
    return ran(makeStructure(kReact1), makeStructure(kReact2), makeStructure(kTransitionState),
               makeStructure(kProduct1), makeStructure(kProduct2));
}

// CH4 + NH2 -> CH3 + NH3: a deep tunnelling correction (G about 66).
Ejecucion s1() {
    return ran(lastJob("s1_ch4_freq.out"), lastJob("s1_nh2_freq.out"), lastJob("s1_ts1_freq.out"),
               lastJob("s1_ch3_freq.out"), lastJob("s1_nh3_freq.out"));
}

// A low, broad barrier at a high temperature: 4 ALPH1 ALPH2 < pi^2, the cosine branch.
Ejecucion lowBroadBarrier() {
    // The energies are set through zpe: the transition state lies 0.4 kcal/mol above the reactants
    // and the products 0.1, which leaves 0.3 in reverse. With ALPH = 2 pi V / (h nu) and 900 cm^-1
    // = 2.573 kcal/mol, ALPH1 is 0.977 and ALPH2 0.733, so 4 ALPH1 ALPH2 = 2.86, below pi^2 =
    // 9.87.
    const double hartree = 1.0 / 627.5095;
    SpeciesValues ts = kTransitionState;
    ts.zpe = kReact1.zpe + kReact2.zpe + 0.4 * hartree;
    ts.imaginaryFrequency = -900.0;
    SpeciesValues product1 = kProduct1;
    product1.zpe = kReact1.zpe + kReact2.zpe - kProduct2.zpe + 0.1 * hartree;
    product1.temperature = 1500.0;
    return ran(makeStructure(kReact1), makeStructure(kReact2), makeStructure(ts),
               makeStructure(product1), makeStructure(kProduct2));
}

// Holds a function rather than a finished run, so each test builds its own and no state passes
// between them.
struct Case {
    const char* name;
    Ejecucion (*make)();
};

const Case kRuns[] = {{"worked example", workedExample},
                      {"S1, deep tunnelling", s1},
                      {"low broad barrier", lowBroadBarrier}};

// Checks the picture's integrand against the coefficient twice: with the run's own quadrature
// nodes, where just rounding may differ, and with the points that get drawn, where the step size
// adds an error.
TEST(EckartPicture, theAreaUnderTheDrawnIntegrandIsTheRunsCoefficient) {
    for (const Case& c : kRuns) {
        SCOPED_TRACE(c.name);
        const Ejecucion run = c.make();
        ASSERT_TRUE(std::isfinite(run.CalcularTunel.G));
        const EckartPicture picture(run);
        EXPECT_EQ(picture.G, run.CalcularTunel.G);

        // The run's own 40-point rule over the integrand in kcal/mol.
        const double half = 0.5 * (picture.highestEnergy - picture.lowestEnergy);
        // Nodes Y on [-1, 1] are mapped to energies as middle + half * Y, and the sum is
        // multiplied by half for the change of variable. tail() then adds what lies above
        // highestEnergy, where the integrand is not defined.
        const double middle = 0.5 * (picture.highestEnergy + picture.lowestEnergy);
        double gauss = 0.0;
        for (std::size_t j = 0; j < run.CalcularTunel.Y.size(); ++j)
            gauss +=
                run.CalcularTunel.w[j] * picture.integrand(middle + half * run.CalcularTunel.Y[j]);
        EXPECT_NEAR(half * gauss + picture.tail(), picture.G, 1e-12 * picture.G);

        // The trapezoids under the sampled curve, as drawn.
        const auto curve = picture.integrandCurve(4001);
        ASSERT_EQ(curve.size(), 4001u);
        EXPECT_EQ(curve.front().x, picture.lowestEnergy);
        EXPECT_EQ(curve.back().x, picture.highestEnergy);
        double trapezoids = 0.0;
        for (std::size_t i = 1; i < curve.size(); ++i)
            trapezoids += 0.5 * (curve[i].y + curve[i - 1].y) * (curve[i].x - curve[i - 1].x);
        // 4001 points make 4000 trapezoids, accurate to the looser 1e-4 instead of the 1e-12
        // demanded above.
        EXPECT_NEAR(trapezoids + picture.tail(), picture.G, 1e-4 * picture.G);
    }
}

TEST(EckartPicture, barrierHasTheRunsLevelsAndTheImaginaryFrequencyAtItsTop) {
    // Convert kcal/mol to joules per molecule and amu A^2 to kg m^2, so that the curvature below
    // comes out in s^-2.
    constexpr double kJoulesPerKcalMol = 4184.0 / 6.0221367e+23;
    constexpr double kSquaredAmuAngstrom = 1.6605402e-27 * 1e-20;
    for (const Case& c : kRuns) {
        SCOPED_TRACE(c.name);
        const Ejecucion run = c.make();
        const EckartPicture picture(run);
        EXPECT_EQ(picture.forwardBarrier, run.Zact);
        EXPECT_EQ(picture.reactionEnergy, run.Zreact);
        EXPECT_NEAR(picture.potential(0.0), run.Zact, 1e-12 * run.Zact);
        // The range must reach far enough for the curve to flatten out: at both ends it has to be
        // within 1% of the higher barrier from the reactant level, zero, and the product level.
        const double range = picture.coordinateRange();
        const double higher = std::max(picture.forwardBarrier, picture.reverseBarrier);
        EXPECT_NEAR(picture.potential(-range), 0.0, 0.01 * higher);
        EXPECT_NEAR(picture.potential(range), run.Zreact, 0.01 * higher);

        // -V''(0) in mass-weighted coordinates is omega squared.
        const double h = 1e-4 * picture.lengthScale;
        // A central difference over three points gives the second derivative. The step is tied to
        // the barrier's own length scale, so it suits narrow and broad barriers alike.
        const double top = picture.potential(0.0);
        const double left = picture.potential(-h);
        const double right = picture.potential(h);
        EXPECT_LT(left, top);
        EXPECT_LT(right, top);
        // The second derivative is negative at a maximum, so the sign is turned before the square
        // root.
        const double curvature =
            -(left - 2.0 * top + right) / (h * h) * kJoulesPerKcalMol / kSquaredAmuAngstrom;
        // omega / (2 pi c), with c in cm/s, gives cm^-1. The run stores the imaginary frequency as
        // a negative number, hence fabs below.
        const double wavenumber = std::sqrt(curvature) / (2.0 * M_PI * 29979246000.0);
        EXPECT_NEAR(wavenumber, std::fabs(run.frequency_negative), 1e-4 * wavenumber);
    }
}

TEST(EckartPicture, transmissionRisesFromZeroToOneOverTheQuadratureRange) {
    for (const Case& c : kRuns) {
        SCOPED_TRACE(c.name);
        const Ejecucion run = c.make();
        const EckartPicture picture(run);
        // Below the higher of the two asymptotes there is no open channel on one side, so for an
        // endothermic reaction the range starts at the product level.
        EXPECT_NEAR(picture.lowestEnergy, std::max(0.0, run.Zreact), 1e-9 * run.Zact);
        EXPECT_NEAR(picture.highestEnergy, run.Zact + picture.U * picture.kT, 1e-9 * run.Zact);
        const auto curve = picture.transmissionCurve(500);
        ASSERT_EQ(curve.size(), 500u);
        EXPECT_NEAR(curve.front().y, 0.0, 1e-6);
        EXPECT_GT(curve.back().y, 0.9);
        for (std::size_t i = 1; i < curve.size(); ++i) {
            EXPECT_LE(curve[i].y, 1.0);
            // The curve may not fall with energy; the 1e-12 allows for rounding where it is nearly
            // flat.
            EXPECT_GE(curve[i].y, curve[i - 1].y - 1e-12) << "at " << curve[i].x;
        }
        // Outside the range both functions give NaN rather than zero, so a stray energy cannot
        // pass for a real value.
        EXPECT_TRUE(std::isnan(picture.transmission(picture.lowestEnergy - 0.5)));
        EXPECT_TRUE(std::isnan(picture.integrand(picture.highestEnergy + 0.5)));
    }
}

TEST(EckartPicture, shareBelowTheTopGrowsWithTheCoefficient) {
    // The runs are temporaries that are gone after these statements, so the picture has to hold
    // its own copies of what it needs from them.
    const EckartPicture deep(s1());
    const EckartPicture shallow(lowBroadBarrier());
    EXPECT_GT(deep.shareBelowTop(), 0.95);
    EXPECT_GT(shallow.shareBelowTop(), 0.0);
    EXPECT_LT(shallow.shareBelowTop(), 0.5);

    // Against trapezoids from the top up, under the same curve.
    const auto curve = deep.integrandCurve(20001);
    // The part above the top starts with the tail beyond the curve. The one interval that
    // straddles the top is left out, a small error among 20000 that the 1e-3 tolerance covers.
    double above = deep.tail();
    for (std::size_t i = 1; i < curve.size(); ++i)
        if (curve[i - 1].x >= deep.forwardBarrier)
            above += 0.5 * (curve[i].y + curve[i - 1].y) * (curve[i].x - curve[i - 1].x);
    EXPECT_NEAR(deep.shareBelowTop(), 1.0 - above / deep.G, 1e-3);
}

TEST(EckartPicture, refusesARunWithoutAUsableBarrier) {
    // Each entry spoils one field of a run that is otherwise complete, so the refusal can come
    // from that field alone. Setting Zreact to Zact + 1 makes the reverse barrier -1 kcal/mol.
    const struct {
        const char* name;
        void (*spoil)(Ejecucion&);
        const char* says;
    } cases[] = {
        {"no frequency", [](Ejecucion& r) { r.frequency_negative = NAN; }, "imaginary frequency"},
        {"no temperature", [](Ejecucion& r) { r.temp = NAN; }, "temperature"},
        {"products above the top", [](Ejecucion& r) { r.Zreact = r.Zact + 1.0; }, "barrier"},
        {"no barrier", [](Ejecucion& r) { r.Zact = 0.0; }, "barrier"},
        {"no coefficient", [](Ejecucion& r) { r.CalcularTunel.G = NAN; }, "tunnelling"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ejecucion run = workedExample();
        c.spoil(run);
        try {
            EckartPicture picture(run);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kinetra
