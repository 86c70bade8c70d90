// SPDX-License-Identifier: MIT
// The run button: the window's inputs as a run request, run by the core; a run that is produced
// is shown and kept, and the message line says what the run's findings say.

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <iostream>

#include "Kinetra.h"
#include "report/RunText.h"
#include "text/BoxNumber.h"
#include "text/NumberText.h"

namespace kinetra {

namespace {

// Exactly the text at the very end: appendPlainText would start a new paragraph first.
void appendAtEnd(QPlainTextEdit* panel, const std::string& text) {
    QTextCursor cursor(panel->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromStdString(text));
}

}  // namespace

RunRequest Kinetra::runRequest() {
    RunRequest request;
    RunSettings& settings = request.settings;
    // Disabled boxes are read too, in this order; a bad one stops the run before it is built.
    const struct {
        const QLineEdit* box;
        const char* name;  // as the window labels the box
        double* into;
    } boxes[] = {{radius_react_1, "Radius of Reactant-1", &settings.radius1},
                 {radius_react_2, "Radius of Reactant-2", &settings.radius2},
                 {reaction_distance, "Reaction distance", &settings.distance},
                 {Reaction_path_degeneracy, "Reaction path degeneracy", &settings.degeneracy}};
    for (const auto& b : boxes) {
        try {
            *b.into = parseBoxNumber(b.box->text().toStdString());
        } catch (const BoxNumberError& error) {
            messageLine->setNotices({errorNotice(error.what(), b.name)});
            throw;
        }
    }
    settings.title = Title->text().toStdString();
    settings.cage = cage_efects->checkedId() == 1;
    settings.diffusion = diffusion->checkedId() == 1;
    settings.solvent = solvent->currentText().toStdString();
    settings.printData = print_data->checkedId() == 1;
    const EntradaDato* rows[] = {React_1, React_2, trasition_rate, Product_1, product_2};
    for (Role role : kRoles) request[role] = rows[roleIndex(role)]->species();
    return request;
}

void Kinetra::run_calc() {
    RunRequest request = runRequest();
    RunOutcome outcome = computeRun(request);

    for (const Finding& finding : outcome.findings) std::cerr << findingLine(finding) << '\n';
    std::vector<Notice> notices = findingNotices(outcome.findings);
    if (outcome.error) notices.push_back(errorNotice(outcome.errorMessage));
    messageLine->setNotices(std::move(notices));
    // The button's guard writes the run's own error to standard error, as ever.
    if (outcome.error) std::rethrow_exception(outcome.error);
    // An error finding means numbers that cannot be trusted: a failed run, not shown or kept.
    if (!outcome.produced()) return;

    const Ejecucion& run = *outcome.run;
    const std::string first = firstPanelBlock(run);
    const std::string second = secondPanelBlock(run);
    const QString coefficient = QString::fromStdString(twoDecimalText(run.CalcularTunel.G));
    appendAtEnd(salida, first);
    appendAtEnd(salida2, second);
    Tunneling->setEnabled(true);
    Tunneling->setText(coefficient);
    Tunneling->setEnabled(false);
    // Last, as the windows that observe the history draw the run when it arrives.
    const auto names = displayNames(request);
    Ejecuciones.append(
        {std::move(outcome.run), std::move(request), names, std::move(outcome.findings)});
}

}  // namespace kinetra
