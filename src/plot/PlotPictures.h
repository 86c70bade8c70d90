// SPDX-License-Identifier: MIT
#pragma once
// Drawing a run's two pictures (energy profile, Eckart tunnelling) with QPainter, and writing
// them as PNG (300 dpi) or SVG. Shared by the desktop window and kinetra-cli; needs QtGui only.
// All drawing is in logical pixels at 96 dpi with pixel-sized fonts, so that one layout serves
// the screen, the 300 dpi image and the SVG alike.

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "report/EckartPicture.h"
#include "report/EnergyProfile.h"

class QPainter;

namespace kinetra {

class Ejecucion;

/// What one run draws from; built once per run.
struct PlotRun {
    QString title;  // the run's title, shown over each picture
    EnergyProfile profile;
    std::optional<EckartPicture> eckart;
    QString eckartMissing;  // why there is no Eckart picture (the reason given when building it)
};

PlotRun plotRun(const Ejecucion& run, const SpeciesNames& names);

enum class Picture { Profile, Eckart, Both };

/// Which series the profile shows besides the Gibbs energy, which is always shown.
struct ProfileOptions {
    bool enthalpy = true;
    bool zpe = true;
};

/// Every text drawn, with its box, so that tests can check nothing is clipped or overlaps.
struct TextBox {
    QString text;
    QRectF rect;
};
using TextLog = std::vector<TextBox>;

void paintPicture(QPainter& painter, const QRectF& area, const PlotRun& run, Picture picture,
                  const ProfileOptions& options, TextLog* log = nullptr);
/// A message centred in `area`, wrapped to its width (no run yet, no Eckart picture ...).
void paintMessage(QPainter& painter, const QRectF& area, const QString& text,
                  TextLog* log = nullptr);

/// `value` with exactly `decimals` decimals in fixed notation, as the pictures write energies;
/// never "-0.00", whatever the C locale.
QString plotNumberText(double value, int decimals);

/// The size a picture is exported at, in logical pixels.
QSizeF exportSize(Picture picture);

QImage renderImage(const PlotRun& run, Picture picture, const ProfileOptions& options, QSizeF size,
                   double dpi = 300.0);
QByteArray renderSvg(const PlotRun& run, Picture picture, const ProfileOptions& options,
                     QSizeF size);

/// Writes PNG, SVG or PDF by the path's suffix (".png" / ".svg" / ".pdf", any case) through the
/// program's one atomic writer, replacing the file only when the whole picture is written. False
/// with `error` set on any failure: for a failed write, the writer's WriteError message.
bool exportPicture(const QString& path, const PlotRun& run, Picture picture,
                   const ProfileOptions& options, QString* error);

/// Paints one picture into the area it is given: what the renderers below draw, so that every
/// picture of the program is exported the same way.
using PicturePainter = std::function<void(QPainter& painter, const QRectF& area)>;
QImage renderImage(const PicturePainter& paint, QSizeF size, double dpi = 300.0);
/// `title` and `description` go into the SVG's own title and description elements.
QByteArray renderSvg(const PicturePainter& paint, QSizeF size, const QString& title,
                     const QString& description);
/// One page the picture's size, drawn as vectors; `title` is the document's title.
QByteArray renderPdf(const PicturePainter& paint, QSizeF size, const QString& title);
/// As exportPicture above, for any picture.
bool exportPicture(const QString& path, const PicturePainter& paint, QSizeF size,
                   const QString& title, const QString& description, QString* error);

}  // namespace kinetra
