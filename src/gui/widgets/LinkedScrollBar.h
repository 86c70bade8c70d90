// SPDX-License-Identifier: MIT
#pragma once
// A separate horizontal scroll bar for a text area without wrapping: it follows the area's own
// (hidden) horizontal view and moves it, both ways.

class QAbstractScrollArea;
class QScrollBar;
class QWidget;

namespace kinetra {

QScrollBar* linkedScrollBar(QAbstractScrollArea* area, QWidget* parent);

}  // namespace kinetra
