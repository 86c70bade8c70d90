// SPDX-License-Identifier: MIT
#pragma once
// Where the Eckart picture's parts go: the two panels sharing one energy axis, the column with
// the calculator's numbers and the legend, and the maps from values to pixels. Internal to the
// plot library.

#include <QRectF>
#include <QString>
#include <vector>

#include "PlotDrawing.h"
#include "report/EckartPicture.h"

namespace kinetra::plot {

// belowTitle is the row of titles over the panels.
struct EckartFrame : PictureSpacing {
    QRectF left;    // V(s)
    QRectF right;   // kappa(E) and the integrand
    QRectF column;  // the numbers and the legend
};

struct EckartMaps {
    LinearMap energy;     // kcal/mol to y, shared by both panels
    LinearMap s;          // amu^1/2 Angstrom to x, left panel
    LinearMap kappa;      // 0..1 to x, right panel
    LinearMap integrand;  // mol/kcal to x, right panel
    Ticks energyTicks;
    Ticks sTicks;
    Ticks kappaTicks;
    Ticks integrandTicks;
};

/// The text column: one entry per line, laid out top down; legend entries carry a swatch.
struct BlockLine {
    QString text;
    QRectF box;
    bool legend = false;
    LegendEntry entry;  // for a legend line
    QRectF swatch;
};

/// The picture's whole layout for `area`; the energy axis's tick labels settle its left edge.
struct EckartLayout {
    EckartFrame frame;
    EckartMaps maps;
    std::vector<BlockLine> block;
};
EckartLayout layoutEckart(const QRectF& area, const EckartPicture& eckart,
                          const std::vector<CurvePoint>& integrand);

/// The integrand above the quadrature's end, where the probability is taken as 1.
double tailIntegrand(const EckartPicture& eckart, double E);

}  // namespace kinetra::plot
