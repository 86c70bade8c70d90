// SPDX-License-Identifier: MIT
#include "read_orca/OrcaGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/Codata2018.h"
#include "numeric/SymmetricEigen.h"

namespace kinetra {
namespace {

using Matrix3 = SquareMatrix<3>;

// Bohr radius, CODATA 2018 (E. Tiesinga et al., Rev. Mod. Phys. 2021, 93, 025010), in m.
constexpr double kBohrRadiusM = 0.529177210903e-10;

// Eigenvalues of a symmetric 3x3 matrix, smallest first.
std::array<double, 3> symmetricEigenvalues(Matrix3 a) {
    diagonaliseSymmetric<3>(a, nullptr, 1e-30);
    std::array<double, 3> values{a[0][0], a[1][1], a[2][2]};
    std::sort(values.begin(), values.end());
    return values;
}

}  // namespace

std::array<double, 3> principalMomentsAmuBohr2(const std::vector<OrcaAtom>& atoms) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    double mass = 0.0, cx = 0.0, cy = 0.0, cz = 0.0;
    for (const OrcaAtom& atom : atoms) {
        mass += atom.massAmu;
        cx += atom.massAmu * atom.x;
        cy += atom.massAmu * atom.y;
        cz += atom.massAmu * atom.z;
    }
    if (!(mass > 0.0)) return {kNaN, kNaN, kNaN};
    cx /= mass, cy /= mass, cz /= mass;
    Matrix3 inertia{};
    for (const OrcaAtom& atom : atoms) {
        const double x = atom.x - cx, y = atom.y - cy, z = atom.z - cz, m = atom.massAmu;
        inertia[0][0] += m * (y * y + z * z);
        inertia[1][1] += m * (x * x + z * z);
        inertia[2][2] += m * (x * x + y * y);
        inertia[0][1] -= m * x * y;
        inertia[0][2] -= m * x * z;
        inertia[1][2] -= m * y * z;
    }
    inertia[1][0] = inertia[0][1], inertia[2][0] = inertia[0][2], inertia[2][1] = inertia[1][2];
    return symmetricEigenvalues(inertia);
}

std::vector<double> rotationalConstantsGHz(const std::array<double, 3>& moments) {
    // B = h / (8 pi^2 I), the rigid rotor (Herzberg, Molecular Spectra and Molecular Structure
    // II, 1945, chapter I).
    const auto constant = [](double momentAmuBohr2) {
        const double kgM2 =
            momentAmuBohr2 * Codata2018::kAtomicMassUnitKg * kBohrRadiusM * kBohrRadiusM;
        return Codata2018::kPlanckJs / (8.0 * Codata2018::kPi * Codata2018::kPi * kgM2) * 1e-9;
    };
    const double largest = moments[2];
    if (!std::isfinite(largest) || !(largest > 1e-6)) return {};  // an atom, or no geometry
    // Coordinates printed to 1e-6 bohr leave a linear molecule's smallest moment near 1e-11.
    if (moments[0] < 1e-6 * largest) return {constant(0.5 * (moments[1] + moments[2]))};
    return {constant(moments[0]), constant(moments[1]), constant(moments[2])};
}

}  // namespace kinetra
