// SPDX-License-Identifier: MIT
#include "report/EnergyProfile.h"

#include <gtest/gtest.h>

#include "../kinetics/WorkedExample.h"
#include "kinetics/Ejecucion.h"

namespace kinetra {
namespace {

using namespace fixtures;

// Checks the profile built from a finished run, first its labels and then its levels. The worked
// example is run once, and energyProfile turns it and five file names, in the order of the
// structures, into a title, one label per stage and a list of series. The levels are compared
// exactly with the run's own fields, so rounding or recomputing them on the way would fail.
TEST(EnergyProfile, levelsAreTheRunsOwnValuesAndNamesJoinPerSide) {
    Ejecucion run("Abstraction", makeStructure(kReact1), makeStructure(kReact2),
                  makeStructure(kTransitionState), makeStructure(kProduct1),
                  makeStructure(kProduct2), false, false, "", 0.0, 0.0, 0.0, 1.0);
    // Has to come before energyProfile and the expected rows, since both read the results it fills
    // in.
    run.run();
    const EnergyProfile profile =
        energyProfile(run, {"ch4.log", "oh.log", "ts.log", "ch3.log", ""});
    EXPECT_EQ(profile.title, "Abstraction");
    EXPECT_EQ(profile.reactantsLabel, "ch4.log + oh.log");
    EXPECT_EQ(profile.transitionLabel, "ts.log");
    EXPECT_EQ(profile.productsLabel, "ch3.log");

    // Rows are matched to the series by index, so the order Gibbs, enthalpy, ZPE is itself under
    // test.
    const struct {
        ProfileKind kind;
        double transition;
        double products;
    } expected[] = {{ProfileKind::Gibbs, run.Gact, run.Greact},
                    {ProfileKind::Enthalpy, run.dHact, run.dH_react},
                    {ProfileKind::Zpe, run.Zact, run.Zreact}};
    for (std::size_t i = 0; i < profile.series.size(); ++i) {
        SCOPED_TRACE(profile.series[i].name);
        EXPECT_EQ(profile.series[i].kind, expected[i].kind);
        EXPECT_EQ(profile.series[i].reactants, 0.0);
        EXPECT_EQ(profile.series[i].transition, expected[i].transition);
        EXPECT_EQ(profile.series[i].products, expected[i].products);
    }
    // An empty name is dropped together with its separator: no " + " is left before oh.log, and
    // two empty names give an empty label.
    EXPECT_EQ(energyProfile(run, {"", "", "", "", ""}).reactantsLabel, "");
    EXPECT_EQ(energyProfile(run, {"", "oh.log", "", "", ""}).reactantsLabel, "oh.log");
}

}  // namespace
}  // namespace kinetra
