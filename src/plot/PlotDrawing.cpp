// SPDX-License-Identifier: MIT
#include "PlotDrawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "report/PlotText.h"

namespace kinetra {

// Measures, places and draws the texts, ticks and legend samples that the pictures are built from.
// Sizes come first: textWidth and lineHeight feed textBox, and elided, wrappedLines and
// spacedTicks decide against the same widths. drawText and drawVerticalText then paint a text and,
// given a log, append the painted string with its box. niceTicks sets step, decimals and exponent
// together, and tickText and scaledUnit both read that exponent, so labels and axis title stay in
// step. The painter is shared state: drawText leaves its font and pen set, while drawVerticalText
// and drawSwatch restore them.
QString plotNumberText(double value, int decimals) {
    return QString::fromStdString(fixedDecimalText(value, decimals));
}

}  // namespace kinetra

namespace kinetra::plot {
namespace {

// Unhinted glyphs scale linearly, so boxes measured at 96 dpi hold for the 300 dpi image too.
QFont pixelFont(double pixels, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // The floor is applied again here because plotFonts subtracts from a base that may already be
    // the minimum: with base 9 the tick font asks for 8 and gets 9. Pixel sizes are whole numbers,
    // hence the rounding.
    font.setPixelSize(static_cast<int>(std::lround(std::max(pixels, kMinimumFontPx))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// The room the glyphs may take past their advance (overhangs, rounding at other scales).
constexpr double kTextSlackPx = 2.0;

}  // namespace

PlotFonts plotFonts(double width, double height) {
    // The tighter direction decides. An 840 x 520 area gives min(13.125, 17.33) = 13.125, so the
    // title is 15 px, the label 13 and the tick 12 after rounding.
    const double base = std::clamp(std::min(width / 64.0, height / 30.0), kMinimumFontPx, 14.0);
    return {pixelFont(base + 2.0, true), pixelFont(base, false), pixelFont(base - 1.0, false)};
}

double lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

PictureSpacing pictureSpacing(const QRectF& area, const PlotFonts& fonts) {
    PictureSpacing s;
    s.fonts = fonts;
    const double h = lineHeight(fonts.label);
    s.pad = 0.6 * h;
    s.gap = 0.35 * h;
    s.tickLength = 0.3 * lineHeight(fonts.tick);
    // This is an absolute y, since it includes area.top(); pad, gap and tickLength are plain
    // lengths.
    s.belowTitle = area.top() + s.pad + lineHeight(fonts.title) + s.gap;
    return s;
}

double textWidth(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    // Ink can be wider than the advance, so the larger of the two counts. The slack is part of
    // every width returned, which elided has to allow for.
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width()) +
           kTextSlackPx;
}

QRectF textBox(const QFont& font, const QString& text, QPointF anchor, Qt::Alignment alignment) {
    const double w = textWidth(font, text);
    const double h = lineHeight(font);
    // Centring is the default in both directions; AlignHCenter and AlignVCenter are not tested but
    // simply leave it in place.
    double x = anchor.x() - w / 2.0;
    if (alignment & Qt::AlignLeft)
        x = anchor.x();
    else if (alignment & Qt::AlignRight)
        x = anchor.x() - w;
    double y = anchor.y() - h / 2.0;
    if (alignment & Qt::AlignTop)
        y = anchor.y();
    else if (alignment & Qt::AlignBottom)
        y = anchor.y() - h;
    return {x, y, w, h};
}

QString xmlSafeText(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid surrogate pair is copied whole, and the inner ++i steps over its low half, which
        // would otherwise be taken for a lone surrogate on the next pass.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe += c;
            safe += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = (u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r') &&
                             !c.isSurrogate() && u != 0xFFFE && u != 0xFFFF;
        // One unit replaces one unit, so the result has as many UTF-16 units as the input.
        safe += allowed ? c : QChar(QChar::ReplacementCharacter);
    }
    return safe;
}

// The box is taken as given and the text is not clipped to it, so the caller must have measured
// the text with the same font for the logged box to be true.
void drawText(QPainter& painter, const QFont& font, const QColor& colour, const QRectF& box,
              const QString& text, TextLog* log, bool halo) {
    const QString safe = xmlSafeText(text);
    if (halo) painter.fillRect(box, QColor(255, 255, 255, 225));
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, safe);
    if (log) log->push_back({safe, box});
}

void drawVerticalText(QPainter& painter, const QFont& font, const QColor& colour, QPointF centre,
                      const QString& text, TextLog* log) {
    const QString safe = xmlSafeText(text);
    const double w = textWidth(font, safe);
    const double h = lineHeight(font);
    painter.save();
    // Moving the origin before turning makes the text pivot on its own centre; the rectangle below
    // is therefore laid out around (0, 0).
    painter.translate(centre);
    painter.rotate(-90.0);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(-w / 2.0, -h / 2.0, w, h), Qt::AlignCenter | Qt::TextDontClip, safe);
    painter.restore();
    // Width and height swap because the log holds picture coordinates. A text 60 wide and 14 high
    // centred on (10, 100) is logged at x 3, y 70, 14 wide and 60 high.
    if (log) log->push_back({safe, QRectF(centre.x() - h / 2.0, centre.y() - w / 2.0, h, w)});
}

// Wordings are tried in list order, so the preferred one goes first and the shortest last. The
// list must not be empty, and the last is returned even when it is too wide.
QString fittingWording(const QFont& font, const QStringList& wordings, double width) {
    for (const auto& w : wordings)
        if (textWidth(font, w) <= width) return w;
    return wordings.back();
}

void drawHeading(QPainter& painter, const QFont& font, const QRectF& area, double pad,
                 const QString& heading, TextLog* log) {
    const QString title = elided(font, heading, area.width() - 2.0 * pad);
    drawText(painter, font, kInk,
             textBox(font, title, {area.center().x(), area.top() + pad},
                     Qt::AlignHCenter | Qt::AlignTop),
             title, log);
}

QString elided(const QFont& font, const QString& text, double width) {
    if (textWidth(font, text) <= width) return text;
    const QFontMetricsF metrics(font);
    // Qt's elision knows nothing of the slack textWidth adds, so it is taken off the limit with
    // one more pixel. The limit stops at 0 for very narrow widths.
    return metrics.elidedText(text, Qt::ElideMiddle, std::max(0.0, width - kTextSlackPx - 1.0));
}

QStringList wrappedLines(const QFont& font, const QString& text, double width) {
    QStringList lines;
    // A line end in `text` starts a new line; an empty one keeps its blank line.
    for (const auto& paragraph : text.split(u'\n')) {
        QString line;
        // Runs of spaces collapse to one. An empty paragraph has no words, so the append after
        // this loop adds its blank line, and even an empty text gives one line.
        for (const auto& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            // The first word is accepted at whatever width, as it has nowhere else to go; elided
            // shortens it when the line is appended.
            if (line.isEmpty() || textWidth(font, longer) <= width) {
                line = longer;
                continue;
            }
            lines << elided(font, line, width);
            line = word;
        }
        lines << elided(font, line, width);
    }
    return lines;
}

double niceCeiling(double value) {
    const double magnitude = std::pow(10.0, std::floor(std::log10(value)));
    // The small relative tolerance keeps a value that is 2 but for rounding from jumping to 5. For
    // 0.037 the magnitude is 0.01, and 5 is the first factor that reaches it, giving 0.05.
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * magnitude >= value * (1.0 - 1e-12)) return factor * magnitude;
    return 10.0 * magnitude;
}

