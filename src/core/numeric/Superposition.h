// SPDX-License-Identifier: MIT
#pragma once
// How far apart two geometries of the same atoms are, once laid on each other as well as a
// rigid motion allows.

#include <vector>

#include "chem/Atom.h"

namespace kinetra {

/// The root-mean-square deviation, Angstrom, after translating both centroids to the origin and
/// the best proper rotation (no reflection); every atom counts once, paired by index.
/// NaN when the counts differ, a pair's atomic numbers differ, or there are no atoms.
double superposedRmsd(const std::vector<Atom>& a, const std::vector<Atom>& b);

}  // namespace kinetra
