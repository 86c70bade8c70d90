// SPDX-License-Identifier: MIT
#include "read_log_gaussian/Atributes.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace kinetra {
namespace {

// Picks single facts out of Gaussian output, one line at a time. A revision_condition tests the
// line and, where needed, moves a small state machine; when it returns true, Definir is to be
// given that same line and stores the value. Definir also sets _Found and, where the first hit is
// final, clears _Active; SCF and ListaOrbitales leave _Active alone, so later lines still reach
// them. Recognisers that span several lines change their byte filters as they go, because a filter
// left too narrow would hide the next line they need. The text methods turn the stored value into
// display text.
constexpr bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// A match of length 0 gives an empty view, which SCF::Definir takes as "no number here".
std::string_view firstMatch(std::string_view text) noexcept {
    const NumberMatch m = findNumberMatch(text);
    return text.substr(m.start, m.length);
}

}  // namespace

// The number is read before the flags change: if num_extract throws, the recogniser stays not
// found and active.
void NumberAtributo::Definir(std::string_view line) {
    _Value = num_extract(line);
    _Found = true;
    _Active = false;
}

// --- ChkPointFile -----------------------------------------------------------------------------

bool ChkPointFile::revision_condition(std::string_view line, const Estructura&) {
    return kMarker.in(line);
}

