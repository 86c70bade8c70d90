// SPDX-License-Identifier: MIT
#pragma once
// help > About: a small non-modal window with a heading and the author's name.

#include <QWidget>

namespace kinetra {

class AboutWindow : public QWidget {
public:
    /// A top-level window of its own, deleted when closed; `owner` only keeps it alive no longer
    /// than the main window.
    explicit AboutWindow(QWidget* owner = nullptr);
};

}  // namespace kinetra
