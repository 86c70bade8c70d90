// SPDX-License-Identifier: MIT
#include "numeric/Superposition.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "numeric/SymmetricEigen.h"

namespace kinetra {
namespace {

using Vector3 = std::array<double, 3>;
using Matrix4 = SquareMatrix<4>;

Vector3 centroid(const std::vector<Atom>& atoms) {
    Vector3 c{0, 0, 0};
    for (const Atom& atom : atoms) {
        c[0] += atom.x;
        c[1] += atom.y;
        c[2] += atom.z;
    }
    const auto n = static_cast<double>(atoms.size());
    return {c[0] / n, c[1] / n, c[2] / n};
}

Vector3 from(const Atom& atom, const Vector3& origin) {
    return {atom.x - origin[0], atom.y - origin[1], atom.z - origin[2]};
}

// The eigenvector of the largest eigenvalue of a symmetric 4x4 matrix.
std::array<double, 4> largestEigenvector(Matrix4 a) {
    Matrix4 v{};
    diagonaliseSymmetric<4>(a, &v, 1e-32);
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (a[i][i] > a[best][best]) best = i;
    return {v[0][best], v[1][best], v[2][best], v[3][best]};
}

}  // namespace

// The unit quaternion whose rotation best lays `a` on `b` is the eigenvector of the largest
// eigenvalue of Horn's symmetric 4x4 matrix (B. K. P. Horn, J. Opt. Soc. Am. A 1987, 4, 629,
// section 4); a unit quaternion is always a proper rotation, so no mirror image is ever taken,
// which the Kabsch method (W. Kabsch, Acta Cryst. A 1976, 32, 922) has to ensure by the sign of
// a determinant. The deviation is then measured on the rotated coordinates themselves, which
// keeps it exact near zero, where the eigenvalue formula loses it to cancellation.
double superposedRmsd(const std::vector<Atom>& a, const std::vector<Atom>& b) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (a.empty() || a.size() != b.size()) return kNaN;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].atomicNumber != b[i].atomicNumber) return kNaN;
    const Vector3 ca = centroid(a), cb = centroid(b);
    // s[i][j] = sum of a_i b_j over the atoms, centred.
    std::array<Vector3, 3> s{};
    for (std::size_t k = 0; k < a.size(); ++k) {
        const Vector3 p = from(a[k], ca), q = from(b[k], cb);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) s[i][j] += p[i] * q[j];
    }
    const double xx = s[0][0], xy = s[0][1], xz = s[0][2];
    const double yx = s[1][0], yy = s[1][1], yz = s[1][2];
    const double zx = s[2][0], zy = s[2][1], zz = s[2][2];
    const Matrix4 n{{{xx + yy + zz, yz - zy, zx - xz, xy - yx},
                     {yz - zy, xx - yy - zz, xy + yx, zx + xz},
                     {zx - xz, xy + yx, -xx + yy - zz, yz + zy},
                     {xy - yx, zx + xz, yz + zy, -xx - yy + zz}}};
    const auto [q0, qx, qy, qz] = largestEigenvector(n);
    const double r[3][3] = {
        {q0 * q0 + qx * qx - qy * qy - qz * qz, 2 * (qx * qy - q0 * qz), 2 * (qx * qz + q0 * qy)},
        {2 * (qy * qx + q0 * qz), q0 * q0 - qx * qx + qy * qy - qz * qz, 2 * (qy * qz - q0 * qx)},
        {2 * (qz * qx - q0 * qy), 2 * (qz * qy + q0 * qx), q0 * q0 - qx * qx - qy * qy + qz * qz}};
    double sum = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const Vector3 p = from(a[k], ca), q = from(b[k], cb);
        for (int i = 0; i < 3; ++i) {
            const double d = r[i][0] * p[0] + r[i][1] * p[1] + r[i][2] * p[2] - q[i];
            sum += d * d;
        }
    }
    return std::sqrt(sum / static_cast<double>(a.size()));
}

}  // namespace kinetra
