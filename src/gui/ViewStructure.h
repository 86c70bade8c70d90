#pragma once
// The structure viewer: a window with the text form of one structure, unwrapped, scrolled both
// ways. It is its own window: a child window of `master` that closes with it, or a top-level
// window without one; it deletes itself when closed, so callers keep no pointer to it.

#include <QWidget>

#include "read_log_gaussian/Estructura.h"

class QPlainTextEdit;
class QScrollBar;

namespace kinetra {

class ViewStructure : public QWidget {
    Q_OBJECT
public:
    /// Builds and shows the window at once; returns without waiting.
    explicit ViewStructure(QWidget* master, const EstructuraPtr& estructure);

    QPlainTextEdit* text = nullptr;
    QScrollBar* scrollbar = nullptr;
};

}  // namespace kinetra
