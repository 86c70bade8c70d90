// SPDX-License-Identifier: MIT
#pragma once
// The main window's inputs and its open project, with signals for the windows that follow
// them. The main window writes it; the analysis windows read it and never the window's
// controls, so they do not need the window's class at all.

#include <QObject>
#include <optional>

#include "model/MainWindowInputs.h"
#include "model/OpenedProject.h"

namespace kinetra {

class MainWindowModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const MainWindowInputs& inputs() const { return inputs_; }
    /// Emits inputsChanged.
    void setInputs(MainWindowInputs inputs);

    const std::optional<OpenedProject>& openedProject() const { return opened_; }
    /// A project just opened: kept, then projectOpened.
    void openProject(OpenedProject opened);
    /// The open project as Save project wrote it; no signal, as the rows stay as they are.
    void updateProject(OpenedProject opened);

    /// The open project's questions (model/OpenedProject.h) about the present inputs.
    bool rowHoldsProjectSpecies(Role role) const;
    const ProjectEnergy* rowEnergy(Role role) const;
    std::optional<StepSettings> projectStepSettings() const;
    bool projectSetsScale() const;

signals:
    void inputsChanged();
    void projectOpened();

private:
    const OpenedProject* opened() const { return opened_ ? &*opened_ : nullptr; }

    MainWindowInputs inputs_;
    std::optional<OpenedProject> opened_;
};

}  // namespace kinetra
