// SPDX-License-Identifier: MIT
#include "read_log_gaussian/read_log_gaussian.h"

#include "job/LineSource.h"
#include "text/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace kinetra {
namespace {

const Marker kInitialCommand{"Initial command:"};
// Windows builds print no "Initial command:" line; their jobs start at Link 1.
const Marker kEnteringLink1{" Entering Link 1 = "};

/// A line that is not UTF-8; the reader adds the file name and the line.
class InvalidText : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using bytes16::Bytes16;
using bytes16::firstMarked;
using bytes16::load16;
using bytes16::splat;

constexpr auto kByteBits = [] {
    std::array<std::uint64_t, 256> bits{};
    for (std::size_t c = 0; c < bits.size(); ++c)
        bits[c] = ByteMask::bitOf(static_cast<unsigned char>(c));
    return bits;
}();

// One pass over the line: which kinds of byte it holds (four chains to keep the loop busy).
ByteMask scanBytes(std::string_view line) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t n = line.size();
    std::uint64_t a = 0, b = 0, c = 0, d = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        a |= kByteBits[p[i]];
        b |= kByteBits[p[i + 1]];
        c |= kByteBits[p[i + 2]];
        d |= kByteBits[p[i + 3]];
    }
    for (; i < n; ++i) a |= kByteBits[p[i]];
    return {a | b | c | d};
}

// Throws InvalidText naming the first byte of the line that breaks UTF-8.
void checkUtf8(std::string_view line) {
    const std::size_t bad = invalidUtf8At(line);
    if (bad == std::string_view::npos) return;
    constexpr char kDigits[] = "0123456789abcdef";
    const auto c = static_cast<unsigned char>(line[bad]);
    throw InvalidText(std::string("not valid UTF-8 (byte 0x") + kDigits[c >> 4] + kDigits[c & 15] +
                      " at column " + wholeNumberText(static_cast<long long>(bad) + 1) + ")");
}

// A job starts at each "Initial command:" line; before the first one, also at Link 1.
class JobStarts {
public:
    bool at(std::string_view line, ByteMask bytes) {
        if (bytes.containsAll(kInitialCommand.bytes) && kInitialCommand.in(line)) {
            initialCommandSeen_ = true;
            return true;
        }
        return !initialCommandSeen_ && bytes.containsAll(kEnteringLink1.bytes) &&
               kEnteringLink1.in(line);
    }
    bool initialCommandSeen() const noexcept { return initialCommandSeen_; }

private:
    bool initialCommandSeen_ = false;
};

// What a line must hold to be offered to a recogniser: two bytes side by side, one byte, a
// byte from 0x80 up, or nothing (every line).
struct Anchor {
    enum class Kind : unsigned char { AnyLine, Byte, Pair, NonAscii };
    Kind kind = Kind::AnyLine;
    char first = 0;
    char second = 0;

    bool operator==(const Anchor&) const = default;
};

Anchor pairAnchor(BytePair pair) {
    if (pair.second == '\0') return {Anchor::Kind::Byte, pair.first};
    return {Anchor::Kind::Pair, pair.first, pair.second};
}

// The single bytes that have a ByteMask bit of their own, rarest first, with their bits.
struct OwnBitByte {
    char byte;
    ByteMask bit;
};
constexpr auto kOwnBitBytes = [] {
    std::array<OwnBitByte, 59> bytes{};
    std::size_t n = 0;
    for (char c = 'a'; c <= 'z'; ++c) bytes[n++].byte = c;
    for (char c = 'A'; c <= 'Z'; ++c) bytes[n++].byte = c;
    for (const char c : std::string_view("1-.=:%#")) bytes[n++].byte = c;
    for (OwnBitByte& b : bytes) b.bit = {ByteMask::bitOf(static_cast<unsigned char>(b.byte))};
    std::sort(bytes.begin(), bytes.end(), [](const OwnBitByte& a, const OwnBitByte& b) {
        return byteCommonness(a.byte) < byteCommonness(b.byte);
    });
    return bytes;
}();

