// SPDX-License-Identifier: MIT
#include "EckartLayout.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "text/NumberText.h"

namespace kinetra::plot {
namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// Each line of numbers as phrases that may go on lines of their own in a narrow column; G, U,
// ALPH1 and ALPH2 read as the results panel writes them.
std::vector<QStringList> resultPhrases(const EckartPicture& e) {
    const long long percent = std::llround(100.0 * e.shareBelowTop());
    return {
        {QStringLiteral("T = ") + plotNumberText(e.temperature, 2) + QStringLiteral(" K")},
        {QStringLiteral("ν‡ = ") + plotNumberText(e.frequency, 2) + QStringLiteral("i cm⁻¹")},
        {QStringLiteral("G = ") + text(twoDecimalText(e.G))},
        {QStringLiteral("U = ") + text(twoDecimalText(e.U))},
        {QStringLiteral("ALPH1 = ") + text(twoDecimalText(e.ALPH1))},
        {QStringLiteral("ALPH2 = ") + text(twoDecimalText(e.ALPH2))},
        {QStringLiteral("below the top:"),
         text(wholeNumberText(percent)) + QStringLiteral(" % of the rate")},
    };
}
// The temperature and the frequency head the column; they give way first when it is short.
constexpr std::size_t kConditionLines = 2;

std::vector<LegendEntry> eckartLegend() {
    return {{QStringLiteral("κ(E)"), kBlue},
            {QStringLiteral("integrand"), kVermillion, Qt::SolidLine, true},
            {QStringLiteral("tail, κ = 1"), kVermillion, Qt::DotLine, true}};
}

double swatchWidth(const PlotFonts& fonts) { return 1.8 * lineHeight(fonts.tick); }

double legendWidth(const PlotFonts& fonts, const LegendEntry& entry) {
    return swatchWidth(fonts) + 0.4 * lineHeight(fonts.tick) + textWidth(fonts.tick, entry.text);
}

// Wide enough for every line whole, unless that takes more than a third of the area; never
// narrower than the widest single phrase.
double columnWidth(const PlotFonts& fonts, const std::vector<QStringList>& phrases,
                   const std::vector<LegendEntry>& legend, double areaWidth) {
    double whole = 0.0;
    double phrase = 0.0;
    for (const auto& line : phrases) {
        whole = std::max(whole, textWidth(fonts.label, line.join(u' ')));
        for (const auto& p : line) phrase = std::max(phrase, textWidth(fonts.label, p));
    }
    for (const auto& entry : legend) phrase = std::max(phrase, legendWidth(fonts, entry));
    return std::max(phrase, std::min(whole, areaWidth / 3.0));
}

EckartFrame makeFrame(const QRectF& area, const PlotFonts& fonts, double tickWidth,
                      double columnW) {
    EckartFrame f;
    static_cast<PictureSpacing&>(f) = pictureSpacing(area, fonts);
    const double h = lineHeight(fonts.label);
    const double tickH = lineHeight(fonts.tick);
    const double top = f.belowTitle + h + 0.5 * f.gap + tickH + f.tickLength + 1.0;
    const double bottom = area.bottom() - f.pad - h - 0.5 * f.gap - tickH - f.tickLength - 1.0;
    const double left = area.left() + f.pad + h + f.gap + tickWidth + f.tickLength + 2.0;
    const double columnLeft = area.right() - f.pad - columnW;
    // Tick labels straddle the panels' edges: half of the widest that may stand there.
    const double edge = textWidth(fonts.tick, QStringLiteral("-00.00")) / 2.0 + f.gap;
    const double panels = std::max(2.0, columnLeft - edge - left - edge);
    const double y1 = std::max(bottom, top + 1.0);
    f.left = QRectF(QPointF(left, top), QPointF(left + panels / 2.0, y1));
    f.right = QRectF(QPointF(f.left.right() + edge, top), QPointF(columnLeft - edge, y1));
    f.column = QRectF(QPointF(columnLeft, f.belowTitle),
                      QPointF(area.right() - f.pad, area.bottom() - f.pad));
    return f;
}

int tickCount(double pixels, double spacing) {
    return std::max(2, static_cast<int>(pixels / spacing));
}

// Ticks from 0 with the last at or past `peak`, which then ends the axis; fewer where their
// labels would crowd `pixels`.
Ticks ticksFromZero(double peak, int count, double pixels, const QFont& font, double minGap) {
    Ticks ticks;
    for (int n = std::max(count, 1); n >= 1; --n) {
        ticks = niceTicks(0.0, peak, n);
        if (ticks.values.empty()) ticks = niceTicks(0.0, 1.0, n);
        if (ticks.values.back() < peak * (1.0 - 1e-9))
            ticks.values.push_back(ticks.values.back() + ticks.step);
        const double pitch = pixels * ticks.step / ticks.values.back();
        if (ticks.values.size() < 2 || pitch >= widestTickText(ticks, font) + minGap) break;
    }
    return ticks;
}

constexpr double kLowMargin = 0.4;  // of the quadrature's span, kept under it when cut

EckartMaps makeMaps(const EckartPicture& e, const EckartFrame& f,
                    const std::vector<CurvePoint>& integrand) {
    EckartMaps m;
    const double h = lineHeight(f.fonts.label);
    const double tickH = lineHeight(f.fonts.tick);
    const double high = std::max(e.highestEnergy, e.forwardBarrier);
    double low = std::min(0.0, e.reactionEnergy);
    // A level far under the quadrature's range would squeeze the probability and the integrand
    // into a sliver: the axis then ends a little under the range and the level is marked there.
    const double span = high - e.lowestEnergy;
    if (e.lowestEnergy - low > span) low = e.lowestEnergy - kLowMargin * span;
    // Room over the highest energy for the tail, under the lowest level for its name.
    const double top = f.left.top() + 1.5 * h;
    m.energy = {high, low, top, std::max(top + 1.0, f.left.bottom() - 1.5 * h)};
    m.energyTicks = niceTicks(m.energy.valueAt(f.left.bottom()), m.energy.valueAt(f.left.top()),
                              tickCount(f.left.height(), 2.4 * tickH));
    const double range = e.coordinateRange();
    const double spacing = 3.0 * textWidth(f.fonts.tick, QStringLiteral("-0.0"));
    const double minGap = f.gap;
    m.s = {-range, range, f.left.left(), f.left.right()};
    m.sTicks = spacedTicks(-range, range, f.left.width(), f.fonts.tick, minGap,
                           tickCount(f.left.width(), spacing));
    m.kappa = {0.0, 1.0, f.right.left(), f.right.right()};
    m.kappaTicks = spacedTicks(0.0, 1.0, f.right.width(), f.fonts.tick, minGap,
                               tickCount(f.right.width(), spacing));
    double peak = 0.0;
    for (const auto& p : integrand) peak = std::max(peak, p.y);
    m.integrandTicks =
        ticksFromZero(peak > 0.0 ? peak : 1.0, tickCount(f.right.width(), 1.2 * spacing),
                      f.right.width(), f.fonts.tick, minGap);
    m.integrand = {0.0, m.integrandTicks.values.back(), f.right.left(), f.right.right()};
    return m;
}

// The numbers top down, a line to each, or a line to each phrase where the whole is too wide;
// then the legend. `skip` leaves out the first lines.
std::vector<BlockLine> layoutBlock(const EckartFrame& f, const std::vector<QStringList>& phrases,
                                   const std::vector<LegendEntry>& legend, std::size_t skip) {
    std::vector<BlockLine> block;
    const double width = f.column.width();
    const double h = lineHeight(f.fonts.label);
    double y = f.column.top();
    for (std::size_t i = skip; i < phrases.size(); ++i) {
        if (i == kConditionLines && skip < kConditionLines) y += 0.5 * h;
        QStringList lines = {phrases[i].join(u' ')};
        if (textWidth(f.fonts.label, lines.front()) > width) lines = phrases[i];
        for (const auto& line : lines) {
            const QString shown = elided(f.fonts.label, line, width);
            BlockLine result;
            result.text = shown;
            result.box =
                textBox(f.fonts.label, shown, {f.column.left(), y}, Qt::AlignLeft | Qt::AlignTop);
            block.push_back(result);
            y += h;
        }
    }
    y += 0.5 * h;
    const double tickH = lineHeight(f.fonts.tick);
    for (const auto& entry : legend) {
        BlockLine line;
        line.text = entry.text;
        line.legend = true;
        line.entry = entry;
        line.swatch = QRectF(f.column.left(), y, swatchWidth(f.fonts), tickH);
        line.box = textBox(f.fonts.tick, entry.text, {line.swatch.right() + 0.4 * tickH, y},
                           Qt::AlignLeft | Qt::AlignTop);
        block.push_back(line);
        y += tickH;
    }
    return block;
}

}  // namespace

EckartLayout layoutEckart(const QRectF& area, const EckartPicture& eckart,
                          const std::vector<CurvePoint>& integrand) {
    EckartLayout layout;
    const PlotFonts fonts = plotFonts(area.width(), area.height());
    const auto phrases = resultPhrases(eckart);
    const auto legend = eckartLegend();
    const double columnW = columnWidth(fonts, phrases, legend, area.width());
    double tickWidth = 0.0;
    for (int pass = 0; pass < 4; ++pass) {
        layout.frame = makeFrame(area, fonts, tickWidth, columnW);
        layout.maps = makeMaps(eckart, layout.frame, integrand);
        const double needed = widestTickText(layout.maps.energyTicks, fonts.tick);
        if (needed <= tickWidth) break;
        tickWidth = needed;
    }
    layout.block = layoutBlock(layout.frame, phrases, legend, 0);
    if (!layout.block.empty() && layout.block.back().box.bottom() > layout.frame.column.bottom())
        layout.block = layoutBlock(layout.frame, phrases, legend, kConditionLines);
    return layout;
}

double tailIntegrand(const EckartPicture& eckart, double E) {
    return std::exp(-(E - eckart.forwardBarrier) / eckart.kT) / eckart.kT;
}

}  // namespace kinetra::plot
