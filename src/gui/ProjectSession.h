// SPDX-License-Identifier: MIT
#pragma once
// File > Save project... and Open project...: the main window's rows and options as a one-step
// project file (docs/project-format.md), and a project's first step back into the window,
// whole or not at all.

#include <QString>

#include "project/Project.h"

class QWidget;

namespace kinetra {

class Kinetra;

/// The dialogs the menu entries ask with; empty text on cancel.
QString chooseProjectToOpen(QWidget* parent);
QString chooseProjectToSave(QWidget* parent);

/// The rows and options as one step named by the title (its default when empty), each row its
/// own species with its file and job. Throws KinetraError naming what cannot be saved: a box
/// that is not a number, rows that make no step.
Project windowProject(Kinetra& window);

/// Writes the window's project to `path` through writeFileAtomically after checking that it
/// reads back; errors go to the message line and are thrown on for the menu's guard.
void saveProjectFile(Kinetra& window, const QString& path);

/// Reads the project, reads the files of its first step and only then puts them in the rows
/// and the options in their boxes. A project mistake or a failed read leaves the window as it
/// was, every problem on the message line; what the window cannot hold is said as warnings.
/// True when the step was loaded.
bool openProjectFile(Kinetra& window, const QString& path);

}  // namespace kinetra
