// SPDX-License-Identifier: MIT
#include "model/MainWindowModel.h"

namespace kinetra {

// Replaces the inputs or the open project whole and emits only afterwards, so a slot that reads
// the model back sees the new value. Questions about the project go to free functions, with null
// when none is open.
void MainWindowModel::setInputs(MainWindowInputs inputs) {
    inputs_ = std::move(inputs);
    emit inputsChanged();
}

void MainWindowModel::openProject(OpenedProject opened) {
    opened_ = std::move(opened);
    emit projectOpened();
}

void MainWindowModel::updateProject(OpenedProject opened) { opened_ = std::move(opened); }

bool MainWindowModel::rowHoldsProjectSpecies(Role role) const {
    // The qualifier is needed: inside the class the plain name finds this member, not the free
    // function.
    return kinetra::rowHoldsProjectSpecies(opened(), inputs_, role);
}

// The pointer leads into opened_, so it must not be kept across openProject or updateProject.
const ProjectEnergy* MainWindowModel::rowEnergy(Role role) const {
    return kinetra::rowEnergy(opened(), inputs_, role);
}

std::optional<StepSettings> MainWindowModel::projectStepSettings() const {
    return kinetra::projectStepSettings(opened(), inputs_);
}

bool MainWindowModel::projectSetsScale() const { return kinetra::projectSetsScale(opened()); }

}  // namespace kinetra
