// SPDX-License-Identifier: MIT
#pragma once
// The job's last geometry, read beside the nineteen recognisers; it has no text form.

#include <cstddef>
#include <string_view>
#include <vector>

#include "chem/Atom.h"
#include "read_log_gaussian/Atributo.h"

namespace kinetra {

// "                         Standard orientation:"     (or "Input orientation:")
// " ---------------------------------------------------------------------"
// " Center     Atomic      Atomic             Coordinates (Angstroms)"
// " Number     Number       Type             X           Y           Z"
// " ---------------------------------------------------------------------"
// "      2          1           0       -0.627949    0.627949    0.627949"
//                   ^ atomic number     ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^ Angstrom
// " ---------------------------------------------------------------------"
// The last block of either kind; Gaussian 98 prints no "Type" column. A block replaces the
// atoms only once its closing rule is read, so a cut block leaves the previous one.
class LastGeometry : public AtributoGeneric {
public:
    static constexpr Marker kHeading{"orientation:"};
    static constexpr Marker kStandard{"Standard orientation:"};
    static constexpr Marker kInput{"Input orientation:"};
    static constexpr std::size_t kMaxAtoms = 250000;  // Gaussian's own limit
    static constexpr std::size_t kMaxHeaderLines = 4;

    LastGeometry() { need(kHeading); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override { return {}; }

    /// Empty when the job printed no complete block.
    std::vector<Atom> atoms;

private:
    enum class Step { Waiting, OpeningRule, Header, Rows };
    void start();
    void stop();

    Step step_ = Step::Waiting;
    std::size_t headerLines_ = 0;
};

}  // namespace kinetra
