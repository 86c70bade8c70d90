// SPDX-License-Identifier: MIT
#include "text/BoxNumber.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "text/DecimalNumber.h"

namespace kinetra {
namespace {

// A fixed set of six characters, so the result does not depend on the C locale as std::isspace
// does.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only `text` is folded to lower case; `lower` must already be in lower case or nothing matches.
bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
               // The cast matters: std::tolower is undefined for a negative char, which a
               // non-ASCII byte can be.
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

[[noreturn]] void reject(std::string_view text) {
    throw BoxNumberError("Not a number: '" + std::string(text) + "'");
}

// Counts the digits of `text` from `pos` on and moves past them.
std::size_t skipDigits(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    return pos - start;
}

// digits [. digits] [(e|E) [sign] digits], at least one mantissa digit; nothing else.
bool isDecimal(std::string_view body) {
    // Either side of the point may lack digits, so "5." and ".5" pass while "." fails. "1e" fails
    // for want of exponent digits, and "1.2.3" fails at the end because scanning stops at the
    // second point.
    std::size_t pos = 0;
    std::size_t mantissaDigits = skipDigits(body, pos);
    if (pos < body.size() && body[pos] == '.') {
        ++pos;
        mantissaDigits += skipDigits(body, pos);
    }
    if (mantissaDigits == 0) return false;
    if (pos < body.size() && (body[pos] == 'e' || body[pos] == 'E')) {
        ++pos;
        if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) ++pos;
        if (skipDigits(body, pos) == 0) return false;
    }
    return pos == body.size();
}

// The value of a number without its sign, or nothing when the text is no number.
std::optional<double> unsignedValue(std::string_view body) {
    // The words are tested first because isDecimal would turn them down.
    if (equalsIgnoringCase(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
    if (equalsIgnoringCase(body, "inf") || equalsIgnoringCase(body, "infinity"))
        return std::numeric_limits<double>::infinity();
    // nearestDouble alone would accept a minus sign, so without this check "--5" would lose one
    // sign in parseBoxNumber and still read as a number.
    if (!isDecimal(body)) return std::nullopt;
    return nearestDouble(body);
}

}  // namespace

double parseBoxNumber(std::string_view text) {
    // Only a truly empty text is 0.0; one of spaces alone is trimmed to nothing further down and
    // rejected.
    if (text.empty()) return 0.0;
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isSpace(text[first])) ++first;
    while (last > first && isSpace(text[last - 1])) --last;
    std::string_view body = text.substr(first, last - first);
    bool negative = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        // One sign is taken off here, after trimming, so white space between sign and digits, as
        // in "- 5", is rejected. Errors quote the untrimmed text.
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (body.empty()) reject(text);
    const std::optional<double> value = unsignedValue(body);
    if (!value) reject(text);
    return negative ? -*value : *value;
}

}  // namespace kinetra
