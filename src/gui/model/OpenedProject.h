// SPDX-License-Identifier: MIT
#pragma once
// A project File > Open project read, kept beside the main window's inputs: Save project writes
// it back, and the analysis windows take its energy files and options while the rows hold the
// species its step put there.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/MainWindowInputs.h"
#include "project/Project.h"

namespace kinetra {

/// A species' single point: the jobs of its energy file, read once when the project opens.
struct ProjectEnergy {
    std::vector<EstructuraPtr> jobs;
    std::string file;
    std::optional<std::size_t> job;  // absent: the file's only or last job
    std::string method;              // the energy of this method; empty: the highest printed
};

/// What File > Open project read.
struct OpenedProject {
    /// A row as the step filled it.
    struct Row {
        std::string species;  // its name in the project
        std::string file;     // absolute, as the row took it
        std::size_t job = 0;
        std::optional<ProjectEnergy> energy;
    };

    Project project;
    std::size_t step = 0;  // the step the rows were loaded from
    std::string path;
    std::array<std::optional<Row>, 5> rows;  // by roleIndex; empty for a role the step leaves out
};

/// The row still holds the file and job the open project's step put in it. False without a
/// project (`opened` null).
bool rowHoldsProjectSpecies(const OpenedProject* opened, const MainWindowInputs& inputs, Role role);
/// Every row holds what the open project's step put in it, empty rows included.
bool rowsHoldProjectStep(const OpenedProject* opened, const MainWindowInputs& inputs);
/// The single point of the row's species, while the row holds it; null otherwise.
const ProjectEnergy* rowEnergy(const OpenedProject* opened, const MainWindowInputs& inputs,
                               Role role);
/// The open project's loaded step and its settings, while the rows hold the step.
std::optional<StepSettings> projectStepSettings(const OpenedProject* opened,
                                                const MainWindowInputs& inputs);
/// The open step or its defaults set a frequency scale.
bool projectSetsScale(const OpenedProject* opened);

}  // namespace kinetra
