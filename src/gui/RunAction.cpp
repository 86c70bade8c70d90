// The run button: build one run from the window, compute it, show it, keep it.

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "Kinetra.h"
#include "text/BoxNumber.h"
#include "text/NumberText.h"
#include "report/RunText.h"

namespace kinetra {

namespace {

// The file a row's structure came from, without its folder; empty for an empty row.
std::string speciesName(const EntradaDato* row) {
    if (!row->get_Estructura_Seleccionada()) return {};
    return QFileInfo(row->filename).fileName().toStdString();
}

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
    PlotRun picture = plotRun(
        *calculation, {speciesName(React_1), speciesName(React_2), speciesName(trasition_rate),
                       speciesName(Product_1), speciesName(product_2)});
    Ejecuciones.reserve(Ejecuciones.size() + 1);
    pictures.reserve(pictures.size() + 1);

    appendAtEnd(salida, first);
    appendAtEnd(salida2, second);
    Ejecuciones.push_back(std::move(calculation));
    pictures.push_back(std::move(picture));
    Tunneling->setEnabled(true);
    Tunneling->setText(coefficient);
    Tunneling->setEnabled(false);
    if (profileWindow) profileWindow->setRuns(pictures);
}

}  // namespace kinetra
