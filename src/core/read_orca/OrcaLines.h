// SPDX-License-Identifier: MIT
#pragma once
// The recognisers of one ORCA job: each watches the lines of one marker and keeps what they
// print in the job's OrcaJobLines. Lines come without their line end.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "chem/Atom.h"
#include "job/OrcaPrinted.h"
#include "read_log_gaussian/Geometry.h"
#include "read_log_gaussian/ThermoLines.h"
#include "read_orca/OrcaGeometry.h"

namespace kinetra {

/// A kept text (a keyword line, a charge) that is not UTF-8; the reader adds file and line.
class OrcaInvalidText : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What one thermochemistry block printed; a later block of the job replaces it.
struct OrcaThermoLines {
    ThermoBlock block;  // conditions, sigma, rotational constants, the sums
    OrcaPrinted printed;
    double printedMassAmu = ThermoBlock::kNaN;     // "Total Mass ... 130.19 AMU": two decimals
    std::vector<double> rotationalConstantsPerCm;  // "Rotational constants in cm-1:"
    std::vector<double> usedFrequenciesPerCm;      // "freq.  180.39  E(vib) ...": the modes used
    std::vector<OrcaAtom> geometry;                // the last coordinates printed before the block
};

/// One job's part of an input echo; a "$new_job" input echoes every job's part at its top.
struct OrcaInputEcho {
    std::vector<std::string> keywordLines;            // "|  1> ! Opt Freq": "! Opt Freq"
    std::optional<std::string> charge, multiplicity;  // "* xyz 0 1"
};

/// Everything one job printed that a structure takes.
struct OrcaJobLines {
    std::vector<OrcaInputEcho> echo;                  // the job's own part first
    std::optional<std::string> charge, multiplicity;  // SCF settings
    std::optional<std::string> finalEnergyText;       // the last FINAL SINGLE POINT ENERGY
    double finalEnergy = ThermoBlock::kNaN;
    std::size_t finalEnergyLines = 0;
    std::vector<double> frequencies;  // the last list, the zero modes left out
    std::size_t frequencyAnalyses = 0;
    std::size_t imaginaryModes = 0;  // of the last list
    std::optional<double> frequencyScale;
    std::vector<OrcaAtom> geometry;  // the last "CARTESIAN COORDINATES (A.U.)"
    std::vector<Atom> atoms;         // the last complete "CARTESIAN COORDINATES (ANGSTROEM)"
    std::optional<OrcaThermoLines> thermo;
    bool compoundPreamble = false;  // "COMPOUND JOB MainJOB": the compound script, no job
};

// "|  1> ! Opt Freq B3LYP def2-SVP"        keyword line, kept whole from "!"
// "|  5> * xyz 0 2"                         charge and multiplicity of the input
// "|  6> $new_job"                          the next job's part begins
class InputEchoLine {
public:
    void take(std::string_view line, OrcaJobLines& job) const;
};

// " Total Charge           Charge          ....    0"
// " Multiplicity           Mult            ....    2"
//                                                   ^ the first of each in the job, as text
class ScfSettingsLines {
public:
    void take(std::string_view line, OrcaJobLines& job) const;
};

// "FINAL SINGLE POINT ENERGY      -920.375690332503"
//                                 ^^^^^^^^^^^^^^^^^ Eh; the last of the job
class FinalEnergyLine {
public:
    void take(std::string_view line, OrcaJobLines& job) const;
};

// "VIBRATIONAL FREQUENCIES" ... "   6:      -633.34 cm**-1 ***imaginary mode***"
//                                            ^^^^^^^ cm^-1; each heading starts a new list
class FrequencyLines {
public:
    void take(std::string_view line, OrcaJobLines& job);

private:
    enum class Step { Waiting, Heading, Modes };
    Step step_ = Step::Waiting;
};

// "CARTESIAN COORDINATES (A.U.)" ... "   0 C     6.0000    0    12.011    2.709596 ..."
//                                                              ^^^^^^ amu  ^^^^^^^^ bohr (x y z)
class CoordinateLines {
public:
    void take(std::string_view line, OrcaJobLines& job);

private:
    enum class Step { Waiting, Heading, Atoms };
    Step step_ = Step::Waiting;
    std::vector<OrcaAtom> atoms_;
};

// "CARTESIAN COORDINATES (ANGSTROEM)" ... "  C      0.564015    0.000000    0.000000"
//                                          ^ symbol  ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^ Angstrom
// The rows end at a blank line; a block cut before it leaves the previous one. The rows are
// kept as text, and only the last block that counts is parsed, in finish().
class AngstromCoordinateLines {
public:
    static constexpr std::size_t kMaxAtoms = 1000000;
    void take(std::string_view line, OrcaJobLines& job);
    /// After the job's last line: fills `job.atoms`.
    void finish(OrcaJobLines& job);

private:
    static std::optional<Atom> row(std::string_view line);

    enum class Step { Waiting, Heading, Atoms };
    Step step_ = Step::Waiting;
    LastBlock blocks_{&row, kMaxAtoms};
};

// "THERMOCHEMISTRY AT 298.15K" ... "G-E(el)  ...  0.14396165 Eh": the labelled lines between,
// e.g. "Total Enthalpy                    ...   -381.86823509 Eh"
//                                              ^^^^^^^^^^^^^ Eh
//      "freq.     180.39  E(vib)   ...       0.37"
//                 ^^^^^^ cm^-1, a mode the block used
class ThermochemistryLines {
public:
    void take(std::string_view line, OrcaJobLines& job);

private:
    bool inside_ = false;
};

/// Leading and trailing blanks off.
std::string_view trimmed(std::string_view text) noexcept;
/// The first blank-separated word of `text` that reads whole as a number ("inf" included).
std::optional<double> firstNumber(std::string_view text) noexcept;

}  // namespace kinetra
