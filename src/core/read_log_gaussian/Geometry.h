// SPDX-License-Identifier: MIT
#pragma once
// The job's last geometry, read beside the nineteen recognisers; it has no text form.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "chem/Atom.h"
#include "read_log_gaussian/Atributo.h"

namespace kinetra {

/// The rows of a job's blocks of coordinates, kept as text while the job is read and parsed
/// when it ends: only the last block is used, and parsing every row of every block would
/// double the time to read an optimisation's log. A block counts once its end is read and
/// each of its lines reads as a row, so a block cut short leaves the previous one.
class LastBlock {
public:
    /// The atom of one row (its line end included), none when the line is not a row.
    using RowReader = std::optional<Atom> (*)(std::string_view line);

    /// Rows past `maxAtoms`, or past 128 bytes each on average, cut the block.
    LastBlock(RowReader readRow, std::size_t maxAtoms);

    /// The lines of the block being read, from its start().
    LineSink& sink() noexcept { return lines_; }
    std::string_view rows() const noexcept;

    /// As new, keeping the room taken.
    void clear() noexcept;
    /// Bytes of room held for text and atoms.
    std::size_t capacity() const noexcept {
        return lines_.text().capacity() + (atoms_.capacity() + parsed_.capacity()) * sizeof(Atom);
    }
    /// A block starts; what was added since the last end() is dropped.
    void start() noexcept;
    /// The block being read ended at line `lineNumber` (the closing line).
    void end(long long lineNumber);

    /// The atoms of the last block that counts, and its closing line; none (empty) when none
    /// does. Parses the blocks ended since the last call, the newest first.
    const std::vector<Atom>& atoms();
    std::optional<long long> lineNumber();

private:
    struct Ended {
        std::size_t end;  // of its text in lines_
        long long lineNumber;
    };
    void settle();

    RowReader readRow_;
    std::size_t maxAtoms_;
    LineSink lines_;  // the ended blocks' rows, then the block being read
    std::size_t blockStart_ = 0;
    std::vector<Ended> ended_;
    std::vector<Atom> atoms_;
    std::vector<Atom> parsed_;  // a block being parsed
    std::optional<long long> lineNumber_;
};

// "                         Standard orientation:"     (or "Input orientation:")
// " ---------------------------------------------------------------------"
// " Center     Atomic      Atomic             Coordinates (Angstroms)"
// " Number     Number       Type             X           Y           Z"
// " ---------------------------------------------------------------------"
// "      2          1           0       -0.627949    0.627949    0.627949"
//                   ^ atomic number     ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^ Angstrom
// " ---------------------------------------------------------------------"
// The last block of either kind; Gaussian 98 prints no "Type" column. A block replaces the
// atoms only once its closing rule is read, so a cut block leaves the previous one. Inside a
// block only rules and headings are offered; the reader hands the other lines over as text,
// which is parsed in finish().
class LastGeometry : public AtributoGeneric {
public:
    static constexpr Marker kHeading{"orientation:"};
    static constexpr Marker kStandard{"Standard orientation:"};
    static constexpr Marker kInput{"Input orientation:"};
    static constexpr Marker kRule{"----------"};
    static constexpr std::size_t kMaxAtoms = 250000;  // Gaussian's own limit
    static constexpr std::size_t kMaxHeaderLines = 4;

    LastGeometry() { need(kHeading); }
    ~LastGeometry() override;

    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override { return {}; }
    LineSink* unofferedLines() noexcept override;

    /// Once after the job's last line, before the job is shared: fills `atoms`, `_Found` and
    /// `_LineNum` (the last block's closing rule). Does nothing when no block was seen.
    void finish();

    /// Empty when the job printed no complete block.
    std::vector<Atom> atoms;

private:
    enum class Step : unsigned char { Waiting, OpeningRule, Header, Rows };
    void start();
    void stop();
    bool waiting(std::string_view line);
    void settleLineNumber();

    std::unique_ptr<LastBlock> blocks_;  // from the first heading to finish()
    Step step_ = Step::Waiting;
    unsigned char headerLines_ = 0;
    bool ended_ = false;  // Definir ended a block whose line number is not yet kept
};

}  // namespace kinetra
