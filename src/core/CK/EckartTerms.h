// SPDX-License-Identifier: MIT
#pragma once
// The Eckart transmission in the calculator's reduced units (energies in kT, counted from the
// barrier top), shared by the coefficient's quadrature and the pictures drawn of it.

namespace kinetra {

class tst;

struct EckartTerms {
    /// From a calculator whose U, ALPH1 and ALPH2 are assigned. Throws the checked-arithmetic
    /// faults (NumericFault, DomainFault) as the quadrature would.
    EckartTerms() = default;
    explicit EckartTerms(const tst& t);

    /// kappa(E), the probability of passing the barrier at E; throws the faults.
    double transmission(double E) const;
    /// weight exp(-E) kappa(E), in the quadrature's own order of operations; throws the faults.
    double weightedTransmission(double E, double weight) const;

    double U = 0.0;
    double V1 = 0.0;  // the forward barrier, kT
    double V2 = 0.0;  // the reverse barrier, kT
    double C = 0.0;
    double DF = 0.0;
    double EZ = 0.0;  // the quadrature's lower end: minus the smaller barrier
    double EM = 0.0;  // half its span, to U
    double EP = 0.0;  // its midpoint

private:
    struct Cosines {
        double FP;  // cosh(A1 + A2)
        double FM;  // cosh(A1 - A2)
    };
    Cosines cosines(double E) const;
};

}  // namespace kinetra
