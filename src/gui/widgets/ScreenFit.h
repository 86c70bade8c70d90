// SPDX-License-Identifier: MIT
#pragma once
// A window's first size, kept within the screen it opens on, so that its buttons and message
// line are never off a laptop's screen.

#include <QScreen>
#include <QSize>
#include <QWidget>

namespace kinetra {

/// Resizes to `wanted`, or less where the screen's free area is smaller (leaving room for the
/// window's frame); never below the window's minimum size.
inline void resizeWithinScreen(QWidget* window, QSize wanted) {
    constexpr int kFrameWidth = 24;
    constexpr int kFrameHeight = 64;
    if (const QScreen* screen = window->screen()) {
        const QSize room = screen->availableGeometry().size() - QSize(kFrameWidth, kFrameHeight);
        wanted = wanted.boundedTo(room).expandedTo(window->minimumSize());
    }
    window->resize(wanted);
}

}  // namespace kinetra
