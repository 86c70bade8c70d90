// SPDX-License-Identifier: MIT
#pragma once
// Checks shared by the picture windows' tests: no text leaves a view, an export is SVG.

#include <QByteArray>
#include <QLatin1String>
#include <QRectF>
#include <QStringList>
#include <QXmlStreamReader>

namespace kinetra {

/// Paints the view now and answers every text box that leaves it. `View` keeps the text boxes
/// of its last paint in `lastTexts`.
template <class View>
QStringList clippedTexts(View* view) {
    view->repaint();
    QStringList clipped;
    const QRectF area(view->rect());
    for (const auto& box : view->lastTexts)
        if (!area.contains(box.rect)) clipped << box.text;
    return clipped;
}

inline bool isSvg(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name() == QLatin1String("svg") && !xml.hasError();
    return false;
}

}  // namespace kinetra
