// SPDX-License-Identifier: MIT
#pragma once
// One atom of a geometry, as both readers take it from a job's last coordinates.

namespace kinetra {

/// Cartesian position in Angstrom. An atomic number of 0 or less is a dummy or ghost atom
/// (Gaussian prints -1 for "X", 0 for "Bq").
struct Atom {
    int atomicNumber = 0;
    double x = 0, y = 0, z = 0;
};

}  // namespace kinetra
