// SPDX-License-Identifier: MIT
#pragma once
// Checks shared by the picture windows' tests: no text leaves a view, an export is SVG, a PDF
// export renders.

#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QLatin1String>
#include <QProcess>
#include <QRectF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <cstdlib>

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

/// What is wrong with the PDF at `path`, empty when nothing is: it starts with "%PDF" and, where
/// pdftoppm is installed (poppler-utils), renders at 96 dpi to `pixels` with something drawn.
inline QString pdfProblem(const QString& path, QSize pixels) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("cannot open ") + path;
    if (!file.read(5).startsWith("%PDF")) return QStringLiteral("does not start with %PDF");
    const QString renderer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (renderer.isEmpty()) return {};  // the render check needs poppler-utils
    const QString stem = path + QStringLiteral("-render");
    QProcess process;
    process.start(renderer, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                             QStringLiteral("-singlefile"), path, stem});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("pdftoppm failed: ") +
               QString::fromLocal8Bit(process.readAllStandardError());
    const QImage image(stem + QStringLiteral(".png"));
    if (image.isNull()) return QStringLiteral("pdftoppm wrote no PNG");
    // A page one pixel off the picture's size is rounding; more is a wrong page size.
    if (std::abs(image.width() - pixels.width()) > 1 ||
        std::abs(image.height() - pixels.height()) > 1)
        return QStringLiteral("page renders at %1 x %2").arg(image.width()).arg(image.height());
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark > 100 ? QString() : QStringLiteral("the rendered page is blank");
}

}  // namespace kinetra
