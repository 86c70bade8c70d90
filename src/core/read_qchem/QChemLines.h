// SPDX-License-Identifier: MIT
#pragma once
// The recognisers of a Q-Chem job, one per marker, and what they keep of the job. The reader
// (ReadQChem.cpp) splits the file into jobs at each "User input:" and hands every line of a
// job to each of them.

#include <cstddef>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "chem/Atom.h"

namespace kinetra::qchem {

/// A value the output holds that no Q-Chem job prints (a negative temperature, a frequency
/// that is not a number); the reader puts the place of the line before the text.
class InvalidValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// One total energy line: "SCF" for an SCF's energy (its "Total energy" when printed, else its
/// "SCF energy"), else the post-HF method's name as printed ("MP2", "CCSD(T)").
struct EnergyLine {
    std::string name;
    double hartree = kNaN;
    std::string text;       // the number as printed
    std::size_t order = 0;  // counted over the job's energy lines
};

/// The harmonic block "STANDARD THERMODYNAMIC QUANTITIES AT ..." as printed; NaN (or empty)
/// where the block printed nothing. Q-Chem's "Translational/Rotational/Vibrational Enthalpy"
/// are the thermal energies of each motion (3/2 RT for translation); RT is printed apart.
struct ThermoLines {
    double temperatureK = kNaN;
    double pressureAtm = kNaN;
    int imaginaryModes = 0;
    double zeroPointKcalPerMol = kNaN;
    double massAmu = kNaN;
    std::vector<double> momentsAmuBohr2;
    std::optional<int> symmetryNumber;
    double translationalKcalPerMol = kNaN, rotationalKcalPerMol = kNaN,
           vibrationalKcalPerMol = kNaN;
    double translationalCalPerMolK = kNaN, rotationalCalPerMolK = kNaN,
           vibrationalCalPerMolK = kNaN;
    double totalEnthalpyKcalPerMol = kNaN;
    double totalEntropyCalPerMolK = kNaN;
};

/// What one job printed.
struct JobLines {
    bool echoSeen = false;  // its "User input:"
    std::string version;
    // From the input echo: the $molecule's first line and the $rem's keys, as printed.
    std::optional<std::string> charge, multiplicity;
    bool readsMolecule = false;  // "$molecule / read": the previous job's molecule
    std::string method, exchange, correlation, basis, jobType;

    std::vector<EnergyLine> energies;
    std::vector<double> frequencies;  // cm-1, of the job's last vibrational analysis
    std::size_t analyses = 0;
    std::vector<Atom> atoms;  // the last complete "Standard Nuclear Orientation", Angstrom
    std::optional<ThermoLines> thermo;
    bool terminated = false;
};

// "User input:"
// "--------------------------------------------------------------"
// "$molecule"
// "0 1"            <- charge, multiplicity ("read": the previous job's)
// "$rem"
// "JOBTYPE       freq"   ("jobtype = freq", "GUI=2", "METHOD  M062X  ! comment")
// "--------------------------------------------------------------"
class InputEcho {
public:
    static bool starts(std::string_view trimmedLine) noexcept {
        return trimmedLine == "User input:";
    }
    void start() noexcept { step_ = Step::OpeningRule; }
    void take(std::string_view line, JobLines& job);

private:
    enum class Step { Waiting, OpeningRule, Inside };
    enum class Section { None, Molecule, MoleculeBody, Rem, Other };
    void takeRem(std::string_view text, JobLines& job);
    Step step_ = Step::Waiting;
    Section section_ = Section::None;
};

// " SCF   energy in the final basis set =      -74.9643287618"
// " Total energy in the final basis set =      -74.9643287618"   (6.x: " Total energy =  ...")
//                                               ^^^^^^^^^^^^^ hartree
// "        MP2         total energy =                   -75.00228214 au"
// " CCSD(T) total energy       = -75.01776030"
class EnergyLines {
public:
    void take(std::string_view line, long long lineNumber, JobLines& job);

private:
    long long lastScfLine_ = -2;  // a "Total energy" line right after it is the same SCF's
};

// "             Standard Nuclear Orientation (Angstroms)"
// "    I     Atom           X                Y                Z"
// " ----------------------------------------------------------------"
// "    1      C       0.0000000015     0.0000000000     0.7627789500"
//                     ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^ Angstrom
// " ----------------------------------------------------------------"
// A block replaces the job's atoms once its closing rule is read; a cut block or a row that
// does not read leaves the previous block.
class NuclearOrientation {
public:
    static constexpr std::size_t kMaxAtoms = 100000;
    void take(std::string_view trimmedLine, JobLines& job);

private:
    enum class Step { Waiting, Header, Rows };
    Step step_ = Step::Waiting;
    std::size_t headerLines_ = 0;
    std::vector<Atom> rows_;
};

// " **                       VIBRATIONAL ANALYSIS                       **"   (a new list)
// " Frequency:      -169.80                 507.70                 754.96"
//                   ^^^^^^^ cm-1, imaginary modes negative
class FrequencyLines {
public:
    /// Throws InvalidValue for a frequency that is not a finite number.
    void take(std::string_view trimmedLine, JobLines& job);
};

// " STANDARD THERMODYNAMIC QUANTITIES AT   298.15 K  AND     1.00 ATM"
// "   This Molecule has  0 Imaginary Frequencies"
// "   Zero point vibrational energy:       47.343 kcal/mol"
// "   Molecular Mass:    30.046980 amu"
// "    Eigenvalues --       22.38706    90.19702    90.19702"   (amu bohr^2)
// "   Rotational Symmetry Number is   6"
// "   Translational Enthalpy:        0.889 kcal/mol"   (and Rotational, Vibrational)
// "   Translational Entropy:        36.134  cal/mol.K"  (and Rotational, Vibrational)
// "   Total Enthalpy:               50.077 kcal/mol"    (H - E, ZPE and RT included)
// "   Total Entropy:                54.132  cal/mol.K"
// The harmonic block only (the anharmonic ones say "FOR ANHARMONIC VIBRATION"); a later one
// replaces an earlier one. It ends at "Total Entropy:" or at a line of what follows it.
class ThermochemistryLines {
public:
    static constexpr std::size_t kMaxLines = 200000;  // the per-atom mass lines included
    /// Throws InvalidValue for a condition, mass or symmetry number no job prints.
    void take(std::string_view trimmedLine, JobLines& job);

private:
    void takeInside(std::string_view text, ThermoLines& block);
    bool inside_ = false;
    std::size_t lines_ = 0;
};

// "        *  Thank you very much for using Q-Chem.  Have a nice day.  *"
inline bool isSignOff(std::string_view line) noexcept {
    return line.find("Thank you very much for using Q-Chem") != std::string_view::npos;
}

/// The versions a job's banner printed, best first when asked.
struct VersionLines {
    std::string build;    // " Q-Chem 4.4.0 for Intel X86 Linux"
    std::string running;  // "You are running Q-Chem version: 5.4.1"
    std::string banner;   // " Q-Chem 5.1, Q-Chem, Inc., Pleasanton, CA (2018)"
    bool any() const noexcept { return !build.empty() || !running.empty() || !banner.empty(); }
    const std::string& best() const noexcept {
        return !build.empty() ? build : !running.empty() ? running : banner;
    }
    /// True when the line is one of Q-Chem's banner lines ("Welcome to Q-Chem" too).
    bool take(std::string_view trimmedLine);
};

std::string_view trimmed(std::string_view text) noexcept;

}  // namespace kinetra::qchem