Ticks niceTicks(double low, double high, int maxCount) {
    Ticks ticks;
    const double span = high - low;
    // Written as a negation so that NaN is refused too; the caller then gets no values and the
    // default step.
    if (!(span > 0.0) || !std::isfinite(span)) return ticks;
    ticks.step = niceCeiling(span / std::max(maxCount, 1));
    // A step of 0.05 has a logarithm of about -1.3, floored to -2, so two decimals. The 1e-9
    // guards powers of ten whose logarithm lands just below a whole number.
    ticks.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(ticks.step) + 1e-9)));
    const double tolerance = ticks.step * 1e-9;
    // Ticks are whole multiples of the step, not a running sum, so rounding does not build up. The
    // tolerance keeps ticks lying on the ends: 0 to 10 with maxCount 5 has step 2 and six ticks,
    // one more than maxCount.
    for (double k = std::ceil((low - tolerance) / ticks.step); k * ticks.step <= high + tolerance;
         k += 1.0)
        ticks.values.push_back(k * ticks.step);
    // Every step that gets here has a non-zero exponent, which leaves 0 free to mean plain labels
    // in tickText and scaledUnit.
    if (ticks.step >= 1e5 || ticks.step < 1e-4) {
        ticks.exponent = static_cast<int>(std::floor(std::log10(ticks.step) + 1e-9));
        ticks.decimals = 0;  // the step is then 1, 2 or 5 units
    }
    return ticks;
}

