// SPDX-License-Identifier: MIT
#pragma once
// File > Save project... and Open project...: the main window's inputs as a project file
// (docs/project-format.md), and a project's first step read whole, ready for the window to take,
// or not at all. Saving with a project open writes it back with the rows and options in place
// of the step they were loaded from.

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/OpenedProject.h"
#include "widgets/MessageLine.h"

class QWidget;

namespace kinetra {

/// The dialogs the menu entries ask with; empty text on cancel.
QString chooseProjectToOpen(QWidget* parent);
QString chooseProjectToSave(QWidget* parent);

/// The path with ".toml" added when its file name has no suffix, so that Open project lists it.
QString withProjectSuffix(const QString& path);

/// The rows and options as one step named by the title (its default when empty), each row its
/// own species with its file and job. Throws KinetraError naming what cannot be saved: a box
/// that is not a number, rows that make no step.
Project windowProject(const MainWindowInputs& inputs);

/// What Save project writes: windowProject when no project is open; else the opened project
/// with its loaded step rebuilt from the rows and options. A row that still holds the file and
/// job it was loaded with keeps its species (and energy file); another row becomes a new
/// species; an option box the user left as the step gave it leaves the step's own keys as they
/// were. Every other species, step and default stays as it was.
Project projectToSave(const MainWindowInputs& inputs, const OpenedProject* opened);

/// Writes projectToSave to `file` through writeFileAtomically after checking that it reads
/// back. With a project open, answers it as saved: the rows hold its step now. Throws
/// ProjectError (every problem) or another error.
std::optional<OpenedProject> saveProject(const MainWindowInputs& inputs,
                                         const OpenedProject* opened, const std::string& file);

/// A project's first step with every file read, before anything in the window changes.
struct LoadedStep {
    OpenedProject opened;
    std::array<std::optional<Species>, 5> species;  // by roleIndex
    RunSettings options;
    std::vector<Finding> findings;  // what the species show in their roles
    std::vector<Notice> unused;     // what the main window cannot hold, as warnings
};

/// Reads the project and the files of its first step (energy files included). A project
/// mistake or a failed read answers nothing, every problem in `problems`.
std::optional<LoadedStep> loadProjectStep(const std::string& path, std::vector<Notice>& problems);

}  // namespace kinetra
