// The run button: build one run from the window, compute it, show it, keep it.

#include <QComboBox>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "Kinetra.h"
#include "text/BoxNumber.h"
#include "text/NumberText.h"
#include "text/RunText.h"

namespace kinetra {

namespace {

double boxNumber(const QLineEdit* box) { return parseBoxNumber(box->text().toStdString()); }

// Exactly the text at the very end: appendPlainText would start a new paragraph first.
void appendAtEnd(QPlainTextEdit* panel, const std::string& text) {
    QTextCursor cursor(panel->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromStdString(text));
}

}  // namespace

void Kinetra::run_calc() {
    // Disabled boxes are read too, in this order; a bad one stops the run before it is built.
    const double radius1 = boxNumber(radius_react_1);
    const double radius2 = boxNumber(radius_react_2);
    const double distance = boxNumber(reaction_distance);
    const double degen = boxNumber(Reaction_path_degeneracy);

    auto calculation = std::make_unique<Ejecucion>(
        Title->text().toStdString(), React_1->get_Estructura_Seleccionada(),
        React_2->get_Estructura_Seleccionada(), trasition_rate->get_Estructura_Seleccionada(),
        Product_1->get_Estructura_Seleccionada(), product_2->get_Estructura_Seleccionada(),
        cage_efects->checkedId() == 1, diffusion->checkedId() == 1,
        solvent->currentText().toStdString(), radius1, radius2, distance, degen,
        print_data->checkedId() == 1);
    calculation->run();

    // Everything that can fail happens before the first change, so a run is shown and kept
    // whole or not at all.
    const std::string first = firstPanelBlock(*calculation);
    const std::string second = secondPanelBlock(*calculation);
    const QString coefficient = QString::fromStdString(twoDecimalText(calculation->CalcularTunel.G));
    Ejecuciones.reserve(Ejecuciones.size() + 1);

    appendAtEnd(salida, first);
    appendAtEnd(salida2, second);
    Ejecuciones.push_back(std::move(calculation));
    Tunneling->setEnabled(true);
    Tunneling->setText(coefficient);
    Tunneling->setEnabled(false);
}

}  // namespace kinetra
