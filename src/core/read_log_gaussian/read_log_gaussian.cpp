#include "read_log_gaussian/read_log_gaussian.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <string_view>
#include <system_error>

namespace kinetra {
namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 16;

const Marker kInitialCommand{"Initial command:"};
// Windows builds print no "Initial command:" line; their jobs start at Link 1.
const Marker kEnteringLink1{" Entering Link 1 = "};

/// The input could not be read; the reader adds the file name and the line.
class ReadFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A line that is not UTF-8; the reader adds the file name and the line.
class InvalidText : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string errnoText(int error) { return std::generic_category().message(error); }

// Splits the input into lines, one chunk at a time. LF, CR LF and a lone CR each end a line and
// are handed on as one LF; the last line may have none. Memory: one chunk, or the longest line.
class LineSplitter {
public:
    explicit LineSplitter(const read_log_gaussian::ChunkReader& readChunk)
        : readChunk_(readChunk),
          buffer_(std::make_unique_for_overwrite<char[]>(kChunkBytes)),
          capacity_(kChunkBytes) {}

    /// The next line, valid until the next call; false once the input is used up.
    bool next(std::string_view& line) {
        for (;;) {
            const std::size_t end = std::min(locate('\n', nextLf_), locate('\r', nextCr_));
            if (end < end_) {
                if (buffer_[end] == '\n') return take(line, end, end + 1);
                if (end + 1 < end_)
                    return take(line, end, buffer_[end + 1] == '\n' ? end + 2 : end + 1);
                if (eof_) return take(line, end, end + 1);
                // A CR is the last byte read: its LF may come with the next chunk.
            } else if (eof_) {
                if (begin_ == end_) return false;
                line = std::string_view(buffer_.get() + begin_, end_ - begin_);
                begin_ = end_;
                return true;
            }
            refill();
        }
    }

private:
    // Index of the first `c` at or after begin_, or end_ when none has been read yet. `cache`
    // remembers the answer so that each byte is searched once.
    std::size_t locate(char c, std::size_t& cache) const {
        if (cache < begin_) cache = begin_;
        if (cache == end_ || buffer_[cache] == c) return cache;
        const void* hit = std::memchr(buffer_.get() + cache, c, end_ - cache);
        cache = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.get())
                    : end_;
        return cache;
    }

    bool take(std::string_view& line, std::size_t lineEnd, std::size_t next) {
        buffer_[lineEnd] = '\n';
        line = std::string_view(buffer_.get() + begin_, lineEnd + 1 - begin_);
        begin_ = next;
        return true;
    }

    void refill() {
        if (begin_ > 0) {
            std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
            end_ -= begin_;
            nextLf_ = nextLf_ > begin_ ? nextLf_ - begin_ : 0;
            nextCr_ = nextCr_ > begin_ ? nextCr_ - begin_ : 0;
            begin_ = 0;
        }
        if (end_ == capacity_) {  // a line longer than the buffer
            auto larger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
            std::memcpy(larger.get(), buffer_.get(), end_);
            buffer_ = std::move(larger);
            capacity_ *= 2;
        }
        const std::size_t got = readChunk_(buffer_.get() + end_, capacity_ - end_);
        if (got == 0) eof_ = true;
        end_ += got;
    }

    const read_log_gaussian::ChunkReader& readChunk_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t begin_ = 0;  // first byte of the next line
    std::size_t end_ = 0;    // end of the bytes read
    std::size_t nextLf_ = 0;
    std::size_t nextCr_ = 0;
    bool eof_ = false;
};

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

// Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and code points past
// U+10FFFF included), or npos.
std::size_t invalidUtf8At(std::string_view s) noexcept {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c == 0xE0) length = 3, low = 0xA0;
        else if (c == 0xED) length = 3, high = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) length = 3;
        else if (c == 0xF0) length = 4, low = 0x90;
        else if (c == 0xF4) length = 4, high = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3) length = 4;
        else return i;
        if (i + length > s.size()) return i;
        const auto second = static_cast<unsigned char>(s[i + 1]);
        if (second < low || second > high) return i;
        for (std::size_t k = 2; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return i;
        i += length;
    }
    return std::string_view::npos;
}

