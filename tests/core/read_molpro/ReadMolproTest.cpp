// SPDX-License-Identifier: MIT
#include "read_molpro/ReadMolpro.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kinetra {
namespace {

TEST(ReadMolpro, refusesTextWithoutAMolproJob) {
    std::istringstream gaussian(" Entering Gaussian System, Link 0=g16\n Normal termination\n");
    EXPECT_THROW(readMolpro(gaussian, "g16.log"), ReadError);
}

}  // namespace
}  // namespace kinetra
