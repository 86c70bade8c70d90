// SPDX-License-Identifier: MIT
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <string_view>

#include "PlotDrawing.h"
#include "PlotPictures.h"
#include "io/AtomicFile.h"

namespace kinetra {
namespace {

// Renders a picture as PNG, SVG or PDF and writes it to a path. The overloads that take a run wrap
// paintPicture with runPainter and pass it to the general ones, so each format has a single route.
// exportPicture picks the format from the suffix, encodePicture builds the whole file in memory,
// and only then does writeFileAtomically touch the destination. In each format the paint callback
// works in logical pixels from (0, 0) to the given size.
constexpr double kLogicalDpi = 96.0;
constexpr double kMetresPerInch = 0.0254;

QString describe(Picture picture) {
    // There is no default label, so compilers that check enum switches can point out a new Picture
    // value; Both takes the return after the switch.
    switch (picture) {
    case Picture::Profile: return QStringLiteral("Energy profile of one reaction step");
    case Picture::Eckart: return QStringLiteral("Eckart tunnelling of one reaction step");
    case Picture::Both: break;
    }
    return QStringLiteral("Energy profile and Eckart tunnelling of one reaction step");
}

void setError(QString* error, const QString& text) {
    // Callers that do not want the reason may pass null.
    if (error) *error = text;
}

// The suffix must already be lower case and one of the three known ones: whatever is not svg or
// pdf is encoded as PNG, so exportPicture checks it first.
bool encodePicture(const QString& suffix, const PicturePainter& paint, QSizeF size,
                   const QString& title, const QString& description, QByteArray* bytes,
                   QString* error) {
    if (suffix == QStringLiteral("svg")) {
        *bytes = renderSvg(paint, size, title, description);
        return true;
    }
    if (suffix == QStringLiteral("pdf")) {
        *bytes = renderPdf(paint, size, title);
        // renderPdf reports no status, so the signature every PDF starts with serves as the check
        // that a document was produced.
        if (bytes->startsWith("%PDF")) return true;
        setError(error, QStringLiteral("the PDF document could not be made"));
        return false;
    }
    const QImage image = renderImage(paint, size);
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    // renderImage returns a null image for an empty size or an unusable scale, so that case ends
    // here as well as a failed encoding.
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        setError(error, QStringLiteral("the PNG image could not be made"));
        return false;
    }
    return true;
}

PicturePainter runPainter(const PlotRun& run, Picture picture, const ProfileOptions& options) {
    // The run is captured by reference and the options by value, so the returned painter must not
    // outlive the run. The functions below use it up within their own call.
    return [&run, picture, options](QPainter& painter, const QRectF& area) {
        paintPicture(painter, area, run, picture, options);
    };
}

}  // namespace

QSizeF exportSize(Picture picture) {
    switch (picture) {
    case Picture::Profile: return {840.0, 520.0};
    case Picture::Eckart: return {960.0, 520.0};
    case Picture::Both: break;
    }
    // The height is two pictures of 520, matching the equal halves paintPicture cuts for Both.
    return {960.0, 1040.0};
}

QImage renderImage(const PlotRun& run, Picture picture, const ProfileOptions& options, QSizeF size,
                   double dpi) {
    return renderImage(runPainter(run, picture, options), size, dpi);
}

QByteArray renderSvg(const PlotRun& run, Picture picture, const ProfileOptions& options,
                     QSizeF size) {
    return renderSvg(runPainter(run, picture, options), size, run.title, describe(picture));
}

bool exportPicture(const QString& path, const PlotRun& run, Picture picture,
                   const ProfileOptions& options, QString* error) {
    return exportPicture(path, runPainter(run, picture, options), exportSize(picture), run.title,
                         describe(picture), error);
}

QImage renderImage(const PicturePainter& paint, QSizeF size, double dpi) {
    // At 300 dpi the scale is 3.125, so an 840 x 520 picture becomes 2625 x 1625 pixels.
    const double scale = dpi / kLogicalDpi;
    // The negated comparison refuses NaN along with zero and negative scales.
    if (!(scale > 0.0) || !std::isfinite(scale) || size.isEmpty()) return {};
    // A new QImage has undefined pixels and this format has no transparency, so the callback must
    // paint its own background, as paintPicture does.
    QImage image(QSize(static_cast<int>(std::lround(size.width() * scale)),
                       static_cast<int>(std::lround(size.height() * scale))),
                 QImage::Format_RGB32);
    if (image.isNull()) return image;
    // PNG stores its resolution per metre: 300 dpi becomes 11811. This affects the printed size,
    // not the pixels.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / kMetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    // From here the callback draws in logical pixels, and fonts and line widths grow with the
    // scale.
    painter.scale(scale, scale);
    paint(painter, QRectF(QPointF(0.0, 0.0), size));
    return image;
}

QByteArray renderSvg(const PicturePainter& paint, QSizeF size, const QString& title,
                     const QString& description) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size.toSize());
    // The view box keeps a fractional size that setSize has to round, so drawing coordinates stay
    // exact.
    generator.setViewBox(QRectF(QPointF(0.0, 0.0), size));
    generator.setResolution(static_cast<int>(kLogicalDpi));
    // The generator writes these two as they are, unlike the texts it draws: escape them here.
    generator.setTitle(plot::xmlSafeText(title).toHtmlEscaped());
    generator.setDescription(plot::xmlSafeText(description).toHtmlEscaped());
    {
        // The generator completes the document when painting ends, so the painter must be gone
        // before the bytes are returned.
        QPainter painter(&generator);
        paint(painter, QRectF(QPointF(0.0, 0.0), size));
    }
    return bytes;
}

QByteArray renderPdf(const PicturePainter& paint, QSizeF size, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // One page the picture's size: a logical pixel is 1/96 inch, a PDF point 1/72.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Kinetra"));
        // At 96 dots per inch one device unit is one logical pixel, so no painter scale is needed
        // here.
        writer.setResolution(static_cast<int>(kLogicalDpi));
        // A size of 840 x 520 becomes 630 x 390 points. Portrait keeps width and height as given
        // even for a wide page, and the empty margins put the origin at the page corner.
        writer.setPageLayout(QPageLayout(QPageSize(size * (72.0 / kLogicalDpi), QPageSize::Point),
                                         QPageLayout::Portrait, QMarginsF()));
        // Painter and writer both end with this block, the painter first, which completes the
        // document before the bytes are returned.
        QPainter painter(&writer);
        paint(painter, QRectF(QPointF(0.0, 0.0), size));
    }
    return bytes;
}

bool exportPicture(const QString& path, const PicturePainter& paint, QSizeF size,
                   const QString& title, const QString& description, QString* error) {
    // Only the part after the last dot counts, in any case: "run.v2.PNG" gives "png".
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Checked before anything is painted, and it is what keeps unknown types out of
    // encodePicture's PNG branch.
    if (suffix != QStringLiteral("png") && suffix != QStringLiteral("svg") &&
        suffix != QStringLiteral("pdf")) {
        setError(error, path + QStringLiteral(": unknown picture type (use .png, .svg or .pdf)"));
        return false;
    }
    QByteArray bytes;
    if (!encodePicture(suffix, paint, size, title, description, &bytes, error)) return false;
    // The program's one writer: a failed write leaves the old file whole.
    try {
        // The length is passed explicitly because image data may contain zero bytes.
        writeFileAtomically(
            QFile::encodeName(path).toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception& failure) {  // WriteError, or memory running out
        setError(error, QString::fromLocal8Bit(failure.what()));
        return false;
    }
    return true;
}

}  // namespace kinetra
