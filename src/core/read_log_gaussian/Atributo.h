// SPDX-License-Identifier: MIT
#pragma once
// The recogniser family: each recogniser watches the lines of one Gaussian job and takes one
// value out of them. Names follow docs/glossary.md.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "error/KinetraError.h"
#include "text/NumberText.h"

namespace kinetra {

class Estructura;

/// A marked line without the number or field that its recogniser needs.
class RecogniserError : public KinetraError {
public:
    using KinetraError::KinetraError;
};

/// Which kinds of byte occur in a text, one bit per kind: each letter, the digit 1, the other
/// digits, space, - . = : % # and LF, bytes from 0x80 up, and everything else. A line lacking
/// one of a marker's kinds cannot hold the marker, so the reader skips the search.
struct ByteMask {
    static constexpr int kNonAsciiBit = 62;

    std::uint64_t bits = 0;

    static constexpr std::uint64_t bitOf(unsigned char c) noexcept {
        if (c >= 'a' && c <= 'z') return std::uint64_t{1} << (c - 'a');
        if (c >= 'A' && c <= 'Z') return std::uint64_t{1} << (26 + c - 'A');
        constexpr std::string_view kOwnBits = "1 -.=:%#\n";  // bits 52, 54.., digits 53
        if (c >= '0' && c <= '9' && c != '1') return std::uint64_t{1} << 53;
        const auto own = kOwnBits.find(static_cast<char>(c));
        if (own != std::string_view::npos) return std::uint64_t{1} << (own == 0 ? 52 : 53 + own);
        return std::uint64_t{1} << (c >= 0x80 ? kNonAsciiBit : 63);
    }

    static constexpr ByteMask of(std::string_view text) noexcept {
        ByteMask mask;
        for (const char c : text) mask.add(static_cast<unsigned char>(c));
        return mask;
    }
    /// Every bit set: practically every line lacks some of them and is skipped. Only recognisers
    /// that accept no line at all need it.
    static constexpr ByteMask all() noexcept { return {~std::uint64_t{0}}; }

    constexpr void add(unsigned char c) noexcept { bits |= bitOf(c); }
    constexpr bool containsAll(ByteMask need) const noexcept { return (need.bits & ~bits) == 0; }
    constexpr bool ascii() const noexcept { return ((bits >> kNonAsciiBit) & 1u) == 0; }
    constexpr ByteMask operator&(ByteMask other) const noexcept { return {bits & other.bits}; }
    constexpr ByteMask operator|(ByteMask other) const noexcept { return {bits | other.bits}; }
    constexpr bool operator==(const ByteMask&) const = default;
};

/// Two bytes side by side that every line a recogniser looks at holds (second 0: one byte;
/// first 0: none). The reader finds them a chunk at a time and offers only the lines that hold
/// them, so they come from the rarest place of a marker.
struct BytePair {
    char first = 0;
    char second = 0;

