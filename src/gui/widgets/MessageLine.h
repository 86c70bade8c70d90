// SPDX-License-Identifier: MIT
#pragma once
// The one-line message under the main window's layout: what the last action (a run, a file
// read, a save) had to say, so that nothing fails on screen without a word and no dialog is
// needed. Errors read "Error: ..." in red, warnings "Warning: ..." in amber; the whole list is
// on hover and on click. The next action replaces it; an action with nothing to say clears it.

#include <QLabel>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "kinetics/Diagnostics.h"

namespace kinetra {

/// One thing an action has to say: a finding, or the message of an error.
struct Notice {
    Severity severity = Severity::Error;
    std::string text;  // what the line shows after "Error: ": the role or box, then the message
    std::string line;  // the whole line, as the list and standard error show it
};

Notice findingNotice(const Finding& finding);
std::vector<Notice> findingNotices(const std::vector<Finding>& findings);
/// An error's message; `subject` names what it concerns (a row, a box), empty for nothing.
Notice errorNotice(const std::string& message, const std::string& subject = {});

class MessageLine : public QLabel {
public:
    explicit MessageLine(QWidget* parent);

    /// Replaces what the line says; errors come before warnings, each group in its order.
    void setNotices(std::vector<Notice> notices);
    const std::vector<Notice>& notices() const { return notices_; }
    /// Error when any notice is one, Warning when all are warnings, none for an empty line.
    std::optional<Severity> severity() const;
    /// Every notice's line, one per line: what hover and click show.
    QString fullList() const;
    /// The line's text before it is shortened to fit: "Error: ... (+2 more)".
    QString summary() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSummary();

    std::vector<Notice> notices_;
};

}  // namespace kinetra
