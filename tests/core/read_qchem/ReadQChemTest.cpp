// SPDX-License-Identifier: MIT
#include "read_qchem/ReadQChem.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kinetra {
namespace {

TEST(ReadQChem, refusesTextWithoutAQChemJob) {
    std::istringstream gaussian(" Entering Gaussian System, Link 0=g16\n Normal termination\n");
    EXPECT_THROW(readQChem(gaussian, "g16.log"), ReadError);
}

}  // namespace
}  // namespace kinetra
