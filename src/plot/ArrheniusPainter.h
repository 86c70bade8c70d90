// SPDX-License-Identifier: MIT
#pragma once
// The Arrhenius picture of a rate scan: ln k against 1000/T with the scan's points and both fits,
// and the tunnelling coefficient against T beside it. Drawn in logical pixels at 96 dpi and
// exported (PNG at 300 dpi, SVG) as the run's pictures are.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "PlotPictures.h"
#include "kinetics/RateScan.h"

class QPainter;

namespace kinetra {

struct ArrheniusPicture {
    QString title;  // the step's title, over the picture; empty for none
    RateScan scan;
    QString rateUnit;    // k's unit: "s⁻¹" or "M⁻¹ s⁻¹"
    QString tunnelling;  // the model, as the κ panel names it: "Eckart", "Wigner" ...
};

/// k's unit for a step with `reactants` reactants (1 or 2).
QString rateUnitText(int reactants);

/// Fills `area`; a panel with nothing to draw (no finite k, no κ) says so in words.
void paintArrhenius(QPainter& painter, const QRectF& area, const ArrheniusPicture& picture,
                    TextLog* log = nullptr);

/// The size the picture is exported at, in logical pixels.
QSizeF arrheniusExportSize();

QImage renderArrheniusImage(const ArrheniusPicture& picture, double dpi = 300.0);

/// PNG (300 dpi), SVG or PDF by the path's suffix, through the program's atomic writer; false with
/// `error` set on any failure, the earlier file left as it was.
bool exportArrhenius(const QString& path, const ArrheniusPicture& picture, QString* error);

}  // namespace kinetra
