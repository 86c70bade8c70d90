// SPDX-License-Identifier: MIT
#include "read_log_gaussian/Atributo.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/DecimalNumber.h"

namespace kinetra {
namespace {

// Scans lines for decimal numbers and builds the keyword recogniser on that scan. findNumberMatch
// steps to a byte a number can start with and matchLengthAt measures the match there; num_extract
// turns the first match into a double, while numbers_extract keeps the matches as text. The
// AtributoGeneric constructor sets the masks by which the reader skips lines, revision_condition
// accepts a line, and Definir then stores its number and clears _Active. Marker::in is a separate
// search for fixed text.
constexpr bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Length of the longest number match starting at `pos`, 0 when none starts there. After the
// optional sign the pattern admits digits with at most one '.', then one 'e', then one 'd', in
// that order, and must end in a digit; so the longest match ends at the last digit of that run.
std::size_t matchLengthAt(std::string_view line, std::size_t pos) noexcept {
    std::size_t i = pos;
    // Reads line[pos] unchecked, so pos must lie inside the line, as the loop in findNumberMatch
    // ensures.
    if (line[i] == '+' || line[i] == '-') ++i;
    int stage = 0;  // 1 once '.' is taken, 2 once 'e' is, 3 once 'd' is
    std::size_t end = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (isDigit(c)) {
            end = i + 1;
            continue;
        }
        const int next = c == '.' ? 1 : c == 'e' ? 2 : c == 'd' ? 3 : 0;
        // A byte outside the pattern has next 0 and ends the run, as does a letter out of order:
        // "1d2e3" stops at the e and gives "1d2".
        if (next <= stage) break;
        stage = next;
    }
    return end == 0 ? 0 : end - pos;
}

}  // namespace

std::string quotedLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    std::size_t shown = std::min<std::size_t>(line.size(), 100);
    // A two-byte character at offsets 99 and 100 moves the cut back to 99, so the whole character
    // is left out.
    while (shown < line.size() && (static_cast<unsigned char>(line[shown]) & 0xC0) == 0x80)
        --shown;  // never cut a UTF-8 sequence in two
    std::string text = "\"" + std::string(line.substr(0, shown));
    return text + (shown < line.size() ? "...\"" : "\"");
}

bool Marker::in(std::string_view line) const noexcept {
    const std::size_t n = text.size();
    // An empty marker is in every line; returning here also keeps text[anchor_] from being read.
    if (n == 0) return true;
    if (line.size() < n) return false;
    const char key = text[anchor_];
    const char* p = line.data() + anchor_;
    // With n = 3, anchor_ = 1 and a 10-byte line this is offset 8: a key found later would make
    // the memcmp run past the line's end.
    const char* const last = line.data() + (line.size() - n) + anchor_;  // last place for key
    while (p <= last) {
        p = static_cast<const char*>(std::memchr(p, key, static_cast<std::size_t>(last - p) + 1));
        if (p == nullptr) return false;
        if (std::memcmp(p - anchor_, text.data(), n) == 0) return true;
        ++p;
    }
    return false;
}

// The bytes a number match can start with.
constexpr auto kNumberStarts = [] {
    std::array<bool, 256> starts{};
    for (const char c : std::string_view("0123456789-+.ed"))
        starts[static_cast<unsigned char>(c)] = true;
    return starts;
}();

NumberMatch findNumberMatch(std::string_view line, std::size_t from) noexcept {
    for (std::size_t p = from; p < line.size(); ++p) {
        if (!kNumberStarts[static_cast<unsigned char>(line[p])]) continue;
        // A start byte alone is no match: in "-x5" the '-' gives length 0 and the scan goes on to
        // "5".
        if (const std::size_t length = matchLengthAt(line, p)) return {p, length};
    }
    return {line.size(), 0};
}

double Atributo::num_extract(std::string_view line) {
    const NumberMatch m = findNumberMatch(line);
    if (m.length == 0) throw RecogniserError("no number in line " + quotedLine(line));
    const std::string_view match = line.substr(m.start, m.length);
    // The pattern admits a d, so "1d5" is matched whole and refused here; later numbers of the
    // line are not tried.
    if (match.find('d') != std::string_view::npos)
        throw RecogniserError("\"" + std::string(match) +
                              "\" is not a decimal number (d is no exponent), in line " +
                              quotedLine(line));
    // "digits[.digits][e digits]" after the sign.
    std::string_view body = match;
    const bool negative = body.front() == '-';
    if (body.front() == '-' || body.front() == '+') body.remove_prefix(1);
    const std::string_view mantissa = body.substr(0, body.find('e'));
    // The pattern also matches "e5" and ".e5", whose mantissas are empty and ".".
    if (mantissa.find_first_of("0123456789") == std::string_view::npos)
        throw RecogniserError("\"" + std::string(match) +
                              "\" has no digit before its exponent, in line " + quotedLine(line));
    const std::optional<double> magnitude = nearestDouble(body);
    if (!magnitude)
        throw RecogniserError("\"" + std::string(match) + "\" is not a decimal number, in line " +
                              quotedLine(line));
    return negative ? -*magnitude : *magnitude;
}

std::vector<std::string> Atributo::numbers_extract(std::string_view line) {
    std::vector<std::string> texts;
    // Each search resumes where the last match ended, so "1.2.3" gives "1.2" and ".3".
    for (NumberMatch m = findNumberMatch(line); m.length != 0;
         m = findNumberMatch(line, m.start + m.length))
        texts.emplace_back(line.substr(m.start, m.length));
    return texts;
}

AtributoGeneric::AtributoGeneric(std::optional<std::string> palabra_a_buscar,
                                 std::optional<std::string> separator)
    : PalabraABuscar(palabra_a_buscar
                         ? std::make_unique<const std::string>(std::move(*palabra_a_buscar))
                         : nullptr),
      _Separator(separator ? std::make_unique<const std::string>(std::move(*separator)) : nullptr) {
    // Must agree with the test in revision_condition: a mask stricter than that test would make
    // the reader skip lines it accepts.
    const bool acceptsLines = PalabraABuscar && (!_Separator || _Separator->empty());
    neededBytes = acceptsLines ? ByteMask::of(*PalabraABuscar) : ByteMask::all();
    if (acceptsLines) neededPair = Marker::rarestPair(*PalabraABuscar);
}

bool AtributoGeneric::revision_condition(std::string_view line, const Estructura&) {
    if (!PalabraABuscar || (_Separator && !_Separator->empty())) return false;
    return line.find(*PalabraABuscar) != std::string_view::npos;
}

void AtributoGeneric::Definir(std::string_view line) {
    if (!PalabraABuscar || line.find(*PalabraABuscar) == std::string_view::npos) return;
    // Throws before the flags change, so a failed line leaves the recogniser active and unfound.
    // The whole line is scanned, so a number ahead of the keyword is the one taken.
    _Value = num_extract(line);
    _Active = false;
    _Found = true;
}

std::string AtributoGeneric::text() const {
    if (!_Found || !PalabraABuscar) return {};
    return *PalabraABuscar + " = " + numberText(_Value);
}

Number AtributoGeneric::no_nan_value() const noexcept {
    if (std::isnan(_Value)) return Number{0.0, true};
    return Number{_Value, false};
}

}  // namespace kinetra
