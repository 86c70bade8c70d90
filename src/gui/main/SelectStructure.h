// SPDX-License-Identifier: MIT
#pragma once
// The structure chooser: a modal dialog listing the structures of one file by job title, with
// "view" to look at the structure the current choice designates. Return anywhere is OK; Escape
// does nothing; only the close box leaves without a choice.

#include <vector>

#include "main/ModalDialog.h"
#include "read_log_gaussian/Estructura.h"

class QComboBox;
class QPushButton;

namespace kinetra {

class SelectStructure : public ModalDialog {
    Q_OBJECT
public:
    /// `estructuras` holds at least one structure and must outlive the dialog.
    SelectStructure(QWidget* parent, const std::vector<EstructuraPtr>& estructuras);

    /// Builds, shows and waits until the chooser has closed: the chosen structure, or null
    /// when it closed without OK (also when it was deleted while open).
    static EstructuraPtr showModal(QWidget* parent, const std::vector<EstructuraPtr>& estructuras);

    /// The picked entry while the box still shows its text; else the first entry equal to
    /// the box's text; else -1, which designates the last structure.
    int choiceIndex() const;
    /// The structure at the choice index.
    EstructuraPtr choice() const;

    /// Opens a viewer on the choice, as a child window of the chooser.
    void view();

    void done(int code) override;

    const std::vector<EstructuraPtr>& Estructuras;
    EstructuraPtr result;

    /// The list of entries (the combobox that bears the class's name).
    QComboBox* selectStructureBox = nullptr;
    QPushButton* viewButton = nullptr;
    QPushButton* okButton = nullptr;

protected:
    void body(QBoxLayout* content) override;
    void buttonbox(QBoxLayout* content) override;
    void apply() override;
};

}  // namespace kinetra
