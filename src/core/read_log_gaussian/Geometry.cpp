// SPDX-License-Identifier: MIT
#include "read_log_gaussian/Geometry.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace kinetra {
namespace {

// The block being read; one for every job of the thread, as only the job being read fills one
// and a member would cost each job its room.
std::vector<Atom>& pendingAtoms() {
    thread_local std::vector<Atom> pending;
    return pending;
}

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
// anything else. The rows are most of an optimisation's output, so this is the reader's cost.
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

void LastGeometry::start() {
    step_ = Step::OpeningRule;
    headerLines_ = 0;
    pendingAtoms().clear();
    // Every line of the block matters now.
    neededBytes = {};
    neededPair = {};
    alternativePair = {};
}

void LastGeometry::stop() {
    step_ = Step::Waiting;
    need(kHeading);
}

bool LastGeometry::revision_condition(std::string_view line, const Estructura&) {
    const auto heading = [line] { return kStandard.in(line) || kInput.in(line); };
    switch (step_) {
    case Step::Waiting:
        if (heading()) start();
        return false;
    case Step::OpeningRule:
        if (isRule(line))
            step_ = Step::Header;
        else
            stop();
        return false;
    case Step::Header:
        if (isRule(line))
            step_ = Step::Rows;
        else if (++headerLines_ > kMaxHeaderLines)
            stop();
        return false;
    case Step::Rows: break;
    }
    if (isRule(line)) {
        if (!pendingAtoms().empty()) return true;  // Definir keeps the block
        stop();
        return false;
    }
    const std::optional<Atom> atom = row(line);
    if (atom && pendingAtoms().size() < kMaxAtoms) {
        pendingAtoms().push_back(*atom);
        return false;
    }
    // Not a row: the block was cut. The line may open the next one.
    stop();
    if (heading()) start();
    return false;
}

void LastGeometry::Definir(std::string_view) {
    const std::vector<Atom>& pending = pendingAtoms();
    atoms.assign(pending.begin(), pending.end());
    _Found = true;
    stop();
}

}  // namespace kinetra
