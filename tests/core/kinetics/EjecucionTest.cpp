// SPDX-License-Identifier: MIT
#include "kinetics/Ejecucion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "WorkedExample.h"
#include "numeric/Checked.h"

namespace kinetra {
namespace {

using namespace fixtures;

// Agreement at the nine significant digits the worked example prints.
void expectClose(double actual, double expected) {
    // The tolerance is relative: 1010678.84 may be off by about 0.01. An expected 0 leaves no
    // tolerance and demands exactly 0, and a NaN result fails.
    EXPECT_NEAR(actual, expected, 1e-8 * std::fabs(expected)) << "expected " << expected;
}

// The results that need neither the temperature nor the free energies.
void expectWorkedExampleEnergiesAndAlphas(const Ejecucion& run) {
    // Energies are differences in hartree times 627.5095: -0.011 gives -6.9026045 here, and 0.01
    // gives the 6.275095 of Zact.
    expectClose(run.dH_react, -6.9026045);
    expectClose(run.dHact, 2.510038);
    expectClose(run.Zreact, -6.58884975);
    expectClose(run.Zact, 6.275095);
    // ALPH1 goes with the forward barrier, 6.275095, and ALPH2 with the reverse one, 6.275095 +
    // 6.58884975 = 12.86394475. Their ratio is 2.05, as for the two alphas.
    expectClose(run.CalcularTunel.ALPH1, 9.19333095);
    expectClose(run.CalcularTunel.ALPH2, 18.8463285);
}

// Inputs that vary between tests. The radii, the distance and the solvent have no effect until
// diffusion is switched on.
struct Options {
    bool cage = false;
    bool diffusion = false;
    std::string solvent = "";
    double radius1 = 2.0;
    double radius2 = 3.0;
    double distance = 5.0;
    double degen = 1.0;
};

// Holds the five structures of the worked example as members, so a test can replace one or set it
// to null before the run is built.
class WorkedExample : public ::testing::Test {
protected:
    // Builds the run without starting it, for tests that look at the constructed state or must
    // keep the object when run() throws.
    Ejecucion make(const Options& o = {}) const {
        return Ejecucion("Title", react1, react2, ts, product1, product2, o.cage, o.diffusion,
                         o.solvent, o.radius1, o.radius2, o.distance, o.degen, false);
    }
    Ejecucion ran(const Options& o = {}) const {
        Ejecucion run = make(o);
        run.run();
        return run;
    }

