// SPDX-License-Identifier: MIT
#include "read_orca/OrcaLines.h"

#include "chem/Elements.h"
#include "job/LineSource.h"
#include "numeric/PhysicalDomain.h"
#include "text/NumberText.h"
#include "text/Utf8.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace kinetra {
namespace {

// A newline is not a blank here, so trimmed() tests for it separately. The set is fixed and does
// not depend on the locale.
bool isBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

// The first blank-separated words of `text`, at most N, kept in place: a row costs no
// allocation.
template <std::size_t N>
class Words {
public:
    // Reading stops after N words and the rest of the text is ignored. A caller that must know a
    // row has no extra words therefore asks for one more than it wants: Words<9> for a row of 8,
    // Words<5> for a row of 4. The words are views into `text`, so the text must outlive them.
    explicit Words(std::string_view text) noexcept {
        std::size_t i = 0;
        while (i < text.size() && size_ < N) {
            while (i < text.size() && isBlank(text[i])) ++i;
            const std::size_t start = i;
            while (i < text.size() && !isBlank(text[i])) ++i;
            // Trailing blanks bring the loop here with start == i, and that empty run must not
            // count as a word.
            if (i > start) words_[size_++] = text.substr(start, i - start);
        }
    }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    // There is no bounds check. An index from size() up to N - 1 gives an empty view, and one at N
    // or past it is undefined, so callers compare size() first.
    std::string_view operator[](std::size_t i) const noexcept { return words_[i]; }
    const std::string_view* begin() const noexcept { return words_.data(); }
    const std::string_view* end() const noexcept { return words_.data() + size_; }

private:
    std::array<std::string_view, N> words_{};
    std::size_t size_ = 0;
};

// The word must be a number from its first byte to its last: "-636.62" and "1e-5" pass, "6:" and
// "1.0D-3" do not. std::from_chars ignores the locale, takes no leading "+" and reports a value
// out of double's range as an error, which becomes nullopt here. It does accept "nan" and "inf",
// so a caller that needs a finite value has to test for it.
std::optional<double> wholeNumber(std::string_view word) noexcept {
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Every word after `from` that reads as a number, in order.
std::vector<double> numbersAfter(std::string_view line, std::size_t from) {
    std::vector<double> out;
    // substr throws std::out_of_range for a start past the end; a start equal to the size is
    // allowed and gives no words.
    if (from > line.size()) return out;
    for (const std::string_view word : Words<64>(line.substr(from)))
        if (const auto value = wholeNumber(word)) out.push_back(*value);
    return out;
}

// A text kept in a structure must be UTF-8 (the CLI writes it into JSON): no overlong forms,
// surrogates or code points past U+10FFFF.
std::string keptText(std::string_view text) {
    // The column counts bytes from 1 within the text handed in, which is often a trimmed piece of
    // the printed line.
    if (const std::size_t bad = invalidUtf8At(text); bad != std::string_view::npos)
        throw OrcaInvalidText("not valid UTF-8 at column " + std::to_string(bad + 1));
    return std::string(text);
}

// The first byte first: most lines a recogniser is given are not its own.
// No vibration of a molecule comes near 100,000 cm-1 (an O-H stretch is about 3,700): a mode
// past it, or not finite, would make the thermochemistry NaN or infinite.
void checkFrequency(double perCm) {
    // The limit is on the absolute value because imaginary modes arrive as negative numbers:
    // -636.62 passes. NaN and infinity fail the first test and are reported by the same message.
    if (std::isfinite(perCm) && std::abs(perCm) <= kMaxFrequencyPerCm) return;
    throw OrcaInvalidValue("the vibrational frequency " + numberText(perCm) +
                           " cm-1 is not a molecule's (at most 100,000 cm-1 either way); check "
                           "the frequency lines");
}

// An empty label matches nothing here, whereas std::string_view::starts_with would match every
// line. The match is case-sensitive and does not skip leading blanks, so an indented line has to
// be trimmed before it is passed in.
bool startsWith(std::string_view line, std::string_view label) noexcept {
    return !line.empty() && !label.empty() && line.front() == label.front() &&
           line.starts_with(label);
}

}  // namespace

// The result is a view into the same bytes, empty when the text holds nothing but blanks and
// newlines.
std::string_view trimmed(std::string_view text) noexcept {
    while (!text.empty() && (isBlank(text.front()) || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

std::optional<std::pair<double, std::string_view>> firstNumberWord(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        if (i > start) {
            const std::string_view word = text.substr(start, i - start);
            if (const auto value = wholeNumber(word)) return std::pair{*value, word};
        }
    }
    return std::nullopt;
}

std::optional<double> firstNumber(std::string_view text) noexcept {
    if (const auto found = firstNumberWord(text)) return found->first;
    return std::nullopt;
}

// Counts the digits printed after the point: "-381.90678131" gives 8 and "12" gives 0. An exponent
// is cut off but does not shift the count, so "1.50e-3" gives 2. The result is capped at 17.
int decimalsOf(std::string_view word) noexcept {
    const std::size_t point = word.find('.');
    if (point == std::string_view::npos) return 0;
    const std::size_t exponent = word.find_first_of("eE", point);
    const std::size_t end = exponent == std::string_view::npos ? word.size() : exponent;
    return static_cast<int>(std::min<std::size_t>(end - point - 1, 17));
}

// --- InputEchoLine ----------------------------------------------------------------------------

void InputEchoLine::take(std::string_view line, OrcaJobLines& job) const {
    // Echoed input lines start with "|" in the first column, so nearly any other line is dropped
    // after one comparison.
    if (line.empty() || line.front() != '|') return;
    const auto arrow = line.find('>');
    if (arrow == std::string_view::npos) return;
    for (std::size_t i = 1; i < arrow; ++i)  // "|  1>": only blanks and digits before ">"
        if (!isBlank(line[i]) && (line[i] < '0' || line[i] > '9')) return;
    const std::string_view input = trimmed(line.substr(arrow + 1));
    if (input.empty()) return;
    // Each part of the echo stands for one job of the input. The first echoed line opens the first
    // part even without "$new_job". Once kMaxJobs parts exist, a further "$new_job" opens none and
    // its lines go on into the last part.
    if (job.echo.empty() || (startsWith(input, "$new_job") && job.echo.size() < kMaxJobs))
        job.echo.emplace_back();
    OrcaInputEcho& part = job.echo.back();
    if (input.front() == '!') {
        // Keyword lines past the first 1,000 of a part are dropped without an error, which bounds
        // the memory a long echo can take.
        if (part.keywordLines.size() < 1000) part.keywordLines.push_back(keptText(input));
        return;
    }
    // The first "*" line that yields a charge settles it for this part; later ones, such as the
    // "*" that closes a coordinate block, are ignored.
    if (input.front() != '*' || part.charge) return;
    // "* xyz 0 1", "*xyz 0 1", "* xyzfile 0 1 name.xyz": the two numbers after the format.
    const auto parts = Words<4>(input.substr(1));
    // For "* xyz 0 1" the first word is no number, so the charge is word 1 and the multiplicity
    // word 2. If the line starts with a number, the pair is taken from words 0 and 1.
    const std::size_t first = !parts.empty() && !wholeNumber(parts[0]) ? 1 : 0;
    // The size test has to come first: it guarantees that both indices exist before they are read.
    // A lone "*" has no words and leaves here.
    if (parts.size() < first + 2 || !wholeNumber(parts[first]) || !wholeNumber(parts[first + 1]))
        return;
    // Both are stored together, as the text typed rather than as numbers, so a part never has one
    // without the other.
    part.charge = keptText(parts[first]);
    part.multiplicity = keptText(parts[first + 1]);
}

// --- ScfSettingsLines -------------------------------------------------------------------------

void ScfSettingsLines::take(std::string_view line, OrcaJobLines& job) const {
    if (job.charge && job.multiplicity) return;  // the first of each counts
    const std::string_view text = trimmed(line);
    const bool charge = startsWith(text, "Total Charge ");
    if (!charge && !startsWith(text, "Multiplicity ")) return;
    // The two values arrive on separate lines, so each has its own slot, and the search goes on
    // until both are filled.
    auto& target = charge ? job.charge : job.multiplicity;
    const auto dots = text.find("....");
    if (target || dots == std::string_view::npos) return;
    const auto parts = Words<2>(text.substr(dots + 4));
    // Exactly one word may follow the dots. Words<2> leaves room for a second, so a line with more
    // text after the number is seen and refused.
    if (parts.size() == 1 && wholeNumber(parts[0])) target = keptText(parts[0]);
}

// --- FinalEnergyLine --------------------------------------------------------------------------

void FinalEnergyLine::take(std::string_view line, OrcaJobLines& job) const {
    // The line is not trimmed, so the label must stand in the first column.
    static constexpr std::string_view kLabel = "FINAL SINGLE POINT ENERGY";
    if (!startsWith(line, kLabel)) return;
    const auto parts = Words<2>(line.substr(kLabel.size()));
    if (parts.empty()) return;
    const auto value = wholeNumber(parts[0]);
    if (!value) return;
    // Every such line overwrites the one before, so a job that prints several energies, as an
    // optimisation does, ends with the last. The text keeps the printed digits and the counter
    // tells how many lines were seen.
    job.finalEnergy = *value;
    job.finalEnergyText = keptText(parts[0]);
    ++job.finalEnergyLines;
}

// --- FrequencyLines ---------------------------------------------------------------------------

void FrequencyLines::take(std::string_view line, OrcaJobLines& job) {
    if (startsWith(line, "VIBRATIONAL FREQUENCIES")) {
        // A new heading discards the modes and the imaginary count of the analysis before it, so
        // the last analysis is the one that stays. The two must be reset together, or the count
        // would include modes no longer in the list.
        step_ = Step::Heading;
        job.frequencies.clear();
        job.imaginaryModes = 0;
        ++job.frequencyAnalyses;
        return;
    }
    if (step_ == Step::Waiting) return;
    const std::string_view text = trimmed(line);
    // "Scaling factor for frequencies =  1.000000000  (already applied!)"
    if (startsWith(text, "Scaling factor for frequencies")) {
        if (const auto equals = text.find('='); equals != std::string_view::npos)
            if (const auto scale = firstNumber(text.substr(equals + 1))) job.frequencyScale = scale;
        return;
    }
    // A job run with symmetry (6.0 on) heads the modes with its point group and an "Irrep"
    // column title, and prints each mode's irreducible representation after its unit.
    if (step_ == Step::Heading && (startsWith(text, "Point group:") || text == "Irrep")) return;
    // "6:  -636.62 cm**-1 ***imaginary mode***", "6:  43.87 cm**-1    2-Au": the words after
    // the unit only label the mode.
    const auto parts = Words<3>(text);
    // A mode row is "index:", a number and the unit. The size test refuses a bare ":", which would
    // otherwise leave an empty index. Words<3> drops what follows the unit, so irrep labels and
    // the imaginary mark do not matter.
    const bool mode = parts.size() == 3 && parts[0].size() > 1 && parts[0].back() == ':' &&
                      wholeNumber(parts[0].substr(0, parts[0].size() - 1)) &&
                      wholeNumber(parts[1]) && parts[2] == "cm**-1";
    if (!mode) {
        // The heading's rule and blank lines come before the modes; anything after them ends.
        if (step_ == Step::Modes || (!text.empty() && text.front() != '-')) step_ = Step::Waiting;
        return;
    }
    step_ = Step::Modes;
    const double frequency = *wholeNumber(parts[1]);
    // The check precedes the zero test and the store, so no value outside the limit reaches the
    // list.
    checkFrequency(frequency);
    if (frequency == 0.0) return;  // translations and rotations: printed as 0.00
    // An imaginary mode is counted and also stays in the list with its minus sign.
    if (frequency < 0.0) ++job.imaginaryModes;
    job.frequencies.push_back(frequency);
}

// --- CoordinateLines --------------------------------------------------------------------------

void CoordinateLines::take(std::string_view line, OrcaJobLines& job) {
    if (startsWith(line, "CARTESIAN COORDINATES (A.U.)")) {
        step_ = Step::Heading;
        // Rows gather in atoms_ and reach job.geometry when the first line that is not a row ends
        // the block. Until then the job keeps the geometry of the previous block, and each
        // completed block replaces it.
        atoms_.clear();
        return;
    }
    if (step_ == Step::Waiting) return;
    const std::string_view text = trimmed(line);
    if (step_ == Step::Heading &&
        (text.empty() || text.front() == '-' || startsWith(text, "NO LB"))) {
        return;
    }
    // "NO LB ZA FRAG MASS X Y Z"
    const auto parts = Words<9>(text);
    // The four values stay empty unless the row has exactly 8 words, so a wrong word count and an
    // unreadable number take the same exit below.
    std::optional<double> m, x, y, z;
    if (parts.size() == 8) {
        m = wholeNumber(parts[4]), x = wholeNumber(parts[5]);
        y = wholeNumber(parts[6]), z = wholeNumber(parts[7]);
    }
    if (!m || !x || !y || !z) {
        if (step_ == Step::Atoms) job.geometry = std::move(atoms_);
        // A moved-from vector has no specified content, so it is cleared before it can be used
        // again.
        atoms_.clear();
        step_ = Step::Waiting;
        return;
    }
    // The negated comparison also catches NaN, which "*m < 0.0" would let through. A mass of zero
    // is accepted.
    if (!(*m >= 0.0) || *m > kMaxAtomMassAmu)
        throw OrcaInvalidValue("the atom mass " + numberText(*m) +
                               " amu in CARTESIAN COORDINATES (A.U.) is not an atom's (0 to "
                               "1,000 amu); check the MASS column");
    step_ = Step::Atoms;
    atoms_.push_back({*m, *x, *y, *z});
}

// --- AngstromCoordinateLines -----------------------------------------------------------------

std::optional<Atom> AngstromCoordinateLines::row(std::string_view line) {
    // A row is a symbol and three coordinates. The fifth slot exists so that a longer row shows up
    // as size 5 and is refused.
    const auto parts = Words<5>(trimmed(line));
    if (parts.size() != 4) return std::nullopt;
    const auto x = wholeNumber(parts[1]), y = wholeNumber(parts[2]), z = wholeNumber(parts[3]);
    if (!x || !y || !z) return std::nullopt;
    return Atom{atomicNumberOf(parts[0]), *x, *y, *z};
}

// The job is not touched here: rows are passed on as text, and the atoms reach the job in
// finish(), which must be called after the last line.
void AngstromCoordinateLines::take(std::string_view line, OrcaJobLines&) {
    if (startsWith(line, "CARTESIAN COORDINATES (ANGSTROEM)")) {
        step_ = Step::Heading;
        blocks_.start();
        return;
    }
    if (step_ == Step::Waiting) return;
    const std::string_view text = trimmed(line);
    if (step_ == Step::Heading && !text.empty() && text.front() == '-') return;
    // A blank line ends the block. If it comes straight after the heading, no row was added and
    // the block is given up without being closed.
    if (text.empty()) {
        if (step_ == Step::Atoms) blocks_.end(0);
        step_ = Step::Waiting;
        return;
    }
    // A row, or a line that cuts the block: finish() parses the rows and tells.
    step_ = Step::Atoms;
    blocks_.sink().add(line);
}

void AngstromCoordinateLines::finish(OrcaJobLines& job) {
    // Without a line number from the collector, job.atoms is left as it was.
    if (blocks_.lineNumber()) job.atoms = blocks_.atoms();
}

// --- ThermochemistryLines ---------------------------------------------------------------------

namespace {

using Setter = void (*)(OrcaThermoLines&, double);

using DecimalsSetter = void (*)(PrintedDecimals&, int);

// The setters are plain function pointers, which lambdas without captures convert to, so the whole
// table can be constexpr. `keepDecimals` defaults to a function that does nothing, so take() can
// call it for every entry without a null test.
struct LabelledLine {
    std::string_view label;
    Setter set;
    DecimalsSetter keepDecimals = [](PrintedDecimals&, int) {};
};

// The lines holding one number, each with where it goes.
constexpr LabelledLine kLabelledLines[] = {
    {"Temperature",
     [](OrcaThermoLines& t, double v) {
         if (const auto outside = outsideRange(PhysicalQuantity::Temperature, v))
             throw OrcaInvalidValue("the thermochemistry's temperature " + *outside +
                                    ": no ORCA job computed at it; check the \"Temperature\" "
                                    "line");
         t.block.temperatureK = v;
     }},
    {"Pressure", [](OrcaThermoLines& t, double v) { t.block.pressureAtm = v; }},
    {"Total Mass",
     [](OrcaThermoLines& t, double v) {
         if (const auto outside = outsideRange(PhysicalQuantity::MolecularMass, v))
             throw OrcaInvalidValue("the thermochemistry's total mass " + *outside +
                                    ": not a molecule's; check the \"Total Mass\" line");
         t.printedMassAmu = v;
     }},
    {"Electronic energy", [](OrcaThermoLines& t, double v) { t.printed.electronicEnergy = v; },
     [](PrintedDecimals& d, int n) { d.electronicEnergy = n; }},
    {"Zero point energy", [](OrcaThermoLines& t, double v) { t.printed.zeroPointEnergy = v; },
     [](PrintedDecimals& d, int n) { d.zeroPointEnergy = n; }},
    {"Thermal vibrational correction",
     [](OrcaThermoLines& t, double v) { t.printed.thermalVibrationalCorrection = v; }},
    {"Thermal rotational correction",
     [](OrcaThermoLines& t, double v) { t.printed.thermalRotationalCorrection = v; }},
    {"Thermal translational correction",
     [](OrcaThermoLines& t, double v) { t.printed.thermalTranslationalCorrection = v; }},
    // U: "Total thermal energy" in the inner energy, and in the enthalpy section "Total free
    // energy" up to 5.x, "Total thermal energy ..." from 6.0; all three hold the same number.
    {"Total thermal energy",
     [](OrcaThermoLines& t, double v) { t.printed.totalThermalEnergy = v; }},
    {"Total free energy", [](OrcaThermoLines& t, double v) { t.printed.totalThermalEnergy = v; }},
    {"Total correction", [](OrcaThermoLines& t, double v) { t.printed.totalCorrection = v; }},
    {"Thermal Enthalpy correction",
     [](OrcaThermoLines& t, double v) { t.printed.thermalEnthalpyCorrection = v; }},
    {"Total Enthalpy", [](OrcaThermoLines& t, double v) { t.printed.totalEnthalpy = v; },
     [](PrintedDecimals& d, int n) { d.totalEnthalpy = n; }},
    {"Total enthalpy", [](OrcaThermoLines& t, double v) { t.printed.totalEnthalpy = v; },
     [](PrintedDecimals& d, int n) { d.totalEnthalpy = n; }},
    {"Electronic entropy",
     [](OrcaThermoLines& t, double v) { t.printed.electronicEntropyTerm = v; }},
    {"Vibrational entropy",
     [](OrcaThermoLines& t, double v) { t.printed.vibrationalEntropyTerm = v; }},
    {"Rotational entropy",
     [](OrcaThermoLines& t, double v) { t.printed.rotationalEntropyTerm = v; }},
    {"Translational entropy",
     [](OrcaThermoLines& t, double v) { t.printed.translationalEntropyTerm = v; }},
    {"Final entropy term", [](OrcaThermoLines& t, double v) { t.printed.totalEntropyTerm = v; }},
    {"G-E(el)", [](OrcaThermoLines& t, double v) { t.printed.gibbsMinusElectronic = v; }},
};

// "Final Gibbs free enthalpy         ...   -381.90678131 Eh"  (4.0, 4.1)
// "Final Gibbs free energy         ...   -381.91114546 Eh"    (4.2 on)
bool takeGibbs(std::string_view text, OrcaThermoLines& t) {
    for (const std::string_view label : {"Final Gibbs free enthalpy", "Final Gibbs free energy"}) {
        if (!startsWith(text, label)) continue;
        // A label without a readable number stores nothing, yet the line still counts as handled
        // and is not tried against the table.
        if (const auto value = firstNumber(text.substr(label.size()))) {
            t.printed.gibbsFreeEnergy = *value;
            t.printed.gibbsLabel = std::string(label);
        }
        return true;
    }
    return false;
}

// "Point Group:  C2h, Symmetry Number:   2"
// "Rotational constants in cm-1:     0.153923     0.022856     0.019901"
// "    sn is the rotational symmetry number. We have assumed 3 here"       (4.0)
// "The molecule is recognized as being linear"
bool takeRotation(std::string_view text, OrcaThermoLines& t) {
    static constexpr std::string_view kSigma = "Symmetry Number:";
    static constexpr std::string_view kAssumed = "We have assumed";
    static constexpr std::string_view kConstants = "Rotational constants in cm-1:";
    if (startsWith(text, "Point Group:")) {
        const auto at = text.find(kSigma);
        const auto sigma = at == std::string_view::npos
                               ? std::nullopt
                               : firstNumber(text.substr(at + kSigma.size()));
        // The value must be a whole number from 1 to 1,000: 2 is stored, 2.5 is refused, and NaN
        // fails the comparisons. The range test also keeps the cast defined, since converting a
        // double that does not fit an int is undefined.
        if (sigma && *sigma >= 1.0 && *sigma <= 1000.0 && *sigma == std::floor(*sigma))
            t.block.symmetryNumber = static_cast<int>(*sigma);
        return true;
    }
    if (startsWith(text, kConstants)) {
        t.rotationalConstantsPerCm = numbersAfter(text, kConstants.size());
        return true;
    }
    if (startsWith(text, "sn is the rotational symmetry number")) {
        const auto at = text.find(kAssumed);
        // In "We have assumed 3 here" the search starts after the phrase, so the first number
        // found is the 3.
        const auto sigma = at == std::string_view::npos
                               ? std::nullopt
                               : firstNumber(text.substr(at + kAssumed.size()));
        if (sigma && *sigma >= 1.0 && *sigma <= 1000.0 && *sigma == std::floor(*sigma)) {
            t.block.symmetryNumber = static_cast<int>(*sigma);
            // Set on this path alone, which separates an assumed number from one printed beside a
            // point group.
            t.printed.symmetryNumberAssumed = true;
        }
        return true;
    }
    if (startsWith(text, "The molecule is recognized as being linear")) {
        t.printed.linear = true;
        return true;
    }
    return false;
}

}  // namespace

void ThermochemistryLines::take(std::string_view line, OrcaJobLines& job) {
    if (startsWith(line, "THERMOCHEMISTRY AT")) {
        inside_ = true;
        // A second thermochemistry block replaces the first entirely, so no value of the old one
        // can survive in the new.
        job.thermo.emplace();
        // The geometry is copied as it stands at the heading, so coordinates printed later in the
        // job do not change the one this block belongs to. It relies on the coordinate block
        // having been completed before this line.
        job.thermo->geometry = job.geometry;
        return;
    }
    if (!inside_) return;
    const std::string_view text = trimmed(line);
    if (startsWith(text, "Timings for individual modules")) {
        inside_ = false;
        return;
    }
    // `inside_` becomes true only where the block is created, so the optional holds a value here
    // as long as the same job is passed in for the whole block.
    OrcaThermoLines& t = *job.thermo;
    if (startsWith(text, "freq. ")) {
        // The cut at 5 removes "freq." and leaves the blank after it, which the number search
        // skips.
        const auto frequency = firstNumber(text.substr(5));
        if (frequency) checkFrequency(*frequency);
        // Frequencies past the first million are checked but not stored.
        if (frequency && t.usedFrequenciesPerCm.size() < 1000000)
            t.usedFrequenciesPerCm.push_back(*frequency);
        return;
    }
    // These two handle lines that need more than one number stored under a label. They return true
    // for a line they recognise even when it held no usable value, and the table is then skipped.
    if (takeGibbs(text, t) || takeRotation(text, t)) return;
    for (const LabelledLine& labelled : kLabelledLines) {
        if (!startsWith(text, labelled.label)) continue;
        // "Total thermal correction" is not "Total thermal energy": the label ends at a blank.
        const std::string_view rest = text.substr(labelled.label.size());
        if (!rest.empty() && !isBlank(rest.front())) continue;
        if (const auto found = firstNumberWord(rest)) {
            // The setter may throw for a value out of range, in which case neither the value nor
            // its decimals are stored.
            labelled.set(t, found->first);
            labelled.keepDecimals(t.decimals, decimalsOf(found->second));
        }
        // The block closes here even if the line had no readable number. Later text that happens
        // to start with a label such as "Temperature" is then not taken for part of it.
        if (labelled.label == "G-E(el)") inside_ = false;  // the block's last line
        return;
    }
}

}  // namespace kinetra
