// SPDX-License-Identifier: MIT
#pragma once
// The prefilter of a reader on the line source: each recogniser names a byte pair (or a byte)
// of the marker it waits for, and the search finds, sixteen bytes at a time over the chunk the
// line source holds, the next place where a wanted one starts. A line without one is only
// counted: no recogniser could take it. A recogniser inside a block of rows wants every line.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "job/LineSource.h"

namespace kinetra {

/// Two bytes side by side that every line of a marker holds; `second` 0: one byte.
struct LineAnchor {
    char first = 0;
    char second = 0;

    constexpr bool contains(std::string_view text) const noexcept {
        const char pair[2] = {first, second};
        return text.find(std::string_view(pair, second == 0 ? 1 : 2)) != std::string_view::npos;
    }
};

/// Which anchors of a reader's table are wanted (bit i: anchor i), or every line.
struct LineWants {
    std::uint32_t anchors = 0;
    bool everyLine = false;

    constexpr void add(unsigned anchor) noexcept { anchors |= std::uint32_t{1} << anchor; }
    constexpr bool operator==(const LineWants&) const = default;
};

class AnchorSearch {
public:
    /// `anchors` is the reader's table (at most 32), kept by reference. At most 12 pairs and 8
    /// single bytes are searched at once; past that every line is taken.
    AnchorSearch(const LineSource& lines, std::span<const LineAnchor> anchors)
        : lines_(lines), table_(anchors) {}

    /// From the next line asked about on, these are wanted.
    void want(LineWants wants) noexcept {
        if (wants == wants_) return;
        wants_ = wants;
        dirty_ = true;
    }

    /// Does a wanted anchor start in the line [begin, end), or are all lines wanted? Lines
    /// come in order; after a change of wants the same line may be asked again.
    bool inLine(std::uint64_t begin, std::uint64_t end) noexcept {
        if (wants_.everyLine) return true;
        if (dirty_) {
            rebuild();
            searchFrom(begin);
        }
        if (overflow_) return true;
        if (next_ >= end) return false;
        searchFrom(end);
        return true;
    }

    /// The first place at or after the last line asked about where a wanted anchor may start
    /// (a lower bound); the lines that end before it hold none. Only when not every line is
    /// wanted.
    std::uint64_t next() const noexcept { return next_; }

private:
    using Bytes16 = bytes16::Bytes16;
    static constexpr std::size_t kMaxPairs = 12;

    // A single byte is searched with memchr, which runs through a chunk many times faster
    // than the pair search: the place it found is kept until a line passes it.
    struct SingleByte {
        char byte;
        std::uint64_t at;  // the next place holding it, or a lower bound
    };

    void rebuild() noexcept {
        pairs_ = 0;
        singles_ = 0;
        overflow_ = false;
        for (std::size_t i = 0; i < table_.size() && i < 32; ++i) {
            if (((wants_.anchors >> i) & 1u) == 0) continue;
            const LineAnchor& a = table_[i];
            if (searched(a)) continue;  // two markers may share an anchor
            if (a.second == 0 ? singles_ == singleBytes_.size() : pairs_ == kMaxPairs) {
                overflow_ = true;  // more than the search holds: every line, to be safe
            } else if (a.second == 0) {
                singleBytes_[singles_++] = {a.first, 0};
            } else {
                firsts_[pairs_] = bytes16::splat(a.first);
                seconds_[pairs_++] = bytes16::splat(a.second);
            }
        }
        pairsAt_ = 0;  // to be searched afresh
        dirty_ = false;
    }

    bool searched(const LineAnchor& a) const noexcept {
        for (std::size_t i = 0; i < singles_; ++i)
            if (a.second == 0 && singleBytes_[i].byte == a.first) return true;
        for (std::size_t i = 0; i < pairs_; ++i)
            if (a.second != 0 && firsts_[i][0] == static_cast<unsigned char>(a.first) &&
                seconds_[i][0] == static_cast<unsigned char>(a.second))
                return true;
        return false;
    }

    // Moves every search that has not passed `from` to the next place at or after it, and
    // next_ to the first of them.
    void searchFrom(std::uint64_t from) noexcept {
        if (pairsAt_ < from) pairsAt_ = searchPairs(from);
        std::uint64_t next = pairsAt_;
        const std::uint64_t base = lines_.base();
        const std::size_t end = lines_.size();
        for (std::size_t i = 0; i < singles_; ++i) {
            SingleByte& single = singleBytes_[i];
            if (single.at < from) {
                const auto start = static_cast<std::size_t>(from - base);
                const void* hit = std::memchr(lines_.data() + start, single.byte, end - start);
                single.at =
                    base +
                    (hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - lines_.data())
                         : end);
            }
            next = std::min(next, single.at);
        }
        next_ = next;
    }

    // The first place at or after `from` where a wanted pair starts; when the bytes read do
    // not settle it, a lower bound (a pair may start at the last byte read).
    std::uint64_t searchPairs(std::uint64_t from) const noexcept {
        const std::uint64_t base = lines_.base();
        const std::size_t end = lines_.size();
        const auto start = static_cast<std::size_t>(from - base);
        if (pairs_ == 0) return ~std::uint64_t{0};
        const std::size_t found = kSearchers[pairs_](*this, lines_.data(), start, end);
        return base + (found < end ? found : std::max<std::size_t>(start, end == 0 ? 0 : end - 1));
    }

    // The bytes of [at, at + 16) where one of the K pairs starts, marked (top bit set).
    template <std::size_t K>
    static Bytes16 hitsAt(const AnchorSearch& search, const char* at) noexcept {
        const Bytes16 here = bytes16::load16(at);
        const Bytes16 next = bytes16::load16(at + 1);
        Bytes16 hits{};
#pragma GCC unroll 16
        for (std::size_t i = 0; i < K; ++i)
            hits |= reinterpret_cast<Bytes16>((here == search.firsts_[i]) &
                                              (next == search.seconds_[i]));
        return hits;
    }

    // The first index in [p, end) where one of the K pairs starts, or end; once per K so that
    // the pair loop unrolls.
    template <std::size_t K>
    static std::size_t searchFor(const AnchorSearch& search, const char* data, std::size_t p,
                                 std::size_t end) noexcept {
        for (; p < end; p += 32) {  // two blocks a step, one test
            const Bytes16 first = hitsAt<K>(search, data + p);
            const Bytes16 second = hitsAt<K>(search, data + p + 16);
            if (bytes16::firstMarked(first | second) == 16) continue;
            const unsigned k = bytes16::firstMarked(first);
            return p + (k < 16 ? k : 16 + bytes16::firstMarked(second));
        }
        return end;
    }

    using Searcher = std::size_t (*)(const AnchorSearch&, const char*, std::size_t, std::size_t);
    static constexpr auto kSearchers = []<std::size_t... K>(std::index_sequence<K...>) {
        return std::array<Searcher, sizeof...(K)>{&searchFor<K>...};
    }
    (std::make_index_sequence<kMaxPairs + 1>{});

    const LineSource& lines_;
    std::span<const LineAnchor> table_;
    LineWants wants_;
    bool dirty_ = true;
    std::uint64_t next_ = 0;  // the first place any wanted anchor starts at, or a lower bound
    std::array<Bytes16, kMaxPairs> firsts_{};  // of the pairs
    std::array<Bytes16, kMaxPairs> seconds_{};
    std::size_t pairs_ = 0;
    std::uint64_t pairsAt_ = 0;  // the pair search's place
    std::array<SingleByte, 8> singleBytes_{};
    std::size_t singles_ = 0;
    bool overflow_ = false;
};

}  // namespace kinetra