// Throws InvalidText naming the first byte of the line that breaks UTF-8.
void checkUtf8(std::string_view line) {
    const std::size_t bad = invalidUtf8At(line);
    if (bad == std::string_view::npos) return;
    constexpr char kDigits[] = "0123456789abcdef";
    const auto c = static_cast<unsigned char>(line[bad]);
    throw InvalidText(std::string("not valid UTF-8 (byte 0x") + kDigits[c >> 4] + kDigits[c & 15] +
                      " at column " + wholeNumberText(static_cast<long long>(bad + 1)) + ")");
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

private:
    bool initialCommandSeen_ = false;
};

// The scan contract: each active recogniser, in order, that the line's bytes do not rule out.
void offerLine(Estructura& estructura, std::string_view line, ByteMask lineBytes,
               long long lineNumber) {
    for (auto* recognisers : {&estructura.Atributos, &estructura.sideRecognisers}) {
        for (AtributoGeneric* atributo : *recognisers) {
            if (!atributo->_Active || !lineBytes.containsAll(atributo->neededBytes)) continue;
            if (atributo->revision_condition(line, estructura)) {
                atributo->Definir(line);
                atributo->set_line_num(lineNumber);
            }
        }
    }
}

}  // namespace

read_log_gaussian::read_log_gaussian(std::string filename_,
                                     std::optional<AtributoString> atributo_extra_,
                                     std::optional<std::vector<AtributoString>> atrributos_extra_)
    : filename(std::move(filename_)),
      atributo_extra(std::move(atributo_extra_)),
      atrributos_extra(std::move(atrributos_extra_)) {
    std::FILE* file = std::fopen(filename.c_str(), "rb");
    if (file == nullptr) throw ReadError(filename + ": cannot open: " + errnoText(errno));
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);
    analizar([file](char* buffer, std::size_t size) {
        const std::size_t got = std::fread(buffer, 1, size, file);
        if (got < size && std::ferror(file)) throw ReadFailure(errnoText(errno));
        return got;
    });
}

read_log_gaussian::read_log_gaussian(std::istream& input, std::string filename_,
                                     std::optional<AtributoString> atributo_extra_,
                                     std::optional<std::vector<AtributoString>> atrributos_extra_)
    : filename(std::move(filename_)),
      atributo_extra(std::move(atributo_extra_)),
      atrributos_extra(std::move(atrributos_extra_)) {
    analizar([&input](char* buffer, std::size_t size) {
        input.read(buffer, static_cast<std::streamsize>(size));
        if (input.bad()) throw ReadFailure("the input stream failed");
        return static_cast<std::size_t>(input.gcount());
    });
}

void read_log_gaussian::analizar(const ChunkReader& readChunk) {
    lineCounter = 0;
    Estructura* current = nullptr;
    JobStarts jobStarts;
    LineSplitter lines(readChunk);
    std::string_view line;
    const auto where = [this](long long number) {
        return filename + ": line " + wholeNumberText(number) + ": ";
    };
    try {
        while (lines.next(line)) {
            ++lineCounter;
            const ByteMask bytes = scanBytes(line);
            if (!bytes.ascii()) checkUtf8(line);
            if (jobStarts.at(line, bytes)) {
                auto estructura = std::make_shared<Estructura>();
                estructura->add(atributo_extra, atrributos_extra);
                current = estructura.get();
                Estructuras.push_back(std::move(estructura));
            }
            if (current != nullptr) offerLine(*current, line, bytes, lineCounter);
        }
    } catch (const RecogniserError& error) {
        throw ReadError(where(lineCounter) + error.what());
    } catch (const InvalidText& error) {
        throw ReadError(where(lineCounter) + error.what());
    } catch (const ReadFailure& error) {
        throw ReadError(where(lineCounter + 1) + "cannot read: " + error.what());
    }
}

std::string read_log_gaussian::text() const {
    std::string out;
    for (std::size_t i = 0; i < Estructuras.size(); ++i) {
        out += wholeNumberText(static_cast<long long>(i));
        out += ' ';
        out += Estructuras[i]->text();
        out += '\n';
        out += std::string(20, '-');
        out += '\n';
    }
    return out;
}

}  // namespace kinetra
