// SPDX-License-Identifier: MIT
#include "main/SelectStructure.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "main/ViewStructure.h"
#include "widgets/CharsWidth.h"
#include "widgets/Theme.h"

namespace kinetra {

// Lets the user pick one structure from a list, by entry or by typed text, and hands it back
// through `result`. The key flags are set before build(), which fills the dialog through body()
// and buttonbox() and then binds the keys. Entries stand in the order of the structures, so a
// position in the box is also an index into them. OK runs apply(), which stores the current choice
// before the dialog closes; closing any other way leaves `result` null.
SelectStructure::SelectStructure(QWidget* parent, const std::vector<EstructuraPtr>& estructuras)
    : ModalDialog(parent, QStringLiteral("Select a Structure")), Estructuras(estructuras) {
    returnIsOk = true;
    escapeIsCancel = false;
    build();
}

// exec() runs an event loop in which the parent may delete the chooser; the QPointer then turns
// null and nothing is read or deleted twice. Otherwise the result is taken out before the delete.
EstructuraPtr SelectStructure::showModal(QWidget* parent,
                                         const std::vector<EstructuraPtr>& estructuras) {
    QPointer<SelectStructure> chooser = new SelectStructure(parent, estructuras);
    chooser->exec();
    if (!chooser) return nullptr;
    auto result = chooser->result;
    delete chooser;
    return result;
}

void SelectStructure::body(QBoxLayout* content) {
    auto* grid = new QGridLayout;
    grid->setContentsMargins(5, 5, 5, 5);
    grid->addWidget(new QLabel(QStringLiteral("Choose your structure"), this), 0, 0);

    selectStructureBox = new QComboBox(this);
    theme::markThemed(selectStructureBox);
    selectStructureBox->setEditable(true);
    // The box must hold exactly what was picked or typed: no completion, and Return (which
    // belongs to OK) must neither add the text as an entry nor move to an equal earlier one.
    selectStructureBox->setCompleter(nullptr);
    selectStructureBox->setInsertPolicy(QComboBox::NoInsert);
    selectStructureBox->setDuplicatesEnabled(true);
    for (const auto& estructura : Estructuras)
        selectStructureBox->addItem(QStringLiteral(" Job Title: ") +
                                    QString::fromStdString(estructura->jobtitle.getValue()));
    // Adding the first entry to an empty combobox selects it, so the selection is undone here. An
    // untouched box then matches no entry, and OK with three structures gives the third.
    selectStructureBox->setCurrentIndex(-1);
    selectStructureBox->clearEditText();
    grid->addWidget(selectStructureBox, 1, 0);

    viewButton = new QPushButton(QStringLiteral("view"), this);
    viewButton->setAutoDefault(false);
    setCharsWidth(viewButton, 10);
    connect(viewButton, &QPushButton::clicked, this, &SelectStructure::view);
    grid->addWidget(viewButton, 1, 1);
    content->addLayout(grid);
}

void SelectStructure::buttonbox(QBoxLayout* content) {
    okButton = addOkButtonBox(content);
    okButton->setAutoDefault(false);
}

int SelectStructure::choiceIndex() const {
    const QString shown = selectStructureBox->currentText();
    const int picked = selectStructureBox->currentIndex();
    // Typing leaves the current index where it was, so the index counts only while its text is
    // still shown. If entries 0 and 2 read the same, picking the latter gives 2, but typing that
    // text after picking entry 1 gives 0.
    if (picked >= 0 && selectStructureBox->itemText(picked) == shown) return picked;
    for (int i = 0; i < selectStructureBox->count(); ++i)
        if (selectStructureBox->itemText(i) == shown) return i;
    return -1;
}

EstructuraPtr SelectStructure::choice() const {
    if (Estructuras.empty()) return nullptr;
    const int index = choiceIndex();
    return index < 0 ? Estructuras.back() : Estructuras[static_cast<std::size_t>(index)];
}

void SelectStructure::view() { new ViewStructure(this, choice()); }

void SelectStructure::apply() { result = choice(); }

// accept() and reject() both end here, so the viewers close on OK and on the close box alike.
void SelectStructure::done(int code) {
    // Viewers opened from the chooser belong to it and close with it.
    for (auto* viewer : findChildren<ViewStructure*>(Qt::FindDirectChildrenOnly)) viewer->close();
    ModalDialog::done(code);
}

}  // namespace kinetra
