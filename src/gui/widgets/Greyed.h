// SPDX-License-Identifier: MIT
#pragma once
// Text shown greyed: a result that is not the present settings' (being recomputed, or left by a
// failed computation) stays readable but is plainly not the one to take. A palette, not an
// opacity effect: Qt draws an effect over a scrolling table with stale copies of its rows.

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace kinetra {

inline void showGreyed(QWidget* widget, bool greyed) {
    if (!greyed) {
        widget->setPalette(QPalette());  // back to the inherited colours
        return;
    }
    QPalette palette = widget->palette();
    const QColor grey(150, 150, 150);
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, grey);
    palette.setColor(QPalette::Highlight, QColor(220, 220, 220));  // a selected row greys too
    palette.setColor(QPalette::HighlightedText, QColor(120, 120, 120));
    widget->setPalette(palette);
}

}  // namespace kinetra
