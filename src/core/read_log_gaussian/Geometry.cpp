// SPDX-License-Identifier: MIT
#include "read_log_gaussian/Geometry.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace kinetra {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// " ------...": the rules around the header and after the rows.
bool isRule(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    return line.size() - i > 10 && line.compare(i, 10, "----------") == 0;
}

// The next blank-separated word from `at`, which moves past it; empty at the end.
std::string_view nextWord(std::string_view line, std::size_t& at) {
    while (at < line.size() && isBlank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !isBlank(line[at])) ++at;
    return line.substr(start, at - start);
}

std::optional<int> wholeNumber(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// A coordinate. Gaussian prints them as fixed decimals ("-0.627949"); such a text of at most 15
// digits is read as its digits over a power of ten: both are exact doubles and the division
// rounds once, so the result is the nearest double, as std::from_chars gives, which reads
// anything else.
std::optional<double> coordinate(std::string_view word) {
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = word.empty() || word[0] != '-' ? 0 : 1;
    std::uint64_t digits = 0;
    int count = 0, decimals = -1;
    for (; i < word.size() && count <= 15; ++i) {
        const char c = word[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<unsigned>(c - '0');
            ++count;
            if (decimals >= 0) ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    if (i == word.size() && count > 0 && count <= 15 && decimals > 0) {
        const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
        return word[0] == '-' ? -value : value;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// "  1  6  0  0.000000  0.000000  0.000000", or without the type column.
std::optional<Atom> row(std::string_view line) {
    std::size_t at = 0;
    std::string_view w[7];
    std::size_t n = 0;
    while (n < 7 && !(w[n] = nextWord(line, at)).empty()) ++n;
    if (n != 5 && n != 6) return std::nullopt;
    const auto center = wholeNumber(w[0]);
    const auto number = wholeNumber(w[1]);
    if (!center || !number || (n == 6 && !wholeNumber(w[2]))) return std::nullopt;
    const auto x = coordinate(w[n - 3]);
    const auto y = coordinate(w[n - 2]);
    const auto z = coordinate(w[n - 1]);
    if (!x || !y || !z) return std::nullopt;
    return Atom{*number, *x, *y, *z};
}

}  // namespace

// --- LastBlock --------------------------------------------------------------------------------

namespace {

// Ended blocks kept as text before the newest that counts is looked for: enough to parse few
// of an optimisation's blocks, little beside the reader's own buffer.
constexpr std::size_t kKeptBytes = std::size_t{256} << 10;
constexpr std::size_t kMaxRowBytes = 128;  // on average

// The blocks of the job being read are kept in the thread's spare, whose room the jobs before
// left: growing a text for each job cost as much as copying its rows. Not one past 1 MiB.
std::unique_ptr<LastBlock>& spareBlocks() {
    thread_local std::unique_ptr<LastBlock> spare;
    return spare;
}
constexpr std::size_t kMaxSpareBytes = std::size_t{1} << 20;

}  // namespace

LastBlock::LastBlock(RowReader readRow, std::size_t maxAtoms)
    : readRow_(readRow), maxAtoms_(maxAtoms) {}

std::string_view LastBlock::rows() const noexcept {
    return std::string_view(lines_.text()).substr(blockStart_);
}

void LastBlock::clear() noexcept {
    lines_.text().clear();
    blockStart_ = 0;
    ended_.clear();
    atoms_.clear();
    lineNumber_.reset();
}

void LastBlock::start() noexcept {
    lines_.text().resize(blockStart_);
    lines_.limitGrowth(maxAtoms_ * kMaxRowBytes);
}

void LastBlock::end(long long lineNumber) {
    if (lines_.overflowed() || rows().empty()) {  // too long, or no rows: no block
        lines_.text().resize(blockStart_);
        return;
    }
    blockStart_ = lines_.text().size();
    ended_.push_back({blockStart_, lineNumber});
    if (blockStart_ > kKeptBytes) settle();
}

const std::vector<Atom>& LastBlock::atoms() {
    settle();
    return atoms_;
}

std::optional<long long> LastBlock::lineNumber() {
    settle();
    return lineNumber_;
}

// The newest ended block whose lines all read as rows replaces the atoms; the older ones
// need no parsing.
void LastBlock::settle() {
    lines_.text().resize(blockStart_);  // a block not ended does not count
    for (std::size_t i = ended_.size(); i-- > 0;) {
        std::string_view text = std::string_view(lines_.text()).substr(0, ended_[i].end);
        text.remove_prefix(i == 0 ? 0 : ended_[i - 1].end);
        parsed_.clear();
        bool rows = true;
        while (rows && !text.empty()) {
            const std::size_t found = text.find('\n');  // the sink ends every line
            const std::size_t lineEnd = found == std::string_view::npos ? text.size() : found + 1;
            const std::optional<Atom> atom = readRow_(text.substr(0, lineEnd));
            rows = atom && parsed_.size() < maxAtoms_;
            if (rows) parsed_.push_back(*atom);
            text.remove_prefix(lineEnd);
        }
        if (rows) {
            atoms_.swap(parsed_);
            lineNumber_ = ended_[i].lineNumber;
            break;
        }
    }
    ended_.clear();
    lines_.text().clear();
    blockStart_ = 0;
}

// --- LastGeometry -----------------------------------------------------------------------------

LastGeometry::~LastGeometry() = default;

void LastGeometry::start() {
    if (!blocks_) {
        blocks_ = std::move(spareBlocks());
        if (!blocks_) blocks_ = std::make_unique<LastBlock>(&row, kMaxAtoms);
    }
    blocks_->start();
    step_ = Step::OpeningRule;
    headerLines_ = 0;
    // Rules and headings are offered; the reader keeps every other line in the sink.
    neededBytes = {};
    neededPair = kRule.pair;
    alternativePair = kHeading.pair;
}

void LastGeometry::stop() {
    step_ = Step::Waiting;
    need(kHeading);
}

bool LastGeometry::waiting(std::string_view line) {
    if (kStandard.in(line) || kInput.in(line)) start();
    return false;
}

// Definir ended a block at the line the reader has numbered since.
void LastGeometry::settleLineNumber() {
    if (!ended_) return;
    ended_ = false;
    blocks_->end(_LineNum.value_or(0));
    _LineNum.reset();  // finish() gives the number of the block that counts
}

LineSink* LastGeometry::unofferedLines() noexcept {
    return step_ == Step::Waiting ? nullptr : &blocks_->sink();
}

bool LastGeometry::revision_condition(std::string_view line, const Estructura&) {
    settleLineNumber();
    // Each case does what offering the lines handed over since the last offer one by one
    // would have done (none is a rule or a heading), then takes `line`.
    switch (step_) {
    case Step::Waiting: return waiting(line);
    case Step::OpeningRule:
        if (!blocks_->rows().empty()) {  // the line after the heading was no rule
            stop();
            return waiting(line);
        }
        if (isRule(line))
            step_ = Step::Header;
        else
            stop();
        return false;
    case Step::Header: {
        const std::string_view handed = blocks_->rows();
        const auto lines = static_cast<std::size_t>(std::count(handed.begin(), handed.end(), '\n'));
        blocks_->start();
        if (headerLines_ + lines > kMaxHeaderLines) {
            stop();
            return waiting(line);
        }
        headerLines_ = static_cast<unsigned char>(headerLines_ + lines);
        if (isRule(line))
            step_ = Step::Rows;
        else if (++headerLines_ > kMaxHeaderLines)
            stop();
        return false;
    }
    case Step::Rows: break;
    }
    if (isRule(line)) {
        if (!blocks_->rows().empty()) return true;  // Definir ends the block
        stop();
        return false;
    }
    if (kStandard.in(line) || kInput.in(line)) {  // the block was cut; a new one starts
        start();
        return false;
    }
    // A row, or a line that cuts the block: finish() parses the rows and tells.
    blocks_->sink().add(line);
    return false;
}

void LastGeometry::Definir(std::string_view) {
    ended_ = true;
    stop();
}

void LastGeometry::finish() {
    if (!blocks_) return;
    settleLineNumber();
    if (const std::optional<long long> lineNumber = blocks_->lineNumber()) {
        atoms = blocks_->atoms();
        _LineNum = lineNumber;
        _Found = true;
    }
    if (blocks_->capacity() <= kMaxSpareBytes) {
        blocks_->clear();
        spareBlocks() = std::move(blocks_);
    }
    blocks_.reset();
    stop();
}

}  // namespace kinetra