Anchor anchorFor(ByteMask bytes, BytePair pair) {
    if (!pair.none()) return pairAnchor(pair);
    for (const OwnBitByte& b : kOwnBitBytes)
        if (bytes.containsAll(b.bit)) return {Anchor::Kind::Byte, b.byte};
    return {};
}

// Finds, sixteen bytes at a time, the places where any wanted anchor starts, and so the lines
// that some recogniser may want. Anchors are counted by their users.
class AnchorScan {
public:
    static constexpr int kAnyLine = -1;

    explicit AnchorScan(const LineSource& lines) : lines_(lines) {}

    /// `anchor` is wanted once more; the answer names it for remove().
    int add(const Anchor& anchor) {
        if (anchor.kind == Anchor::Kind::AnyLine) {
            ++anyLineUsers_;
            return kAnyLine;
        }
        int free = -1;
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i].users > 0 && keys_[i].anchor == anchor) {
                ++keys_[i].users;
                return static_cast<int>(i);
            }
            if (keys_[i].users == 0 && free < 0) free = static_cast<int>(i);
        }
        if (free < 0) {
            free = static_cast<int>(keys_.size());
            keys_.emplace_back();
        }
        keys_[static_cast<std::size_t>(free)] = {anchor, 1};
        dirty_ = true;
        return free;
    }

    void remove(int id) noexcept {
        if (id == kAnyLine) {
            --anyLineUsers_;
        } else if (--keys_[static_cast<std::size_t>(id)].users == 0) {
            dirty_ = true;
        }
    }

    /// Does a wanted anchor start in the line [begin, end), or does somebody want every line?
    /// Lines come in order; after a change of anchors the same line may be asked again.
    bool inLine(std::uint64_t begin, std::uint64_t end) {
        if (dirty_) {
            rebuild();
            searchFrom(begin);
        }
        if (next_ >= end) return anyLineUsers_ > 0;
        searchFrom(end);
        return true;
    }

