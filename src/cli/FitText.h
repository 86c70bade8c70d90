// SPDX-License-Identifier: MIT
#pragma once
// The Arrhenius fits as the text outputs write them, one line each.

#include <optional>
#include <string>
#include <string_view>

#include "numeric/ArrheniusFit.h"

namespace kinetra::cli {

/// "Arrhenius: k = A exp(-Ea/RT), A = ..., Ea = ... kcal/mol (... kJ/mol), largest relative
/// error ... %", or why there is no fit; `kUnit` is A's unit ("s-1", "M-1 s-1"). No line end.
std::string arrheniusLine(const std::optional<ArrheniusFit>& fit, std::string_view kUnit);

/// "Modified Arrhenius: k = A (T/1 K)^n exp(-Ea/RT), ...", as arrheniusLine.
std::string modifiedArrheniusLine(const std::optional<ModifiedArrheniusFit>& fit,
                                  std::string_view kUnit);

}  // namespace kinetra::cli
