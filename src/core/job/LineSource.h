// SPDX-License-Identifier: MIT
#pragma once
// What every reader does before its recognisers see a line: open the file (refusing what is not
// a regular file), read it a chunk at a time, split it into lines, keep to the limits and name
// the place of a failure. Kept in a header: the Gaussian reader's anchor search reads the
// splitter's buffer, and the splitter's calls must inline into its loop to keep its speed.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "job/SourceProgram.h"

namespace kinetra {

// No output of either program has a line this long or this many jobs: past them the input is
// something else (a binary, /dev/zero, a pasted concatenation), and reading on would only fill
// memory.
inline constexpr std::size_t kMaxLineBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxJobs = 100000;

struct ReadLimits {
    std::size_t maxJobs = kMaxJobs;
};

/// Fills `buffer` with up to `size` bytes and says how many; 0 only at the end of the input.
using ChunkReader = std::function<std::size_t(char* buffer, std::size_t size)>;

/// The input could not be read, or a line is too long; the reader puts the place of the line
/// being read before the text.
class InputFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string errnoText(int error);

/// "more than 100,000 jobs: no Gaussian output holds so many", for the job past `limit`.
std::string tooManyJobs(std::size_t limit, SourceProgram program);

/// An output file opened for reading. Throws ReadError when the path is not a regular file
/// (a FIFO would block the open) or cannot be opened.
class InputFile {
public:
    InputFile(const std::string& path, SourceProgram program);

    /// Reads the file; throws InputFailure ("cannot read: ...").
    ChunkReader chunks() const;

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

/// Reads `input`; throws InputFailure when the stream fails.
ChunkReader streamChunks(std::istream& input);

// Sixteen bytes at a time, in the compiler's own vector type: SSE2 on x86-64, whatever the
// target has elsewhere.
namespace bytes16 {

using Bytes16 = unsigned char __attribute__((vector_size(16)));

inline Bytes16 load16(const char* p) noexcept {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Bytes16 splat(char c) noexcept { return Bytes16{} + static_cast<unsigned char>(c); }

// One bit per byte of `v`, set where the byte's top bit is (compare results are all ones).
// On x86-64 SSE2 is always there and does it in one instruction.
inline unsigned topBits(Bytes16 v) noexcept {
#if defined(__SSE2__)
    return static_cast<unsigned>(
        __builtin_ia32_pmovmskb128(reinterpret_cast<char __attribute__((vector_size(16)))>(v)));
#else
    unsigned bits = 0;
    for (int i = 0; i < 16; ++i) bits |= static_cast<unsigned>(v[i] >> 7) << i;
    return bits;
#endif
}

// Index of the first byte of `v` whose top bit is set (a compare's hit), or 16.
inline unsigned firstMarked(Bytes16 v) noexcept {
    return static_cast<unsigned>(std::countr_zero(topBits(v) | 0x10000u));
}

}  // namespace bytes16

// The set bits of `x`, in a few arithmetic steps: x86-64 without the POPCNT instruction makes
// std::popcount a library call.
constexpr unsigned countBits(std::uint64_t x) noexcept {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<unsigned>((x * 0x0101010101010101u) >> 56);
}

// Splits the input into lines, one chunk at a time. LF, CR LF and a lone CR each end a line and
// are handed on as one LF; the last line may have none. Memory: one chunk, or the longest line.
// Places are counted from the start of the input, so they outlive a refill.
class LineSource {
public:
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
    // Whole-chunk searches may read this far past the bytes read.
    static constexpr std::size_t kSlack = 64;

    /// `name` and `program` only word the failures.
    LineSource(const ChunkReader& readChunk, std::string name, SourceProgram program)
        : readChunk_(readChunk),
          name_(std::move(name)),
          program_(program),
          buffer_(std::make_unique<char[]>(kChunkBytes + kSlack)),
          capacity_(kChunkBytes) {}

    /// The next line with its LF, valid until the next call; false once the input is used up.
    /// `begin` and `end` are the places of its first byte and of its line end.
    bool next(std::string_view& line, std::uint64_t& begin, std::uint64_t& end) {
        for (;;) {
            const std::size_t lineEnd = locateLineEnd();
            if (lineEnd < end_) {
                begin = base_ + begin_;
                end = base_ + lineEnd;
                // Not yet when a CR is the last byte read: its LF may come with the next chunk.
                if (buffer_[lineEnd] == '\n' || lineEnd + 1 < end_ || eof_)
                    return take(line, lineEnd);
            } else if (eof_) {
                if (begin_ == end_) return false;
                begin = base_ + begin_;
                end = base_ + end_;
                line = std::string_view(buffer_.get() + begin_, end_ - begin_);
                begin_ = end_;
                return true;
            }
            refill();
        }
    }

    /// The same without the places and without the LF.
    bool next(std::string_view& line) {
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
        if (!next(line, begin, end)) return false;
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        return true;
    }

