// SPDX-License-Identifier: MIT
// The run button: the window's inputs as a run request, run by the core; a run that is produced
// is shown and kept, and the message line says what the run's findings say.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <iostream>

#include "main/Kinetra.h"
#include "report/RunText.h"
#include "text/NumberText.h"
#include "widgets/MessageLine.h"

namespace kinetra {

namespace {

// Exactly the text at the very end: appendPlainText would start a new paragraph first.
void appendAtEnd(QPlainTextEdit* panel, const std::string& text) {
    QTextCursor cursor(panel->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromStdString(text));
}

}  // namespace

void Kinetra::run_calc() {
    RunRequest request;
    try {
        request = inputs().request();
    } catch (const NumberBoxError& error) {
        // Named on the message line; the button's guard writes the reader's words as ever.
        messageLine_->setNotices({errorNotice(error.what(), numberBoxLabel(error.box()))});
        throw;
    }
    RunOutcome outcome = computeRun(request);

    for (const Finding& finding : outcome.findings) std::cerr << findingLine(finding) << '\n';
    std::vector<Notice> notices = findingNotices(outcome.findings);
    if (outcome.error) notices.push_back(errorNotice(outcome.errorMessage));
    messageLine_->setNotices(std::move(notices));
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
