// SPDX-License-Identifier: MIT
#include "read_log_gaussian/ThermoLines.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "read_log_gaussian/Estructura.h"

namespace kinetra {

namespace {

// Picks frequencies, thermochemistry, energies and the point group out of a Gaussian log as its
// lines go by. In each recogniser revision_condition tests a line, moves the recogniser's own
// state on and returns true for a line that Definir is to handle. Both may rewrite the byte
// filters, so what is wanted next depends on what was seen last. The energy recognisers consult
// the route once, at the line holding kRouteKnown, and then set their filters or switch themselves
// off. ElectronicEnergies and CoupledClusterEnergy share one list and one line counter, which puts
// their values in a single order.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's text, so it lives no longer than that text; a line of
// blanks gives an empty view.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A text shorter than the prefix compares unequal, because substr stops at the end of the text.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A number as Gaussian prints it: "1.5", "-.5", "-0.40483440787156D+02"; anything else
// (stars, words) is nullopt. Locale-free, unlike strtod.
std::optional<double> readNumber(std::string_view token) {
    // "12." and "0.9700." end sentences: the full stop is not part of the number.
    if (token.size() > 1 && token.back() == '.' && token.find('.') != token.size() - 1)
        token.remove_suffix(1);
    // The limit of 64 keeps the copy inside the buffer: the loop below writes at most one
    // character per character read, and one extra zero may be put before a leading point, so at
    // most 65 of the 72 are used.
    if (token.empty() || token.size() > 64) return std::nullopt;
    char buffer[72];
    std::size_t n = 0;
    std::size_t i = 0;
    // A plus sign is skipped because from_chars does not accept one; a minus is copied. "-.5" thus
    // becomes "-0.5", and "-0.40483440787156D+02" becomes "-0.40483440787156E+02", which reads as
    // -40.483440787156.
    if (token[0] == '-' || token[0] == '+') {
        if (token[0] == '-') buffer[n++] = '-';
        i = 1;
    }
    if (i < token.size() && token[i] == '.') buffer[n++] = '0';
    for (; i < token.size(); ++i)
        buffer[n++] = (token[i] == 'D' || token[i] == 'd') ? 'E' : token[i];
    double value = 0.0;
    const auto [end, error] = std::from_chars(buffer, buffer + n, value);
    // The whole token must be used up, so "12abc" is refused rather than read as 12. A value out
    // of double's range is refused too.
    if (error != std::errc() || end != buffer + n) return std::nullopt;
    return value;
}

// The whitespace-separated tokens of `text`, each read as a number; stars and other words
// are NaN, so that a column keeps its place.
std::vector<double> numbersIn(std::string_view text) {
    std::vector<double> values;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        // "345.67 **** 12" gives 345.67, NaN and 12: callers can count columns and index them even
        // when one overflowed its field.
        if (i > start) values.push_back(readNumber(text.substr(start, i - start)).value_or(kNaN));
    }
    return values;
}

// Looks at the first token only, not at the first one that happens to be a number: "abc 5" gives
// NaN, and so does an empty text.
double firstNumberIn(std::string_view text) {
    const std::vector<double> values = numbersIn(text);
    return values.empty() ? kNaN : values.front();
}

// Gaussian 98 prints some thermochemistry headings in capitals; every comparison is made on
// the lowered line, written into `out` so that the block's lines allocate nothing.
void lowerInto(std::string_view line, std::string& out) {
    const std::string_view t = trimmed(line);
    out.resize(t.size());
    std::transform(t.begin(), t.end(), out.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
}

std::string lowered(std::string_view line) {
    std::string out;
    lowerInto(line, out);
    return out;
}

// The mark has to be given in lower case. NaN stands both for a missing mark and for a mark not
// followed directly by a number.
double afterText(std::string_view lowerLine, std::string_view mark) {
    const std::size_t at = lowerLine.find(mark);
    if (at == std::string_view::npos) return kNaN;
    return firstNumberIn(lowerLine.substr(at + mark.size()));
}

// A name keeps the place of its first printing in the list, while its value and `order` are those
// of the last. To find the energy printed last, compare `order`; the position in the vector does
// not tell.
void keepLast(std::vector<NamedEnergy>& values, std::string name, double hartree,
              std::size_t order) {
    for (NamedEnergy& known : values)
        if (known.name == name) {
            known.hartree = hartree;
            known.order = order;
            return;
        }
    values.push_back({std::move(name), hartree, order});
}

// Which energy lines the job's route can make Gaussian print. A job whose route was not read
// (a cut file) may print any.
struct RouteNeeds {
    bool postScf = true;         // " E2 = ... EUMP2 =", " E2(B2PLYPD3) = ... E(B2PLYPD3) ="
    bool coupledCluster = true;  // " CCSD(T)=", " QCISD(T)="
    bool composite = true;       // " CBS-QB3 (0 K)=", " G4(0 K)="
    bool oniom = true;
};

RouteNeeds routeNeeds(const Estructura& job) {
    if (!job.route._Found) return {};
    const std::string route = lowered(job.route.getValue());
    // These are plain substring tests on the lowered route, so "plyp" also finds "b2plypd3". A
    // match too many only makes the recognisers look at more lines; a missing word would make them
    // pass over energies the job did print.
    const auto any = [&route](std::initializer_list<std::string_view> words) {
        for (const std::string_view word : words)
            if (route.find(word) != std::string::npos) return true;
        return false;
    };
    const bool composite = any({"cbs-", "g1", "g2", "g3", "g4", "w1"});
    // The flags build on each other: a composite method runs coupled-cluster steps, and these
    // print post-SCF energies on the way. "cbs-qb3" therefore turns on all but oniom.
    const bool coupledCluster = composite || any({"ccsd", "qcisd", "bd(t)"});
    const bool oniom = any({"oniom"});
    const bool postScf =
        coupledCluster || oniom || any({"mp2", "mp3", "mp4", "mp5", "plyp", "dsd", "pwpb", "b2gp"});
    return {postScf, coupledCluster, composite, oniom};
}

}  // namespace

std::vector<std::pair<std::string, double>> namedValues(std::string_view line) {
    std::vector<std::pair<std::string, double>> out;
    std::size_t from = 0;
    while (from < line.size()) {
        // Each name runs from the end of the previous value to the next equals sign. " E2 =
        // -0.3D+00 EUMP2 = -0.11D+03" gives E2 with -0.3, then EUMP2 with -110. Words after a
        // value join the next name, and are dropped when no equals sign follows.
        const std::size_t equals = line.find('=', from);
        if (equals == std::string_view::npos) break;
        const std::string_view name = trimmed(line.substr(from, equals - from));
        std::size_t i = equals + 1;
        while (i < line.size() && isSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        const std::optional<double> value = readNumber(line.substr(start, i - start));
        // Stops instead of skipping, since after an unreadable value the start of the next name is
        // no longer known. The pairs already read are kept.
        if (!value || name.empty()) break;
        out.emplace_back(std::string(name), *value);
        from = i;
    }
    return out;
}

// --- HarmonicFrequencies ----------------------------------------------------------------------

bool HarmonicFrequencies::revision_condition(std::string_view line, const Estructura&) {
    // A heading only resets the list, so it returns false and Definir is not called for it.
    // Clearing here leaves just the last analysis when a job prints several.
    if (contains(line, " Harmonic frequencies")) {
        values.clear();
        ++analyses;
        return false;
    }
    // The character after the label tells the two tables apart: the high-precision one has a third
    // dash there. The length is tested first so that a line ending at the label is not read past
    // its end.
    constexpr std::string_view kLabel = " Frequencies --";
    return startsWith(line, kLabel) && line.size() > kLabel.size() && line[kLabel.size()] != '-';
}

// Relies on revision_condition having found the label, so "--" is present. Values printed as stars
// are dropped, not kept as NaN, so the list can be shorter than the number of modes.
void HarmonicFrequencies::Definir(std::string_view line) {
    for (const double value : numbersIn(line.substr(line.find("--") + 2)))
        if (std::isfinite(value)) values.push_back(value);
    _Found = true;
}

// --- ThermochemistryBlock ---------------------------------------------------------------------

bool ThermochemistryBlock::revision_condition(std::string_view line, const Estructura&) {
    if (step_ == Step::Waiting) {
        if (!kHeading.in(line)) return false;
        // A fresh block starts with NaN in each field, so nothing of an earlier block can show
        // through where the new one prints less.
        block = std::make_unique<ThermoBlock>();
        _Found = true;
        step_ = Step::Inside;
        lines_ = 0;
        // Every line of the block matters now.
        neededBytes = {};
        neededPair = {};
        alternativePair = {};
        return false;
    }
    // Bounds the cost of a block whose end never comes. Definir is not called after a false
    // result, so the filter is put back here; what was read so far stays in `block`.
    if (++lines_ > kMaxLines) {
        step_ = Step::Waiting;
        need(kHeading);
        return false;
    }
    take(line);
    // take() returns to Waiting only on the partition-function table's rotational row. That makes
    // this line true, and Definir then narrows the filter to the heading again.
    return step_ == Step::Waiting;
}

void ThermochemistryBlock::Definir(std::string_view) { need(kHeading); }

// Runs one step of the block's state machine. The part being read gets the line first; in the
// Inside state it is tried as a property and then as a correction, and either may move step_ to
// the next part.
void ThermochemistryBlock::take(std::string_view line) {
    // One buffer for every block's lines: a member would cost each job its bytes.
    thread_local std::string lower;
    lowerInto(line, lower);
    const std::string_view l = lower;
    switch (step_) {
    case Step::MomentsNext: return takeMoments(l);
    case Step::QTable: return takeQTable(l);
    case Step::VibrationalTemperatures:
        // The list has no closing line, so the first line that is not numbers ends it. That line
        // is not lost: it leaves the switch and is tried as a property or correction like the
        // others.
        if (takeVibrationalTemperatures(l)) return;
        step_ = Step::Inside;
        break;
    case Step::Table: return takeTableRow(l);
    case Step::Waiting:
    case Step::Inside: break;
    }
    if (!takeProperty(l)) takeCorrection(l);
}

// " Eigenvalues --   123.45   234.56   345.67" after "Principal axes and moments of inertia"
void ThermochemistryBlock::takeMoments(std::string_view l) {
    // The lines between the heading and this one, such as column numbers, are passed over while
    // the step stays MomentsNext. The 14 is the length of the label.
    if (!startsWith(l, "eigenvalues --")) return;
    block->momentsOfInertiaAmuBohr2 = numbersIn(l.substr(14));
    step_ = Step::Inside;
}

// " Rotational ... ln(Q)": the last row the block reads from the Q table.
void ThermochemistryBlock::takeQTable(std::string_view l) {
    if (!startsWith(l, "rotational")) return;
    const std::vector<double> v = numbersIn(l.substr(10));
    // The columns are Q, log10(Q) and ln(Q), so the third is wanted. With any other count the
    // value stays NaN, but the block ends all the same.
    if (v.size() == 3) block->rotationalLnQ = v[2];
    step_ = Step::Waiting;
}

// The continuation lines of "Vibrational temperatures:", some starting "(Kelvin)".
bool ThermochemistryBlock::takeVibrationalTemperatures(std::string_view l) {
    if (startsWith(l, "(kelvin)")) l.remove_prefix(8);
    const std::vector<double> v = numbersIn(l);
    // Only the first entry decides whether the line continues the list; stars further along are
    // kept as NaN so that the modes keep their places.
    if (v.empty() || !std::isfinite(v.front())) return false;
    auto& temperatures = block->vibrationalTemperaturesK;
    temperatures.insert(temperatures.end(), v.begin(), v.end());
    return true;
}

// " Total   12.345   6.789   45.678": E (thermal), Cv, S per row of the table.
void ThermochemistryBlock::takeTableRow(std::string_view l) {
    // The partition-function table repeats labels such as "rotational" with other columns, so its
    // header must change the step before any row is matched.
    if (contains(l, "log10(q)")) {
        step_ = Step::QTable;
        return;
    }
    ThermoBlock& b = *block;
    // Returns true when the label matches, even if the row lacks its three numbers, so that the
    // chain below stops at the first label found. Rows of single modes, "vibration 1" and so on,
    // do not start with "vibrational" and are ignored.
    const auto row = [l](std::string_view label, PrintedThermoRow& into) {
        if (!startsWith(l, label)) return false;
        const std::vector<double> v = numbersIn(l.substr(label.size()));
        if (v.size() == 3) into = {v[0], v[1], v[2]};
        return true;
    };
    row("total", b.total) || row("electronic", b.electronic) ||
        row("translational", b.translational) || row("rotational", b.rotational) ||
        row("vibrational", b.vibrational);
}

// Returns true when the line's label is known, even if its value could not be read, which keeps
// takeCorrection from trying it again. The numbers given to substr are the lengths of the labels
// just matched and must change with them.
bool ThermochemistryBlock::takeProperty(std::string_view l) {
    ThermoBlock& b = *block;
    if (startsWith(l, "temperature") && contains(l, "pressure")) {
        b.temperatureK = afterText(l, "temperature");
        b.pressureAtm = afterText(l, "pressure");
    } else if (startsWith(l, "molecular mass:")) {
        b.massAmu = firstNumberIn(l.substr(15));
    } else if (startsWith(l, "principal axes and moments of inertia")) {
        step_ = Step::MomentsNext;
    } else if (startsWith(l, "rotational symmetry number")) {
        const double sigma = firstNumberIn(l.substr(26));
        // The range is checked before the cast, since converting NaN or a value too large for int
        // is undefined. Gaussian's "1." reads as 1; a value outside the range leaves the number
        // unset.
        if (std::isfinite(sigma) && sigma >= 1 && sigma <= 1000) b.symmetryNumber = int(sigma);
    } else if (startsWith(l, "rotational temperature")) {
        // The unit in parentheses stands between label and values; starting after the bracket
        // keeps "(kelvin)" from being read as a NaN first entry.
        const std::size_t close = l.find(')');
        if (close != std::string_view::npos)
            b.rotationalTemperaturesK = numbersIn(l.substr(close + 1));
    } else if (startsWith(l, "vibrational temperatures:")) {
        // This line may already hold temperatures, so it assigns and replaces the list; the
        // continuation lines then append to it.
        b.vibrationalTemperaturesK = numbersIn(l.substr(25));
        step_ = Step::VibrationalTemperatures;
    } else if (startsWith(l, "rotational constant")) {
        const std::size_t colon = l.find(':');
        if (colon != std::string_view::npos)
            b.rotationalConstantsGHz = numbersIn(l.substr(colon + 1));
    } else if (contains(l, "imaginary frequencies ignored") ||
               contains(l, "imaginary frequency ignored")) {
        // The count is the line's first token: "2 imaginary frequencies ignored." gives 2.
        const double count = firstNumberIn(l);
        if (std::isfinite(count) && count >= 0) b.imaginaryIgnored = int(count);
    } else if (contains(l, "frequencies scaled by")) {
        const double scale = afterText(l, "scaled by");
        if (std::isfinite(scale)) b.frequencyScale = scale;
    } else {
        return false;
    }
    return true;
}

// " Zero-point correction=   0.021017 (Hartree/Particle)" and the seven lines after it; then
// the table's header " E (Thermal) ..." or the Q table's.
void ThermochemistryBlock::takeCorrection(std::string_view l) {
    // Each label ends in its equals sign, which tells "thermal energies=" from "thermal free
    // energies=" and lets one search for "=" find the value. A new printed sum needs only a field
    // and a row here.
    static constexpr struct {
        std::string_view label;
        double ThermoBlock::*field;
    } kLines[] = {
        {"zero-point correction=", &ThermoBlock::zeroPointCorrection},
        {"thermal correction to energy=", &ThermoBlock::thermalCorrectionEnergy},
        {"thermal correction to enthalpy=", &ThermoBlock::thermalCorrectionEnthalpy},
        {"thermal correction to gibbs free energy=", &ThermoBlock::thermalCorrectionFreeEnergy},
        {"sum of electronic and zero-point energies=", &ThermoBlock::sumZeroPoint},
        {"sum of electronic and thermal energies=", &ThermoBlock::sumThermalEnergy},
        {"sum of electronic and thermal enthalpies=", &ThermoBlock::sumEnthalpy},
        {"sum of electronic and thermal free energies=", &ThermoBlock::sumFreeEnergy},
    };
    for (const auto& line : kLines)
        if (startsWith(l, line.label)) {
            (*block).*line.field = afterText(l, "=");
            return;
        }
    if (startsWith(l, "e (thermal)")) {
        step_ = Step::Table;
    } else if (contains(l, "log10(q)")) {
        step_ = Step::QTable;
    }
}

// --- ElectronicEnergies -----------------------------------------------------------------------

bool ElectronicEnergies::revision_condition(std::string_view line, const Estructura& actual) {
    if (!contains(line, "=")) return false;  // as neededBytes tells the reader
    // Handled once, at the first such line. Until then alternativePair brings in the route marker;
    // afterwards that slot is free for " E2", or emptied when the route rules out post-SCF
    // energies.
    if (!routeKnown_ && kRouteKnown.in(line)) {
        routeKnown_ = true;
        // The post-SCF total energies share their line with " E2": one pair finds both kinds.
        alternativePair = routeNeeds(actual).postScf ? BytePair{'E', '2'} : BytePair{};
        return false;
    }
    if (contains(line, "SCF Done:")) return true;
    // Only the lines the pair " E2" brings, as the reader offers no others.
    return routeKnown_ && !alternativePair.none() && contains(line, "E2") &&
           (contains(line, ") =") || contains(line, "EUMP"));
}

void ElectronicEnergies::Definir(std::string_view line) {
    // Counts lines, not values: all energies of one line share an order. CoupledClusterEnergy
    // advances the same counter.
    const std::size_t order = ++lines;
    for (auto& [name, value] : namedValues(line)) {
        std::string_view shown = name;
        // "SCF Done:  E(RB3LYP)": the energy's own name is the last word.
        if (startsWith(shown, "SCF Done:")) shown = trimmed(shown.substr(9));
        // Tells totals from parts by the name's start. " E2(B2PLYPD3) = -0.1034D+00 E(B2PLYPD3) =
        // -0.40483440787156D+02" yields two pairs; "E2(" fails both tests, and only the total is
        // kept.
        if (startsWith(shown, "E(") || startsWith(shown, "EUMP"))
            keepLast(values, std::string(shown), value, order);
    }
    _Found = !values.empty();
}

// --- CoupledClusterEnergy ---------------------------------------------------------------------

bool CoupledClusterEnergy::revision_condition(std::string_view line, const Estructura& actual) {
    if (!routeKnown_) {
        if (!kRouteKnown.in(line)) return false;
        routeKnown_ = true;
        // The route can print no such energy, so the recogniser goes inactive for the rest of the
        // job.
        if (!routeNeeds(actual).coupledCluster) {
            _Active = false;
            return false;
        }
        // "D(" and the bytes of the mask occur in both CCSD(T)= and QCISD(T)=, so one filter
        // serves the two labels.
        neededPair = {'D', '('};
        neededBytes = ByteMask::of("CSD(T)=");
        return false;
    }
    const std::string_view t = trimmed(line);
    // Without a target list no line is accepted, which is what lets Definir use `into` unchecked.
    return into != nullptr && (startsWith(t, "CCSD(T)=") || startsWith(t, "QCISD(T)="));
}

void CoupledClusterEnergy::Definir(std::string_view line) {
    const auto pairs = namedValues(line);
    if (pairs.empty()) return;
    // Stored in the other recogniser's list under its counter, so the highest `order` there marks
    // the last energy of either kind. Only the line's first pair is taken.
    keepLast(into->values, pairs.front().first, pairs.front().second, ++into->lines);
    into->_Found = true;
    _Found = true;
}

// --- CompositeEnergies ------------------------------------------------------------------------

bool CompositeEnergies::revision_condition(std::string_view line, const Estructura& actual) {
    if (!routeKnown_) {
        if (!kRouteKnown.in(line)) return false;
        routeKnown_ = true;
        if (routeNeeds(actual).composite)
            waitForZeroKelvin();
        else
            _Active = false;
        return false;
    }
    // Tested before the countdown, so a zero-kelvin line is taken whether or not the window is
    // open.
    if (contains(line, "(0 K)=")) return true;
    if (following_ == 0) return false;
    // The method's enthalpy and free energy follow within a few lines: every line until then.
    if (contains(line, " Enthalpy=") && contains(line, " Free Energy=")) return true;
    // Counts down the offered lines that hold neither kind of energy. After kFollowingLines of
    // them, three, the narrow filter returns, so a method without an enthalpy line does not keep
    // the wide one.
    if (--following_ == 0) waitForZeroKelvin();
    return false;
}

void CompositeEnergies::Definir(std::string_view line) {
    for (auto& [name, value] : namedValues(line)) keepLast(values, name, value, values.size());
    _Found = !values.empty();
    // A zero-kelvin line opens the window: any line with an equals sign is wanted until the
    // enthalpy line comes. That line gets here with following_ above zero and closes the window
    // again.
    if (following_ == 0 && contains(line, "(0 K)=")) {
        following_ = kFollowingLines;
        neededPair = {};
        neededBytes = ByteMask::of("=");
    } else {
        waitForZeroKelvin();
    }
}

// --- OniomEnergy ------------------------------------------------------------------------------

bool OniomEnergy::revision_condition(std::string_view line, const Estructura& actual) {
    if (!routeKnown_) {
        if (!kRouteKnown.in(line)) return false;
        routeKnown_ = true;
        if (routeNeeds(actual).oniom)
            need(kMarker);
        else
            _Active = false;
        return false;
    }
    return kMarker.in(line);
}

void OniomEnergy::Definir(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const double energy = firstNumberIn(line.substr(equals + 1));
    // An energy that does not read as a number leaves the previous one in place, so `value` is the
    // last readable one.
    if (std::isfinite(energy)) {
        value = energy;
        _Found = true;
    }
}

// --- FullPointGroup ----------------------------------------------------------------------------

bool FullPointGroup::revision_condition(std::string_view line, const Estructura& /*actual*/) {
    return kMarker.in(line);
}

void FullPointGroup::Definir(std::string_view line) {
    const std::size_t at = line.find(kMarker.text);
    if (at == std::string_view::npos) return;
    std::string_view rest = line.substr(at + kMarker.text.size());
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // The name ends at the next blank: from "C2V     NOp   4" only "C2V" is kept. Without a blank
    // the rest of the line is the name.
    const std::size_t end = rest.find(' ');
    value = std::string(rest.substr(0, end == std::string_view::npos ? rest.size() : end));
    _Found = !value.empty();
}

// sigma counts the proper rotations of the group (Herzberg, Molecular Spectra and Molecular
// Structure II, 1945, table 140): n for Cn, Cnv, Cnh; 2n for Dn, Dnd, Dnh; n/2 for Sn.
std::optional<int> rotationalSymmetryNumber(std::string_view group) {
    std::string g;
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold.
    for (const char c : group) g += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The names without an order number come first, as the digit scan below would refuse them. The
    // star stands for the infinite axis of linear molecules.
    if (g == "C1" || g == "CS" || g == "CI" || g == "C*V") return 1;
    if (g == "D*H") return 2;
    if (g == "T" || g == "TD" || g == "TH") return 12;
    if (g == "O" || g == "OH") return 24;
    if (g == "I" || g == "IH") return 60;
    if (g.size() < 2 || (g[0] != 'C' && g[0] != 'D' && g[0] != 'S')) return std::nullopt;
    std::size_t digits = 1;
    while (digits < g.size() && std::isdigit(static_cast<unsigned char>(g[digits]))) ++digits;
    // `digits` is the index after the last digit, so more than 3 means an order of three digits or
    // more. This also keeps stoi within int's range: "C99" passes, "C100" does not.
    if (digits == 1 || digits > 3) return std::nullopt;
    const int n = std::stoi(g.substr(1, digits - 1));
    const std::string suffix = g.substr(digits);
    if (n < 1) return std::nullopt;
    // S4 gives 2, as only every second power of its axis is a proper rotation. An odd order or a
    // suffix is not accepted.
    if (g[0] == 'S') return suffix.empty() && n % 2 == 0 ? std::optional<int>(n / 2) : std::nullopt;
    // The suffix D goes with D groups only: "D3D" gives 6, while "C3D" gives none.
    if (!(suffix.empty() || suffix == "V" || suffix == "H" || (g[0] == 'D' && suffix == "D")))
        return std::nullopt;
    return g[0] == 'C' ? n : 2 * n;
}

}  // namespace kinetra
