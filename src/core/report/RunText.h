// SPDX-License-Identifier: MIT
#pragma once
// The texts of one run: its block in the report file and its blocks in the two results panels.

#include <string>

#include "kinetics/Ejecucion.h"

namespace kinetra {

std::string reportBlock(const Ejecucion& run);
std::string firstPanelBlock(const Ejecucion& run);
std::string secondPanelBlock(const Ejecucion& run);

}  // namespace kinetra
