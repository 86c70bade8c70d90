// SPDX-License-Identifier: MIT
#pragma once
// Eckart tunnelling transmission coefficient from a 40-point Gauss-Legendre quadrature.

#include <array>
#include <limits>
#include <optional>
#include <string>

#include "error/KinetraError.h"

namespace kinetra {

/// The calculator refuses its inputs: a signed frequency, or a barrier the Eckart model cannot
/// take (a domain fault in the quadrature).
class EckartError : public KinetraError {
public:
    using KinetraError::KinetraError;
};

class tst {
public:
    // The calculator's own constant set (CODATA 1986); the run keeps a coarser set of its own.
    static constexpr double AV = 6.0221367e+23;       // Avogadro's number, mol^-1
    static constexpr double HPLANCK = 6.6260755e-34;  // Planck's constant, J s
    static constexpr double CLUZ = 29979246000.0;     // speed of light, cm/s
    static constexpr double BOLZ = 1.380658e-23;      // Boltzmann's constant, J/K
    static constexpr double CAL = 4184.0;             // J per kcal

    /// Builds the table, results NaN; computes nothing.
    tst();
    /// When at least one value is given, calls calculate (NaN for the missing ones).
    tst(std::optional<double> DELZPE, std::optional<double> BARRZPE = std::nullopt,
        std::optional<double> FREQ = std::nullopt, std::optional<double> TEMP = std::nullopt);

    /// DELZPE and BARRZPE in kcal/mol, FREQ in cm^-1 without sign, TEMP in K.
    /// Throws EckartError for a signed frequency or (with G set to NaN) for a domain fault
    /// in the quadrature; DivisionByZero and Overflow pass unchanged. NaN inputs never throw.
    /// Fields assigned before a failing step keep their new values; G is NaN after any fault
    /// inside the quadrature.
    void calculate(double DELZPE, double BARRZPE, double FREQ, double TEMP);

    /// The summary of U, ALPH1, ALPH2 and G.
    std::string text() const;

    std::array<double, 40> Y{};  // Gauss-Legendre nodes on [-1, 1], seven decimals, ascending
    std::array<double, 40> w{};  // their weights, seven decimals

    double ALPH1 = std::numeric_limits<double>::quiet_NaN();
    double ALPH2 = std::numeric_limits<double>::quiet_NaN();
    double U = std::numeric_limits<double>::quiet_NaN();
    double G = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace kinetra
