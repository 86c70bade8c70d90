// SPDX-License-Identifier: MIT
#pragma once
// The recognisers of one ORCA job: each watches the lines of one marker and keeps what they
// print in the job's OrcaJobLines. Lines come without their line end. Each says what it waits
// for (wants): its marker's anchor, or every line inside its block; a line that holds none of
// the anchors wanted is given to no recogniser, so take() must change nothing on a line that
// lacks its anchor while it waits for its marker.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chem/Atom.h"
#include "job/AnchorSearch.h"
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

/// The byte pair, or the byte, the reader looks for to find the lines of each marker, a bit
/// each in LineWants. Counted over 30 outputs of ORCA 4.0 to 6.1 (122,000 lines): a single
/// byte as rare as "Q" (in 350 lines) or "J" (1,100) is found by memchr, many times faster
/// than a pair; a marker without one takes its rarest pair ("RT": 380 lines). Markers read once
/// a file may take any pair.
enum OrcaAnchor : unsigned {
    kBannerAnchor,           // "O   R   C   A": "R "
    kVersionAnchor,          // "Program Version": "Ve"
    kTerminatedAnchor,       // "ORCA TERMINATED NORMALLY": "LL"
    kJobMarkAnchor,          // "COMPOUND JOB", "JOB NUMBER": "J"
    kInputEchoAnchor,        // "|  1> ! Opt Freq": ">"
    kChargeAnchor,           // "Total Charge": "Ch"
    kMultiplicityAnchor,     // "Multiplicity": "Mu"
    kFinalEnergyAnchor,      // "FINAL SINGLE POINT ENERGY": "Y"
    kFrequenciesAnchor,      // "VIBRATIONAL FREQUENCIES": "Q"
    kCoordinatesAnchor,      // "CARTESIAN COORDINATES (A.U.)", "(ANGSTROEM)": "RT"
    kThermochemistryAnchor,  // "THERMOCHEMISTRY AT": "Y"
};
inline constexpr LineAnchor kOrcaAnchors[] = {
    {'R', ' '}, {'V', 'e'}, {'L', 'L'}, {'J', 0},   {'>', 0}, {'C', 'h'},
    {'M', 'u'}, {'Y', 0},   {'Q', 0},   {'R', 'T'}, {'Y', 0},
};

/// The decimals a number was printed with, so that a sum of printed numbers is written with
/// theirs; -1 when the line never came.
struct PrintedDecimals {
    int electronicEnergy = -1;
    int zeroPointEnergy = -1;
    int totalEnthalpy = -1;
};

/// A number no ORCA job can have printed (a temperature of 1e308 K, a negative mass), which no
/// computation may take; the reader adds file and line.
class OrcaInvalidValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Heavier than any isotope (about 300 amu) by far: a mass past it is not an atom's.
inline constexpr double kMaxAtomMassAmu = 1000.0;
/// The same for a vibrational frequency, either sign.
inline constexpr double kMaxFrequencyPerCm = 1e5;

/// What one thermochemistry block printed; a later block of the job replaces it.
struct OrcaThermoLines {
    ThermoBlock block;  // conditions, sigma, rotational constants, the sums
    OrcaPrinted printed;
    PrintedDecimals decimals;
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
    static void wants(LineWants& w) { w.add(kInputEchoAnchor); }
};

// " Total Charge           Charge          ....    0"
// " Multiplicity           Mult            ....    2"
//                                                   ^ the first of each in the job, as text
class ScfSettingsLines {
public:
    void take(std::string_view line, OrcaJobLines& job) const;
    static void wants(const OrcaJobLines& job, LineWants& w) {
        if (!job.charge) w.add(kChargeAnchor);
        if (!job.multiplicity) w.add(kMultiplicityAnchor);
    }
};

// "FINAL SINGLE POINT ENERGY      -920.375690332503"
//                                 ^^^^^^^^^^^^^^^^^ Eh; the last of the job
class FinalEnergyLine {
public:
    void take(std::string_view line, OrcaJobLines& job) const;
    static void wants(LineWants& w) { w.add(kFinalEnergyAnchor); }
};

// "VIBRATIONAL FREQUENCIES" ... "   6:      -633.34 cm**-1 ***imaginary mode***"
//                                            ^^^^^^^ cm^-1; each heading starts a new list
// With symmetry (6.0 on): "Point group:  C2h", "Irrep", then "     6:      43.87 cm**-1    2-Au"
class FrequencyLines {
public:
    /// Throws OrcaInvalidValue for a mode past kMaxFrequencyPerCm or not finite.
    void take(std::string_view line, OrcaJobLines& job);
    void wants(LineWants& w) const {
        w.add(kFrequenciesAnchor);
        w.everyLine = w.everyLine || step_ != Step::Waiting;
    }

private:
    enum class Step { Waiting, Heading, Modes };
    Step step_ = Step::Waiting;
};

// "CARTESIAN COORDINATES (A.U.)" ... "   0 C     6.0000    0    12.011    2.709596 ..."
//                                                              ^^^^^^ amu  ^^^^^^^^ bohr (x y z)
class CoordinateLines {
public:
    /// Throws OrcaInvalidValue for a mass below 0 or past kMaxAtomMassAmu (NaN, inf included):
    /// 0 is a dummy atom's or a point charge's.
    void take(std::string_view line, OrcaJobLines& job);
    void wants(LineWants& w) const {
        w.add(kCoordinatesAnchor);
        w.everyLine = w.everyLine || step_ != Step::Waiting;
    }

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
    void wants(LineWants& w) const {
        w.add(kCoordinatesAnchor);
        w.everyLine = w.everyLine || step_ != Step::Waiting;
    }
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
    /// Throws OrcaInvalidValue for a temperature outside 1 K to 100,000 K, a total mass that
    /// is not a molecule's or a "freq." line past kMaxFrequencyPerCm.
    void take(std::string_view line, OrcaJobLines& job);
    bool inside() const noexcept { return inside_; }
    void wants(LineWants& w) const {
        w.add(kThermochemistryAnchor);
        w.everyLine = w.everyLine || inside_;
    }

private:
    bool inside_ = false;
};

/// Leading and trailing blanks off.
std::string_view trimmed(std::string_view text) noexcept;
/// The first blank-separated word of `text` that reads whole as a number ("inf" included).
std::optional<double> firstNumber(std::string_view text) noexcept;
/// The same, with the word as printed.
std::optional<std::pair<double, std::string_view>> firstNumberWord(std::string_view text) noexcept;
/// The digits after the point of a number as printed ("-381.86823509": 8; "12": 0).
int decimalsOf(std::string_view word) noexcept;

}  // namespace kinetra