    constexpr bool none() const noexcept { return first == 0; }
    constexpr bool operator==(const BytePair&) const = default;
};

/// How rare a byte is in Gaussian output: 0 for the rarest. Counted over the lines of real
/// outputs; bytes they never hold (and non-ASCII ones) count as rarest.
constexpr int byteCommonness(char c) noexcept {
    constexpr std::string_view kRarestFirst =
        "&|@%^#'?\\><;[]\"jQ*_zZYJKqW!VkUw/LbBGXTOH,Ph()+yFAxvNfIMR:pudgSmcECslr=inotDa8e9756"
        "-4321 0.\r\n";
    const auto at = kRarestFirst.find(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

/// A fixed text searched for anywhere in a line. The search starts from its rarest byte in
/// Gaussian output (a capital or a sign rather than a space, a digit or a hyphen).
class Marker {
public:
    constexpr explicit Marker(std::string_view markerText) noexcept
        : text(markerText),
          bytes(ByteMask::of(markerText)),
          pair(rarestPair(markerText)),
          anchor_(rarestIndex(markerText)) {}

    bool in(std::string_view line) const noexcept;

    /// The pair the reader looks for to find lines holding `s`: the first of the shared pairs
    /// that `s` holds, else the two neighbouring bytes whose rarer byte is rarest (line ends
    /// left out).
    static constexpr BytePair rarestPair(std::string_view s) noexcept {
        // Pairs few lines of real outputs hold (counted over them: "d:" one line in 2,500,
        // "In" one in 26), several of them held by more than one marker, so that markers
        // anchored on the same pair cost the reader one search; earlier ones win.
        constexpr std::string_view kSharedPairs[] = {"d:", "Su", "rm", "Te", "Ze", "eq",
                                                     "SC", "Mu", "ei", "ys", "%c"};
        for (const std::string_view shared : kSharedPairs)
            if (s.find(shared) != std::string_view::npos) return {shared[0], shared[1]};
        const auto lineEnd = [](char c) { return c == '\n' || c == '\r'; };
        BytePair best;
        int bestKey = 1 << 20;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (lineEnd(s[i])) continue;
            const bool hasNext = i + 1 < s.size() && !lineEnd(s[i + 1]);
            const int a = byteCommonness(s[i]);
            const int b = hasNext ? byteCommonness(s[i + 1]) : 1 << 10;
            const int key = std::min(a, b) * 1024 + std::max(a, b);
            if (key < bestKey) {
                bestKey = key;
                best = {s[i], hasNext ? s[i + 1] : '\0'};
            }
        }
        return best;
    }

    std::string_view text;
    ByteMask bytes;
    BytePair pair;  // rarestPair(text)

private:
    static constexpr int rarity(char c) noexcept {
        if (c == ' ') return 0;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') return 1;
        if (c >= 'a' && c <= 'z') return 2;
        return 3;
    }
    static constexpr std::size_t rarestIndex(std::string_view s) noexcept {
        std::size_t best = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            if (rarity(s[i]) > rarity(s[best])) best = i;
        return best;
    }
    std::size_t anchor_;
};

/// Lines a recogniser keeps as text without being offered them one by one (see
/// Atributo::unofferedLines), each with its line end, up to a limit: past it they are dropped
/// and the sink says so.
class LineSink {
public:
    void add(std::string_view line) {
        if (line.size() >= limit_ - text_.size()) {  // text_ never passes limit_
            overflowed_ = true;
            return;
        }
        text_.append(line);
        if (line.empty() || line.back() != '\n') text_ += '\n';
    }

    /// From now on the text holds at most `bytes` more.
    void limitGrowth(std::size_t bytes) noexcept {
        limit_ = text_.size() + bytes;
        overflowed_ = false;
    }
    bool overflowed() const noexcept { return overflowed_; }
    const std::string& text() const noexcept { return text_; }
    std::string& text() noexcept { return text_; }

private:
    std::string text_;
    std::size_t limit_ = 0;
    bool overflowed_ = false;
};

class Atributo {
public:
    static constexpr std::string_view kNumberPattern = R"(([-+]?[0-9]*\.?[0-9]*e?[0-9]*d?[0-9]+))";

    Atributo() = default;
    Atributo(const Atributo&) = delete;
    Atributo& operator=(const Atributo&) = delete;
    virtual ~Atributo() = default;

    /// The first number match of the line as a double (1e999 reads as inf).
    /// Throws RecogniserError when there is none or it does not read as a decimal number.
    static double num_extract(std::string_view line);
    /// Every number match of the line, left to right, as text.
    static std::vector<std::string> numbers_extract(std::string_view line);

    bool active() const noexcept { return _Active; }
    long long set_line_num(long long num) noexcept {
        _LineNum = num;
        return num;
    }

    /// Does this line concern the recogniser? `line` keeps its line end (LF).
    virtual bool revision_condition(std::string_view line, const Estructura& actual) = 0;
    /// Where the reader appends the lines of the job that it does not offer the recogniser;
    /// none (the default): they are left out. Asked again whenever the needs change; while it
    /// gives one, neededBytes stays empty, so every line the reader looks at is offered. A block
    /// of rows kept as text costs the reader one copy a row instead of an offer.
    virtual LineSink* unofferedLines() noexcept { return nullptr; }

    bool _Active = true;
    bool _Found = false;
    /// The reader calls revision_condition only for lines holding the pair side by side when
    /// it is set (or else alternativePair, when that is set too) and all the bytes of
    /// neededBytes: in the recogniser's current state, any other line would be answered false
    /// and change nothing. All empty: every line is offered. (The pairs sit beside the flags,
    /// where they take no room.)
    BytePair neededPair;
    BytePair alternativePair;
    ByteMask neededBytes;
    std::optional<long long> _LineNum;  // not set until a line is accepted

protected:
    /// From now on only lines holding the marker matter.
    constexpr void need(const Marker& marker) noexcept {
        neededBytes = marker.bytes;
        neededPair = marker.pair;
        alternativePair = {};
    }
};

/// A line as error messages quote it: in double quotes, without its line end, cut when long.
std::string quotedLine(std::string_view line);

/// Where the first number match of `line` at or after `from` starts, and its length (0: none).
struct NumberMatch {
    std::size_t start = 0;
    std::size_t length = 0;
};
NumberMatch findNumberMatch(std::string_view line, std::size_t from = 0) noexcept;

/// The keyword recogniser: the first number of the first line holding the keyword.
class AtributoGeneric : public Atributo {
public:
    explicit AtributoGeneric(std::optional<std::string> palabra_a_buscar = std::nullopt,
                             std::optional<std::string> separator = std::nullopt);

    bool revision_condition(std::string_view line, const Estructura& actual) override;
    /// Throws RecogniserError (through num_extract) on a keyword line without a number.
    virtual void Definir(std::string_view line);
    /// The text form; empty until something is found.
    virtual std::string text() const;

    /// The number taken; NaN when nothing was found.
    double getValue() const noexcept { return _Value; }
    /// The value, or the whole number 0 when it is NaN.
    Number no_nan_value() const noexcept;

    // Only extra keyword recognisers have them; a null pointer costs every other recogniser
    // of every job eight bytes where an optional string took forty.
    std::unique_ptr<const std::string> PalabraABuscar;
    std::unique_ptr<const std::string> _Separator;
    double _Value = std::numeric_limits<double>::quiet_NaN();
};

/// Descriptor of an extra keyword recogniser handed to Estructura::add.
class AtributoString {
public:
    AtributoString(std::string nombre_atributo, std::string separator)
        : nombre_atributo(std::move(nombre_atributo)), separator(std::move(separator)) {}

    const std::string nombre_atributo;
    const std::string separator;
};

}  // namespace kinetra
