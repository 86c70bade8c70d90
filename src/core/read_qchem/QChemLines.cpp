// SPDX-License-Identifier: MIT
#include "read_qchem/QChemLines.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "chem/Elements.h"

namespace kinetra::qchem {
namespace {

// Turns the lines of one job into the fields of a JobLines, one recogniser per kind of marker.
// Each take() call gets one line, and what must last between lines (the open section, the rows
// read so far, the line of the last SCF) is kept in the recogniser, so lines have to arrive in
// file order and a new job needs fresh recognisers. Text that does not match is passed over, while
// a few damaged values throw InvalidValue. The helpers at the top do the word splitting and the
// strict number reading that the recognisers share.
constexpr std::string_view kSpaces = " \t\f\v\r\n";

// Control bytes such as a tab fail, and so does each byte of a multibyte UTF-8 character. Empty
// text passes, so a caller that needs a word has to test for emptiness itself.
bool isPrintableAscii(std::string_view text) noexcept {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return false;
    return true;
}

// Only A to Z change, whatever the locale, and the length stays the same, so a position found in
// the lowered copy also holds in the original.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The whitespace-separated words of `text`.
std::vector<std::string_view> words(std::string_view text) {
    // The views point into the buffer behind `text`, which must outlive them. Blank text gives an
    // empty list.
    std::vector<std::string_view> out;
    std::size_t at = text.find_first_not_of(kSpaces);
    while (at != std::string_view::npos) {
        const std::size_t end = text.find_first_of(kSpaces, at);
        out.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        at = end == std::string_view::npos ? end : text.find_first_not_of(kSpaces, end);
    }
    return out;
}

// `text` with each run of spaces made one.
std::string collapsed(std::string_view text) {
    std::string out;
    for (const std::string_view word : words(text)) {
        if (!out.empty()) out += ' ';
        out += word;
    }
    return out;
}

// from_chars takes no leading '+', so one is removed first. The whole word must be read, so
// "12.5x" or a field of asterisks gives nullopt, and the isfinite test turns away "inf" and "nan",
// which from_chars accepts.
std::optional<double> number(std::string_view word) noexcept {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "1.0" gives nullopt because ".0" is left unread, and so does a value outside the range of int.
std::optional<int> wholeNumber(std::string_view word) noexcept {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// The first word after `label` in `text`, read as a number.
std::optional<double> numberAfter(std::string_view text, std::string_view label) {
    const std::size_t at = text.find(label);
    if (at == std::string_view::npos) return std::nullopt;
    // Only the first word counts, so a unit behind the number does no harm: ":" in "Total
    // Enthalpy:  50.077 kcal/mol" gives 50.077.
    const auto rest = words(text.substr(at + label.size()));
    if (rest.empty()) return std::nullopt;
    return number(rest.front());
}

bool startsWith(std::string_view text, std::string_view prefix) noexcept {
    return text.starts_with(prefix);
}

// Expects trimmed text. The minimum of ten dashes keeps a short "--" line inside an input from
// passing as the rule that closes the echo.
bool isRule(std::string_view trimmedLine) noexcept {
    return trimmedLine.size() >= 10 && trimmedLine.find_first_not_of('-') == std::string_view::npos;
}

}  // namespace

std::string_view trimmed(std::string_view text) noexcept {
    const std::size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kSpaces);
    return text.substr(first, last - first + 1);
}

// ---- input echo ----------------------------------------------------------------------------

void InputEcho::take(std::string_view line, JobLines& job) {
    if (step_ == Step::Waiting) return;
    const std::string_view text = trimmed(line);
    // Lines between "User input:" and the opening rule are skipped; the same kind of rule opens
    // the echo here and closes it below.
    if (step_ == Step::OpeningRule) {
        if (isRule(text)) step_ = Step::Inside;
        return;
    }
    if (isRule(text)) {
        step_ = Step::Waiting;
        return;
    }
    const std::string lowered = lower(text);
    if (!lowered.empty() && lowered.front() == '$') {
        // Section names match in any case. An unknown section becomes Other, so its lines are not
        // mistaken for $rem keys or a charge line.
        section_ = lowered == "$molecule" ? Section::Molecule
                   : lowered == "$rem"    ? Section::Rem
                                          : Section::Other;
        if (lowered == "$end") section_ = Section::None;
        return;
    }
    if (section_ == Section::Rem) {
        takeRem(text, job);
    } else if (section_ == Section::Molecule && !text.empty()) {
        // The section moves on before the line is parsed, so just the first non-blank line of
        // $molecule can set the charge: "0 1" gives "0" and "1", and the coordinates after it are
        // ignored even if they begin with whole numbers.
        section_ = Section::MoleculeBody;
        const auto w = words(text);
        if (w.size() == 1 && lower(w.front()) == "read") {
            job.readsMolecule = true;
        } else if (w.size() >= 2 && wholeNumber(w[0]) && wholeNumber(w[1])) {
            job.charge = std::string(w[0]);
            job.multiplicity = std::string(w[1]);
        }
    }
}

void InputEcho::takeRem(std::string_view text, JobLines& job) {
    // Without a '!' find() returns npos and substr keeps the whole line.
    text = text.substr(0, text.find('!'));
    std::string line(text);
    // With '=' turned into a space, "jobtype = freq", "jobtype=freq" and "JOBTYPE freq" all split
    // into the same two words.
    for (char& c : line)
        if (c == '=') c = ' ';
    const auto w = words(line);
    if (w.size() < 2 || !isPrintableAscii(w[1])) return;
    const std::string key = lower(w[0]);
    // Values are kept in lower case, which lets the reader compare them with "freq" or "none"
    // directly. When a key is repeated, the later value wins.
    std::string value = lower(w[1]);
    if (value.size() > 200) return;
    if (key == "method") job.method = value;
    if (key == "exchange") job.exchange = value;
    if (key == "correlation") job.correlation = value;
    if (key == "basis") job.basis = value;
    if (key == "jobtype" || key == "job_type") job.jobType = value;
}

// ---- energies ------------------------------------------------------------------------------

void EnergyLines::take(std::string_view line, long long lineNumber, JobLines& job) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    // Collapsing the spaces makes the column padding irrelevant: " SCF   energy in the final basis
    // set " becomes "SCF energy in the final basis set".
    const std::string head = collapsed(line.substr(0, equals));
    // 6.x's bare " SCF   energy =" always comes with its " Total energy =": left to that one,
    // as coupled-cluster modules print an "SCF energy =" of their own with fewer decimals.
    const bool scf = head == "SCF energy in the final basis set";
    const bool total = head == "Total energy in the final basis set" || head == "Total energy";
    std::string name;
    if (!scf && !total) {
        static constexpr std::string_view kTotal = " total energy";
        const std::string lowered = lower(head);
        // The label starts with a space and must be shorter than the heading, so a name is bound
        // to stand before it: "MP2 total energy" has 16 characters, the label 13, which leaves
        // "MP2".
        if (lowered.size() <= kTotal.size() || !lowered.ends_with(kTotal)) return;
        name = head.substr(0, head.size() - kTotal.size());
        // A heading of several words is not a method name. "SCF" is refused because this branch is
        // for post-HF names, and the reader treats a job with any name other than "SCF" as
        // post-HF.
        if (name.find(' ') != std::string::npos || lower(name) == "scf" || !isPrintableAscii(name))
            return;
        for (char& c : name)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    const auto rest = words(line.substr(equals + 1));
    if (rest.empty()) return;
    const auto value = number(rest.front());
    if (!value) return;
    EnergyLine energy{scf || total ? "SCF" : name, *value, std::string(rest.front()),
                      job.energies.size()};
    // "SCF energy" and the "Total energy" of the next line are one SCF: the total is kept.
    if (total && lastScfLine_ == lineNumber - 1 && !job.energies.empty()) {
        // The replacement inherits the order of the line it replaces. With an SCF line at order 0,
        // its total also gets 0 and a following MP2 line gets 1, so the orders stay equal to the
        // positions in the list.
        energy.order = job.energies.back().order;
        job.energies.back() = std::move(energy);
    } else {
        job.energies.push_back(std::move(energy));
    }
    // Any other energy line disarms the pairing. Line numbers start at 1, so -2 can never equal
    // the number of the line before.
    lastScfLine_ = scf ? lineNumber : -2;
}

// ---- geometry ------------------------------------------------------------------------------

void NuclearOrientation::take(std::string_view text, JobLines& job) {
    if (step_ == Step::Waiting) {
        // The unit must be named in the heading, so a table in other units is not stored as
        // Angstrom.
        if (startsWith(text, "Standard Nuclear Orientation") &&
            text.find("Angstrom") != std::string_view::npos) {
            step_ = Step::Header;
            headerLines_ = 0;
            rows_.clear();
        }
        return;
    }
    if (step_ == Step::Header) {
        if (isRule(text)) {
            // The rule under the column titles starts the rows. Up to three other lines may come
            // before it; a fourth gives the block up, so a stray heading cannot capture a distant
            // table.
            step_ = Step::Rows;
        } else if (++headerLines_ > 3) {
            step_ = Step::Waiting;
        }
        return;
    }
    if (isRule(text)) {
        // Rows collect in rows_ and reach the job only here, so a block that breaks off leaves the
        // earlier atoms in place. An empty block changes nothing either.
        if (!rows_.empty()) job.atoms = rows_;
        step_ = Step::Waiting;
        return;
    }
    const auto w = words(text);
    // These stay empty unless the line has exactly five words, and the test below checks them
    // first, so w[0] is not read on a blank line.
    std::optional<double> x, y, z;
    if (w.size() == 5) {
        x = number(w[2]);
        y = number(w[3]);
        z = number(w[4]);
    }
    if (!x || !y || !z || !wholeNumber(w[0]) || rows_.size() >= kMaxAtoms) {
        step_ = Step::Waiting;  // not a row: the block does not count
        return;
    }
    rows_.push_back(Atom{atomicNumberOf(w[1]), *x, *y, *z});
}

// ---- frequencies ---------------------------------------------------------------------------

void FrequencyLines::take(std::string_view text, JobLines& job) {
    if (text.find("VIBRATIONAL ANALYSIS") != std::string_view::npos &&
        text.find("ANHARMONIC") == std::string_view::npos) {
        // Clearing here keeps the modes of the last analysis alone, while the count still tells
        // how many there were. An anharmonic title does not clear the harmonic list.
        job.frequencies.clear();
        ++job.analyses;
        return;
    }
    static constexpr std::string_view kLabel = "Frequency:";
    if (!startsWith(text, kLabel)) return;
    for (const std::string_view word : words(text.substr(kLabel.size()))) {
        const auto value = number(word);
        // Skipping the word would leave the list one mode short without notice, so the read stops
        // instead.
        if (!value)
            throw InvalidValue("the frequency \"" + std::string(word.substr(0, 40)) +
                               "\" is not a number; the file may be damaged");
        job.frequencies.push_back(*value);
    }
}

// ---- thermochemistry -----------------------------------------------------------------------

void ThermochemistryLines::take(std::string_view text, JobLines& job) {
    static constexpr std::string_view kHeading = "STANDARD THERMODYNAMIC QUANTITIES";
    if (startsWith(text, kHeading)) {
        // Every heading closes the open block first, so the lines of an anharmonic block cannot
        // overwrite harmonic values.
        inside_ = false;
        if (text.find(" AT ") == std::string_view::npos) return;  // the anharmonic ones
        // "STANDARD THERMODYNAMIC QUANTITIES AT   298.15 K  AND     1.00 ATM"
        const auto w = words(text);
        // Starting from an empty block means a quantity this one does not print stays NaN instead
        // of keeping the value of an earlier block.
        ThermoLines block;
        if (w.size() >= 8 && w[3] == "AT" && w[5] == "K" && w[6] == "AND") {
            block.temperatureK = number(w[4]).value_or(kNaN);
            block.pressureAtm = number(w[7]).value_or(kNaN);
        }
        // Written as negated comparisons because NaN fails "> 0.0": an unreadable number and a
        // heading with other words are caught along with zero and negative values.
        if (!(block.temperatureK > 0.0) || !(block.pressureAtm > 0.0))
            throw InvalidValue("the thermochemistry heading \"" + std::string(text.substr(0, 120)) +
                               "\" has no positive temperature (K) and pressure (ATM)");
        job.thermo = block;
        inside_ = true;
        lines_ = 0;
        return;
    }
    if (!inside_ || !job.thermo) return;
    // The marker lines end a block that never printed "Total Entropy:", and the line limit bounds
    // one that has no marker either.
    if (++lines_ > kMaxLines || startsWith(text, "Archival summary") ||
        startsWith(text, "Total job time") || startsWith(text, "=====") || isSignOff(text)) {
        inside_ = false;
        return;
    }
    // The line is read before the block is closed, since "Total Entropy:" both carries a value and
    // ends the block.
    takeInside(text, *job.thermo);
    if (startsWith(text, "Total Entropy:")) inside_ = false;
}

void ThermochemistryLines::takeInside(std::string_view text, ThermoLines& b) {
    // A label whose number is missing or unreadable gives NaN, the same as a line that was not
    // printed. Just the mode count, the mass and the symmetry number throw.
    const auto valueAfter = [&text](std::string_view label) {
        return numberAfter(text, label).value_or(kNaN);
    };
    if (startsWith(text, "This Molecule has")) {
        const auto w = words(text);
        const auto n = w.size() >= 4 ? wholeNumber(w[3]) : std::nullopt;
        if (!n || *n < 0)
            throw InvalidValue("\"" + std::string(text.substr(0, 120)) +
                               "\": the count of imaginary frequencies is not a whole number");
        b.imaginaryModes = *n;
    } else if (startsWith(text, "Zero point vibrational energy:")) {
        b.zeroPointKcalPerMol = valueAfter(":");
    } else if (startsWith(text, "Molecular Mass:")) {
        b.massAmu = valueAfter(":");
        if (!(b.massAmu > 0.0))
            throw InvalidValue("\"" + std::string(text.substr(0, 120)) +
                               "\": the molecular mass is not a positive number of amu");
    } else if (startsWith(text, "Eigenvalues --")) {
        b.momentsAmuBohr2.clear();
        // The label is 14 characters long. An unreadable moment is kept as NaN so that the count
        // stays right; the reader then derives no rotational constants from the list.
        for (const std::string_view word : words(text.substr(14)))
            b.momentsAmuBohr2.push_back(number(word).value_or(kNaN));
    } else if (startsWith(text, "Rotational Symmetry Number is")) {
        const auto w = words(text);
        const auto sigma = w.size() >= 5 ? wholeNumber(w[4]) : std::nullopt;
        if (!sigma || *sigma < 1)
            throw InvalidValue("\"" + std::string(text.substr(0, 120)) +
                               "\": the rotational symmetry number is not a whole number of 1 "
                               "or more");
        b.symmetryNumber = *sigma;
    } else if (startsWith(text, "Translational Enthalpy:")) {
        b.translationalKcalPerMol = valueAfter(":");
    } else if (startsWith(text, "Rotational Enthalpy:")) {
        b.rotationalKcalPerMol = valueAfter(":");
    } else if (startsWith(text, "Vibrational Enthalpy:")) {
        b.vibrationalKcalPerMol = valueAfter(":");
    } else if (startsWith(text, "Translational Entropy:")) {
        b.translationalCalPerMolK = valueAfter(":");
    } else if (startsWith(text, "Rotational Entropy:")) {
        b.rotationalCalPerMolK = valueAfter(":");
    } else if (startsWith(text, "Vibrational Entropy:")) {
        b.vibrationalCalPerMolK = valueAfter(":");
    } else if (startsWith(text, "Total Enthalpy:")) {
        b.totalEnthalpyKcalPerMol = valueAfter(":");
    } else if (startsWith(text, "Total Entropy:")) {
        b.totalEntropyCalPerMolK = valueAfter(":");
    }
}

// ---- version -------------------------------------------------------------------------------

bool VersionLines::take(std::string_view text) {
    // A version is a short ASCII word: "5.4.1", "6.0".
    const auto version = [](std::string_view word) -> std::string {
        // The leading digit is required so that an ordinary word is not stored as a version; a
        // refused word gives an empty string, which any() and best() treat as not printed.
        if (word.empty() || word.size() > 32 || !isPrintableAscii(word) || word.front() < '0' ||
            word.front() > '9')
            return {};
        return std::string(word);
    };
    static constexpr std::string_view kRunning = "You are running Q-Chem version:";
    if (startsWith(text, kRunning)) {
        const auto w = words(text.substr(kRunning.size()));
        // The line counts as a banner even when no version can be read from it.
        if (!w.empty()) running = version(w.front());
        return true;
    }
    if (startsWith(text, "Welcome to Q-Chem")) return true;
    // The space after the name matters: a line that begins "Q-Chem, Inc." is not taken as a
    // version line.
    if (!startsWith(text, "Q-Chem ")) return false;
    const auto w = words(text);
    if (w.size() >= 3 && w[2] == "for") {  // "Q-Chem 4.4.0 for Intel X86 Linux"
        build = version(w[1]);
        return true;
    }
    // "Q-Chem 5.1, Q-Chem, Inc., Pleasanton, CA (2018)"
    if (w.size() >= 2 && text.find("Q-Chem, Inc.") != std::string_view::npos) {
        // The second word is "5.1," with its comma, which is cut to leave "5.1".
        std::string_view first = w[1];
        if (first.ends_with(',')) first.remove_suffix(1);
        banner = version(first);
        return true;
    }
    return false;
}

}  // namespace kinetra::qchem
