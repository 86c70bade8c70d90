// SPDX-License-Identifier: MIT
#pragma once
// Eigenvalues (and eigenvectors) of a small symmetric matrix by cyclic Jacobi rotations
// (G. H. Golub and C. F. Van Loan, Matrix Computations, 4th ed., section 8.5): each rotation
// zeroes one off-diagonal pair, and the vectors stay orthonormal however close the eigenvalues
// are. Used for the moments of inertia (3x3) and Horn's quaternion matrix (4x4).

#include <array>
#include <cmath>
#include <cstddef>

namespace kinetra {

template <std::size_t N>
using SquareMatrix = std::array<std::array<double, N>, N>;

/// Rotates `a` until its off-diagonal squares fall below `relativeTolerance` times its diagonal
/// squares (or after 50 sweeps, or on NaN): the eigenvalues are then on its diagonal. With
/// `vectors`, it receives the eigenvectors as columns, in the diagonal's order.
template <std::size_t N>
void diagonaliseSymmetric(SquareMatrix<N>& a, SquareMatrix<N>* vectors, double relativeTolerance) {
    SquareMatrix<N> v{};
    for (std::size_t i = 0; i < N; ++i) v[i][i] = 1.0;
    for (int sweep = 0; sweep < 50; ++sweep) {
        double off = 0.0, diagonal = 0.0;
        for (std::size_t p = 0; p < N; ++p) {
            diagonal += a[p][p] * a[p][p];
            for (std::size_t q = p + 1; q < N; ++q) off += a[p][q] * a[p][q];
        }
        if (!(off > relativeTolerance * diagonal)) break;  // also ends on NaN
        for (std::size_t p = 0; p + 1 < N; ++p) {
            for (std::size_t q = p + 1; q < N; ++q) {
                if (a[p][q] == 0.0) continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                const double t = (theta >= 0.0 ? 1.0 : -1.0) /
                                 (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                for (std::size_t k = 0; k < N; ++k) {  // columns p and q
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (std::size_t k = 0; k < N; ++k) {  // rows p and q
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (std::size_t k = 0; k < N; ++k) {  // the eigenvectors, as columns
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
    if (vectors != nullptr) *vectors = v;
}

}  // namespace kinetra
