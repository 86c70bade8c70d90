// SPDX-License-Identifier: MIT
// The Eckart tunnelling picture: the barrier V(s) on the left and, on the right, the transmission
// probability and the Boltzmann-weighted integrand against the same energy axis, with the
// calculator's numbers in a column beside them.

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "EckartLayout.h"
#include "PlotDrawing.h"
#include "PlotPainters.h"
#include "text/NumberText.h"

namespace kinetra::plot {
namespace {

// Lays ink over a finished layout: paintEckart samples the integrand, has layoutEckart fit frame,
// axis maps and text column to it, and passes the result to the draw helpers. Both panels take
// their heights from the one energy map, so a given energy stands at the same y in each. Painting
// order matters: axes and level lines go down first, then the curves, then the level labels that
// drawLevels returned earlier, the column and the heading. Labels compete for room through lists
// of boxes already placed, one list for the ticks of all axes and another for the levels.
constexpr int kCurvePoints = 240;

QPointF at(const LinearMap& x, const LinearMap& y, double xValue, double yValue) {
    return {x(xValue), y(yValue)};
}

// A label that would overlap one already placed (neighbouring panels' ends, the energy axis's
// lowest label) is left out; its tick mark stays.
void drawTicksAlong(QPainter& painter, const EckartFrame& f, const Ticks& ticks,
                    const LinearMap& map, double edgeY, bool above, TextLog* log,
                    std::vector<QRectF>& placed) {
    // Painter y grows downwards, so a negative sign puts marks and labels over the edge. With
    // edgeY 100 and tickLength 4, a top axis has its mark end at 96 and the bottom of its label at
    // 95.
    const double sign = above ? -1.0 : 1.0;
    for (const double t : ticks.values) {
        const double x = map(t);
        painter.setPen(QPen(kInk, 1.0));
        painter.drawLine(QPointF(x, edgeY), QPointF(x, edgeY + sign * f.tickLength));
        const QString text = tickText(ticks, t);
        const QRectF box = textBox(f.fonts.tick, text, {x, edgeY + sign * (f.tickLength + 1.0)},
                                   Qt::AlignHCenter | (above ? Qt::AlignBottom : Qt::AlignTop));
        if (overlapsAny(box, placed)) continue;
        placed.push_back(box);
        drawText(painter, f.fonts.tick, kInk, box, text, log);
    }
}

void drawEnergyAxis(QPainter& painter, const QRectF& area, const EckartFrame& f,
                    const EckartMaps& m, TextLog* log, std::vector<QRectF>& placed) {
    drawEnergyTicks(painter, f.fonts.tick, m.energyTicks, m.energy, f.left.left(), f.tickLength,
                    {f.left, f.right}, log, &placed);
    const double h = lineHeight(f.fonts.label);
    const QString unit = scaledUnit(m.energyTicks, QStringLiteral("kcal/mol"));
    // The title is drawn vertically, so the length it must fit is the panel's height, not a width.
    // The bare unit is the last resort.
    const QString title = fittingWording(f.fonts.label,
                                         {QStringLiteral("Energy, ZPE-corrected (") + unit + u')',
                                          QStringLiteral("Energy (") + unit + u')', unit},
                                         f.left.height());
    drawVerticalText(painter, f.fonts.label, kInk,
                     {area.left() + f.pad + h / 2.0, f.left.center().y()}, title, log);
}

// A title centred under or over a panel; the shorter wording where the longer does not fit.
void drawPanelTitle(QPainter& painter, const EckartFrame& f, const QRectF& panel,
                    const QStringList& wordings, double y, Qt::Alignment vertical, TextLog* log) {
    // Wordings are listed longest first. The elision covers the case where even the chosen one is
    // wider than the panel, so a title does not run into its neighbour's.
    const QString title = elided(
        f.fonts.label, fittingWording(f.fonts.label, wordings, panel.width()), panel.width());
    drawText(painter, f.fonts.label, kInk,
             textBox(f.fonts.label, title, {panel.center().x(), y}, Qt::AlignHCenter | vertical),
             title, log);
}

void drawAxes(QPainter& painter, const QRectF& area, const EckartFrame& f, const EckartMaps& m,
              TextLog* log) {
    // One list serves all four axes, so call order sets priority: a label placed earlier stays and
    // a later one that overlaps it is dropped. Along the bottom, the last s label therefore wins
    // over the first κ label where the panels meet.
    std::vector<QRectF> placed;
    drawEnergyAxis(painter, area, f, m, log, placed);
    drawTicksAlong(painter, f, m.sTicks, m.s, f.left.bottom(), false, log, placed);
    drawTicksAlong(painter, f, m.kappaTicks, m.kappa, f.right.bottom(), false, log, placed);
    drawTicksAlong(painter, f, m.integrandTicks, m.integrand, f.right.top(), true, log, placed);
    painter.setPen(QPen(kInk, 1.0));
    painter.drawLine(f.left.topLeft(), f.left.bottomLeft());
    painter.drawLine(f.left.bottomLeft(), f.left.bottomRight());
    painter.drawLine(f.right.topLeft(), f.right.bottomLeft());
    painter.drawLine(f.right.bottomLeft(), f.right.bottomRight());
    painter.drawLine(f.right.topLeft(), f.right.topRight());
    // makeFrame kept the padding, one label height, half a gap and the tick row free under the
    // panels. Titles anchored by their bottom here fall in that strip, below the tick labels.
    const double bottom = area.bottom() - f.pad;
    drawPanelTitle(painter, f, f.left,
                   {QStringLiteral("s (") + scaledUnit(m.sTicks, QStringLiteral("amu½ Å")) + u')'},
                   bottom, Qt::AlignBottom, log);
    drawPanelTitle(painter, f, f.right,
                   {QStringLiteral("transmission probability κ(E)"), QStringLiteral("κ(E)")},
                   bottom, Qt::AlignBottom, log);
    drawPanelTitle(painter, f, f.left, {QStringLiteral("barrier V(s)"), QStringLiteral("V(s)")},
                   f.belowTitle, Qt::AlignTop, log);
    const QString integrandUnit = scaledUnit(m.integrandTicks, QStringLiteral("mol/kcal"));
    drawPanelTitle(painter, f, f.right,
                   {QStringLiteral("integrand (") + integrandUnit + u')', integrandUnit},
                   f.belowTitle, Qt::AlignTop, log);
}

// A level's name waiting to be drawn. The alignment says which part of the text box sits on the
// anchor: left and bottom together put the box's lower left corner there, so the text stands above
// and to the right of the point.
struct LevelLabel {
    QString text;
    QPointF anchor;
    Qt::Alignment alignment;
};

// The barrier top across both panels, the two levels as thin lines; their labels sit where the
// curves never come: over the top at the left, under each level at its own end. A level under
// the axis's cut is named at the panel's foot with its value.
std::vector<LevelLabel> drawLevels(QPainter& painter, const EckartFrame& f, const EckartMaps& m,
                                   const EckartPicture& e) {
    const double yTop = m.energy(e.forwardBarrier);
    const double inset = f.gap + 1.0;
    std::vector<LevelLabel> labels = {{QStringLiteral("top ") + plotNumberText(e.forwardBarrier, 2),
                                       {f.left.left() + inset, yTop - 1.0},
                                       Qt::AlignLeft | Qt::AlignBottom}};
    // The reactants are the zero of the energy scale, which is why forwardBarrier and
    // reactionEnergy go to the energy map without any offset.
    const struct {
        const char* name;
        double value;
        bool atLeft;
    } levels[] = {{"reactants", 0.0, true}, {"products", e.reactionEnergy, false}};
    for (const auto& level : levels) {
        const double y = m.energy(level.value);
        const double x = level.atLeft ? f.left.left() + inset : f.left.right() - inset;
        const Qt::Alignment side = level.atLeft ? Qt::AlignLeft : Qt::AlignRight;
        // Below the panel in pixels means below the axis's cut. For example, with lowestEnergy 0,
        // a highest energy of 20 and products at -50, makeMaps ends the scale at -8 because 50
        // exceeds the span of 20. The products' line would then land outside the panel, so only
        // the label with its value and a down arrow is kept.
        if (y > f.left.bottom()) {
            labels.push_back({QString::fromLatin1(level.name) + QStringLiteral(" at ") +
                                  plotNumberText(level.value, 2) + QStringLiteral(" ↓"),
                              {x, f.left.bottom() - 1.0},
                              side | Qt::AlignBottom});
            continue;
        }
        painter.setPen(QPen(kRule, 1.0));
        painter.drawLine(QPointF(f.left.left(), y), QPointF(f.left.right(), y));
        painter.drawLine(QPointF(f.right.left(), y), QPointF(f.right.right(), y));
        labels.push_back({QString::fromLatin1(level.name), {x, y + 1.0}, side | Qt::AlignTop});
    }
    // The barrier top is drawn after the levels, so its dashes stay visible if a level lies at the
    // same height.
    painter.setPen(QPen(kMutedInk, 1.2, Qt::DashLine, Qt::FlatCap));
    painter.drawLine(QPointF(f.left.left(), yTop), QPointF(f.left.right(), yTop));
    painter.drawLine(QPointF(f.right.left(), yTop), QPointF(f.right.right(), yTop));

    return labels;
}

// Drawn after the curves, so that each label's halo keeps it legible where a curve runs by.
void drawLevelLabels(QPainter& painter, const EckartFrame& f, const std::vector<LevelLabel>& labels,
                     TextLog* log) {
    std::vector<QRectF> placed;
    for (const auto& l : labels) {
        const QRectF box = textBox(f.fonts.tick, l.text, l.anchor, l.alignment);
        // Labels are tried in the order drawLevels listed them: top, reactants, products. The
        // earlier one wins a collision, and one that would stick out of the left panel is dropped
        // whole, since this text is drawn without a clip.
        if (overlapsAny(box, placed) || !f.left.contains(box)) continue;
        drawText(painter, f.fonts.tick, kMutedInk, box, l.text, log, true);
        placed.push_back(box);
    }
}

// The flag decides which coordinate of a sample goes across. True keeps x across, as the barrier
// needs with s across and energy upwards. False swaps them for samples stored as energy and value:
// the point (10, 0.2) lands at x(0.2), y(10), so the curve climbs the energy axis.
QPolygonF polyline(const std::vector<CurvePoint>& curve, const LinearMap& x, const LinearMap& y,
                   bool energyAcross) {
    QPolygonF line;
    for (const auto& p : curve) line << (energyAcross ? at(x, y, p.x, p.y) : at(x, y, p.y, p.x));
    return line;
}

// The area between a curve drawn against the energy axis and the panel's left edge.
void fillToEdge(QPainter& painter, const QPolygonF& line, double edgeX, const QColor& colour) {
    // Fewer than two points enclose nothing, and an empty line has no front or back to read below.
    // The tail is empty whenever the axis stops at or under highestEnergy.
    if (line.size() < 2) return;
    QPolygonF area = line;
    // Closes the shape by going from the last point straight to the edge and along it to the first
    // point's height. The pen is left at NoPen afterwards, so a caller must set its own before
    // stroking a line.
    area << QPointF(edgeX, line.back().y()) << QPointF(edgeX, line.front().y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(area);
    painter.setBrush(Qt::NoBrush);
}

void drawRightCurves(QPainter& painter, const EckartFrame& f, const EckartMaps& m,
                     const EckartPicture& e, const std::vector<CurvePoint>& integrand) {
    painter.save();
    painter.setClipRect(f.right);
    std::vector<CurvePoint> tail;
    // makeMaps leaves 1.5 label heights above the highest mapped energy, so the panel's top edge
    // normally stands for an energy beyond the quadrature. The tail fills that strip with 61
    // points: from 20 to 23 they are 0.05 apart, and the first sits exactly at highestEnergy,
    // where the quadrature ends.
    const double end = m.energy.valueAt(f.right.top());
    for (int i = 0; i <= 60 && end > e.highestEnergy; ++i) {
        const double E = e.highestEnergy + (end - e.highestEnergy) * i / 60.0;
        tail.push_back({E, tailIntegrand(e, E)});
    }
    // Both translucent fills are painted before any stroke so that they do not tint the lines. The
    // tail's is the paler, setting it apart from the integrated part, and κ comes last to stay on
    // top where the curves cross.
    QColor light = kVermillion;
    light.setAlphaF(0.14f);
    const QPolygonF tailLine = polyline(tail, m.integrand, m.energy, false);
    fillToEdge(painter, tailLine, f.right.left(), light);
    QColor fill = kVermillion;
    fill.setAlphaF(0.3f);
    const QPolygonF integrandLine = polyline(integrand, m.integrand, m.energy, false);
    fillToEdge(painter, integrandLine, f.right.left(), fill);
    painter.setPen(QPen(kVermillion, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(integrandLine);
    painter.setPen(QPen(kVermillion, 1.6, Qt::DotLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(tailLine);
    painter.setPen(QPen(kBlue, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(polyline(e.transmissionCurve(kCurvePoints), m.kappa, m.energy, false));
    painter.restore();
}

void drawBarrier(QPainter& painter, const EckartFrame& f, const EckartMaps& m,
                 const EckartPicture& e) {
    painter.save();
    // When the energy axis has been cut, the curve can run down past the panel's foot towards a
    // level off the scale. The clip stops it from crossing the tick labels and the title there.
    painter.setClipRect(f.left);
    painter.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(polyline(e.barrierCurve(kCurvePoints), m.s, m.energy, true));
    painter.restore();
}

void drawBlock(QPainter& painter, const EckartLayout& layout, TextLog* log) {
    const auto& fonts = layout.frame.fonts;
    for (const auto& line : layout.block) {
        // The boxes were measured in layoutBlock with the tick font for legend lines and the label
        // font for the numbers. The same choice has to be made here or the text will not match its
        // box.
        if (line.legend) drawSwatch(painter, line.swatch, line.entry);
        drawText(painter, line.legend ? fonts.tick : fonts.label, kInk, line.box, line.text, log);
    }
}

}  // namespace

void paintEckart(QPainter& painter, const QRectF& area, const EckartPicture& eckart,
                 const QString& heading, TextLog* log) {
    // Sampled before the layout because its peak sets the integrand axis. The same points are
    // drawn later, so curve and scale agree.
    const auto integrand = eckart.integrandCurve(kCurvePoints);
    const EckartLayout layout = layoutEckart(area, eckart, integrand);
    const EckartFrame& f = layout.frame;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawAxes(painter, area, f, layout.maps, log);
    // The labels are held back until both panels' curves are drawn, because their halo only works
    // on top of what is already painted.
    const auto labels = drawLevels(painter, f, layout.maps, eckart);
    drawBarrier(painter, f, layout.maps, eckart);
    drawRightCurves(painter, f, layout.maps, eckart, integrand);
    drawLevelLabels(painter, f, labels, log);
    drawBlock(painter, layout, log);
    drawHeading(painter, f.fonts.title, area, f.pad, heading, log);
    painter.restore();
}

}  // namespace kinetra::plot
