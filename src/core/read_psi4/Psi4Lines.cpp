// SPDX-License-Identifier: MIT
#include "read_psi4/Psi4Lines.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "chem/Elements.h"
#include "numeric/Codata2018.h"
#include "numeric/PhysicalDomain.h"
#include "text/NumberText.h"
#include "text/Utf8.h"

namespace kinetra {
namespace {

// Turns lines of a Psi4 output into values: the driver calls and basis of the echoed input, and
// for the job its geometry tables, energies, harmonic frequencies and thermochemistry. Each take()
// trims its line, compares it with printed markers and remembers its place in members such as
// step_, inside_ or variables_, so lines must come in file order. A geometry enters the job only
// when its table closes, and the energies added after that point to it by index. Words that do not
// read as numbers are passed over, while a mass, frequency or thermochemistry condition outside
// its accepted range throws Psi4InvalidValue.
bool isBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

// Comparing the first byte settles most mismatches cheaply. `prefix` must not be empty, as its
// front() is read unchecked; an empty `text` matches nothing.
bool startsWith(std::string_view text, std::string_view prefix) noexcept {
    return !text.empty() && text.front() == prefix.front() && text.starts_with(prefix);
}

bool contains(std::string_view text, std::string_view part) noexcept {
    return text.find(part) != std::string_view::npos;
}

// The blank-separated words of `text`.
std::vector<std::string_view> words(std::string_view text) {
    // The words are views into `text`, so they last only as long as its buffer.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        // Trailing blanks leave i equal to start, so no empty word is pushed.
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// The whole word must be consumed: "2)" and "************" give nothing, nor does a number too
// large for a double. from_chars does accept "inf" and "nan", so callers must still check for a
// finite value or a range.
std::optional<double> wholeNumber(std::string_view word) noexcept {
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// The word before `unit` ("-76.02358056 [Eh]": -76.02358056), as a number.
std::optional<double> numberBefore(std::string_view line, std::string_view unit) {
    // Finds the unit first and then steps back one word, so a line giving one quantity in several
    // units yields the number of the unit asked for: in "13.28 [kcal/mol] 0.0212 [Eh]", "[Eh]"
    // gives 0.0212.
    const std::size_t at = line.find(unit);
    if (at == std::string_view::npos) return std::nullopt;
    const auto before = words(line.substr(0, at));
    if (before.empty()) return std::nullopt;
    return wholeNumber(before.back());
}

// The first word after `label` ("symmetry no. = 2)": 2), as a number; a ")" or "," ends it.
std::optional<double> numberAfter(std::string_view line, std::string_view label) {
    const std::size_t at = line.find(label);
    if (at == std::string_view::npos) return std::nullopt;
    const auto after = words(line.substr(at + label.size()));
    if (after.empty()) return std::nullopt;
    // "2)" is cut to "2" here, because wholeNumber() refuses a word with anything after its
    // digits.
    std::string_view word = after.front();
    while (!word.empty() && (word.back() == ')' || word.back() == ',')) word.remove_suffix(1);
    return wholeNumber(word);
}

// Text from the file passes through here before it is stored in a result, so that a kept name or
// number is valid UTF-8. The column counts from 1 within `text`: offset 3 is reported as column 4.
std::string keptText(std::string_view text) {
    if (const std::size_t bad = invalidUtf8At(text); bad != std::string_view::npos)
        throw Psi4InvalidValue("not valid UTF-8 at column " + std::to_string(bad + 1));
    return std::string(text);
}

// No vibration of a molecule comes near 100,000 cm-1 (an O-H stretch is about 3,700).
constexpr double kMaxFrequencyPerCm = 1e5;

// Bohr radius, CODATA 2018, in Angstrom.
constexpr double kBohrAngstrom = Codata2018::kBohrRadiusM * 1e10;

}  // namespace

// Also takes off line feeds, which isBlank() does not count. A blank line becomes an empty view,
// so callers must test for that before they read front().
std::string_view trimmedPsi4(std::string_view text) noexcept {
    while (!text.empty() && (isBlank(text.front()) || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

// --- InputEchoLines ---------------------------------------------------------------------------

namespace {

// The driver calls whose first argument names the method, with the word a route gives them.
constexpr std::string_view kCalls[] = {"energy",    "optimize", "opt",     "frequencies",
                                       "frequency", "freq",     "hessian", "gradient"};

// The bytes a Python name can hold; driverCall() uses them to tell a whole name from the tail of a
// longer one.
bool isNameByte(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "scf_e, wfn = frequencies('b3lyp', return_wfn=True)": {"frequencies", "b3lyp"}.
std::optional<std::pair<std::string_view, std::string_view>> driverCall(std::string_view text) {
    // The search goes by the order of kCalls, not by position in the line: with two calls on one
    // line, the one listed earlier in kCalls is returned, and only that one.
    for (const std::string_view call : kCalls) {
        for (std::size_t at = text.find(call); at != std::string_view::npos;
             at = text.find(call, at + 1)) {
            // "my_energy('scf')" is another function's call, while "psi4.energy('scf')" passes, as
            // a point is no name byte.
            if (at > 0 && isNameByte(text[at - 1])) continue;
            std::string_view rest = text.substr(at + call.size());
            while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
            // The bracket must follow the name, which keeps "opt" from matching inside "optimize("
            // and "freq" inside "frequency(". Three bytes are the least that can hold the bracket,
            // a quote and something after it.
            if (rest.size() < 3 || rest.front() != '(') continue;
            rest.remove_prefix(1);
            while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
            // Only a quoted first argument names the method here; a call given a variable is
            // passed over and the search goes on.
            if (rest.empty() || (rest.front() != '\'' && rest.front() != '"')) continue;
            const char quote = rest.front();
            const std::size_t close = rest.find(quote, 1);
            // The quote is never closed on this line, or nothing stands between the two quotes.
            if (close == std::string_view::npos || close == 1) continue;
            // For "'b3lyp', return_wfn=True)" the closing quote is at 6, so the 5 bytes from 1 on
            // are the method.
            return std::pair{call, rest.substr(1, close - 1)};
        }
    }
    return std::nullopt;
}

}  // namespace

void InputEchoLines::take(std::string_view line, Psi4Input& input) {
    // The end of the echo is recorded in `input` itself, so whatever follows the closing rule, a
    // second echo included, changes nothing.
    if (input.done) return;
    const std::string_view text = trimmedPsi4(line);
    if (step_ == Step::Waiting) {
        if (text == "==> Input File <==") step_ = Step::OpeningRule;
        return;
    }
    // The heading is followed by a rule of dashes. It has to be consumed as a step of its own, or
    // the test below would take it for the closing rule and end the echo before its first line.
    if (step_ == Step::OpeningRule) {
        if (startsWith(text, "-----")) step_ = Step::Inside;
        return;
    }
    if (startsWith(text, "-----")) {
        input.done = true;
        return;
    }
    // A commented-out call or basis was not run, so it must not be kept.
    if (text.empty() || text.front() == '#') return;
    if (input.calls.size() < 1000)
        if (const auto call = driverCall(text)) {
            // Pushed in pairs, so that calls[i] and methods[i] belong to the same driver call.
            input.calls.push_back(keptText(call->first));
            input.methods.push_back(keptText(call->second));
        }
    // "basis 6-31G(d_p)", "set basis cc-pvdz"; a "basis {" block names its own sets.
    auto parts = words(text);
    // Without its "set", "set basis cc-pvdz" has the same two words as "basis 6-31G(d_p)", and one
    // test serves both. A later basis line replaces an earlier one.
    if (!parts.empty() && parts.front() == "set") parts.erase(parts.begin());
    if (parts.size() == 2 && (parts[0] == "basis" || parts[0] == "BASIS") && parts[1] != "{")
        input.basis = keptText(parts[1]);
    // "energy('ccsd(t)_l')----------": the closing rule may follow the last line.
    if (contains(text, "-----")) input.done = true;
}

// --- GeometryLines ----------------------------------------------------------------------------

void GeometryLines::take(std::string_view line, Psi4JobLines& job) {
    const std::string_view text = trimmedPsi4(line);
    if (startsWith(text, "Geometry (in ")) {
        const bool bohr = startsWith(text, "Geometry (in Bohr)");
        if (!bohr && !startsWith(text, "Geometry (in Angstrom)")) return;
        // Each coordinate of the table is multiplied by this factor, so that atoms are kept in
        // Angstrom whichever unit was printed.
        toAngstrom_ = bohr ? kBohrAngstrom : 1.0;
        // A new heading starts afresh: rows of a table that no other line has closed yet are
        // dropped.
        pending_ = Psi4Geometry{};
        // "charge = 0, multiplicity = 1:"
        const auto wordAfter = [&text](std::string_view label) {
            const std::size_t at = text.find(label);
            if (at == std::string_view::npos) return std::string();
            const auto after = words(text.substr(at + label.size()));
            if (after.empty()) return std::string();
            std::string_view word = after.front();
            while (!word.empty() && (word.back() == ',' || word.back() == ':'))
                word.remove_suffix(1);
            // Kept as printed, but only if it reads as a number: "0," gives "0" and "1:" gives
            // "1". A missing label or another word gives an empty string.
            return wholeNumber(word) ? keptText(word) : std::string();
        };
        pending_.charge = wordAfter("charge =");
        pending_.multiplicity = wordAfter("multiplicity =");
        step_ = Step::Heading;
        return;
    }
    if (startsWith(text, "Rotational constants:") && contains(text, "[MHz]")) {
        // The constants belong to the last closed geometry, and the first such line after it
        // counts; a repeat does not overwrite them.
        if (job.geometries.empty() || !job.geometries.back().rotationalConstantsGHz.empty()) return;
        std::vector<double> constants;
        for (const std::string_view axis : {"A =", "B =", "C ="}) {
            const auto value = numberAfter(text, axis);  // "************" for a linear molecule
            // MHz to GHz: 27000 becomes 27. A constant that is missing, starred out or zero holds
            // its place as NaN, so the three entries stay in the order A, B, C.
            constants.push_back(value && *value > 0.0 ? *value * 1e-3 : ThermoBlock::kNaN);
        }
        job.geometries.back().rotationalConstantsGHz = std::move(constants);
        return;
    }
    if (step_ == Step::Waiting) return;
    // Blank lines and column titles are skipped only before the first row. Once rows have begun, a
    // blank line falls through and ends the table.
    if (step_ == Step::Heading &&
        (text.empty() || startsWith(text, "Center") || startsWith(text, "---")))
        return;
    const auto parts = words(text);
    std::optional<double> x, y, z, mass;
    if (parts.size() == 4 || parts.size() == 5) {
        x = wholeNumber(parts[1]), y = wholeNumber(parts[2]), z = wholeNumber(parts[3]);
        if (parts.size() == 5) mass = wholeNumber(parts[4]);
    }
    // Either a symbol with x, y and z, or these and a mass; a fifth word that is not a number
    // makes the line no row.
    const bool row = x && y && z && (parts.size() == 4 || mass);
    // The first line that is no row closes the table, and so does reaching kMaxAtoms. Only a table
    // with at least one row enters the job.
    if (!row || pending_.atoms.size() >= kMaxAtoms) {
        if (step_ == Step::Rows) job.geometries.push_back(std::move(pending_));
        pending_ = Psi4Geometry{};
        step_ = Step::Waiting;
        return;
    }
    // "O", "H1", "Gh(He)": the element is the leading letters; a ghost atom reads as 0.
    std::string_view symbol = parts[0];
    // "H1" stops after one letter and looks up "H"; "Gh(He)" stops after two, at the bracket that
    // marks a ghost.
    std::size_t letters = 0;
    while (letters < symbol.size() && ((symbol[letters] >= 'a' && symbol[letters] <= 'z') ||
                                       (symbol[letters] >= 'A' && symbol[letters] <= 'Z')))
        ++letters;
    const bool ghost = letters < symbol.size() && symbol[letters] == '(';
    pending_.atoms.push_back({ghost ? 0 : atomicNumberOf(symbol.substr(0, letters)),
                              *x * toAngstrom_, *y * toAngstrom_, *z * toAngstrom_});
    if (mass) {
        // Written as !(>= 0) so that NaN fails too; infinity fails the upper bound.
        if (!(*mass >= 0.0) || *mass > 1000.0)
            throw Psi4InvalidValue("the atom mass " + numberText(*mass) +
                                   " amu in the geometry table is not an atom's (0 to 1,000 "
                                   "amu); check the Mass column");
        pending_.massesAmu.push_back(*mass);
    }
    step_ = Step::Rows;
}

// --- EnergyLines ------------------------------------------------------------------------------

void EnergyLines::add(Psi4JobLines& job, std::string name, std::string_view text, bool scf) {
    const auto value = wholeNumber(text);
    // An energy that is starred out or not finite is left out without an error, so one bad line
    // does not cost the job its other energies.
    if (!value || !std::isfinite(*value)) return;
    Psi4Energy energy;
    energy.name = std::move(name);
    energy.hartree = *value;
    energy.text = keptText(text);
    energy.scf = scf;
    // The index of the geometry closed last: after three tables it is 2. An energy met before any
    // table keeps the field's default.
    if (!job.geometries.empty()) energy.geometry = job.geometries.size() - 1;
    if (job.energies.size() < 10000000) job.energies.push_back(std::move(energy));
}

// True means the line is an entry of the variable listing, even one that is not kept, so that
// take() does not think the listing has ended. Entries are held as strings until flushVariables(),
// as they must outlive their line.
bool EnergyLines::takeVariable(std::string_view text) {
    // "\"CCSD(T) TOTAL ENERGY\"            =>    -281.692436026375"
    if (text.size() < 2 || text.front() != '"') return false;
    const std::size_t close = text.find('"', 1);
    if (close == std::string_view::npos) return false;
    const std::string_view name = text.substr(1, close - 1);
    const std::string_view rest = trimmedPsi4(text.substr(close + 1));
    if (!startsWith(rest, "=>")) return false;
    const auto parts = words(rest.substr(2));
    if (parts.size() != 1) return true;  // an array, or a value with a unit
    static constexpr std::string_view kTotal = " TOTAL ENERGY";
    // Held apart, because it repeats the value of another entry and names no method;
    // flushVariables() uses it to find that entry.
    if (name == "CURRENT ENERGY") {
        currentEnergy_ = std::string(parts[0]);
    } else if (name.size() > kTotal.size() && name.ends_with(kTotal) && variables_.size() < 1000) {
        // "CCSD(T) TOTAL ENERGY" has 20 characters and the suffix 13, which leaves the 7 of
        // "CCSD(T)".
        variables_.push_back(
            {std::string(name.substr(0, name.size() - kTotal.size())), std::string(parts[0])});
    }
    return true;
}

// The map is in alphabetical order: the energy that is also "CURRENT ENERGY" goes last, so
// that the job stands for it.
void EnergyLines::flushVariables(Psi4JobLines& job) {
    std::optional<Variable> current;
    const auto currentValue = wholeNumber(currentEnergy_);
    for (Variable& v : variables_) {
        const auto value = wholeNumber(v.text);
        // Exact equality is meant: both numbers are read from print. With CCSD(T), MP2 and SCF
        // listed and CCSD(T) current, the job gets MP2, SCF, CCSD(T). Only the first match is held
        // back; without a match the order stays as printed.
        if (currentValue && value && *value == *currentValue && !current) {
            current = std::move(v);
            continue;
        }
        add(job, "E(" + v.name + ")", v.text, false);
    }
    if (current) add(job, "E(" + current->name + ")", current->text, false);
    // Both must be emptied: take() regards the listing as open while either holds something.
    variables_.clear();
    currentEnergy_.clear();
}

void EnergyLines::take(std::string_view line, Psi4JobLines& job) {
    const std::string_view text = trimmedPsi4(line);
    // The first line that is no entry, a blank one included, ends the listing. It is flushed
    // before the line is read any further, so its energies come ahead of one the line itself may
    // hold.
    if (!variables_.empty() || !currentEnergy_.empty()) {
        if (takeVariable(text)) return;
        flushVariables(job);
    } else if (takeVariable(text)) {
        return;
    }
    if (text.empty()) return;
    // "=> Composite Functional: B3LYP <="
    static constexpr std::string_view kFunctional = "=> Composite Functional:";
    if (startsWith(text, kFunctional)) {
        const auto parts = words(text.substr(kFunctional.size()));
        // Remembered until another functional is printed, since the final energy line names only
        // the reference, such as RKS.
        if (!parts.empty()) functional_ = keptText(parts.front());
        return;
    }
    if (text.front() == '@') {
        const std::size_t label = text.find(" Final Energy:");
        // Other lines that begin with "@" carry no final energy.
        if (label == std::string_view::npos) return;
        // "@DF-RHF Final Energy:" has its label at 7, so 6 bytes from 1 on give "DF-RHF", and the
        // part after the last dash is "RHF".
        std::string_view reference = text.substr(1, label - 1);  // "DF-RHF", "UKS"
        if (const std::size_t dash = reference.rfind('-'); dash != std::string_view::npos)
            reference = reference.substr(dash + 1);
        // A Kohn-Sham energy is named by its functional: UKS after B3LYP gives "E(B3LYP)", or
        // "E(UKS)" if none was seen. A Hartree-Fock reference keeps its own name even when a
        // functional is remembered.
        const bool kohnSham = reference == "RKS" || reference == "UKS" || reference == "ROKS";
        const std::string method =
            kohnSham && !functional_.empty() ? functional_ : keptText(reference);
        // 14 is the length of " Final Energy:".
        const auto parts = words(text.substr(label + 14));
        if (!parts.empty()) add(job, "E(" + method + ")", parts.front(), true);
        return;
    }
    // "* CCSD(T) total energy  =  -75.017834880709472"
    if (text.front() == '*' && contains(text, " total energy")) {
        const std::size_t label = text.find(" total energy");
        const std::string_view method = trimmedPsi4(text.substr(1, label - 1));
        const std::size_t equals = text.find('=', label);
        if (method.empty() || equals == std::string_view::npos) return;
        const auto parts = words(text.substr(equals + 1));
        if (!parts.empty()) add(job, "E(" + keptText(method) + ")", parts.front(), false);
        return;
    }
    if (contains(text, "MP2 Energies <")) {
        // An SCS heading turns the flag off again, so that the spin-component-scaled total is not
        // stored as plain MP2.
        mp2Section_ = !contains(text, "SCS");
        return;
    }
    if (mp2Section_ && startsWith(text, "Total Energy")) {
        // One heading allows one total; later "Total Energy" lines from other parts of the output
        // must not be named MP2.
        mp2Section_ = false;
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) return;
        const auto parts = words(text.substr(equals + 1));
        if (!parts.empty()) add(job, "E(MP2)", parts.front(), false);
    }
}

// --- FrequencyLines ---------------------------------------------------------------------------

void FrequencyLines::take(std::string_view line, Psi4JobLines& job) {
    const std::string_view text = trimmedPsi4(line);
    if (text == "==> Harmonic Vibrational Analysis <==") {
        inside_ = true;
        // A later analysis replaces the list and its imaginary count, while the number of analyses
        // keeps growing.
        job.frequencies.clear();
        job.imaginaryModes = 0;
        ++job.frequencyAnalyses;
        return;
    }
    if (!inside_) return;
    // The next section's heading ends the block. The analysis's own heading begins the same way,
    // which is why it is tested first.
    if (startsWith(text, "==> ")) {
        inside_ = false;
        return;
    }
    static constexpr std::string_view kLabel = "Freq [cm^-1]";
    if (!startsWith(text, kLabel)) return;
    for (std::string_view word : words(text.substr(kLabel.size()))) {
        // Psi4 marks an imaginary mode with a trailing "i"; it is stored as a negative number,
        // "1503.27i" as -1503.27.
        const bool imaginary = !word.empty() && word.back() == 'i';
        if (imaginary) word.remove_suffix(1);
        const auto value = wholeNumber(word);
        if (!value) continue;
        if (!std::isfinite(*value) || std::abs(*value) > kMaxFrequencyPerCm)
            throw Psi4InvalidValue("the vibrational frequency " + numberText(*value) +
                                   " cm-1 is not a molecule's (at most 100,000 cm-1); check the "
                                   "\"Freq [cm^-1]\" lines");
        if (imaginary) ++job.imaginaryModes;
        if (job.frequencies.size() < 10000000)
            job.frequencies.push_back(imaginary ? -*value : *value);
    }
}

// --- ThermochemistryLines ---------------------------------------------------------------------

namespace {

using RowField = double PrintedThermoRow::*;

// "    Translational S   34.608 [cal/(mol K)]", "  Total Cv   5.990 [cal/(mol K)]",
// "    Vibrational E   14.549 [kcal/mol]": the table's row by its label, the column by its letter.
void takeTableRow(std::string_view text, ThermoBlock& block) {
    // Pairs a row's label with the member of ThermoBlock it fills, so that one loop serves all
    // five rows.
    struct Part {
        std::string_view label;
        PrintedThermoRow ThermoBlock::*row;
    };
    static constexpr Part kParts[] = {
        {"Electronic ", &ThermoBlock::electronic}, {"Translational ", &ThermoBlock::translational},
        {"Rotational ", &ThermoBlock::rotational}, {"Vibrational ", &ThermoBlock::vibrational},
        {"Total ", &ThermoBlock::total},
    };
    for (const Part& part : kParts) {
        if (!startsWith(text, part.label)) continue;
        const auto parts = words(text.substr(part.label.size()));
        if (parts.empty()) return;
        const std::string_view column = parts.front();
        RowField field = nullptr;
        std::string_view unit = "[cal/(mol K)]";
        if (column == "S") field = &PrintedThermoRow::entropyCalPerMolK;
        if (column == "Cv") field = &PrintedThermoRow::heatCapacityCalPerMolK;
        // "Total E, Electronic energy at ..." is a sum in hartree: the total row's energy is
        // "Correction E".
        if (column == "E" && part.label != "Total ") {
            field = &PrintedThermoRow::energyKcalPerMol;
            unit = "[kcal/mol]";
        }
        // Other columns have no field; this also turns away the "Total E" sums.
        if (field == nullptr) return;
        // "Translational S   34.608 [cal/(mol K)]" puts 34.608 in the entropy of
        // block.translational. Without a number before the unit, the field keeps what it had.
        if (const auto value = numberBefore(text, unit)) (block.*(part.row)).*field = *value;
        return;
    }
}

// The temperature of "Total H, Enthalpy at  298.15 [K]".
void takeTemperature(std::string_view text, ThermoBlock& block) {
    const auto t = numberBefore(text, "[K]");
    if (!t) return;
    // Checked before it is stored, so that no computation gets an impossible temperature. The sum
    // lines for E, H and G each come here, and the last one read stands.
    if (const auto outside = outsideRange(PhysicalQuantity::Temperature, *t))
        throw Psi4InvalidValue("the thermochemistry's temperature " + *outside +
                               ": no Psi4 job computed at it; check the \"Total H\" line");
    block.temperatureK = *t;
}

}  // namespace

void ThermochemistryLines::take(std::string_view line, Psi4JobLines& job) {
    const std::string_view text = trimmedPsi4(line);
    if (text == "==> Thermochemistry Components <==") {
        inside_ = true;
        // A new heading discards the previous block whole, so values of two analyses never mix.
        job.thermo = Psi4Thermo{};
        return;
    }
    if (!inside_ || text.empty()) return;
    // inside_ is set only together with job.thermo, so the value exists here as long as the caller
    // passes the same job until the block ends.
    Psi4Thermo& thermo = *job.thermo;
    ThermoBlock& block = thermo.block;
    // The three entries are tested independently and none returns, because they can share a line
    // with each other and with a table row, which is still read further down.
    if (const auto mass = numberAfter(text, "mol. weight =")) {
        if (const auto outside = outsideRange(PhysicalQuantity::MolecularMass, *mass))
            throw Psi4InvalidValue("the thermochemistry's molecular weight " + *outside +
                                   ": not a molecule's; check the \"mol. weight\" entry");
        thermo.printedMassAmu = *mass;
    }
    if (const auto pascal = numberAfter(text, "P =")) {
        if (!(*pascal > 0.0) || !std::isfinite(*pascal))
            throw Psi4InvalidValue("the thermochemistry's pressure " + numberText(*pascal) +
                                   " Pa is not a gas's; check the \"P =\" entry");
        // 101325 Pa becomes 1 atm.
        block.pressureAtm = *pascal / Codata2018::kStandardAtmospherePa;
    }
    if (const auto sigma = numberAfter(text, "symmetry no. =")) {
        // The range test comes first, so NaN and infinity are refused and the cast to int cannot
        // overflow; 2.5 is refused because its floor is 2.
        if (!(*sigma >= 1.0 && *sigma <= 1000.0) || *sigma != std::floor(*sigma))
            throw Psi4InvalidValue("the rotational symmetry number " + numberText(*sigma) +
                                   " is not a point group's; check the \"symmetry no.\" entry");
        block.symmetryNumber = static_cast<int>(*sigma);
    }
    const auto hartree = [&text] { return numberBefore(text, "[Eh]"); };
    // A line without a number before "[Eh]" leaves the field as it was.
    const auto set = [&](double& field) {
        if (const auto v = hartree()) field = *v;
    };
    // The character after the letter matters in these labels: the comma of "Total E," keeps it
    // from matching "Total E0,", and "Total S" or "Total Cv" match none and reach takeTableRow().
    if (startsWith(text, "Total E0,")) {
        set(thermo.electronicEnergy);
    } else if (startsWith(text, "Correction ZPE")) {
        set(block.zeroPointCorrection);
    } else if (startsWith(text, "Total ZPE,")) {
        set(block.sumZeroPoint);
    } else if (startsWith(text, "Correction E ")) {
        set(block.thermalCorrectionEnergy);
        // The total row's thermal energy is printed on this line, not under a "Total" label, so it
        // is set here and not in takeTableRow().
        if (const auto kcal = numberBefore(text, "[kcal/mol]"))
            block.total.energyKcalPerMol = *kcal;
    } else if (startsWith(text, "Total E,")) {
        set(block.sumThermalEnergy);
        takeTemperature(text, block);
    } else if (startsWith(text, "Correction H ")) {
        set(block.thermalCorrectionEnthalpy);
    } else if (startsWith(text, "Total H,")) {
        set(block.sumEnthalpy);
        takeTemperature(text, block);
    } else if (startsWith(text, "Correction G ")) {
        set(block.thermalCorrectionFreeEnergy);
    } else if (startsWith(text, "Total G,")) {
        set(block.sumFreeEnergy);
        takeTemperature(text, block);
        // The free energy sum closes the block. One cut short before it never gets this mark,
        // which tells it from a whole one.
        thermo.complete = true;
        inside_ = false;
    } else {
        takeTableRow(text, block);
    }
}

}  // namespace kinetra
