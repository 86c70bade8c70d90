// SPDX-License-Identifier: MIT
#pragma once
// The structure viewer: a window with the text form of one structure, unwrapped, scrolled both
// ways. It is its own window: a child window of `master` that closes with it, or a top-level
// window without one; it deletes itself when closed, so callers keep no pointer to it.

#include <QWidget>
#include <cstddef>
#include <string>

#include "read_log_gaussian/Estructura.h"

class QPlainTextEdit;
class QScrollBar;
class QTimer;

namespace kinetra {

class ViewStructure : public QWidget {
    Q_OBJECT
public:
    /// Builds and shows the window at once with the first lines of the text form; the rest is
    /// added from the event loop, whole lines at a time, and `filled` is emitted when all is in.
    explicit ViewStructure(QWidget* master, const EstructuraPtr& estructure);

    /// True while part of the text form is still to be added.
    bool filling() const;

    QPlainTextEdit* text = nullptr;
    QScrollBar* scrollbar = nullptr;

signals:
    void filled();

private:
    void appendChunk();

    std::string pending_;  // the text form; bytes from `shown_` on are not in the text area yet
    std::size_t shown_ = 0;
    QTimer* fillTimer_ = nullptr;  // a child, so closing the window stops the filling
};

}  // namespace kinetra
