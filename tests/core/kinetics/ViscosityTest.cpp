// SPDX-License-Identifier: MIT
#include "kinetics/Viscosity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kinetics/Ejecucion.h"

namespace kinetra {
namespace {

// Liquid water at 0.1 MPa from the IAPWS 2008 formulation's tables (M. L. Huber et al., J. Phys.
// Chem. Ref. Data 2009, 38, 101), mPa s; the correlation keeps within 1.5 %.
TEST(Viscosity, waterFollowsTheReferenceValuesOverItsLiquidRange) {
    const struct {
        double T, mPaS;
    } cases[] = {
        {273.15, 1.7914}, {293.15, 1.0016}, {298.15, 0.89002}, {313.15, 0.6527},
        {333.15, 0.4665}, {353.15, 0.3544}, {368.15, 0.2967},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.T);
        EXPECT_NEAR(waterViscosityPaS(c.T) * 1e3 / c.mPaS, 1.0, 0.015);
    }
    EXPECT_TRUE(std::isnan(waterViscosityPaS(100.0)));
    EXPECT_TRUE(std::isnan(waterViscosityPaS(NAN)));
}

TEST(Viscosity, otherSolventsKeepTheTablesValue) {
    for (auto solvent : kSolventNames) {
        SCOPED_TRACE(solvent);
        if (viscosityFollowsTemperature(solvent)) {
            EXPECT_NEAR(solventViscosityAt(solvent, 298.15), solventViscosity(solvent), 1e-5);
            EXPECT_LT(solventViscosityAt(solvent, 350.0), solventViscosityAt(solvent, 300.0));
        } else {
            EXPECT_EQ(solventViscosityAt(solvent, 400.0), solventViscosity(solvent));
        }
    }
    EXPECT_TRUE(std::isnan(solventViscosityAt("water", 298.15)));
}

}  // namespace
}  // namespace kinetra
