// SPDX-License-Identifier: MIT
#pragma once
// The two pictures' painters, each filling the area it is given. Internal to the plot library.

#include <QRectF>
#include <QString>

#include "PlotPictures.h"

class QPainter;

namespace kinetra::plot {

void paintProfile(QPainter& painter, const QRectF& area, const PlotRun& run,
                  const ProfileOptions& options, TextLog* log);
/// `heading` is drawn over the two panels.
void paintEckart(QPainter& painter, const QRectF& area, const EckartPicture& eckart,
                 const QString& heading, TextLog* log);

}  // namespace kinetra::plot
