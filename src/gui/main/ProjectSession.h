// SPDX-License-Identifier: MIT
#pragma once
// File > Save project... and Open project...: the main window's rows and options as a project
// file (docs/project-format.md), and a project's first step back into the window, whole or not
// at all. An opened project is kept: saving writes it back with the rows and options in place
// of the step they were loaded from, and the analysis windows compute with its energy files and
// options while the rows hold the step's species.

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kinetics/RunRequest.h"
#include "project/Project.h"

class QWidget;

namespace kinetra {

class Kinetra;

/// A species' single point: the jobs of its energy file, read once when the project opens.
struct ProjectEnergy {
    std::vector<EstructuraPtr> jobs;
    std::string file;
    std::optional<std::size_t> job;  // absent: the file's only or last job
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

/// The dialogs the menu entries ask with; empty text on cancel.
QString chooseProjectToOpen(QWidget* parent);
QString chooseProjectToSave(QWidget* parent);

/// The path with ".toml" added when its file name has no suffix, so that Open project lists it.
QString withProjectSuffix(const QString& path);

/// The rows and options as one step named by the title (its default when empty), each row its
/// own species with its file and job. Throws KinetraError naming what cannot be saved: a box
/// that is not a number, rows that make no step.
Project windowProject(Kinetra& window);

/// What Save project writes: windowProject when no project is open; else the opened project
/// with its loaded step rebuilt from the rows and options. A row that still holds the file and
/// job it was loaded with keeps its species (and energy file); another row becomes a new
/// species; an option box the user left as the step gave it leaves the step's own keys as they
/// were. Every other species, step and default stays as it was.
Project projectToSave(Kinetra& window);

/// Writes projectToSave to `path` through writeFileAtomically after checking that it reads
/// back; errors go to the message line and are thrown on for the menu's guard. With a project
/// open, the saved file becomes the open project.
void saveProjectFile(Kinetra& window, const QString& path);

/// Reads the project, reads the files of its first step (energy files included) and only then
/// puts them in the rows and the options in their boxes. A project mistake or a failed read
/// leaves the window as it was, every problem on the message line; what the main window cannot
/// hold is said as warnings. True when the step was loaded.
bool openProjectFile(Kinetra& window, const QString& path);

/// The row still holds the file and job the open project's step put in it.
bool rowHoldsProjectSpecies(const Kinetra& window, Role role);
/// Every row holds what the open project's step put in it, empty rows included.
bool rowsHoldProjectStep(const Kinetra& window);
/// The single point of the row's species, while the row holds it; null otherwise.
const ProjectEnergy* rowEnergy(const Kinetra& window, Role role);
/// The open project's loaded step and its settings, while the rows hold the step.
std::optional<StepSettings> projectStepSettings(const Kinetra& window);
/// The open step or its defaults set a frequency scale.
bool projectSetsScale(const Kinetra& window);

}  // namespace kinetra
