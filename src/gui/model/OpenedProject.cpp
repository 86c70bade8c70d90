// SPDX-License-Identifier: MIT
#include "model/OpenedProject.h"

#include <filesystem>

namespace kinetra {
namespace {

// Compares the rows with what the open project's step loaded, and hands out its energies and step
// settings only while they match. Paths are made absolute and normalised as text before comparing,
// so "a/../b.log" equals "b.log", but symbolic links are not followed.
std::filesystem::path absolutePath(const std::string& file) {
    return std::filesystem::absolute(std::filesystem::path(file)).lexically_normal();
}

}  // namespace

bool rowHoldsProjectSpecies(const OpenedProject* opened, const MainWindowInputs& inputs,
                            Role role) {
    if (!opened) return false;
    const auto& loaded = opened->rows[roleIndex(role)];
    const auto& held = inputs[role];
    // Two empty sides also give false, so rowsHoldProjectStep has to judge empty rows itself.
    if (!loaded || !held) return false;
    return held->job == loaded->job && absolutePath(held->file) == absolutePath(loaded->file);
}

bool rowsHoldProjectStep(const OpenedProject* opened, const MainWindowInputs& inputs) {
    if (!opened) return false;
    for (Role role : kRoles) {
        const bool filled = inputs[role].has_value();
        const bool loaded = opened->rows[roleIndex(role)].has_value();
        // A row the step filled must still hold its species, and a row it left out must still be
        // empty: adding a species to such a row ends the match.
        if (loaded ? !rowHoldsProjectSpecies(opened, inputs, role) : filled) return false;
    }
    return true;
}

const ProjectEnergy* rowEnergy(const OpenedProject* opened, const MainWindowInputs& inputs,
                               Role role) {
    // A true answer also means that the project and its row exist, which the dereference below
    // relies on.
    if (!rowHoldsProjectSpecies(opened, inputs, role)) return nullptr;
    const auto& energy = opened->rows[roleIndex(role)]->energy;
    return energy ? &*energy : nullptr;
}

std::optional<StepSettings> projectStepSettings(const OpenedProject* opened,
                                                const MainWindowInputs& inputs) {
    if (!rowsHoldProjectStep(opened, inputs)) return std::nullopt;
    // The step is used as an index without a check, so it must lie within the project's steps.
    return stepSettings(opened->project, opened->project.steps[opened->step]);
}

bool projectSetsScale(const OpenedProject* opened) {
    if (!opened) return false;
    const Project& project = opened->project;
    // The rows are not consulted here, so the answer stays the same after the user changes them.
    return project.steps[opened->step].options.frequencyScale || project.defaults.frequencyScale;
}

}  // namespace kinetra
