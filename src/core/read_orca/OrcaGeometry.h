// SPDX-License-Identifier: MIT
#pragma once
// Rotation from a geometry, for ORCA 4.0, which prints no rotational constants: the principal
// moments of inertia and the rotational constants they give.

#include <array>
#include <vector>

namespace kinetra {

/// One atom of "CARTESIAN COORDINATES (A.U.)": ORCA's mass (amu) and position (bohr).
struct OrcaAtom {
    double massAmu = 0.0;
    double x = 0.0, y = 0.0, z = 0.0;
};

/// The principal moments about the centre of mass, amu bohr^2, smallest first. NaN for no atoms.
std::array<double, 3> principalMomentsAmuBohr2(const std::vector<OrcaAtom>& atoms);

/// Rotational constants in GHz from principal moments, smallest moment first: three for a
/// non-linear molecule, one for a linear one (its smallest moment is ~0), none for an atom.
std::vector<double> rotationalConstantsGHz(const std::array<double, 3>& momentsAmuBohr2);

}  // namespace kinetra
