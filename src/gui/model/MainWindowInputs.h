// SPDX-License-Identifier: MIT
#pragma once
// What the main window holds for a run, as a plain value without Qt: the rows' species, the
// title and the options, and the number boxes' texts as typed. The window keeps it current as
// the user edits; the run button, File > Save project and the analysis windows read it instead
// of the window's controls.

#include <array>
#include <optional>
#include <string>

#include "kinetics/RunRequest.h"
#include "text/BoxNumber.h"

namespace kinetra {

/// The main window's number boxes, in the order the run reads them.
enum class NumberBox { Radius1, Radius2, Distance, Degeneracy };
inline constexpr std::array<NumberBox, 4> kNumberBoxes = {
    NumberBox::Radius1, NumberBox::Radius2, NumberBox::Distance, NumberBox::Degeneracy};

/// The box as messages name it: "Radius of Reactant-1", ... "Reaction path degeneracy".
const char* numberBoxLabel(NumberBox box);

/// A box whose text is not a number. what() is the reader's own message, unchanged, so that
/// standard error shows what it always has; box() says which box it was.
class NumberBoxError : public BoxNumberError {
public:
    NumberBoxError(NumberBox box, const BoxNumberError& error)
        : BoxNumberError(error.what()), box_(box) {}
    NumberBox box() const { return box_; }

private:
    NumberBox box_;
};

struct MainWindowInputs {
    std::array<std::optional<Species>, 5> species;  // by roleIndex; empty for an empty row
    std::string title = RunSettings::kDefaultTitle;
    bool cage = false;
    bool diffusion = false;
    bool printData = false;
    std::string solvent;  // the solvent box's text, as typed or chosen
    /// By NumberBox. A box may hold text that is no number; it is read only when needed.
    std::array<std::string, 4> boxTexts = {"", "", "", RunSettings::kDefaultDegeneracyText};

    const std::optional<Species>& operator[](Role role) const { return species[roleIndex(role)]; }
    const std::string& text(NumberBox box) const { return boxTexts[static_cast<std::size_t>(box)]; }
    /// The box read as the run reads it (empty is 0); throws NumberBoxError.
    double number(NumberBox box) const;
    /// The run's request: the boxes read in their order, the first that is not a number
    /// throwing NumberBoxError before anything else is read.
    RunRequest request() const;
};

}  // namespace kinetra