private:
    struct Key {
        Anchor anchor;
        int users = 0;
    };

    // A byte of a wanted anchor so rare in Gaussian output that memchr, which runs through
    // a chunk many times faster than the pair search, finds it with few false stops.
    struct RareByte {
        char byte;
        std::uint64_t at;  // the next place holding it, or a lower bound
        bool wanted;
    };
    static constexpr int kRareEnough = byteCommonness('k');

    // Rare bytes wanted before keep their places: searching afresh runs memchr to the next
    // one, often to the end of the chunk, and a recogniser inside a block of rows changes its
    // anchors twice a block.
    void rebuild() {
        firsts_.clear();
        seconds_.clear();
        bytes_.clear();
        for (RareByte& r : rare_) r.wanted = false;
        pairsNext_ = 0;  // to be searched afresh
        const auto addRare = [this](char byte) {
            for (RareByte& r : rare_)
                if (r.byte == byte) {
                    r.wanted = true;
                    return;
                }
            rare_.push_back({byte, 0, true});
        };
        for (const Key& key : keys_) {
            if (key.users == 0) continue;
            switch (key.anchor.kind) {
            case Anchor::Kind::Pair: {
                const char rarer =
                    byteCommonness(key.anchor.first) <= byteCommonness(key.anchor.second)
                        ? key.anchor.first
                        : key.anchor.second;
                if (byteCommonness(rarer) <= kRareEnough) {
                    addRare(rarer);
                    break;
                }
                firsts_.push_back(splat(key.anchor.first));
                seconds_.push_back(splat(key.anchor.second));
                break;
            }
            case Anchor::Kind::Byte:
                if (byteCommonness(key.anchor.first) <= kRareEnough)
                    addRare(key.anchor.first);
                else
                    bytes_.push_back(splat(key.anchor.first));
                break;
            case Anchor::Kind::NonAscii:  // always searched
            case Anchor::Kind::AnyLine: break;
            }
        }
        std::erase_if(rare_, [](const RareByte& r) { return !r.wanted; });
        dirty_ = false;
    }

    // Moves every search that has not passed `from` on to the next place at or after it, and
    // next_ to the first of them.
    void searchFrom(std::uint64_t from) noexcept {
        if (pairsNext_ < from) pairsNext_ = search(from);
        std::uint64_t next = pairsNext_;
        const std::uint64_t base = lines_.base();
        const std::size_t end = lines_.size();
        for (RareByte& r : rare_) {
            if (r.at < from) {
                const auto start = static_cast<std::size_t>(from - base);
                const void* hit = std::memchr(lines_.data() + start, r.byte, end - start);
                r.at =
                    base +
                    (hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - lines_.data())
                         : end);
            }
            next = std::min(next, r.at);
        }
        next_ = next;
    }

    // The first place at or after `from` where a wanted pair starts; when the bytes read do
    // not settle it, a lower bound (a pair may start at the last byte read).
    std::uint64_t search(std::uint64_t from) const noexcept {
        const std::uint64_t base = lines_.base();
        const std::size_t end = lines_.size();
        const auto start = static_cast<std::size_t>(from - base);
        const std::size_t found =
            searchers_[std::min(firsts_.size(), kMaxUnrolled)](*this, lines_.data(), start, end);
        return base + (found < end ? found : std::max<std::size_t>(start, end == 0 ? 0 : end - 1));
    }

    // The search comes once per number of pairs up to kMaxUnrolled, the pair loop unrolled;
    // the last entry takes any number.
    template <std::size_t K>
    static std::size_t pairCount(const AnchorScan& scan) noexcept {
        return K < kMaxUnrolled ? K : scan.firsts_.size();
    }

    // The bytes of [at, at + 16) where an anchor starts, marked (top bit set).
    template <std::size_t K>
    static Bytes16 hitsAt(const AnchorScan& scan, const char* at) noexcept {
        const std::size_t pairs = pairCount<K>(scan);
        const std::size_t bytes = scan.bytes_.size();
        const Bytes16 here = load16(at);
        const Bytes16 next = load16(at + 1);
        Bytes16 hits = here & splat(static_cast<char>(0x80));  // non-ASCII bytes are always wanted
#pragma GCC unroll 16
        for (std::size_t i = 0; i < pairs; ++i)
            hits |=
                reinterpret_cast<Bytes16>((here == scan.firsts_[i]) & (next == scan.seconds_[i]));
        for (std::size_t i = 0; i < bytes; ++i)  // rare: keywords of one byte
            hits |= reinterpret_cast<Bytes16>(here == scan.bytes_[i]);
        return hits;
    }

    // The first index in [p, end) where an anchor starts, or end.
    template <std::size_t K>
    static std::size_t searchFor(const AnchorScan& scan, const char* data, std::size_t p,
                                 std::size_t end) noexcept {
        for (; p < end; p += 32) {  // two blocks a step, one test
            const Bytes16 first = hitsAt<K>(scan, data + p);
            const Bytes16 second = hitsAt<K>(scan, data + p + 16);
            if (firstMarked(first | second) == 16) continue;
            const unsigned k = firstMarked(first);
            return p + (k < 16 ? k : 16 + firstMarked(second));
        }
        return end;
    }

    static constexpr std::size_t kMaxUnrolled = 16;
    using Searcher = std::size_t (*)(const AnchorScan&, const char*, std::size_t, std::size_t);
    static constexpr auto searchers_ = []<std::size_t... K>(std::index_sequence<K...>) {
        return std::array<Searcher, sizeof...(K)>{&searchFor<K>...};
    }
    (std::make_index_sequence<kMaxUnrolled + 1>{});

    const LineSource& lines_;
    std::vector<Key> keys_;
    std::vector<Bytes16> firsts_;  // of the pairs
    std::vector<Bytes16> seconds_;
    std::vector<Bytes16> bytes_;  // the single bytes
    std::vector<RareByte> rare_;
    std::uint64_t pairsNext_ = 0;  // the pair search's place
    int anyLineUsers_ = 0;
    bool dirty_ = true;
    std::uint64_t next_ = 0;
};

