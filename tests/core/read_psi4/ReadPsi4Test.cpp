// SPDX-License-Identifier: MIT
#include "read_psi4/ReadPsi4.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kinetra {
namespace {

TEST(ReadPsi4, refusesTextWithoutAPsi4Job) {
    std::istringstream gaussian(" Entering Gaussian System, Link 0=g16\n Normal termination\n");
    EXPECT_THROW(readPsi4(gaussian, "g16.log"), ReadError);
}

}  // namespace
}  // namespace kinetra
