// SPDX-License-Identifier: MIT
#include "widgets/NoteLabel.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>

namespace kinetra {

namespace {
// Lays a text out line by line at the font's bare height. The size hint and the painting split it
// at the same newlines and use the same metrics and padding, so at the hinted size every line has
// its full room.
constexpr int kPaddingPx = 1;  // between the frame and the text, on every side
}

NoteLabel::NoteLabel(const QString& text, Qt::Alignment alignment, QWidget* parent)
    : QFrame(parent), text_(text), alignment_(alignment) {}

QSize NoteLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    const QStringList lines = text_.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    const int edge = 2 * (frameWidth() + kPaddingPx);
    // An empty text still splits into one empty line, so the note keeps one line's height.
    return {width + edge, int(lines.size()) * metrics.height() + edge};
}

void NoteLabel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const QRect inside = contentsRect().adjusted(kPaddingPx, kPaddingPx, -kPaddingPx, -kPaddingPx);
    int top = inside.top();
    for (const QString& line : text_.split(QLatin1Char('\n'))) {
        // The alignment applies to each line on its own, across the full inside width.
        painter.drawText(QRect(inside.left(), top, inside.width(), metrics.height()),
                         int(alignment_ | Qt::AlignVCenter), line);
        top += metrics.height();
    }
}

}  // namespace kinetra