// The active recognisers of the current job, in offer order, each with the needs it had when
// it was last offered a line; the done ones are dropped.
class ActiveRecognisers {
public:
    explicit ActiveRecognisers(AnchorScan& anchors) : anchors_(anchors) {}

    void startJob(Estructura& estructura) {
        for (const Slot& slot : slots_) release(slot);
        slots_.clear();
        estructura_ = &estructura;
        for (auto* recognisers : {&estructura.Atributos, &estructura.sideRecognisers})
            for (AtributoGeneric* atributo : *recognisers)
                if (atributo->_Active) slots_.push_back(slotFor(atributo));
        findSinks();
    }

    /// A line no wanted anchor starts in: only the recognisers that keep such lines see it.
    void unoffered(std::string_view line) {
        for (LineSink* sink : sinks_) sink->add(line);
    }

    // The scan contract: each active recogniser, in order, that the line's bytes do not rule
    // out. Lines without any wanted anchor never come here.
    void offer(std::string_view line, ByteMask lineBytes, long long lineNumber) {
        for (std::size_t i = 0; i < slots_.size();) {
            Slot& slot = slots_[i];
            if (!lineBytes.containsAll(slot.bytes)) {  // never a slot with a sink
                ++i;
                continue;
            }
            AtributoGeneric* atributo = slot.atributo;
            if (atributo->revision_condition(line, *estructura_)) {
                atributo->Definir(line);
                atributo->set_line_num(lineNumber);
            }
            if (!atributo->_Active) {
                release(slot);
                dropSink(slot.sink);
                slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (atributo->neededBytes != slot.bytes || !(atributo->neededPair == slot.pair) ||
                !(atributo->alternativePair == slot.alternative)) {
                // The new anchors first: one kept has users throughout, and the search stays.
                const Slot old = slot;
                slot = slotFor(atributo);
                release(old);
                if (slot.sink != old.sink) {
                    dropSink(old.sink);
                    if (slot.sink) sinks_.push_back(slot.sink);
                }
            }
            ++i;
        }
    }

private:
    struct Slot {
        AtributoGeneric* atributo;
        ByteMask bytes;
        BytePair pair;
        BytePair alternative;
        int anchor;             // of AnchorScan
        int alternativeAnchor;  // kNoAnchor when there is no alternative
        LineSink* sink;         // for the lines it is not offered
    };
    static constexpr int kNoAnchor = -2;

    Slot slotFor(AtributoGeneric* atributo) {
        const Anchor anchor = anchorFor(atributo->neededBytes, atributo->neededPair);
        const bool alternative = !atributo->neededPair.none() && !atributo->alternativePair.none();
        return {atributo,
                atributo->neededBytes,
                atributo->neededPair,
                atributo->alternativePair,
                anchors_.add(anchor),
                alternative ? anchors_.add(pairAnchor(atributo->alternativePair)) : kNoAnchor,
                atributo->unofferedLines()};
    }

    void findSinks() {
        sinks_.clear();
        for (const Slot& slot : slots_)
            if (slot.sink) sinks_.push_back(slot.sink);
    }

    void dropSink(LineSink* sink) noexcept {
        if (sink) std::erase(sinks_, sink);
    }

    void release(const Slot& slot) noexcept {
        anchors_.remove(slot.anchor);
        if (slot.alternativeAnchor != kNoAnchor) anchors_.remove(slot.alternativeAnchor);
    }

    AnchorScan& anchors_;
    Estructura* estructura_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<LineSink*> sinks_;  // of slots_
};

}  // namespace

