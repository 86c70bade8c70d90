// SPDX-License-Identifier: MIT
#include "text/SafeText.h"

#include "text/Utf8.h"

namespace kinetra {
namespace {

// Two routines rewrite text for display, one for a terminal and one for a CSV cell, and they share
// no state. The terminal one walks the bytes once: ASCII is judged alone, while a longer sequence
// must pass the UTF-8 check before it is decoded and tested as a control. The CSV one adds the
// apostrophe first and decides on quoting from the result.
constexpr char kHex[] = "0123456789abcdef";

void appendByte(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

void appendCodePoint(std::string& out, char32_t code) {
    out += "\\u";
    // Four digits hold every code point isControl accepts, the highest being U+2069.
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xf];
}

// The length of the UTF-8 sequence its first byte begins, or 0 for a byte that begins none.
std::size_t sequenceLength(unsigned char first) {
    if (first >= 0xC2 && first <= 0xDF) return 2;
    if (first >= 0xE0 && first <= 0xEF) return 3;
    if (first >= 0xF0 && first <= 0xF4) return 4;
    return 0;
}

// Needs a sequence already checked as valid, of 2 to 4 bytes. C2 9B gives 0x02 << 6 | 0x1B = 0x9B.
char32_t decoded(std::string_view sequence) {
    const auto first = static_cast<unsigned char>(sequence[0]);
    char32_t code = first & (sequence.size() == 2 ? 0x1F : sequence.size() == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < sequence.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return code;
}

// C1 controls (U+0080 to U+009F, CSI among them) and the marks that reorder shown text.
bool isControl(char32_t code) {
    return (code >= 0x80 && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string escapeControl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                appendByte(out, byte);
            else
                out += text[i];
            ++i;
            continue;
        }
        const std::size_t length = sequenceLength(byte);
        const std::string_view sequence = text.substr(i, length);
        // The zero length needs its own test, since an empty sequence passes invalidUtf8At.
        if (length == 0 || sequence.size() < length ||
            invalidUtf8At(sequence) != std::string_view::npos) {
            appendByte(out, byte);
            // Moves one byte only, so a character after a broken lead byte survives: E2 then "A"
            // gives "\xe2A".
            ++i;
            continue;
        }
        if (const char32_t code = decoded(sequence); isControl(code))
            appendCodePoint(out, code);
        else
            out += sequence;
        i += length;
    }
    return out;
}

std::string csvTextField(std::string_view text) {
    std::string cell;
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        cell = "'";
    cell += text;
    if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
    std::string out = "\"";
    // The one-byte view points at the loop's own c, which outlives the append.
    for (const char c : cell) out += c == '"' ? std::string_view("\"\"") : std::string_view(&c, 1);
    return out + "\"";
}

}  // namespace kinetra
