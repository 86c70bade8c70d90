// SPDX-License-Identifier: MIT
#include "PlotPictures.h"

#include <QPainter>
#include <algorithm>
#include <stdexcept>

#include "PlotDrawing.h"
#include "PlotPainters.h"
#include "kinetics/Ejecucion.h"

namespace kinetra {
namespace {

// Turns a run into drawing data and paints it, as one picture or as two stacked. plotRun comes
// first and stores either an Eckart picture or a sentence saying why there is none;
// paintEckartPart later chooses between plot::paintEckart and paintMessage by that result.
// paintPicture whitens the area, then gives each painter the whole of it or one half. The log may
// be null and is handed on to whatever draws.
void paintEckartPart(QPainter& painter, const QRectF& area, const PlotRun& run,
                     const QString& heading, TextLog* log) {
    if (run.eckart)
        plot::paintEckart(painter, area, *run.eckart, heading, log);
    else
        paintMessage(painter, area, run.eckartMissing, log);
}

}  // namespace

PlotRun plotRun(const Ejecucion& run, const SpeciesNames& names) {
    PlotRun plot;
    plot.title = QString::fromStdString(run.title);
    plot.profile = energyProfile(run, names);
    try {
        // If the constructor throws, the optional stays empty, which paintEckartPart tests. Only
        // invalid_argument means "no picture"; other exceptions pass to the caller. The profile is
        // already built and is kept either way.
        plot.eckart.emplace(run);
    } catch (const std::invalid_argument& e) {
        plot.eckartMissing =
            QStringLiteral("No Eckart picture for this run: ") + QString::fromStdString(e.what());
    }
    return plot;
}

void paintPicture(QPainter& painter, const QRectF& area, const PlotRun& run, Picture picture,
                  const ProfileOptions& options, TextLog* log) {
    painter.fillRect(area, Qt::white);
    const QString eckartHeading = QStringLiteral("Eckart tunnelling");
    switch (picture) {
    case Picture::Profile: plot::paintProfile(painter, area, run, options, log); return;
    case Picture::Eckart:
        paintEckartPart(
            painter, area, run,
            run.title.isEmpty() ? eckartHeading : run.title + QStringLiteral(": ") + eckartHeading,
            log);
        return;
    case Picture::Both: break;
    }
    const double half = area.height() / 2.0;
    plot::paintProfile(painter, QRectF(area.left(), area.top(), area.width(), half), run, options,
                       log);
    // The lower part takes the height that is left rather than a second half, so the two meet the
    // area's edges.
    paintEckartPart(painter,
                    QRectF(area.left(), area.top() + half, area.width(), area.height() - half), run,
                    eckartHeading, log);
}

void paintMessage(QPainter& painter, const QRectF& area, const QString& text, TextLog* log) {
    painter.fillRect(area, Qt::white);
    const plot::PlotFonts fonts = plot::plotFonts(area.width(), area.height());
    const double h = plot::lineHeight(fonts.label);
    const double width = std::max(1.0, area.width() - 2.0 * h);
    QStringList lines = plot::wrappedLines(fonts.label, text, width);
    // Half a line stays free above and below: 200 px with 16 px lines holds 11. At least one line
    // is kept, so lines.back() below is valid.
    const auto fitting = std::max<qsizetype>(1, static_cast<qsizetype>((area.height() - h) / h));
    if (lines.size() > fitting) {
        lines = lines.mid(0, fitting);
        // The ellipsis is added before eliding, so the cut shows even when the last line kept is
        // short.
        lines.back() = plot::elided(fonts.label, lines.back() + QStringLiteral(" …"), width);
    }
    // The block is centred as a whole: three 16 px lines about y 100 start at 76.
    double y = area.center().y() - h * static_cast<double>(lines.size()) / 2.0;
    for (const auto& line : lines) {
        // A blank line takes up its height but is neither drawn nor logged.
        if (line.isEmpty()) {
            y += h;
            continue;
        }
        plot::drawText(painter, fonts.label, plot::kInk,
                       plot::textBox(fonts.label, line, {area.center().x(), y},
                                     Qt::AlignHCenter | Qt::AlignTop),
                       line, log);
        y += h;
    }
}

}  // namespace kinetra
