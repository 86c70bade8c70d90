// SPDX-License-Identifier: MIT
#pragma once
// The recognisers of one Psi4 job: each watches the lines of one marker and keeps what they
// print in the job's Psi4JobLines. Lines come without their line end.
//
// A Psi4 output runs a Python input, so one file may hold an optimisation, the many gradients
// of a finite-difference Hessian and several thermochemistry analyses. The reader keeps every
// energy a job printed as an event, with the geometry printed before it: the thermochemistry's
// "Total E0" then picks the energy, and with it the geometry, of the reference point among the
// displaced ones.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "chem/Atom.h"
#include "read_log_gaussian/ThermoLines.h"

namespace kinetra {

/// A number no Psi4 job can have printed (a temperature of 1e308 K, a frequency of 1e9 cm-1),
/// or a kept text that is not UTF-8; the reader adds file and line.
class Psi4InvalidValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One printed geometry table, Angstrom, with the masses (amu) when printed and the rotational
/// constants of the SCF header that follows it (GHz; NaN for "************").
struct Psi4Geometry {
    std::vector<Atom> atoms;
    std::vector<double> massesAmu;  // empty when the table has no Mass column
    std::vector<double> rotationalConstantsGHz;
    std::string charge, multiplicity;
};

/// One total energy as printed, in file order; `geometry` indexes Psi4JobLines::geometries
/// (the last one printed before it), or is npos when none was.
struct Psi4Energy {
    std::string name;  // "E(RHF)", "E(B3LYP)", "E(CCSD(T))"
    double hartree = 0.0;
    std::string text;  // as printed
    bool scf = false;  // an "@... Final Energy:" line
    std::size_t geometry = static_cast<std::size_t>(-1);
};

/// What one "==> Thermochemistry Components <==" block and its energy analysis printed.
struct Psi4Thermo {
    ThermoBlock block;  // conditions, sigma, the printed sums and table rows
    double electronicEnergy = ThermoBlock::kNaN;  // "Total E0"
    double printedMassAmu = ThermoBlock::kNaN;    // "mol. weight = 18.0106 [u]": 4 decimals
    bool complete = false;                        // "Total G" came
};

/// Everything one job printed that a structure takes.
struct Psi4JobLines {
    std::vector<Psi4Geometry> geometries;
    std::vector<Psi4Energy> energies;
    std::vector<double> frequencies;  // the last analysis, cm-1, imaginary ones negative
    std::size_t frequencyAnalyses = 0;
    std::size_t imaginaryModes = 0;
    std::optional<Psi4Thermo> thermo;
};

/// What the input echo ("==> Input File <==") asked for.
struct Psi4Input {
    std::string basis;                 // "basis 6-31G(d_p)" of a set block
    std::vector<std::string> calls;    // "optimize", "frequencies", ... in order
    std::vector<std::string> methods;  // their first argument: "scf", "b3lyp", "ccsd(t)"
    bool done = false;
};

// "  ==> Input File <==" ... "energy('mp2')", "    basis sto-3g" ... "------"
// Only the first echo counts: Psi4 1.7 prints a banner for each finite-difference gradient.
class InputEchoLines {
public:
    void take(std::string_view line, Psi4Input& input);

private:
    enum class Step { Waiting, OpeningRule, Inside };
    Step step_ = Step::Waiting;
};

// "    Geometry (in Angstrom), charge = 0, multiplicity = 1:"   (or "(in Bohr)")
// "         O    0.000000000000   0.000000000000  -0.063533652351    15.994914619570"
//           ^ symbol ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^ x y z  ^^^^^^^^^ amu
// "  Rotational constants: A = 876022.85313  B = 441858.93319  C = 293712.62836 [MHz]"
//                              ^^^^^^^^^^^^      ^^^^^^^^^^^^      ^^^^^^^^^^^^ MHz
class GeometryLines {
public:
    static constexpr std::size_t kMaxAtoms = 1000000;
    void take(std::string_view line, Psi4JobLines& job);

private:
    enum class Step { Waiting, Heading, Rows };
    Step step_ = Step::Waiting;
    double toAngstrom_ = 1.0;
    Psi4Geometry pending_;
};

// "  @DF-RHF Final Energy:   -76.02357304163611"       E(RHF)
// "  @DF-RKS Final Energy:  -382.31091156437407"        E(B3LYP), from
// "   => Composite Functional: B3LYP <="
// "      * CCSD(T) total energy                  =  -75.017834880709472"   E(CCSD(T))
// "	 ==================> DF-MP2 Energies <===================="
// "	 Total Energy              =     -75.0024556907484765 [Eh]"           E(MP2)
// "  \"CCSD(T) TOTAL ENERGY\"            =>    -281.692436026375"          E(CCSD(T))
//                                               ^^^^^^^^^^^^^^^^^ hartree
class EnergyLines {
public:
    void take(std::string_view line, Psi4JobLines& job);
    /// After the job's last line: a variable map cut by the end of the file is kept.
    void finish(Psi4JobLines& job) { flushVariables(job); }

private:
    void add(Psi4JobLines& job, std::string name, std::string_view text, bool scf);
    bool takeVariable(std::string_view text);
    void flushVariables(Psi4JobLines& job);

    std::string functional_;
    bool mp2Section_ = false;
    struct Variable {
        std::string name;
        std::string text;
    };
    std::vector<Variable> variables_;  // the "X TOTAL ENERGY" entries of a variable map
    std::string currentEnergy_;        // its "CURRENT ENERGY"
};

// "  ==> Harmonic Vibrational Analysis <==" ... "  Freq [cm^-1]   617.1749i   944.3175 ..."
//                                                                ^^^^^^^^^ cm-1; "i": imaginary
class FrequencyLines {
public:
    /// Throws Psi4InvalidValue for a mode past 100,000 cm-1 or not finite.
    void take(std::string_view line, Psi4JobLines& job);

private:
    bool inside_ = false;
};

// "  ==> Thermochemistry Components <==" ... "  Total G, Free enthalpy at  298.15 [K] -76.01797924
// [Eh]" e.g. "    Rotational S   10.346 [cal/(mol K)] ... (symmetry no. = 2)"
//                          ^^^^^^ cal/(mol K)                     ^ sigma
//      "  Correction ZPE   14.548 [kcal/mol]  60.869 [kJ/mol]  0.02318387 [Eh]"
//                                                              ^^^^^^^^^^ hartree
class ThermochemistryLines {
public:
    /// Throws Psi4InvalidValue for a temperature, pressure or mass no job can have.
    void take(std::string_view line, Psi4JobLines& job);
    bool inside() const noexcept { return inside_; }

private:
    bool inside_ = false;
};

/// Leading and trailing blanks off.
std::string_view trimmedPsi4(std::string_view text) noexcept;

}  // namespace kinetra
