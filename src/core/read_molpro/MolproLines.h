// SPDX-License-Identifier: MIT
#pragma once
// The recognisers of a Molpro output: each watches the lines of one marker and keeps what they
// print in MolproJobLines. Lines come without their line end, and every line is given to every
// recogniser (a Molpro output is one job, read once). Kept in a header: the reader is its only
// user.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "chem/Atom.h"
#include "chem/Elements.h"
#include "numeric/Codata2018.h"
#include "read_log_gaussian/ThermoLines.h"

namespace kinetra::molpro {

/// A number no Molpro job can have printed (a temperature of 1e308 K, a frequency of 1e9
/// cm-1); the reader adds file and line.
class InvalidValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr double kMaxFrequencyPerCm = 1e5;  // no molecule vibrates near it either way
inline constexpr std::size_t kMaxAtoms = 1000000;
inline constexpr std::size_t kMaxEnergies = 10000;  // distinct "!" labels kept

// ---- words and numbers -----------------------------------------------------------------------

inline bool isBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

inline std::string_view trimmed(std::string_view text) noexcept {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

inline std::vector<std::string_view> words(std::string_view text, std::size_t most = 64) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size() && out.size() < most) {
        while (i < text.size() && isBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

/// The word read whole as a finite number; none otherwise ("1.0D-08", "inf", "12a").
inline std::optional<double> number(std::string_view word) noexcept {
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

/// Every word of `text` that reads as a number, in order.
inline std::vector<double> numbers(std::string_view text) {
    std::vector<double> out;
    for (const std::string_view word : words(text))
        if (const auto value = number(word)) out.push_back(*value);
    return out;
}

/// The first number after `label` in `text`; none when the label or the number is missing.
inline std::optional<double> numberAfter(std::string_view text, std::string_view label) {
    const std::size_t at = text.find(label);
    if (at == std::string_view::npos) return std::nullopt;
    for (const std::string_view word : words(text.substr(at + label.size()), 8))
        if (const auto value = number(word)) return value;
    return std::nullopt;
}

/// A short printable ASCII text ("2015.1", "CC-PVTZ-F12") kept as is; empty for anything else,
/// so that a kept text is always valid UTF-8.
inline std::string keptWord(std::string_view word) {
    if (word.empty() || word.size() > 64) return {};
    for (const char c : word)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) return {};
    return std::string(word);
}

inline std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// ---- what the file printed -------------------------------------------------------------------

/// One "!" energy line, its label already turned into a method name ("CCSD(T)-F12b").
struct PrintedEnergy {
    std::string method;
    double hartree = ThermoBlock::kNaN;
    std::string text;         // the number as printed
    std::size_t printed = 0;  // counted over the file's energy lines, from 0
};

/// The thermochemistry block ("FREQUENCIES * CALCULATION OF THERMODYNAMICAL PROPERTIES") as
/// printed; the kJ/mol lines are kept apart, for they carry more digits than the kcal/mol ones.
struct ThermoLines {
    ThermoBlock block;
    double electronicEnergy0K = ThermoBlock::kNaN;  // "Electronic Energy at 0 [K]:", hartree
    double zeroPointKJPerMol = ThermoBlock::kNaN;
    double zeroPointKcalPerMol = ThermoBlock::kNaN;
    double enthalpyMinusE0KJPerMol = ThermoBlock::kNaN;  // "H(T)-E(0)"
    double energyMinusE0KJPerMol = ThermoBlock::kNaN;    // "U(T)-E(0)"
    double energyMinusE0KcalPerMol = ThermoBlock::kNaN;
    double vibrationalHeatKcalPerMol = ThermoBlock::kNaN;  // the "Vibration" row's H(T)-H(0)
};

struct JobLines {
    bool banner = false;
    std::string version;
    bool terminated = false;      // "Molpro calculation terminated" (2015 and later)
    bool memoryReleased = false;  // "Variable memory released" (every version's last line)
    bool error = false;           // "? Error", "GLOBAL ERROR", "insufficient memory"
    std::optional<int> nuclearCharge;
    std::optional<std::pair<int, int>> electrons;  // alpha, beta
    std::optional<std::string> echoCharge;         // "wf,spin=1,charge=0": "0"
    std::optional<int> echoSpin;                   // 2S: "1"
    std::string basis;                             // "SETTING BASIS = CC-PVTZ-F12"
    std::string libraryBasis;                      // "Library entry O S cc-pVDZ selected ..."
    std::string summaryBasis;                      // "UCCSD(T)-F12/cc-pVTZ energy=": "cc-pVTZ"
    std::vector<PrintedEnergy> energies;           // one per method, the last value
    std::size_t energyLines = 0;
    std::optional<std::string> scfText;  // the last RHF/UHF/RKS/UKS energy as printed
    std::vector<Atom> atoms;             // the last complete geometry, Angstrom
    bool optimisation = false;
    std::size_t frequencyAnalyses = 0;  // "PROGRAM * FREQUENCIES"
    std::vector<double> frequencies;    // the last analysis: imaginary ones negative, first
    std::size_t imaginaryModes = 0;
    /// The "Low Vibration" table: the rotations and translations, and in Molpro 2006 the
    /// lowest vibrations too (dvb_ir.out: 0.00 six times, then 50.28 and 83.62).
    std::vector<double> lowModes;
    std::optional<ThermoLines> thermo;
};

// ---- the recognisers -------------------------------------------------------------------------

// "                    ***  PROGRAM SYSTEM MOLPRO  ***"
// "                   Version 2015.1 linked Aug 10 2018 15:00:15"
//                             ^^^^^^ the first after the banner
// "Molpro calculation terminated", "Variable memory released", " ? Error", " GLOBAL ERROR"
class FileLines {
public:
    void take(std::string_view text, JobLines& job) const {
        if (!job.banner && text.find("PROGRAM SYSTEM MOLPRO") != std::string_view::npos)
            job.banner = true;
        if (job.banner && job.version.empty() && text.starts_with("Version ")) {
            const auto parts = words(text, 2);
            if (parts.size() == 2) job.version = keptWord(parts[1]);
        }
        if (text.starts_with("Molpro calculation terminated")) job.terminated = true;
        if (text.starts_with("Variable memory released")) job.memoryReleased = true;
        if (text.starts_with("? Error") || text.starts_with("GLOBAL ERROR") ||
            text.starts_with("insufficient memory available"))
            job.error = true;
    }
};

// "NUCLEAR CHARGE:                   17"
// "NUMBER OF ELECTRONS:       9+    8-    SPACE SYMMETRY=1    SPIN SYMMETRY: Doublet"
//                             ^ alpha   ^ beta
// "NELEC=   23   SYM=1   MS2= 1   THRE=1.0D-08 ..."  (2021 and later)
// "wf,spin=1,charge=0;}"  (the input echo: spin is 2S)
// The first of each counts: the Hartree-Fock step comes first.
class ChargeLines {
public:
    void take(std::string_view text, JobLines& job) const {
        if (!job.nuclearCharge && text.starts_with("NUCLEAR CHARGE:"))
            if (const auto z = numberAfter(text, ":"); z && *z >= 0 && *z < 1e6)
                job.nuclearCharge = static_cast<int>(std::lround(*z));
        if (!job.electrons && text.starts_with("NUMBER OF ELECTRONS:")) {
            const auto parts = words(text.substr(20), 2);
            if (parts.size() == 2 && parts[0].ends_with('+') && parts[1].ends_with('-')) {
                const auto a = number(parts[0].substr(0, parts[0].size() - 1));
                const auto b = number(parts[1].substr(0, parts[1].size() - 1));
                if (a && b && *a >= 0 && *b >= 0 && *a < 1e6 && *b < 1e6)
                    job.electrons = {static_cast<int>(*a), static_cast<int>(*b)};
            }
        }
        if (!job.electrons && text.starts_with("NELEC=")) {
            const auto n = numberAfter(text, "NELEC=");
            const auto ms2 = numberAfter(text, "MS2=");
            if (n && ms2 && *n >= *ms2 && *ms2 >= 0 && *n < 1e6 && std::fmod(*n + *ms2, 2.0) == 0.0)
                job.electrons = {static_cast<int>((*n + *ms2) / 2),
                                 static_cast<int>((*n - *ms2) / 2)};
        }
        takeEcho(text, job);
    }

private:
    static void takeEcho(std::string_view text, JobLines& job) {
        const std::size_t wf = text.find("wf,");
        if (job.echoSpin || wf == std::string_view::npos ||
            (wf > 0 && text[wf - 1] != '{' && text[wf - 1] != ';' && !isBlank(text[wf - 1])))
            return;
        std::optional<int> spin;
        std::optional<std::string> charge;
        std::string_view rest = text.substr(wf + 3);
        while (!rest.empty()) {
            const std::size_t end = rest.find_first_of(",;}");
            const std::string_view item = trimmed(rest.substr(0, end));
            const std::size_t equals = item.find('=');
            if (equals != std::string_view::npos) {
                const std::string key = lowered(trimmed(item.substr(0, equals)));
                const std::string_view value = trimmed(item.substr(equals + 1));
                const auto n = number(value);
                if (key == "spin" && n && *n >= 0 && *n < 1000 && *n == std::floor(*n))
                    spin = static_cast<int>(*n);
                if (key == "charge" && n && std::abs(*n) < 1000 && *n == std::floor(*n))
                    charge = std::to_string(static_cast<int>(*n));
            }
            if (end == std::string_view::npos || rest[end] != ',') break;
            rest.remove_prefix(end + 1);
        }
        if (!spin) return;
        job.echoSpin = spin;
        job.echoCharge = charge.value_or("0");
    }
};

// "SETTING BASIS          =    CC-PVTZ-F12"
// "Library entry O      S cc-pVDZ              selected for orbital group  1"
// "UCCSD(T)-F12/cc-pVTZ energy=   -268.317057640597"   (the closing summary)
//               ^^^^^^^ basis as the program names it
class BasisLines {
public:
    void take(std::string_view text, JobLines& job) const {
        if (job.basis.empty() && text.starts_with("SETTING BASIS")) {
            const std::size_t equals = text.find('=');
            if (equals != std::string_view::npos)
                job.basis = keptWord(trimmed(text.substr(equals + 1)));
        }
        if (job.libraryBasis.empty() && text.starts_with("Library entry ")) {
            const auto parts = words(text, 5);
            if (parts.size() == 5) job.libraryBasis = keptWord(parts[4]);
        }
        const std::size_t energy = text.find(" energy=");
        if (energy != std::string_view::npos && text.find(' ') == energy) {
            const std::string_view level = text.substr(0, energy);
            const std::size_t slash = level.find('/');
            if (slash != std::string_view::npos)
                job.summaryBasis = keptWord(level.substr(slash + 1));
        }
    }
};

// The method a "!" line's label names: "RHF-UCCSD(T)-F12a" -> "CCSD(T)-F12a" (the reference
// and the open-shell U dropped, so that closed- and open-shell species of one reaction share
// one level), "RHF-RMP2" -> "MP2", "SCS-RMP2" -> "SCS-MP2", "RHF", "MCSCF", "MRCI", "RSPT2".
// `variant` is 'a' or 'b' for a label that prints "-F12" alone (Molpro 2022 and later print
// "!RHF-UCCSD(T)-F12 energy" after each of the F12a and F12b blocks), else 0.
inline std::string methodOfLabel(std::string_view label, char variant) {
    std::string method(label);
    for (const std::string_view reference : {"RHF-", "UHF-", "ROHF-"})
        if (method.size() > reference.size() && method.starts_with(reference))
            method.erase(0, reference.size());
    for (const std::string_view open : {"UCCSD", "RCCSD", "UMP2", "RMP2", "UQCISD", "RQCISD"})
        if (method.starts_with(open)) method.erase(0, 1);
    if (method.starts_with("SCS-RMP2") || method.starts_with("SCS-UMP2")) method.erase(4, 1);
    if (variant != 0 && method.ends_with("-F12") && method.find("CCSD") != std::string::npos)
        method += variant;
    return method;
}

// " !RHF STATE 1.1 Energy               -267.134407573902"
// " !CCSD(T)-F12b total energy           -78.468809022512"
// " !RHF-UCCSD(T)-F12 energy            -268.317057640597"
//    ^^^^^^^^^^^^^^^^^ label              ^^^^^^^^^^^^^^^^ hartree
// Correlation parts ("correl. energy"), the "Reference" line of a perturbation run, dipole
// moments and roots past the first ("STATE 2.1") are left out.
class EnergyLines {
public:
    void take(std::string_view text, JobLines& job) {
        noteVariant(text);
        if (text.empty() || text.front() != '!') return;
        const std::string_view body = trimmed(text.substr(1));
        const std::string lower = lowered(body);
        const std::size_t energyAt = lower.find("energy");
        if (energyAt == std::string::npos || lower.find("correl") != std::string::npos ||
            lower.find("dipole") != std::string::npos)
            return;
        const auto parts = words(body.substr(energyAt));
        if (parts.size() < 2) return;
        const auto value = number(parts.back());
        if (!value) return;
        std::string_view label = trimmed(body.substr(0, energyAt));
        if (const std::size_t state = label.find(" STATE"); state != std::string_view::npos) {
            const auto root = words(label.substr(state + 6), 1);
            if (root.empty() || !root.front().starts_with("1.")) return;
            label = trimmed(label.substr(0, state));
        }
        if (label.ends_with(" total")) label = trimmed(label.substr(0, label.size() - 6));
        if (label.empty() || label == "Reference" || label.find(' ') != std::string_view::npos)
            return;
        const char variant = label.ends_with("-F12") ? variantFor(label) : char{0};
        keep(methodOfLabel(label, variant), *value, std::string(parts.back()), job);
        variant_ = 0;
    }

private:
    // "UCCSD-F12a singles energy", "RHF-UCCSD-T-F12b energy": the block the next "-F12" line
    // closes.
    void noteVariant(std::string_view text) {
        if (text.empty() || text.front() == '!') return;
        if (text.find("-F12a") != std::string_view::npos) variant_ = 'a';
        if (text.find("-F12b") != std::string_view::npos) variant_ = 'b';
    }

    // Without a block seen, the first line of a label is F12a and the second F12b.
    char variantFor(std::string_view label) {
        if (variant_ != 0) return variant_;
        const std::string key(label);
        std::size_t seen = 0;
        for (const std::string& l : bareLabels_) seen += l == key ? 1 : 0;
        bareLabels_.push_back(key);
        return seen == 0 ? 'a' : 'b';
    }

    static void keep(std::string method, double hartree, std::string text, JobLines& job) {
        const std::size_t printed = job.energyLines++;
        const bool scf = method == "RHF" || method == "UHF" || method == "RKS" || method == "UKS";
        if (scf) job.scfText = text;
        for (PrintedEnergy& e : job.energies)
            if (e.method == method) {
                e.hartree = hartree;
                e.text = std::move(text);
                e.printed = printed;
                return;
            }
        if (job.energies.size() < kMaxEnergies)
            job.energies.push_back({std::move(method), hartree, std::move(text), printed});
    }

    char variant_ = 0;
    std::vector<std::string> bareLabels_;
};

// " ATOMIC COORDINATES"
// " NR  ATOM    CHARGE       X              Y              Z"
// "   1  C       6.00    3.799283035   -0.421992851    0.199290517"
//          ^ label ^ charge ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^ bohr
// " Current geometry (xyz format, in Angstrom)"   (an optimisation's result)
// " C         -1.3958656285        0.2544107554        0.0000000000"
// The rows end at the first line that is not one; the last complete block counts.
class GeometryLines {
public:
    void take(std::string_view text, JobLines& job) {
        if (text == "ATOMIC COORDINATES") return start(Step::Heading, false);
        if (text.starts_with("Current geometry (xyz format, in Angstrom)"))
            return start(Step::Heading, true);
        if (step_ == Step::Waiting) return;
        const auto row = angstrom_ ? xyzRow(text) : bohrRow(text);
        if (row && atoms_.size() < kMaxAtoms) {
            step_ = Step::Rows;
            atoms_.push_back(*row);
            return;
        }
        if (step_ == Step::Rows) {
            job.atoms = std::move(atoms_);
            step_ = Step::Waiting;
        } else if (++headingLines_ > 6) {
            step_ = Step::Waiting;
        }
    }

    /// After the last line: a block the file ended inside is left out.
    void finish(JobLines& /*job*/) { atoms_.clear(); }

private:
    enum class Step { Waiting, Heading, Rows };

    void start(Step step, bool angstrom) {
        step_ = step;
        angstrom_ = angstrom;
        headingLines_ = 0;
        atoms_.clear();
    }

    // "H1", "C12", "CL": the element of a Molpro atom label; its charge when the label names
    // none (an effective core potential lowers the charge, so the label comes first).
    static int atomicNumber(std::string_view label, double charge) {
        std::size_t letters = 0;
        while (letters < label.size() && ((label[letters] >= 'A' && label[letters] <= 'Z') ||
                                          (label[letters] >= 'a' && label[letters] <= 'z')))
            ++letters;
        for (std::size_t n = std::min<std::size_t>(letters, 2); n > 0; --n)
            if (const int z = atomicNumberOf(label.substr(0, n)); z > 0) return z;
        return charge >= 0.5 && charge < 200 ? static_cast<int>(std::lround(charge)) : 0;
    }

    static std::optional<Atom> bohrRow(std::string_view text) {
        const auto parts = words(text, 7);
        if (parts.size() != 6 || !number(parts[0])) return std::nullopt;
        const auto charge = number(parts[2]);
        const auto x = number(parts[3]), y = number(parts[4]), z = number(parts[5]);
        if (!charge || !x || !y || !z) return std::nullopt;
        constexpr double kAngstromPerBohr = Codata2018::kBohrRadiusM * 1e10;
        return Atom{atomicNumber(parts[1], *charge), *x * kAngstromPerBohr, *y * kAngstromPerBohr,
                    *z * kAngstromPerBohr};
    }

    static std::optional<Atom> xyzRow(std::string_view text) {
        const auto parts = words(text, 5);
        if (parts.size() != 4 || number(parts[0])) return std::nullopt;
        const auto x = number(parts[1]), y = number(parts[2]), z = number(parts[3]);
        if (!x || !y || !z) return std::nullopt;
        return Atom{atomicNumber(parts[0], 0.0), *x, *y, *z};
    }

    Step step_ = Step::Waiting;
    bool angstrom_ = false;
    int headingLines_ = 0;
    std::vector<Atom> atoms_;
};

// " PROGRAM * OPT (Geometry optimization)"        an optimisation
// " PROGRAM * FREQUENCIES (Calculation of ...)"   a new frequency analysis
// " Imaginary Vibration  Wavenumber"  then " Nr [1/cm]" and "   1   1997.98": cm-1, made negative
// "     Vibration        Wavenumber"  then "   1    780.26": cm-1
// "  Low Vibration      Wavenumber": kept apart; the reader takes from it the vibrations the
// other tables lack (3N - 6 in all).
class FrequencyLines {
public:
    void take(std::string_view text, JobLines& job) {
        if (text.starts_with("PROGRAM * OPT") || text.starts_with("1PROGRAM * OPT") ||
            text.starts_with("END OF GEOMETRY OPTIMIZATION"))
            job.optimisation = true;
        if (text.starts_with("PROGRAM * FREQUENCIES") ||
            text.starts_with("FREQUENCIES * CALCULATION OF HARMONIC VIBRATIONAL SPECTRA")) {
            ++job.frequencyAnalyses;
            job.frequencies.clear();
            job.lowModes.clear();
            job.imaginaryModes = 0;
            table_ = Table::None;
            return;
        }
        if (text.starts_with("Imaginary Vibration") && text.ends_with("Wavenumber"))
            return open(Table::Imaginary);
        if (text.starts_with("Low Vibration") && text.ends_with("Wavenumber"))
            return open(Table::Low);
        if (text.starts_with("Vibration") && text.ends_with("Wavenumber")) return open(Table::Real);
        if (table_ == Table::None) return;
        const auto parts = words(text, 3);
        if (parts.size() == 2 && parts[0].starts_with("Nr")) return;
        const auto mode = parts.size() == 2 ? number(parts[0]) : std::nullopt;
        const auto perCm = parts.size() == 2 ? number(parts[1]) : std::nullopt;
        if (!mode || !perCm) {
            table_ = Table::None;
            return;
        }
        if (std::abs(*perCm) > kMaxFrequencyPerCm)
            throw InvalidValue("the vibrational frequency " + std::string(parts[1]) +
                               " cm-1 is not a molecule's (at most 100,000 cm-1); check the "
                               "frequency table");
        if (table_ == Table::Imaginary) {
            job.frequencies.insert(
                job.frequencies.begin() + static_cast<std::ptrdiff_t>(job.imaginaryModes),
                -std::abs(*perCm));
            ++job.imaginaryModes;
        } else if (table_ == Table::Real) {
            job.frequencies.push_back(*perCm);
        } else if (job.lowModes.size() < kMaxAtoms) {
            job.lowModes.push_back(*perCm);
        }
    }

private:
    enum class Table { None, Imaginary, Low, Real };
    void open(Table table) { table_ = table; }
    Table table_ = Table::None;
};

}  // namespace kinetra::molpro
