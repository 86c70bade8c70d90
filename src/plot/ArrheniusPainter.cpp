// SPDX-License-Identifier: MIT
// The Arrhenius picture: on the left ln k against 1000/T, the scan's points over the Arrhenius and
// modified Arrhenius fits, with a legend where the points leave room; on the right kappa against
// T, on a log scale once it spans more than a decade.

#include "ArrheniusPainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "PlotDrawing.h"
#include "text/NumberText.h"

namespace kinetra::plot {
namespace {

// Lays out and paints two side-by-side panels on a given painter. paintArrhenius settles the fonts
// and the Frame, then runs paintRates and paintKappa; each gathers its drawable points, derives
// ranges, ticks and value-to-pixel maps, and draws the ticks before the curves and markers. Both
// hand on one list of label boxes, so that a tick label which would cover an earlier one can be
// left out. A panel without points shows a message instead of its axes. The image and the exported
// file go through the same painting by way of a callback.
constexpr int kFitPoints = 120;
constexpr double kRatesShare = 0.62;     // of the two panels' width, for ln k
constexpr double kLogKappaRatio = 10.0;  // kappa from this max/min ratio up takes a log axis

// belowTitle is the row of titles over the panels.
struct Frame : PictureSpacing {
    QRectF rates;              // ln k against 1000/T
    QRectF kappa;              // kappa against T
    double ratesTitleX = 0.0;  // the centres of the two vertical axis titles
    double kappaTitleX = 0.0;
};

// The points of one panel in its values; `high` and `low` bound them.
struct Range {
    double low = 0.0;
    double high = 0.0;
};

// Needs at least one value, since the iterators are dereferenced unchecked; the painters return
// before this when a panel has no points. `margin` is the share of the span added at each end: 2
// to 4 with 0.04 gives 1.92 to 4.08. Equal values have no span, so they get 5% of their size, at
// least 0.5: a lone 20 gives 19 to 21, and the maps never divide by a zero range.
Range rangeOf(const std::vector<double>& values, double margin) {
    auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    Range r{*lo, *hi};
    const double span = r.high - r.low;
    const double pad = span > 0.0 ? margin * span : std::max(0.05 * std::fabs(r.high), 0.5);
    return {r.low - pad, r.high + pad};
}

// Works inwards from the area's edges: what titles, tick marks and tick labels need is taken off
// first, and the panels share the rest. `edge` is room to the right of each panel, for a tick
// label centred on its last value.
Frame makeFrame(const QRectF& area, const PlotFonts& fonts, double rateTickWidth,
                double kappaTickWidth, double edge) {
    Frame f;
    static_cast<PictureSpacing&>(f) = pictureSpacing(area, fonts);
    const double h = lineHeight(fonts.label);
    const double tickH = lineHeight(fonts.tick);
    const double top = f.belowTitle + h + 0.5 * f.gap + tickH / 2.0;
    // In a very low area the reserved rows could put the foot above the top; the panel then keeps
    // a height of 1.
    const double bottom =
        std::max(top + 1.0, area.bottom() - f.pad - h - 0.5 * f.gap - tickH - f.tickLength - 1.0);
    const double axis = h + f.gap + f.tickLength + 2.0;  // a vertical title and its ticks' marks
    const double left = area.left() + f.pad + axis + rateTickWidth;
    const double right = area.right() - f.pad - edge;
    const double between = edge + f.gap + axis + kappaTickWidth;
    const double panels = std::max(2.0, right - left - between);
    // With 500 pixels left for the panels, ln k gets 310 and kappa the other 190.
    f.rates = QRectF(QPointF(left, top), QPointF(left + kRatesShare * panels, bottom));
    f.kappa = QRectF(QPointF(f.rates.right() + between, top), QPointF(right, bottom));
    f.ratesTitleX = area.left() + f.pad + h / 2.0;
    f.kappaTitleX = f.rates.right() + edge + f.gap + h / 2.0;
    return f;
}

// The quotient is cut, not rounded: 200 pixels at a spacing of 45 give 4. Two is the least, so
// that even a tiny panel asks for a scale.
int tickCount(double pixels, double spacing) {
    return std::max(2, static_cast<int>(pixels / spacing));
}

// Ticks along a panel's foot; a label that would overlap one already placed is left out.
void drawXTicks(QPainter& painter, const Frame& f, const QRectF& panel, const Ticks& ticks,
                const LinearMap& map, TextLog* log, std::vector<QRectF>& placed) {
    for (const double t : ticks.values) {
        const double x = map(t);
        painter.setPen(QPen(kGrid, 1.0));
        painter.drawLine(QPointF(x, panel.top()), QPointF(x, panel.bottom()));
        painter.setPen(QPen(kInk, 1.0));
        painter.drawLine(QPointF(x, panel.bottom()), QPointF(x, panel.bottom() + f.tickLength));
        const QString text = tickText(ticks, t);
        const QRectF box = textBox(f.fonts.tick, text, {x, panel.bottom() + f.tickLength + 1.0},
                                   Qt::AlignHCenter | Qt::AlignTop);
        // The grid line and the mark are drawn by now, so a crowded tick loses only its label.
        if (overlapsAny(box, placed)) continue;
        placed.push_back(box);
        drawText(painter, f.fonts.tick, kInk, box, text, log);
    }
}

void drawFrameLines(QPainter& painter, const QRectF& panel) {
    painter.setPen(QPen(kInk, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(panel);
}

// Each title comes as a list of wordings, from long to short, to be matched to the room it has.
// The vertical one is measured against the panel's height, because it runs along it.
void drawTitles(QPainter& painter, const Frame& f, const QRectF& panel, const QStringList& over,
                const QStringList& under, const QStringList& vertical, double verticalX,
                TextLog* log) {
    const QFont& font = f.fonts.label;
    // The same sum that makeFrame takes off below the panels, so the two must change together, or
    // the foot title leaves its row.
    const double bottom =
        panel.bottom() + f.tickLength + 1.0 + lineHeight(f.fonts.tick) + 0.5 * f.gap;
    const QString top = elided(font, fittingWording(font, over, panel.width()), panel.width());
    drawText(
        painter, font, kInk,
        textBox(font, top, {panel.center().x(), f.belowTitle}, Qt::AlignHCenter | Qt::AlignTop),
        top, log);
    const QString foot = elided(font, fittingWording(font, under, panel.width()), panel.width());
    drawText(painter, font, kInk,
             textBox(font, foot, {panel.center().x(), bottom}, Qt::AlignHCenter | Qt::AlignTop),
             foot, log);
    const QString side =
        elided(font, fittingWording(font, vertical, panel.height()), panel.height());
    drawVerticalText(painter, font, kInk, {verticalX, panel.center().y()}, side, log);
}

// Words in place of a panel's curves, wrapped to its width.
void drawPanelMessage(QPainter& painter, const Frame& f, const QRectF& panel, const QString& text,
                      TextLog* log) {
    // One line height stays free on each side of the words.
    const double h = lineHeight(f.fonts.label);
    const QStringList lines =
        wrappedLines(f.fonts.label, text, std::max(1.0, panel.width() - 2.0 * h));
    // Starts half the block's height above the centre: three lines of 20 pixels begin 30 above it.
    double y = panel.center().y() - h * static_cast<double>(lines.size()) / 2.0;
    for (const auto& line : lines) {
        const QRectF box =
            textBox(f.fonts.label, line, {panel.center().x(), y}, Qt::AlignHCenter | Qt::AlignTop);
        drawText(painter, f.fonts.label, kMutedInk, box, line, log);
        y += h;
    }
}

// The white rim keeps a marker apart from the curve and from its neighbours. The brush is cleared
// afterwards so that shapes drawn later are not filled by accident.
void drawMarker(QPainter& painter, QPointF centre, double radius, const QColor& colour) {
    painter.setPen(QPen(Qt::white, 0.8));
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::NoBrush);
}

// ---- ln k against 1000/T -----------------------------------------------------------------------

struct RatePanel {
    std::vector<QPointF> points;             // (1000/T, ln k)
    std::vector<std::vector<QPointF>> fits;  // one curve per fit, as `legend` lists them
    std::vector<LegendEntry> legend;         // points first, then each fit
    // x comes from the points alone, y from the points and the fits drawn over x.
    Range x, y;
    Ticks xTicks, yTicks;
    LinearMap xMap, yMap;
};

QString fitNumber(double value) { return plotNumberText(value, 2); }

// A rate that is zero, negative or not finite has no logarithm to draw and is left out, so
// `points` may be shorter than the scan or empty. k = 1 at 500 K becomes the point (2, 0). The
// legend lists the Arrhenius fit before the modified one, and layoutRates has to add the curves in
// that same order.
RatePanel ratePoints(const RateScan& scan) {
    RatePanel p;
    for (const auto& point : scan.points)
        if (std::isfinite(point.k) && point.k > 0.0)
            p.points.emplace_back(1000.0 / point.temperatureK, std::log(point.k));
    p.legend.push_back({QStringLiteral("k at each T"), kInk});
    if (scan.arrhenius)
        p.legend.push_back({QStringLiteral("Arrhenius, Ea ") +
                                fitNumber(scan.arrhenius->eaKcalPerMol) +
                                QStringLiteral(" kcal/mol"),
                            kBlue});
    if (scan.modifiedArrhenius)
        p.legend.push_back({QStringLiteral("modified, n ") + fitNumber(scan.modifiedArrhenius->n) +
                                QStringLiteral(", Ea ") +
                                fitNumber(scan.modifiedArrhenius->eaKcalPerMol) +
                                QStringLiteral(" kcal/mol"),
                            kVermillion, Qt::DashLine});
    return p;
}

// Samples a fit at kFitPoints + 1 places spread evenly over 1000/T, the axis drawn, and turns each
// back into a temperature for the fit: over 2 to 4 the middle sample is 3, which is 333.3 K.
// Samples whose rate has no logarithm are skipped, and the line then joins their neighbours.
template <class Fit>
std::vector<QPointF> fitCurve(const Fit& fit, const Range& x) {
    std::vector<QPointF> curve;
    for (int i = 0; i <= kFitPoints; ++i) {
        const double inverse = x.low + (x.high - x.low) * i / kFitPoints;
        const double rate = fit.rate(1000.0 / inverse);
        if (std::isfinite(rate) && rate > 0.0) curve.emplace_back(inverse, std::log(rate));
    }
    return curve;
}

// Shared by legendSize and drawLegend, so that the rows fill exactly the box measured for them.
double legendRowHeight(const PlotFonts& fonts) { return 1.25 * lineHeight(fonts.tick); }

QSizeF legendSize(const PlotFonts& fonts, const std::vector<LegendEntry>& legend) {
    const double tickH = lineHeight(fonts.tick);
    double widest = 0.0;
    for (const auto& entry : legend) widest = std::max(widest, textWidth(fonts.tick, entry.text));
    return {2.2 * tickH + widest + 0.8 * tickH,
            legendRowHeight(fonts) * static_cast<double>(legend.size()) + 0.5 * tickH};
}

// The y range, raised where needed so that the legend in the top right corner stays clear of
// every point and curve under it.
Range rateYRange(const RatePanel& p, const QRectF& panel, QSizeF legend, double gap) {
    std::vector<double> ys;
    for (const auto& point : p.points) ys.push_back(point.y());
    for (const auto& fit : p.fits)
        for (const auto& point : fit) ys.push_back(point.y());
    Range y = rangeOf(ys, 0.06);
    const double legendLeft = panel.right() - gap - legend.width();
    // The panel's own xMap is set only later, in layoutRates; this one must match it for the test
    // below to hold.
    const LinearMap xMap{p.x.low, p.x.high, panel.left(), panel.right()};
    // Stays infinite when nothing lies under the legend, and the range is then left as it is.
    double under = -INFINITY;
    for (const auto& point : p.points)
        if (xMap(point.x()) >= legendLeft - 6.0) under = std::max(under, point.y());
    for (const auto& fit : p.fits)
        for (const auto& point : fit)
            if (xMap(point.x()) >= legendLeft) under = std::max(under, point.y());
    // The part of the panel's height that the legend takes with its gaps. The cap keeps 1 - share,
    // the divisor below, well away from zero in a low panel.
    const double share = std::min(0.8, (legend.height() + 2.0 * gap + 6.0) / panel.height());
    // Solves for the top that puts `under` exactly at the legend's lower limit. With a low of 0,
    // an `under` of 6 and a share of 0.25 the top becomes 8, so the point sits at three quarters
    // of the height. The range is only ever raised, never cut.
    if (std::isfinite(under)) y.high = std::max(y.high, (under - share * y.low) / (1.0 - share));
    return y;
}

// The order matters: the x range comes from the points, the fits are sampled over it, and the y
// range needs both. Needs at least one point, for rangeOf.
void layoutRates(RatePanel& p, const RateScan& scan, const Frame& f) {
    std::vector<double> xs;
    for (const auto& point : p.points) xs.push_back(point.x());
    p.x = rangeOf(xs, 0.04);
    if (scan.arrhenius) p.fits.push_back(fitCurve(*scan.arrhenius, p.x));
    if (scan.modifiedArrhenius) p.fits.push_back(fitCurve(*scan.modifiedArrhenius, p.x));
    p.y = rateYRange(p, f.rates, legendSize(f.fonts, p.legend), f.gap);
    const double tickH = lineHeight(f.fonts.tick);
    p.xTicks = spacedTicks(p.x.low, p.x.high, f.rates.width(), f.fonts.tick, 1.5 * tickH, 8);
    p.yTicks = niceTicks(p.y.low, p.y.high, tickCount(f.rates.height(), 3.0 * tickH));
    p.xMap = {p.x.low, p.x.high, f.rates.left(), f.rates.right()};
    // Runs from bottom to top, since pixel rows count downwards.
    p.yMap = {p.y.low, p.y.high, f.rates.bottom(), f.rates.top()};
}

void drawLegend(QPainter& painter, const Frame& f, const std::vector<LegendEntry>& legend,
                TextLog* log) {
    const QSizeF size = legendSize(f.fonts, legend);
    // The corner and gap that rateYRange kept clear; moving the box means changing both.
    const QRectF box(QPointF(f.rates.right() - f.gap - size.width(), f.rates.top() + f.gap), size);
    painter.setPen(QPen(kRule, 1.0));
    // The white fill hides the grid lines behind the text.
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    painter.setBrush(Qt::NoBrush);
    const double tickH = lineHeight(f.fonts.tick);
    // Half of the 0.5 tick height legendSize adds; the other half is left below the last row.
    double y = box.top() + 0.25 * tickH;
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const LegendEntry& entry = legend[i];
        const QRectF row(box.left() + 0.4 * tickH, y, box.width() - 0.8 * tickH,
                         legendRowHeight(f.fonts));
        const QRectF swatch(row.left(), row.top(), 1.8 * tickH, row.height());
        // The first entry stands for the scan's points, so it shows their marker; the others show
        // their line.
        if (i == 0)
            drawMarker(painter, swatch.center(), 3.2, entry.colour);
        else
            drawSwatch(painter, swatch, entry);
        drawText(painter, f.fonts.tick, kInk,
                 textBox(f.fonts.tick, entry.text, {swatch.right() + 0.4 * tickH, row.center().y()},
                         Qt::AlignLeft | Qt::AlignVCenter),
                 entry.text, log);
        y += row.height();
    }
}

void paintRates(QPainter& painter, const Frame& f, const ArrheniusPicture& picture,
                std::vector<QRectF>& placed, TextLog* log) {
    const QString& unit = picture.rateUnit;
    const QStringList vertical = {QStringLiteral("ln k (k in ") + unit + u')',
                                  QStringLiteral("ln k (") + unit + u')', QStringLiteral("ln k")};
    drawTitles(
        painter, f, f.rates,
        {QStringLiteral("Arrhenius plot: ln k against 1000/T"), QStringLiteral("Arrhenius plot")},
        {QStringLiteral("1000/T (1/K)")}, vertical, f.ratesTitleX, log);
    // The titles are already drawn, so a panel with nothing to plot still says what it is for.
    RatePanel p = ratePoints(picture.scan);
    if (p.points.empty()) {
        drawFrameLines(painter, f.rates);
        drawPanelMessage(painter, f, f.rates,
                         QStringLiteral("No rate constant to draw: k could not be had at any of "
                                        "these temperatures."),
                         log);
        // Goes no further, because layoutRates cannot take a range from no points.
        return;
    }
    layoutRates(p, picture.scan, f);
    drawEnergyTicks(painter, f.fonts.tick, p.yTicks, p.yMap, f.rates.left(), f.tickLength,
                    {f.rates}, log, &placed);
    drawXTicks(painter, f, f.rates, p.xTicks, p.xMap, log, placed);
    drawFrameLines(painter, f.rates);
    painter.save();
    painter.setClipRect(f.rates);
    for (std::size_t i = 0; i < p.fits.size(); ++i) {
        // Entry 0 of the legend is the points, so fit i has entry i + 1 and takes its colour and
        // line style from there.
        const LegendEntry& entry = p.legend[i + 1];
        QPolygonF line;
        for (const auto& point : p.fits[i]) line << QPointF(p.xMap(point.x()), p.yMap(point.y()));
        painter.setPen(QPen(entry.colour, 1.8, entry.style, Qt::FlatCap, Qt::RoundJoin));
        painter.drawPolyline(line);
    }
    // Drawn after the fits, so that the curves do not cover them.
    for (const auto& point : p.points)
        drawMarker(painter, {p.xMap(point.x()), p.yMap(point.y())}, 3.2, kInk);
    painter.restore();
    drawLegend(painter, f, p.legend, log);
}

// ---- kappa against T ---------------------------------------------------------------------------

struct KappaPanel {
    std::vector<QPointF> points;  // (T, kappa), or (T, log10 kappa) on a log axis
    bool logScale = false;
    Range x, y;
    Ticks xTicks, yTicks;
    LinearMap xMap, yMap;
};

// A decade as a plain number ("0.01", "1000") on an axis within 10^-2 .. 10^3, else as a power.
QString decadeText(int exponent, bool powers) {
    // A negative exponent needs as many decimals as its size: -2 gives "0.01", while 3 gives
    // "1000" with none.
    if (!powers) return plotNumberText(std::pow(10.0, exponent), std::max(0, -exponent));
    // Indexed by digit, so each superscript must stand at its own value's place; -12 becomes
    // "10⁻¹²".
    static const QString superscripts = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString text = QStringLiteral("10");
    if (exponent < 0) text += u'⁻';
    for (const QChar digit : QString::number(std::abs(exponent)))
        text += superscripts[digit.digitValue()];
    return text;
}

// Keeps only finite, positive values, which both the ratio and the logarithm need. The ratio is
// taken on the plain values, so the change to log10 comes last: 1.2 to 30 is a ratio of 25 and is
// stored as about 0.08 to 1.48, whereas 1.2 to 9 is 7.5 and stays as it is.
KappaPanel kappaPoints(const RateScan& scan) {
    KappaPanel p;
    double low = INFINITY, high = 0.0;
    for (const auto& point : scan.points) {
        if (!(std::isfinite(point.kappa) && point.kappa > 0.0)) continue;
        p.points.emplace_back(point.temperatureK, point.kappa);
        low = std::min(low, point.kappa);
        high = std::max(high, point.kappa);
    }
    p.logScale = !p.points.empty() && high / low >= kLogKappaRatio;
    if (p.logScale)
        for (auto& point : p.points) point.setY(std::log10(point.y()));
    return p;
}

// Decades on a log axis (every one, or every second ... where they crowd); 1-2-5 steps else.
Ticks kappaYTicks(const KappaPanel& p, int count) {
    Ticks ticks = niceTicks(p.y.low, p.y.high, count);
    // On a log axis the values are exponents, so a step below 1 would put ticks between the
    // decades; it is replaced by a step of one decade.
    if (!p.logScale || ticks.step >= 1.0) return ticks;
    ticks.values.clear();
    ticks.step = 1.0;
    ticks.decimals = 0;
    // Starts at the first whole exponent inside the range: -0.03 to 1.59 gives 0 and 1, labelled
    // "1" and "10". A log axis spans at least one decade before its margin, so there is one to
    // find.
    for (double e = std::ceil(p.y.low); e <= p.y.high; e += 1.0) ticks.values.push_back(e);
    return ticks;
}

// The vertical ticks of the kappa axis, labelled as decades on a log axis.
void drawKappaYTicks(QPainter& painter, const Frame& f, const KappaPanel& p,
                     std::vector<QRectF>& placed, TextLog* log) {
    const auto& values = p.yTicks.values;
    // Decided once for the whole axis, so that plain numbers and powers are never mixed. The
    // limits lie halfway between whole exponents, so rounding in a tick's value cannot tip the
    // choice: -2 and 3 stay plain, -3 and 4 turn to powers.
    const bool powers = !values.empty() && (values.front() < -2.5 || values.back() > 3.5);
    for (const double t : p.yTicks.values) {
        const double y = p.yMap(t);
        painter.setPen(QPen(kGrid, 1.0));
        painter.drawLine(QPointF(f.kappa.left(), y), QPointF(f.kappa.right(), y));
        painter.setPen(QPen(kInk, 1.0));
        painter.drawLine(QPointF(f.kappa.left() - f.tickLength, y), QPointF(f.kappa.left(), y));
        const QString text = p.logScale ? decadeText(static_cast<int>(std::lround(t)), powers)
                                        : tickText(p.yTicks, t);
        const QRectF box = textBox(f.fonts.tick, text, {f.kappa.left() - f.tickLength - 2.0, y},
                                   Qt::AlignRight | Qt::AlignVCenter);
        // `placed` already holds what the panel on the left added, so labels are kept off those
        // too.
        if (overlapsAny(box, placed)) continue;
        placed.push_back(box);
        drawText(painter, f.fonts.tick, kInk, box, text, log);
    }
}

// Needs at least one point, and logScale already settled, since the ranges are taken from the
// values as stored.
void layoutKappa(KappaPanel& p, const Frame& f) {
    std::vector<double> xs, ys;
    for (const auto& point : p.points) {
        xs.push_back(point.x());
        ys.push_back(point.y());
    }
    p.x = rangeOf(xs, 0.04);
    p.y = rangeOf(ys, 0.08);
    if (!p.logScale) {
        // kappa = 1 everywhere (no tunnelling) still wants an axis around 1.
        const double least = 0.05 * std::max(1.0, p.y.high);
        // Widens the axis for nearly equal values, which would otherwise make tiny differences
        // fill the panel: 1.00 to 1.01 is first padded to about 0.999 to 1.011, then widened by
        // about 0.05 at each end, to 0.95 to 1.06.
        if (p.y.high - p.y.low < 2.0 * least) p.y = {p.y.low - least, p.y.high + least};
    }
    const double tickH = lineHeight(f.fonts.tick);
    p.xTicks = spacedTicks(p.x.low, p.x.high, f.kappa.width(), f.fonts.tick, 1.5 * tickH, 6);
    p.yTicks = kappaYTicks(p, tickCount(f.kappa.height(), 3.0 * tickH));
    p.xMap = {p.x.low, p.x.high, f.kappa.left(), f.kappa.right()};
    p.yMap = {p.y.low, p.y.high, f.kappa.bottom(), f.kappa.top()};
}

void paintKappa(QPainter& painter, const Frame& f, const ArrheniusPicture& picture,
                std::vector<QRectF>& placed, TextLog* log) {
    // Comes before the titles, because the vertical one says whether the scale is logarithmic.
    KappaPanel p = kappaPoints(picture.scan);
    const QString model = picture.tunnelling;
    const QString axis = p.logScale ? QStringLiteral("κ (log scale)") : QStringLiteral("κ");
    drawTitles(painter, f, f.kappa,
               {QStringLiteral("tunnelling coefficient κ(T), ") + model,
                QStringLiteral("κ(T), ") + model, QStringLiteral("κ(T)")},
               {QStringLiteral("T (K)")}, {axis, QStringLiteral("κ")}, f.kappaTitleX, log);
    if (p.points.empty()) {
        drawFrameLines(painter, f.kappa);
        drawPanelMessage(painter, f, f.kappa,
                         QStringLiteral("No κ: the ") + model +
                             QStringLiteral(" model cannot be applied to this step."),
                         log);
        return;
    }
    layoutKappa(p, f);
    drawKappaYTicks(painter, f, p, placed, log);
    drawXTicks(painter, f, f.kappa, p.xTicks, p.xMap, log, placed);
    drawFrameLines(painter, f.kappa);
    painter.save();
    painter.setClipRect(f.kappa);
    // The line joins the points in their order, so they are sorted by temperature first; a scan in
    // another order would make it run back and forth.
    std::sort(p.points.begin(), p.points.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    QPolygonF line;
    for (const auto& point : p.points) line << QPointF(p.xMap(point.x()), p.yMap(point.y()));
    painter.setPen(QPen(kGreen, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line);
    // `line` is in pixels already, so its points are not mapped again.
    for (const auto& point : line) drawMarker(painter, point, 2.6, kGreen);
    painter.restore();
}

}  // namespace
}  // namespace kinetra::plot

namespace kinetra {

// A first-order rate constant is per second; a second-order one also carries an inverse
// concentration.
QString rateUnitText(int reactants) {
    return reactants >= 2 ? QStringLiteral("M⁻¹ s⁻¹") : QStringLiteral("s⁻¹");
}

// Paints the whole picture into `area`, background included, and leaves the painter's state as it
// was. The left panel goes first, so its tick labels take their places before those of the right
// one.
void paintArrhenius(QPainter& painter, const QRectF& area, const ArrheniusPicture& picture,
                    TextLog* log) {
    using namespace plot;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    // The fonts follow from the area's size, and every other measure from the fonts and the area.
    const PlotFonts fonts = plotFonts(area.width(), area.height());
    // Tick labels settle the panels' left edges: ln k's are a few digits, kappa's a decade.
    const double rateTicks = textWidth(fonts.tick, QStringLiteral("-00"));
    const double kappaTicks = textWidth(fonts.tick, QStringLiteral("0000"));
    // Half of a label, as it is centred on its tick.
    const double edge = textWidth(fonts.tick, QStringLiteral("0000")) / 2.0;
    const Frame f = makeFrame(area, fonts, rateTicks, kappaTicks, edge);
    std::vector<QRectF> placed;
    paintRates(painter, f, picture, placed, log);
    paintKappa(painter, f, picture, placed, log);
    const QString heading = QStringLiteral("Rate constants over temperature");
    drawHeading(painter, fonts.title, area, f.pad,
                picture.title.isEmpty() ? heading : picture.title + QStringLiteral(": ") + heading,
                log);
    painter.restore();
}

QSizeF arrheniusExportSize() { return {960.0, 520.0}; }

namespace {

// The callback holds a reference, so `picture` must outlive it; both callers below use it up
// within their own call.
PicturePainter arrheniusPainter(const ArrheniusPicture& picture) {
    return [&picture](QPainter& painter, const QRectF& area) {
        paintArrhenius(painter, area, picture);
    };
}

QString arrheniusTitle(const ArrheniusPicture& picture) {
    return picture.title.isEmpty() ? QStringLiteral("Rate constants over temperature")
                                   : picture.title;
}

}  // namespace

QImage renderArrheniusImage(const ArrheniusPicture& picture, double dpi) {
    return renderImage(arrheniusPainter(picture), arrheniusExportSize(), dpi);
}

// Uses the same painter and size as renderArrheniusImage, so the file and the image have the same
// layout.
bool exportArrhenius(const QString& path, const ArrheniusPicture& picture, QString* error) {
    return exportPicture(path, arrheniusPainter(picture), arrheniusExportSize(),
                         arrheniusTitle(picture),
                         QStringLiteral("Arrhenius plot and tunnelling coefficient of one "
                                        "reaction step over temperature"),
                         error);
}

}  // namespace kinetra