    EstructuraPtr react1 = makeStructure(kReact1);
    EstructuraPtr react2 = makeStructure(kReact2);
    EstructuraPtr ts = makeStructure(kTransitionState);
    EstructuraPtr product1 = makeStructure(kProduct1);
    EstructuraPtr product2 = makeStructure(kProduct2);
};

TEST_F(WorkedExample, givesThePublishedResults) {
    const Ejecucion run = ran();
    EXPECT_TRUE(run.ejecutable);
    EXPECT_EQ(run.frequency_negative, -1500.0);
    EXPECT_EQ(run.temp, 298.15);
    expectWorkedExampleEnergiesAndAlphas(run);
    // U is the energy quantum of the imaginary mode over the thermal energy: 1500 cm^-1 at 298.15
    // K gives 7.238.
    expectClose(run.CalcularTunel.U, 7.23848065);
    expectClose(run.CalcularTunel.G, 10.5644643);
    // Two reactants give two products, so the standard state correction cancels here. It remains
    // in Gact, where two species become one transition state.
    expectClose(run.Greact, -6.9026045);
    expectClose(run.Gact, 10.6560373);
    expectClose(run.rateCte, 1010678.84);
}

TEST_F(WorkedExample, optionsChangeOnlyTheirResults) {
    const auto nan = kMissing;
    const struct {
        const char* name;
        Options options;
        double gact;
        double rateCte;
    } cases[] = {
        {"cage: ln 200 - 1 at 298.15 K", {.cage = true}, 8.10961067, 74361593.6},
        {"water", {.diffusion = true, .solvent = "Water"}, 10.6560373, 1010546.58},
        {"solvent outside the table", {.diffusion = true, .solvent = ""}, 10.6560373, nan},
        {"zero reaction distance",
         {.diffusion = true, .solvent = "Water", .distance = 0.0},
         10.6560373,
         0.0},
        {"diffusion off ignores a zero radius", {.radius1 = 0.0}, 10.6560373, 1010678.84},
        {"zero degeneracy", {.degen = 0.0}, 10.6560373, 0.0},
    };
    // With water the activated rate k and the encounter rate kDiff combine as k * kDiff / (k +
    // kDiff): 1010678.84 and 7722006921 give 1010546.58. A distance of 0 makes kDiff 0, and the
    // rate with it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ejecucion run = ran(c.options);
        expectClose(run.Greact, -6.9026045);
        // The cage option lowers Gact by RT (ln 200 - 1) = 0.592424 * 4.298317 = 2.546427, from
        // 10.6560373 to 8.1096107. The rate rises by the factor 200 / e, about 73.6.
        expectClose(run.Gact, c.gact);
        // NaN equals nothing, itself included, so it needs its own check. A solvent without a
        // viscosity spoils the rate constant but raises no error and leaves Gact intact.
        if (std::isnan(c.rateCte)) {
            EXPECT_TRUE(std::isnan(run.rateCte)) << run.rateCte;
        } else {
            expectClose(run.rateCte, c.rateCte);
        }
    }
}

// A step far faster than the encounter rate is held at kDiff itself.
TEST_F(WorkedExample, fastStepIsLimitedToTheEncounterRate) {
    // The huge degeneracy lifts the activated rate to about 1e26, beside which kDiff vanishes in
    // the sum, so the quotient comes out as kDiff.
    const Ejecucion run = ran({.diffusion = true, .solvent = "Water", .degen = 1e20});
    EXPECT_NEAR(run.rateCte, 7722006921.0, 1.0);
}

TEST_F(WorkedExample, viscosityComesFromTheSolventName) {
    const struct {
        const char* solvent;
        double visc;
    } cases[] = {
        {"Benzene", 0.000604}, {"Gas phase (Air)", 1.8e-05}, {"Pentyl ethanoate", 0.000862},
        {"Water", 0.000891},   {"water", kMissing},          {"Water ", kMissing},
        {"", kMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solvent);
        // The viscosity is already known after construction; run() is not needed. The name must
        // match exactly, including its case and any trailing space.
        const double visc = make({.solvent = c.solvent}).visc();
        if (std::isnan(c.visc)) {
            EXPECT_TRUE(std::isnan(visc));
        } else {
            EXPECT_EQ(visc, c.visc);
        }
    }
}

TEST_F(WorkedExample, singleProductAsProductOneTakesTheStandardStateCorrection) {
    // The values are zero-point energy, enthalpy, free energy, imaginary frequency and
    // temperature, in that order.
    product1 = makeStructure({-116.110500, -116.101000, -116.146000, kMissing, 298.15});
    product2 = nullptr;
    const Ejecucion run = ran();
    // Two reactants becoming one product take the correction of 1.89415275 kcal/mol: -6.9026045 -
    // 1.89415275 = -8.79675725.
    expectClose(run.Greact, -8.79675725);
    expectClose(run.Gact, 10.6560373);
    expectClose(run.rateCte, 1010678.84);
    // The constructor replaces the null pointer with an empty structure, so the member can be
    // dereferenced.
    EXPECT_NE(run.product_2, nullptr);
}

// The temperature comes from Product-1 only: a lone product given as product 2 leaves none.
TEST_F(WorkedExample, singleProductAsProductTwoLeavesNoTemperature) {
    product1 = nullptr;
    product2 = makeStructure({-116.110500, -116.101000, -116.146000, kMissing, 298.15});
    // The missing temperature is NaN and spreads through the results that use it, without an
    // exception.
    const Ejecucion run = ran();
    EXPECT_TRUE(std::isnan(run.temp));
    EXPECT_TRUE(std::isnan(run.CalcularTunel.U));
    EXPECT_TRUE(std::isnan(run.CalcularTunel.G));
    EXPECT_TRUE(std::isnan(run.Greact));
    EXPECT_TRUE(std::isnan(run.Gact));
    EXPECT_TRUE(std::isnan(run.rateCte));
    expectWorkedExampleEnergiesAndAlphas(run);
}

TEST_F(WorkedExample, oneReactantNeedsNoStandardStateOrCageCorrection) {
    react2 = nullptr;
    product2 = nullptr;
    // The free energy lies 0.01 hartree above that of React-1, so Gact is exactly 6.275095 with
    // nothing added.
    ts = makeStructure({-40.390000, -40.386000, -40.410000, -1200.0});
    for (const bool cage : {false, true}) {
        SCOPED_TRACE(cage);
        // Both cage settings must give the same numbers, as a single reactant has no partner to
        // share a cage with.
        const Ejecucion run = ran({.cage = cage});
        expectClose(run.Gact, 6.275095);
        expectClose(run.rateCte, 736496378);
    }
}

TEST_F(WorkedExample, missingTransitionStateValuesGiveNaNWithoutError) {
    const struct {
        const char* name;
        SpeciesValues ts;
        // These three flags say which results the missing value reaches. The zero-point energy
        // feeds Zact and the alphas, the frequency feeds the alphas, and the free energy feeds
        // Gact.
        bool zactNaN;
        bool gactNaN;
        bool alphaNaN;
    } cases[] = {
        {"no imaginary frequency", {-116.09, -116.086, -116.115}, false, false, true},
        {"no free energy", {-116.09, -116.086, kMissing, -1500.0}, false, true, false},
        {"no zero-point energy", {kMissing, -116.086, -116.115, -1500.0}, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ts = makeStructure(c.ts);
        const Ejecucion run = ran();
        EXPECT_EQ(std::isnan(run.Zact), c.zactNaN);
        EXPECT_EQ(std::isnan(run.Gact), c.gactNaN);
        EXPECT_EQ(std::isnan(run.CalcularTunel.ALPH1), c.alphaNaN);
        // Reads as an implication: when the alphas are NaN, G must be NaN too. In the other row G
        // is left unchecked.
        EXPECT_TRUE(std::isnan(run.CalcularTunel.G) || !c.alphaNaN);
        EXPECT_TRUE(std::isnan(run.rateCte));
        // The reaction enthalpy does not involve the transition state, so it survives in each row.
        expectClose(run.dH_react, -6.9026045);
    }
}

TEST(EjecucionConstruction, withoutTransitionStateFailsWithTheAdministratorMessage) {
    const char* const message =
        "Please check your files are in the correct format,\n"
        " if the error persists please contact the administrator";
    try {
        // The constructor itself throws for the null transition state; the null second reactant
        // would be accepted.
        Ejecucion run("Title", makeStructure(kReact1), nullptr, nullptr, makeStructure(kProduct1));
        FAIL() << "built a run without a transition state";
    } catch (const exception_tunnel& e) {
        EXPECT_STREQ(e.what(), message);
        // The text is also available as a string member, which must agree with what().
        EXPECT_EQ(e.message, message);
    }
}

TEST(EjecucionConstruction, absentStructuresBecomeEmptyAndResultsStartNaN) {
    const Ejecucion run("", nullptr, nullptr, makeStructure(kTransitionState));
    for (const auto& structure : {run.React_1, run.React_2, run.Product_1, run.product_2}) {
        ASSERT_NE(structure, nullptr);
        EXPECT_TRUE(std::isnan(structure->Thermal_Free_Enthalpies.getValue()));
    }
    EXPECT_EQ(run.pathway, "");
    EXPECT_FALSE(run.ejecutable);
    // The frequency is read at construction, whereas the results below stay NaN until run()
    // assigns them.
    EXPECT_EQ(run.frequency_negative, -1500.0);
    EXPECT_TRUE(std::isnan(run.temp));
    EXPECT_TRUE(std::isnan(run.degeneracy));
    for (const double result : {run.Zreact, run.Zact, run.dH_react, run.dHact, run.Greact, run.Gact,
                                run.rateCte, run.CalcularTunel.G})
        EXPECT_TRUE(std::isnan(result));
}

TEST_F(WorkedExample, secondRunGivesTheSameResults) {
    Ejecucion run = make({.cage = true});
    run.run();
    const double first = run.rateCte;
    run.run();
    // The second run must start afresh: taking the cage term off Gact twice would change the rate.
    // The same steps on the same input allow an exact comparison.
    EXPECT_EQ(run.rateCte, first);
    expectClose(run.Gact, 8.10961067);
}

// Barrier stands for the runtime error with the Eckart message, the other two for the numeric
// exception types.
enum class Fault { Barrier, DivisionByZero, Overflow };

// Which results a failed run keeps: those of the steps before the failing one.
enum class Reached { Tunnelling, RateConstant, Diffusion };

TEST_F(WorkedExample, faultsPassOutAndKeepEarlierResults) {
    // The missing free energy enters the reactant sum as nothing, so Gact is near -75.695 *
    // 627.5095 = -47499 kcal/mol. Divided by RT that gives an exponent of about 80000, while a
    // double overflows beyond 709.
    static const SpeciesValues react2WithoutFreeEnergy{-75.700000, -75.695000};
    const Options water{.diffusion = true, .solvent = "Water", .radius1 = 0.0};
    // The zero degeneracy makes the activated rate 0 and the zero distance makes kDiff 0, so k *
    // kDiff / (k + kDiff) becomes 0 / 0.
    const Options nothingToAdd{
        .diffusion = true, .solvent = "Benzene", .distance = 0.0, .degen = 0.0};
    const struct {
        const char* name;
        const SpeciesValues* react1;  // nullptr: the row has no structure
        const SpeciesValues* react2;
        const SpeciesValues* product1;
        const SpeciesValues* product2;
        Options options;
        Fault fault;
        Reached reached;
    } cases[] = {
        {"only the transition state: barrier is the whole ZPE",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {},
         Fault::Barrier,
         Reached::Tunnelling},
        {"no products: reverse barrier negative",
         &kReact1,
         &kReact2,
         nullptr,
         nullptr,
         {},
         Fault::Barrier,
         Reached::Tunnelling},
        {"transition state as the only product: Zreact equals Zact",
         &kReact1,
         &kReact2,
         &kTransitionState,
         nullptr,
         {},
         Fault::DivisionByZero,
         Reached::Tunnelling},
        {"React-2 without free energy: Gact near -47500",
         &kReact1,
         &react2WithoutFreeEnergy,
         &kProduct1,
         &kProduct2,
         {},
         Fault::Overflow,
         Reached::RateConstant},
        {"water with a zero radius", &kReact1, &kReact2, &kProduct1, &kProduct2, water,
         Fault::DivisionByZero, Reached::Diffusion},
        {"zero rate over zero encounter rate", &kReact1, &kReact2, &kProduct1, &kProduct2,
         nothingToAdd, Fault::DivisionByZero, Reached::Diffusion},
    };
    // A null entry becomes a null structure pointer, which differs from a structure whose values
    // are missing.
    const auto build = [](const SpeciesValues* v) {
        return v ? makeStructure(*v) : EstructuraPtr{};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        react1 = build(c.react1);
        react2 = build(c.react2);
        product1 = build(c.product1);
        product2 = build(c.product2);
        // Built with make() because the object has to outlive the exception for its earlier
        // results to be read.
        Ejecucion run = make(c.options);
        switch (c.fault) {
        case Fault::Barrier:
            try {
                run.run();
                ADD_FAILURE() << "no error";
            } catch (const NumericFault& e) {
                // The numeric type is caught ahead of the general runtime error, so the wrong kind
                // of failure is reported as such and not as a wrong message.
                ADD_FAILURE() << "numeric fault instead of the barrier message: " << e.what();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Energy barrier or imaginary frequency exceeded. Check it!");
            }
            break;
        case Fault::DivisionByZero: EXPECT_THROW(run.run(), DivisionByZero); break;
        case Fault::Overflow: EXPECT_THROW(run.run(), Overflow); break;
        }
        // The flag and the energies are set before the tunnelling step, so they hold in each of
        // the failing cases.
        EXPECT_TRUE(run.ejecutable);
        EXPECT_FALSE(std::isnan(run.dH_react));
        EXPECT_FALSE(std::isnan(run.Zreact));
        EXPECT_FALSE(std::isnan(run.Zact));
        // The free energies come after tunnelling and are missing only when that step failed.
        EXPECT_EQ(std::isnan(run.Greact), c.reached == Reached::Tunnelling);
        EXPECT_EQ(std::isnan(run.Gact), c.reached == Reached::Tunnelling);
        // The diffusion limit failed after the activated rate constant had been assigned.
        EXPECT_EQ(std::isnan(run.rateCte), c.reached != Reached::Diffusion);
        // The run records the stage that failed, which the diagnostics read.
        const Ejecucion::Stage stage =
            c.reached == Reached::Tunnelling     ? Ejecucion::Stage::Tunnelling
            : c.reached == Reached::RateConstant ? Ejecucion::Stage::RateConstant
                                                 : Ejecucion::Stage::Diffusion;
        EXPECT_EQ(run.reached, stage);
    }
}

}  // namespace
}  // namespace kinetra
