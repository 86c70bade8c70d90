// SPDX-License-Identifier: MIT
// The superposed RMSD against rigid motions applied here and deviations worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "numeric/Superposition.h"

namespace kinetra {
namespace {

struct Motion {
    double axis[3];  // need not be unit length
    double angleRad;
    double shift[3];
};

// Rodrigues' rotation about `axis`, then the shift.
std::vector<Atom> moved(const std::vector<Atom>& atoms, const Motion& m) {
    const double length = std::hypot(m.axis[0], m.axis[1], m.axis[2]);
    const double k[3] = {m.axis[0] / length, m.axis[1] / length, m.axis[2] / length};
    const double c = std::cos(m.angleRad), s = std::sin(m.angleRad);
    std::vector<Atom> out;
    for (const Atom& a : atoms) {
        const double v[3] = {a.x, a.y, a.z};
        const double dot = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
        const double cross[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2],
                                 k[0] * v[1] - k[1] * v[0]};
        double r[3];
        for (int i = 0; i < 3; ++i)
            r[i] = v[i] * c + cross[i] * s + k[i] * dot * (1 - c) + m.shift[i];
        out.push_back({a.atomicNumber, r[0], r[1], r[2]});
    }
    return out;
}

constexpr double kPi = std::numbers::pi;

// Rotations about several axes, a half turn (where the rotation's quaternion has no scalar
// part) and none, each with a shift.
const Motion kMotions[] = {
    {{0, 0, 1}, 0.0, {0, 0, 0}},           {{0, 0, 1}, 0.0, {3.5, -2.0, 10.0}},
    {{1, 2, 3}, 0.7, {1.0, 2.0, 3.0}},     {{-1, 0.5, 0.2}, 2.9, {-40.0, 0.0, 7.0}},
    {{0, 1, 0}, kPi, {0.0, 0.0, -1.0}},    {{1, 1, 1}, kPi, {0.1, 0.2, 0.3}},
    {{0.3, -0.8, 0.1}, 1.5e-7, {0, 0, 0}},
};

// An ethyl radical's standard orientation (s2_c2h5_freq.out), with no symmetry to exploit.
const std::vector<Atom> kEthyl = {
    {6, -0.791875, -0.000000, -0.020237}, {6, 0.692256, 0.000000, -0.001425},
    {1, -1.346897, -0.923717, 0.044220},  {1, -1.346897, 0.923718, 0.044220},
    {1, 1.102671, -0.884038, -0.491375},  {1, 1.086163, -0.000007, 1.024272},
    {1, 1.102672, 0.884045, -0.491363},
};

TEST(Superposition, aRigidMotionLeavesNoDeviation) {
    for (const Motion& m : kMotions) {
        SCOPED_TRACE(m.angleRad);
        const std::vector<Atom> other = moved(kEthyl, m);
        EXPECT_NEAR(superposedRmsd(kEthyl, other), 0.0, 1e-9);
        EXPECT_NEAR(superposedRmsd(other, kEthyl), 0.0, 1e-9);
    }
}

TEST(Superposition, givesTheDeviationLeftAfterTheBestMotion) {
    // Triangles of circumradius 1 and 1.5 about the same centre: the best motion lays each
    // corner on its own, 0.5 apart. Two atoms 1 and 3 apart: each end 1 from its place.
    const double h = std::sqrt(3.0) / 2;
    const std::vector<Atom> small = {{6, 1, 0, 0}, {7, -0.5, h, 0}, {8, -0.5, -h, 0}};
    const std::vector<Atom> large = {
        {6, 1.5, 0, 0}, {7, -0.75, 1.5 * h, 0}, {8, -0.75, -1.5 * h, 0}};
    const std::vector<Atom> shortBond = {{1, 0, 0, 0}, {9, 1, 0, 0}};
    const std::vector<Atom> longBond = {{1, 0, 0, 0}, {9, 0, 3, 0}};
    for (const Motion& m : kMotions) {
        SCOPED_TRACE(m.angleRad);
        EXPECT_NEAR(superposedRmsd(small, moved(large, m)), 0.5, 1e-12);
        EXPECT_NEAR(superposedRmsd(moved(shortBond, m), longBond), 1.0, 1e-12);
    }
}

// A regular tetrahedron of four different atoms is chiral. Its mirror image is the same
// tetrahedron with two atoms swapped (a mirror through the plane of the other two), so with
// a_i on the cube's corners, sum a_i a_i^T = 4 I and M = sum a_i a_swapped(i)^T = 4 I - d d^T,
// d = A - B, |d|^2 = 8: singular values 4, 4, 4 with det M < 0. The best proper rotation
// reaches trace 4 + 4 - 4 = 4, so RMSD^2 = (12 + 12 - 2 * 4) / 4 = 4; a reflection would
// reach 12 and RMSD 0.
TEST(Superposition, neverTakesAMirrorImage) {
    const std::vector<Atom> tetrahedron = {
        {6, 1, 1, 1}, {7, 1, -1, -1}, {8, -1, 1, -1}, {9, -1, -1, 1}};
    std::vector<Atom> mirror = tetrahedron;
    for (Atom& atom : mirror) atom.z = -atom.z;
    for (const Motion& m : kMotions) {
        SCOPED_TRACE(m.angleRad);
        EXPECT_NEAR(superposedRmsd(tetrahedron, moved(mirror, m)), 2.0, 1e-12);
    }
}

TEST(Superposition, isNaNForAtomsThatDoNotPair) {
    const std::vector<Atom> water = {{8, 0, 0, 0.12}, {1, 0, 0.76, -0.47}, {1, 0, -0.76, -0.47}};
    const std::vector<Atom> reordered = {water[1], water[0], water[2]};
    const std::vector<Atom> less = {water[0], water[1]};
    const struct {
        const char* name;
        std::vector<Atom> a, b;
    } cases[] = {
        {"counts differ", water, less},
        {"atomic numbers differ", water, reordered},
        {"both empty", {}, {}},
        {"one empty", water, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(std::isnan(superposedRmsd(c.a, c.b)));
    }
    EXPECT_EQ(superposedRmsd({water[0]}, {{8, 5, 5, 5}}), 0.0);  // one atom: only translation
}

}  // namespace
}  // namespace kinetra