void ChkPointFile::Definir(std::string_view line) {
    const auto first = line.find('=');
    if (first == std::string_view::npos) return;
    const auto second = line.find('=', first + 1);
    // For " %chk=ts.chk=x" the signs are at 5 and 12, so 12 - 5 - 1 = 6 characters are kept:
    // "ts.chk". Without a second "=" the line end stays in the value.
    _Value = std::string(line.substr(
        first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
    _Found = true;
    _Active = false;
}

std::string ChkPointFile::text() const { return _Found ? "ChkPoint File : " + _Value : ""; }

// --- Comando and JobTitle ---------------------------------------------------------------------

bool FramedLineAtributo::revision_condition(std::string_view line, const Estructura&) {
    // Opening frame, candidate and closing frame must be three consecutive lines. Any other line
    // in between drops to the reset below the switch, and that line is not tried again as an
    // opening frame.
    switch (paso) {
    case PasoVerificado::No:
        if (isFrameLine(line)) {
            paso = PasoVerificado::Anterior;
            neededBytes = {};  // from here every line moves the step
            neededPair = {};
            alternativePair = {};
        }
        return false;
    case PasoVerificado::Anterior:
        if (isCandidateLine(line)) {
            paso = PasoVerificado::Siguiente;
            return true;
        }
        break;
    case PasoVerificado::Siguiente:
        if (isFrameLine(line)) {
            _Value = std::exchange(ValueTemp, {});  // the candidate is no longer needed
            _Found = true;
            _Active = false;
            // False although the value was completed here: true would make Definir store the
            // closing frame in ValueTemp.
            return false;
        }
        ValueTemp.clear();
        break;
    }
    paso = PasoVerificado::No;
    // Puts back the filter that was emptied at the opening frame, so lines without the frame's
    // bytes can be skipped again.
    need(frameMarker());
    return false;
}

// Only a candidate yet: _Value and _Found wait until the next line proves to be the closing frame.
void FramedLineAtributo::Definir(std::string_view line) { ValueTemp = std::string(line); }

// The marker may be part of a longer line, so route frames of greater length pass as well.
bool Comando::isFrameLine(std::string_view line) const { return kFrame.in(line); }
bool Comando::isCandidateLine(std::string_view line) const { return kCandidate.in(line); }
std::string Comando::text() const { return _Found ? "comand: " + _Value : ""; }

// The whole line must be equal, line end included; a longer row of hyphens is no title frame.
bool JobTitle::isFrameLine(std::string_view line) const { return line == kFrameLine; }
bool JobTitle::isCandidateLine(std::string_view line) const {
    // A bare "\n" holds no space, so an empty line after the frame sends the steps back to
    // waiting.
    return line.find(' ') != std::string_view::npos;
}
std::string JobTitle::text() const { return _Found ? "Job Title: " + _Value : ""; }

// --- FrecuenciaNegativa -----------------------------------------------------------------------

bool FrecuenciaNegativa::revision_condition(std::string_view line, const Estructura&) {
    if (!Contiene && kAnnouncement.in(line)) {
        Contiene = true;
        // The filter must move to the second marker: a line of frequencies does not hold the
        // announcement and would otherwise be passed over.
        need(kFrequencies);
    }
    return Contiene && !_Found && kFrequencies.in(line);
}

void FrecuenciaNegativa::Definir(std::string_view line) {
    // Gaussian lists the modes from the lowest up, so the first number of the first such line is
    // the imaginary one.
    _Value = num_extract(line);
    _Found = true;
    _Active = false;
}

std::string FrecuenciaNegativa::text() const {
    return _Found ? "Imaginary frequency: " + numberText(_Value) : "";
}

// --- The simple number recognisers ------------------------------------------------------------

bool ZeroPointEnergies::revision_condition(std::string_view line, const Estructura&) {
    // This class and the other simple number recognisers differ only in marker and label; storing
    // the number is left to NumberAtributo::Definir, which ends the search at the first hit.
    return kMarker.in(line);
}
std::string ZeroPointEnergies::text() const {
    return _Found ? "Sum of electronic and zero-point Energies: " + numberText(_Value) : "";
}

bool ThermalEnthalpies::revision_condition(std::string_view line, const Estructura&) {
    return kMarker.in(line);
}
std::string ThermalEnthalpies::text() const {
    return _Found ? "Sum of electronic and thermal Enthalpies : " + numberText(_Value) : "";
}

bool Temperature::revision_condition(std::string_view line, const Estructura&) {
    // The space at the end of the marker is part of the test: "Temperature=" does not pass. The
    // pressure on the same line does no harm, as only the first number is read.
    return kMarker.in(line);
}
std::string Temperature::text() const {
    return _Found ? "Temperature: " + numberText(_Value) + "K" : "";
}

bool ThermalFreeEnthalpies::revision_condition(std::string_view line, const Estructura&) {
    return kMarker.in(line);
}
std::string ThermalFreeEnthalpies::text() const {
    return _Found ? "Sum of electronic and thermal Free Energies: " + numberText(_Value) : "";
}

bool ZeroPointCorrection::revision_condition(std::string_view line, const Estructura&) {
    return kMarker.in(line);
}
std::string ZeroPointCorrection::text() const {
    return _Found ? "Zero-point correction=" + numberText(_Value) : "";
}

bool ThermalCorrectionToEnergy::revision_condition(std::string_view line, const Estructura&) {
    return kMarker.in(line);
}
std::string ThermalCorrectionToEnergy::text() const {
    return _Found ? "Thermal correction to Energy=" + numberText(_Value) : "";
}

bool ThermalcorrectiontoEnthalpy::revision_condition(std::string_view line, const Estructura&) {
    return kMarker.in(line);
}
std::string ThermalcorrectiontoEnthalpy::text() const {
    return _Found ? "Thermal correction to Enthalpy=" + numberText(_Value) : "";
}

bool ThermalCorrectionToGibbs::revision_condition(std::string_view line, const Estructura&) {
    return kMarker.in(line);
}
std::string ThermalCorrectionToGibbs::text() const {
    return _Found ? "Thermal correction to Gibbs Free Energy: " + numberText(_Value) : "";
}

// --- The flags --------------------------------------------------------------------------------

bool IsAnOptFreq::revision_condition(std::string_view line, const Estructura&) {
    // Both words must stand side by side in this order: "#p opt freq" passes, "#p opt=ts freq"
    // does not.
    return kMarker.in(line);
}
void IsAnOptFreq::Definir(std::string_view) {
    _Value = true;
    _Found = true;
    _Active = false;
}
std::string IsAnOptFreq::text() const { return _Found ? "OPT Freq ?: True" : ""; }

bool ISThermo::revision_condition(std::string_view line, const Estructura&) {
    return kMarker.in(line);
}
void ISThermo::Definir(std::string_view) {
    _Value = true;
    _Found = true;
    _Active = false;
}
std::string ISThermo::text() const { return _Found ? "IS Thermo: True" : ""; }

bool NormalTermination::revision_condition(std::string_view line, const Estructura&) {
    return kMarker.in(line);
}
void NormalTermination::Definir(std::string_view) {
    _Value = true;
    _Found = true;
    _Active = false;
}
// Depends on the flag alone: every job without the line says so.
std::string NormalTermination::text() const { return _Value ? "" : "Error termination"; }

// --- SCF --------------------------------------------------------------------------------------

bool SCF::revision_condition(std::string_view line, const Estructura&) { return kMarker.in(line); }

// Each later line overwrites the energy, so an optimisation ends with that of its last step. A
// line that yields no number leaves the earlier energy in place.
void SCF::Definir(std::string_view line) {
    // Fields are cut at every single space, so "=  -116.1" puts the energy in field 7.
    std::size_t start = 0;
    // Seven spaces are stepped over. In " SCF Done:  E(RB3LYP) =  -116.1" the fields are "",
    // "SCF", "Done:", "", "E(RB3LYP)", "=", "" and "-116.1". With fewer than seven spaces start
    // becomes npos and eighth stays empty.
    for (int field = 0; field < 7 && start != std::string_view::npos; ++field) {
        const auto space = line.find(' ', start);
        start = space == std::string_view::npos ? space : space + 1;
    }
    std::string_view eighth;
    if (start != std::string_view::npos) {
        const auto space = line.find(' ', start);
        eighth = line.substr(start, space == std::string_view::npos ? space : space - start);
    }
    if (!eighth.empty()) {
        // A field that does not end in a digit, such as a unit, is not taken as an energy.
        if (isDigit(eighth.back())) _Value = std::string(firstMatch(eighth));
    } else if (const auto equals = line.find('='); equals != std::string_view::npos) {
        // Wide energies come with one space after "=", which leaves field 7 empty.
        const std::string_view energy = firstMatch(line.substr(equals + 1));
        if (!energy.empty()) _Value = std::string(energy);
    }
    // Set even when no energy was read; text() then shows "nan" if no earlier line gave one.
    _Found = true;
}

std::string SCF::text() const {
    if (!_Found) return {};
    return "SCF Energy: " + (_Value ? *_Value : std::string("nan"));
}

// --- MultipleFrecuenciaNegativa ---------------------------------------------------------------

bool MultipleFrecuenciaNegativa::revision_condition(std::string_view line, const Estructura&) {
    // The line announcing a single imaginary frequency is left to FrecuenciaNegativa.
    return kMarker.in(line) && line.find('1') == std::string_view::npos;
}

void MultipleFrecuenciaNegativa::Definir(std::string_view line) {
    const double count = num_extract(line);
    // Checked before anything is stored, because trunc leaves infinity unchanged and the value
    // must be a finite whole number.
    if (std::isinf(count))
        throw RecogniserError("the number of imaginary frequencies is infinite, in line " +
                              quotedLine(line));
    // 2.7 becomes 2; -0.5 truncates to -0, which would print as "-0" without the addition.
    _Value = std::trunc(count) + 0.0;  // + 0.0 turns -0 into 0
    _Found = true;
    _Active = false;
}

std::string MultipleFrecuenciaNegativa::text() const {
    if (!_Found || !_Value) return {};
    char buffer[400];  // a finite double has at most 309 integer digits
    const auto out =
        std::to_chars(buffer, buffer + sizeof buffer, *_Value, std::chars_format::fixed, 0);
    // 309 digits and a sign fit the buffer, so the conversion cannot run out of room. to_chars
    // writes no terminating zero, hence the end pointer.
    return "Number of negative frequencies: " + std::string(buffer, out.ptr);
}

// --- ChargeMultiplicity -----------------------------------------------------------------------

bool ChargeMultiplicity::revision_condition(std::string_view line, const Estructura&) {
    return kCharge.in(line) && kMultiplicity.in(line);
}

void ChargeMultiplicity::Definir(std::string_view line) {
    const NumberMatch charge = findNumberMatch(line);
    // The second search starts just behind the first match: in " Charge =  0 Multiplicity = 2" the
    // charge is at 11, so it goes on from 12. A missing charge is copied as the multiplicity, so
    // the one length test below covers both cases.
    const NumberMatch multiplicity =
        charge.length == 0 ? charge : findNumberMatch(line, charge.start + charge.length);
    if (multiplicity.length == 0)
        throw RecogniserError("fewer than two numbers in the charge and multiplicity line " +
                              quotedLine(line));
    _Value = CM{std::string(line.substr(charge.start, charge.length)),
                std::string(line.substr(multiplicity.start, multiplicity.length))};
    _Found = true;
    _Active = false;
}

std::string ChargeMultiplicity::text() const {
    if (!_Found || !_Value) return {};
    return "Charge: " + _Value->Charge + " Multiplicity: " + _Value->Multiplicity;
}

// The reference points into _Value and is valid only while that value stays in place.
const std::string& ChargeMultiplicity::Charge() const {
    if (!_Value) throw RecogniserError("no charge: the charge and multiplicity line was not found");
    return _Value->Charge;
}

const std::string& ChargeMultiplicity::Multiplicity() const {
    if (!_Value)
        throw RecogniserError("no multiplicity: the charge and multiplicity line was not found");
    return _Value->Multiplicity;
}

// --- ListaOrbitales ---------------------------------------------------------------------------

namespace {

// Once a population analysis is seen, a line matters only if it holds one of these markers.
constexpr ByteMask kOrbitalLineBytes =
    ListaOrbitales::kPopulation.bytes & ListaOrbitales::kAlphaOccupied.bytes &
    ListaOrbitales::kAlphaVirtual.bytes & ListaOrbitales::kBetaOccupied.bytes &
    ListaOrbitales::kBetaVirtual.bytes;

void appendEigenvalues(std::string& out, std::string_view header, const EigenvalueTexts& values) {
    if (!values.empty()) {
        out += header;
        out += '\n';
    }
    std::size_t i = 0;
    values.forEach([&](std::string_view value) {
        out += value;
        // Five values to a row. Texts under eight characters get a second tab so that columns line
        // up at tab stops of eight. A last row that is not full ends in a tab, without a line end.
        if (++i % 5 == 0)
            out += '\n';
        else
            out += value.size() < 8 ? "\t\t" : "\t";
    });
}

}  // namespace

namespace {

// The half-byte code of each byte a number match may hold.
constexpr auto kEigenvalueCodes = [] {
    std::array<unsigned char, 256> codes{};
    // Must keep the order of EigenvalueTexts::kBytes, which turns the codes back into characters:
    // '-' is 10 here and is read back from index 10 there. Code 15 stays free for kEnd. A byte not
    // listed gets code 0 and would come back as "0".
    constexpr std::string_view bytes = "0123456789-.+ed";
    for (std::size_t i = 0; i < bytes.size(); ++i)
        codes[static_cast<unsigned char>(bytes[i])] = static_cast<unsigned char>(i);
    return codes;
}();

}  // namespace

// The end code is what makes forEach hand out a text; without it two values would run together.
// Texts are not aligned to bytes: eight characters and the end take nine codes, so the next text
// starts in the upper half of a byte.
void EigenvalueTexts::add(std::string_view value) {
    for (const char c : value) push(kEigenvalueCodes[static_cast<unsigned char>(c)]);
    push(kEnd);
    ++count_;
}

// The counters must go with the bytes: an odd nibbles_ left behind would make the next push write
// to back() of an empty string.
void EigenvalueTexts::clear() noexcept {
    packed_.clear();
    nibbles_ = 0;
    count_ = 0;
}

void EigenvalueTexts::push(unsigned code) {
    // An even count opens a new byte and fills its lower half, the half nibble() reads for even
    // positions.
    if (nibbles_ % 2 == 0) {
        // Grown by an eighth at a time, not doubled: the last set stays as it is.
        if (packed_.size() == packed_.capacity())
            packed_.reserve(packed_.capacity() + packed_.capacity() / 8 + 16);
        packed_ += static_cast<char>(code);
    } else {
        // The upper half is still zero, so OR is enough: '-' followed by '1' gives 10 | 1 << 4 =
        // 26.
        packed_.back() = static_cast<char>(static_cast<unsigned char>(packed_.back()) | code << 4);
    }
    ++nibbles_;
}

std::vector<std::string> EigenvalueTexts::texts() const {
    std::vector<std::string> out;
    out.reserve(count_);
    // Each view is valid only during the call, so a string of its own is made from it.
    forEach([&out](std::string_view value) { out.emplace_back(value); });
    return out;
}

bool ListaOrbitales::revision_condition(std::string_view line, const Estructura&) {
    if (kPopulation.in(line)) {
        // The earlier set is never shown; its room serves the next one.
        _Value.A.clear();
        _Value.AL.clear();
        _Value.B.clear();
        _Value.BL.clear();
        ++analyses_;
        // Found from the heading on, so an analysis without any eigenvalues still counts and has a
        // text.
        _Found = true;
        _Active = true;
        Orbital_Lineactual = LineKind::None;
        // Only bytes common to all five markers may be demanded; a byte missing from one of them
        // would hide its lines, including the heading that starts the next set.
        neededBytes = kOrbitalLineBytes;
        neededPair = kEigenvalues.pair;      // in the four eigenvalue markers
        alternativePair = kPopulation.pair;  // in the fifth
        return false;
    }
    Orbital_Lineactual = LineKind::None;
    // Eigenvalues printed before the first analysis are ignored. The shared ending is tested
    // first, so most lines avoid the four longer searches.
    if (!_Found || !kEigenvalues.in(line)) return false;
    if (kAlphaOccupied.in(line))
        Orbital_Lineactual = LineKind::A;
    else if (kAlphaVirtual.in(line))
        Orbital_Lineactual = LineKind::AL;
    else if (kBetaOccupied.in(line))
        Orbital_Lineactual = LineKind::B;
    else if (kBetaVirtual.in(line))
        Orbital_Lineactual = LineKind::BL;
    return Orbital_Lineactual != LineKind::None;
}

void ListaOrbitales::Definir(std::string_view line) {
    Orbitales* last = OrbitalactualUltimo();
    if (last == nullptr) return;
    EigenvalueTexts* list = nullptr;
    switch (Orbital_Lineactual) {
    case LineKind::A: list = &last->A; break;
    case LineKind::AL: list = &last->AL; break;
    case LineKind::B: list = &last->B; break;
    case LineKind::BL: list = &last->BL; break;
    case LineKind::None: return;
    }
    // Each search resumes behind the last match until none is left. Lists that run over several
    // lines grow in print order, since nothing is cleared before the next analysis.
    for (NumberMatch m = findNumberMatch(line); m.length != 0;
         m = findNumberMatch(line, m.start + m.length))
        list->add(line.substr(m.start, m.length));
    // The kind belongs to the line just taken; lines the reader skips would all be None.
    Orbital_Lineactual = LineKind::None;
}

std::string ListaOrbitales::text() const {
    const Orbitales* last = OrbitalactualUltimo();
    if (last == nullptr) return {};
    const std::string stars(17, '*');
    std::string out =
        " \n  Last set of orbitals out of a total of: " + wholeNumberText(analyses_) + "\n";
    // The blank lines between the four lists are written even when a list is empty; a restricted
    // job, which has no beta orbitals, ends in them.
    appendEigenvalues(out, stars + " Alpha  occ. eigenvalues" + std::string(15, '*'), last->A);
    out += "\n\n";
    appendEigenvalues(out, stars + "Alpha virt. eigenvalues " + stars, last->AL);
    out += "\n\n";
    appendEigenvalues(out, stars + " Beta  occ. eigenvalue" + stars, last->B);
    out += "\n\n";
    appendEigenvalues(out, stars + "Beta virt. eigenvalues " + stars, last->BL);
    return out;
}

// --- RouteSection --------------------------------------------------------------------------

namespace {

// " -----\n": a space, then hyphens only.
bool isRouteFrame(std::string_view line) {
    // Seven bytes are the least: the space, five hyphens and the line end. This also keeps size()
    // - 2 from wrapping.
    if (line.size() < 7 || line[0] != ' ' || line.back() != '\n') return false;
    const std::string_view hyphens = line.substr(1, line.size() - 2);
    return hyphens.find_first_not_of('-') == std::string_view::npos;
}

}  // namespace

// The line that broke the sequence is itself tried as an opening frame, so a frame directly after
// another one still starts a route.
void RouteSection::restart(std::string_view line) {
    pending_.clear();
    lines_ = 0;
    step_ = isRouteFrame(line) ? Step::AfterFrame : Step::Waiting;
    // Past the frame the mask must be empty, since a route line need not hold a hyphen and would
    // be skipped.
    neededBytes = step_ == Step::Waiting ? kFrameBytes : ByteMask{};
}

bool RouteSection::revision_condition(std::string_view line, const Estructura&) {
    switch (step_) {
    case Step::Waiting: restart(line); return false;
    case Step::AfterFrame:
        if (line.size() >= 2 && line[0] == ' ' && line[1] == '#') {
            step_ = Step::Inside;
            // Drops the leading space and the line end: " #P opt\n" has 8 bytes, and 6 are taken
            // from position 1, "#P opt".
            pending_ = line.substr(1, line.size() - 2);
            lines_ = 1;
            return false;
        }
        restart(line);
        return false;
    case Step::Inside:
        // Tested before the joining below, because a frame also begins with a space and would be
        // added to the route.
        if (isRouteFrame(line)) return true;
        // The "#" line counts as the first, so a twenty-first line without a closing frame
        // abandons the route. The empty test must come before line[0].
        if (++lines_ > kMaxLines || line.empty() || line[0] != ' ') {
            restart(line);
            return false;
        }
        // Joined with nothing between, so a word split as "i" and "ntegral" is whole again. For a
        // line of one space size() - 2 wraps, but substr stops at the end and adds nothing.
        pending_ += line.substr(1, line.size() - 2);
        return false;
    }
    return false;
}

// The closing frame is not needed: the route is already complete in pending_. step_ stays at
// Inside, as clearing _Active ends this recogniser's work.
void RouteSection::Definir(std::string_view) {
    _Value = std::move(pending_);
    _Found = true;
    _Active = false;
}

}  // namespace kinetra
