// SPDX-License-Identifier: MIT
#include "model/MainWindowInputs.h"

namespace kinetra {

// Turns the boxes' typed texts into the numbers of a run request, naming the box in the error when
// a text does not parse.
const char* numberBoxLabel(NumberBox box) {
    switch (box) {
    case NumberBox::Radius1: return "Radius of Reactant-1";
    case NumberBox::Radius2: return "Radius of Reactant-2";
    case NumberBox::Distance: return "Reaction distance";
    case NumberBox::Degeneracy: return "Reaction path degeneracy";
    }
    return "";
}

double MainWindowInputs::number(NumberBox box) const {
    try {
        return parseBoxNumber(text(box));
    } catch (const BoxNumberError& error) {
        throw NumberBoxError(box, error);
    }
}

RunRequest MainWindowInputs::request() const {
    RunRequest request;
    RunSettings& settings = request.settings;
    // The pointers must stand in the order of the NumberBox values, since each box's value is used
    // as the index here.
    double* into[] = {&settings.radius1, &settings.radius2, &settings.distance,
                      &settings.degeneracy};
    // A throw here leaves no half-filled request behind, as the request is local.
    for (NumberBox box : kNumberBoxes) *into[static_cast<std::size_t>(box)] = number(box);
    settings.title = title;
    settings.cage = cage;
    settings.diffusion = diffusion;
    settings.solvent = solvent;
    settings.printData = printData;
    request.species = species;
    return request;
}

}  // namespace kinetra