QString tickText(const Ticks& ticks, double value) {
    if (ticks.exponent == 0) return plotNumberText(value, ticks.decimals);
    return plotNumberText(value / std::pow(10.0, ticks.exponent), ticks.decimals);
}

QString scaledUnit(const Ticks& ticks, const QString& unit) {
    if (ticks.exponent == 0) return unit;
    static const QString superscripts = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString power = QStringLiteral("10");
    if (ticks.exponent < 0) power += u'⁻';
    // The sign is written separately and dropped here, because each character must be a digit to
    // index the superscripts.
    for (const QChar digit : QString::number(std::abs(ticks.exponent)))
        power += superscripts[digit.digitValue()];
    return power + u' ' + unit;
}

Ticks spacedTicks(double low, double high, double pixels, const QFont& font, double minGap,
                  int maxCount) {
    Ticks ticks;
    for (int count = std::max(maxCount, 1); count >= 1; --count) {
        ticks = niceTicks(low, high, count);
        // With fewer than two ticks no labels can collide. This also leaves before the division
        // below when the range is empty.
        if (ticks.values.size() < 2) break;
        // For 0 to 100 over 300 px, ten ticks give a step of 10 and a pitch of 30. If labels and
        // gap need 36, count 9 raises the step to 20 and the pitch to 60, which is accepted.
        const double pitch = pixels * ticks.step / (high - low);
        if (pitch >= widestTickText(ticks, font) + minGap) break;
    }
    return ticks;
}

double widestTickText(const Ticks& ticks, const QFont& font) {
    double widest = 0.0;
    for (const double t : ticks.values)
        widest = std::max(widest, textWidth(font, tickText(ticks, t)));
    return widest;
}

double LinearMap::operator()(double value) const {
    // Values outside the range are extrapolated, and value0 must differ from value1. pixel0 may
    // exceed pixel1 for an upward axis: 0 to 20 on 300 to 100 puts 5 at 250.
    return pixel0 + (value - value0) * (pixel1 - pixel0) / (value1 - value0);
}

double LinearMap::valueAt(double pixel) const {
    return value0 + (pixel - pixel0) * (value1 - value0) / (pixel1 - pixel0);
}

void drawSwatch(QPainter& painter, const QRectF& swatch, const LegendEntry& entry) {
    painter.save();
    if (entry.filled) {
        QColor fill = entry.colour;
        fill.setAlphaF(0.3f);
        // A fifth is trimmed from top and bottom, so a swatch 10 high gets a band 6 high, with the
        // opaque line through its middle.
        painter.fillRect(swatch.adjusted(0.0, swatch.height() * 0.2, 0.0, -swatch.height() * 0.2),
                         fill);
    }
    painter.setPen(QPen(entry.colour, 2.0, entry.style, Qt::FlatCap));
    const double y = swatch.center().y();
    painter.drawLine(QPointF(swatch.left(), y), QPointF(swatch.right(), y));
    painter.restore();
}

void drawEnergyTicks(QPainter& painter, const QFont& font, const Ticks& ticks, const LinearMap& map,
                     double axisX, double tickLength, const std::vector<QRectF>& panels,
                     TextLog* log, std::vector<QRectF>* placed) {
    for (const double t : ticks.values) {
        const double y = map(t);
        // The pen is set anew for each tick, as the mark and label of the tick before left it in
        // ink colour.
        painter.setPen(QPen(kGrid, 1.0));
        for (const auto& panel : panels)
            painter.drawLine(QPointF(panel.left(), y), QPointF(panel.right(), y));
        painter.setPen(QPen(kInk, 1.0));
        painter.drawLine(QPointF(axisX - tickLength, y), QPointF(axisX, y));
        const QString text = tickText(ticks, t);
        const QRectF box =
            textBox(font, text, {axisX - tickLength - 2.0, y}, Qt::AlignRight | Qt::AlignVCenter);
        if (placed) {
            // Only the label is skipped, the lines being drawn already. Boxes placed earlier win,
            // so between two tick labels that collide the lower value stays.
            if (overlapsAny(box, *placed)) continue;
            placed->push_back(box);
        }
        drawText(painter, font, kInk, box, text, log);
    }
}

bool overlapsAny(const QRectF& box, const std::vector<QRectF>& placed) {
    // Boxes that merely share an edge do not count as overlapping.
    return std::any_of(placed.begin(), placed.end(),
                       [&box](const QRectF& other) { return box.intersects(other); });
}

}  // namespace kinetra::plot