read_log_gaussian::read_log_gaussian(std::string filename_,
                                     std::optional<AtributoString> atributo_extra_,
                                     std::optional<std::vector<AtributoString>> atrributos_extra_,
                                     ReadLimits limits)
    : filename(std::move(filename_)),
      atributo_extra(std::move(atributo_extra_)),
      atrributos_extra(std::move(atrributos_extra_)) {
    const InputFile file(filename, SourceProgram::Gaussian);
    analizar(file.chunks(), limits);
}

read_log_gaussian::read_log_gaussian(std::istream& input, std::string filename_,
                                     std::optional<AtributoString> atributo_extra_,
                                     std::optional<std::vector<AtributoString>> atrributos_extra_,
                                     ReadLimits limits)
    : filename(std::move(filename_)),
      atributo_extra(std::move(atributo_extra_)),
      atrributos_extra(std::move(atrributos_extra_)) {
    analizar(streamChunks(input), limits);
}

read_log_gaussian::read_log_gaussian(std::vector<EstructuraPtr> jobs, std::string filename_)
    : Estructuras(std::move(jobs)), filename(std::move(filename_)) {}

void read_log_gaussian::analizar(const ChunkReader& readChunk, ReadLimits limits) {
    lineCounter = 0;
    JobStarts jobStarts;
    LineSource lines(readChunk, filename, SourceProgram::Gaussian);
    AnchorScan anchors(lines);
    ActiveRecognisers active(anchors);
    // Lines that may start a job or break UTF-8 are always looked at.
    anchors.add(pairAnchor(kInitialCommand.pair));
    anchors.add({Anchor::Kind::NonAscii});
    const int link1 = anchors.add(pairAnchor(kEnteringLink1.pair));
    bool link1Wanted = true;
    Estructura* job = nullptr;  // the one being read
    std::string_view line;
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    const auto where = [&lines](long long number) { return lines.where(number); };
    try {
        while (lines.next(line, begin, end)) {
            ++lineCounter;
            if (!anchors.inLine(begin, end)) {
                active.unoffered(line);
                continue;
            }
            const ByteMask bytes = scanBytes(line);
            if (!bytes.ascii()) checkUtf8(line);
            if (jobStarts.at(line, bytes)) {
                if (Estructuras.size() >= limits.maxJobs)
                    throw ReadError(where(lineCounter) +
                                    tooManyJobs(limits.maxJobs, SourceProgram::Gaussian));
                if (job) job->finish();
                auto estructura = std::make_shared<Estructura>();
                estructura->add(atributo_extra, atrributos_extra);
                active.startJob(*estructura);
                job = estructura.get();
                Estructuras.push_back(std::move(estructura));
            }
            if (link1Wanted && jobStarts.initialCommandSeen()) {
                anchors.remove(link1);
                link1Wanted = false;
            }
            if (job) active.offer(line, bytes, lineCounter);
        }
        if (job) job->finish();
    } catch (const RecogniserError& error) {
        throw ReadError(where(lineCounter) + error.what());
    } catch (const InvalidText& error) {
        throw ReadError(where(lineCounter) + error.what());
    } catch (const InputFailure& error) {
        throw ReadError(where(lineCounter + 1) + error.what());
    }
}

namespace {

// Structure `index`'s part of the text.
std::string structureBlock(std::size_t index, const Estructura& estructura) {
    std::string out = wholeNumberText(static_cast<long long>(index));
    out += ' ';
    out += estructura.text();
    out += '\n';
    out += std::string(20, '-');
    out += '\n';
    return out;
}

}  // namespace

std::string read_log_gaussian::text() const {
    std::string out;
    for (std::size_t i = 0; i < Estructuras.size(); ++i) out += structureBlock(i, *Estructuras[i]);
    return out;
}

void read_log_gaussian::writeText(std::ostream& out) const {
    for (std::size_t i = 0; i < Estructuras.size(); ++i) out << structureBlock(i, *Estructuras[i]);
}

}  // namespace kinetra
