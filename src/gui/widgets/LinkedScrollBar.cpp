// SPDX-License-Identifier: MIT
#include "widgets/LinkedScrollBar.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace kinetra {

// Makes a horizontal bar that copies the area's range and page step, then passes value changes
// both ways. This does not loop, because setValue emits nothing when the value is unchanged.
QScrollBar* linkedScrollBar(QAbstractScrollArea* area, QWidget* parent) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    QScrollBar* view = area->horizontalScrollBar();
    bar->setRange(view->minimum(), view->maximum());
    bar->setPageStep(view->pageStep());
    QObject::connect(view, &QScrollBar::rangeChanged, bar, [bar, view](int low, int high) {
        bar->setRange(low, high);
        // rangeChanged carries only the two limits, so the page step is read from the view.
        bar->setPageStep(view->pageStep());
    });
    QObject::connect(view, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    QObject::connect(bar, &QScrollBar::valueChanged, view, &QScrollBar::setValue);
    return bar;
}

}  // namespace kinetra