    /// Passes over the lines read that end before `place` without handing them out, as many
    /// calls of next() would, and says how many they were: a reader skips the lines that hold
    /// nothing its recognisers want, sixteen bytes at a time.
    std::size_t skipTo(std::uint64_t place) noexcept {
        using namespace bytes16;
        if (place <= base_ + begin_) return 0;
        std::size_t stop = std::min<std::uint64_t>(place - base_, end_);
        // A CR as the last byte looked at may begin a CR LF: next() takes that line.
        if (stop > begin_ && buffer_[stop - 1] == '\r') --stop;
        std::size_t count = 0;
        std::size_t lastEnd = end_;  // none yet
        std::uint64_t carry = 0;     // a CR as the last byte of the previous 64
        for (std::size_t at = begin_; at < stop; at += 64) {
            std::uint64_t lfs = 0;
            std::uint64_t crs = 0;
#pragma GCC unroll 4
            for (std::size_t block = 0; block < 4; ++block) {
                const Bytes16 v = load16(buffer_.get() + at + 16 * block);
                lfs |= std::uint64_t{topBits(reinterpret_cast<Bytes16>(v == splat('\n')))}
                       << (16 * block);
                crs |= std::uint64_t{topBits(reinterpret_cast<Bytes16>(v == splat('\r')))}
                       << (16 * block);
            }
            if (stop - at < 64) {
                const std::uint64_t keep = (std::uint64_t{1} << (stop - at)) - 1;
                lfs &= keep;
                crs &= keep;
            }
            const std::uint64_t ends = (lfs | crs) & ~(lfs & ((crs << 1) | carry));  // CR LF: one
            carry = crs >> 63;
            if ((lfs | crs) == 0) continue;
            count += countBits(ends);
            lastEnd = at + 63 - static_cast<std::size_t>(std::countl_zero(lfs | crs));
        }
        if (lastEnd != end_) begin_ = lastEnd + 1;
        return count;
    }

    /// "FILE: line N: ", to begin the message of a failure at line `line`.
    std::string where(long long line) const;

    /// The bytes read and not yet dropped, with the place of the first; a search may read
    /// kSlack bytes past their end.
    const char* data() const noexcept { return buffer_.get(); }
    std::uint64_t base() const noexcept { return base_; }
    std::size_t size() const noexcept { return end_; }

private:
    // Index of the first LF or CR at or after begin_, or end_ when none has been read yet.
    // The line ends of 64 bytes at a time are kept as bits, so most lines cost a bit scan.
    std::size_t locateLineEnd() noexcept {
        if (!windowValid_ || begin_ >= window_ + 64) {
            window_ = begin_;
            ends_ = lineEndsFrom(window_);
            windowValid_ = true;
        }
        for (;;) {
            const std::size_t skip = begin_ > window_ ? begin_ - window_ : 0;
            const std::uint64_t live = ends_ & (~std::uint64_t{0} << skip);
            if (live != 0) return window_ + static_cast<std::size_t>(std::countr_zero(live));
            if (window_ + 64 >= end_) return end_;
            window_ += 64;
            ends_ = lineEndsFrom(window_);
        }
    }

    // Bits of the LF and CR bytes in [from, from + 64) that were read.
    std::uint64_t lineEndsFrom(std::size_t from) const noexcept {
        using namespace bytes16;
        const Bytes16 lf = splat('\n');
        const Bytes16 cr = splat('\r');
        std::uint64_t bits = 0;
        for (std::size_t block = 0; block < 4; ++block) {
            const Bytes16 v = load16(buffer_.get() + from + 16 * block);
            bits |= std::uint64_t{topBits(reinterpret_cast<Bytes16>((v == lf) | (v == cr)))}
                    << (16 * block);
        }
        const std::size_t read = end_ - from;  // from < end_
        return read >= 64 ? bits : bits & ((std::uint64_t{1} << read) - 1);
    }

    // The line up to its end byte (LF, CR or CR LF), which reads as one LF.
    bool take(std::string_view& line, std::size_t lineEnd) {
        const bool crlf =
            buffer_[lineEnd] == '\r' && lineEnd + 1 < end_ && buffer_[lineEnd + 1] == '\n';
        buffer_[lineEnd] = '\n';
        line = std::string_view(buffer_.get() + begin_, lineEnd + 1 - begin_);
        begin_ = lineEnd + (crlf ? 2 : 1);
        return true;
    }

    void refill() {
        if (begin_ > 0) {
            std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
            end_ -= begin_;
            base_ += begin_;
            begin_ = 0;
        }
        if (end_ == capacity_) grow();  // a line longer than the buffer
        const std::size_t got = readChunk_(buffer_.get() + end_, capacity_ - end_);
        if (got == 0) eof_ = true;
        end_ += got;
        windowValid_ = false;
    }

    void grow();  // throws InputFailure past kMaxLineBytes

    const ChunkReader& readChunk_;
    std::string name_;
    SourceProgram program_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::uint64_t base_ = 0;  // place of buffer_[0]
    std::size_t begin_ = 0;   // first byte of the next line
    std::size_t end_ = 0;     // end of the bytes read
    std::size_t window_ = 0;  // where the bits of ends_ start
    std::uint64_t ends_ = 0;
    bool windowValid_ = false;
    bool eof_ = false;
};

}  // namespace kinetra
