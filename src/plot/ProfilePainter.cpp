// SPDX-License-Identifier: MIT
// The energy profile: three columns (reactants, transition state, products), one short level
// per series in each, joined by dashed lines, with value labels above the levels and the
// species' names under the lowest level of each column.

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "PlotDrawing.h"
#include "PlotPainters.h"
#include "text/NumberText.h"

namespace kinetra::plot {
namespace {

// Lays out an energy profile from font metrics and the finite level values, then paints it.
// paintProfile filters the series and repeats makeFrame, fitVertical and energyTicks, because the
// frame, the value scale and the tick texts depend on one another. The drawing functions run after
// that loop and share its last Frame, LinearMap and label boxes. Coordinates are the painter's: y
// grows downwards, so a higher energy has a smaller y. Some sizes are worked out once to reserve
// room and again to draw, so both places must keep the same formula.
constexpr int kColumns = 3;
constexpr double kLevelShare = 0.62;  // of a column's width

// The pointer borrows an element of the profile's own series list, so the profile must outlive
// every Series made from it.
struct Series {
    const ProfileSeries* values;
    QColor colour;
};

// Made in two steps by columnLabels: text, colour and levelY while the values are collected, the
// box once the labels are sorted and can be placed against each other.
struct ValueLabel {
    QString text;
    QColor colour;
    double levelY = 0.0;
    QRectF box;
};

// The frame of the plot: everything around it is placed from font metrics.
// The legend starts at belowTitle.
struct Frame : PictureSpacing {
    QRectF plot;
    QStringList noteLines;  // the levels that cannot be drawn, under the legend
    // The y of the first note line; makeFrame sets it just under the legend's last row, and
    // drawHeadingAndLegend steps down from it.
    double notesTop = 0.0;
};

double levelValue(const ProfileSeries& s, int column) {
    if (column == 0) return s.reactants;
    return column == 1 ? s.transition : s.products;
}

QColor seriesColour(ProfileKind kind) {
    switch (kind) {
    case ProfileKind::Enthalpy: return kVermillion;
    case ProfileKind::Zpe: return kGreen;
    case ProfileKind::Gibbs: break;
    }
    // Reached by Gibbs through its break, and by a kind outside the cases, so each path returns a
    // colour.
    return kBlue;
}

// Keeps the profile's order, which becomes the legend's order and the painting order. Gibbs has no
// option here and is kept. The loop variable must stay a reference: its address is stored, and
// that of a copy would dangle.
std::vector<Series> shownSeries(const EnergyProfile& profile, const ProfileOptions& options) {
    std::vector<Series> shown;
    for (const auto& s : profile.series) {
        if (s.kind == ProfileKind::Enthalpy && !options.enthalpy) continue;
        if (s.kind == ProfileKind::Zpe && !options.zpe) continue;
        shown.push_back({&s, seriesColour(s.kind)});
    }
    return shown;
}

QString columnName(const EnergyProfile& profile, int column) {
    const std::string& name = column == 0   ? profile.reactantsLabel
                              : column == 1 ? profile.transitionLabel
                                            : profile.productsLabel;
    return QString::fromStdString(name);
}

// One line when it fits; else broken after the " + " between two species; each line elided.
QStringList nameLines(const QFont& font, const QString& name, double width) {
    if (name.isEmpty()) return {};
    if (textWidth(font, name) <= width) return {name};
    // Only the first separator breaks the name, so "A + B + C" becomes "A +" and "B + C". The
    // remainder starts three characters on, past the whole separator.
    const auto plus = name.indexOf(QStringLiteral(" + "));
    if (plus < 0) return {elided(font, name, width)};
    return {elided(font, name.left(plus) + QStringLiteral(" +"), width),
            elided(font, name.mid(plus + 3), width)};
}

// The centre of one of three equal columns: in a plot 300 wide starting at 0 they lie at 50, 150
// and 250.
double columnCentre(const QRectF& plot, int column) {
    return plot.left() + plot.width() * (column + 0.5) / kColumns;
}

// The legend's entries in rows no wider than `width`, centred; returns the rows' total height.
double layoutLegend(const std::vector<LegendEntry>& entries, const QFont& font, QPointF topCentre,
                    double width, std::vector<QRectF>* swatches, std::vector<QRectF>* boxes) {
    const double h = lineHeight(font);
    const double swatchWidth = 1.8 * h;
    const double spacing = 1.2 * h;
    // Starts with one empty row, so a legend without entries still takes one line's height.
    std::vector<std::vector<std::size_t>> rows(1);
    double rowWidth = 0.0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double w = swatchWidth + 0.4 * h + textWidth(font, entries[i].text);
        // The check for an empty row lets an entry wider than the whole width have a row to itself
        // instead of leaving an empty row before it.
        if (!rows.back().empty() && rowWidth + spacing + w > width) {
            rows.emplace_back();
            rowWidth = 0.0;
        }
        rowWidth += (rows.back().empty() ? 0.0 : spacing) + w;
        rows.back().push_back(i);
    }
    // Both lists are indexed like the entries, not by row, so callers can pair swatch i and box i
    // with entry i.
    swatches->assign(entries.size(), {});
    boxes->assign(entries.size(), {});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Starting at minus one spacing cancels the one added before the first entry: widths 50
        // and 70 with spacing 12 give -12 + 62 + 82 = 132, which is then centred.
        double total = -spacing;
        for (const auto i : rows[r])
            total += spacing + swatchWidth + 0.4 * h + textWidth(font, entries[i].text);
        double x = topCentre.x() - total / 2.0;
        const double y = topCentre.y() + static_cast<double>(r) * h;
        for (const auto i : rows[r]) {
            (*swatches)[i] = QRectF(x, y, swatchWidth, h);
            (*boxes)[i] = textBox(font, entries[i].text, {x + swatchWidth + 0.4 * h, y},
                                  Qt::AlignLeft | Qt::AlignTop);
            x = (*boxes)[i].right() + spacing;
        }
    }
    return static_cast<double>(rows.size()) * h;
}

const char* columnWord(int column) {
    if (column == 0) return "reactants";
    return column == 1 ? "transition state" : "products";
}

// A level that is not a finite number has no place on the axis; the legend still lists its
// series, so the picture says which level is missing and why.
QString undrawnNote(const std::vector<Series>& shown) {
    // Stays empty when all shown levels are finite; the joined text is then empty too, and
    // makeFrame reserves no note lines.
    QStringList notes;
    for (const auto& s : shown)
        for (int c = 0; c < kColumns; ++c)
            if (const double v = levelValue(*s.values, c); !std::isfinite(v))
                notes << QString::fromStdString(s.values->name) + QStringLiteral(" of the ") +
                             QLatin1String(columnWord(c)) + QStringLiteral(": ") +
                             plotNumberText(v, 2) + QStringLiteral(", not drawn");
    return notes.join(QStringLiteral("; "));
}

std::vector<LegendEntry> legendEntries(const std::vector<Series>& shown) {
    std::vector<LegendEntry> entries;
    for (const auto& s : shown)
        entries.push_back({QString::fromStdString(s.values->name), s.colour});
    return entries;
}

// Each label sits just over its own level, lowest level first, while it crosses no other level's
// line and no label below it; from the first that cannot, the rest stack in the levels' order
// over the column's highest level, so that order and colour still tell which is which. Labels
// that read the same are merged.
std::vector<ValueLabel> columnLabels(const std::vector<Series>& shown, int column,
                                     const LinearMap& map, const Frame& f) {
    std::vector<ValueLabel> labels;
    // Holds the y of each finite level, those with merged labels included, since a label must keep
    // clear of every line in its column.
    std::vector<double> lines;
    for (const auto& s : shown) {
        const double value = levelValue(*s.values, column);
        if (!std::isfinite(value)) continue;
        lines.push_back(map(value));
        const QString text = plotNumberText(value, 2);
        // Compares the printed text rather than the value, so levels that differ by less than the
        // printed precision share one label.
        const auto same = std::find_if(labels.begin(), labels.end(),
                                       [&text](const ValueLabel& l) { return l.text == text; });
        if (same != labels.end()) {
            // A merged label speaks for several series, so it gives up the series colour for the
            // neutral ink. The smaller y is the upper of the levels, and the label goes above that
            // one.
            same->colour = kInk;
            same->levelY = std::min(same->levelY, map(value));
            continue;
        }
        labels.push_back({text, s.colour.darker(125), map(value), {}});
    }
    // Descending y means the lowest level comes first, which the upward placement below relies on.
    // The sort is stable, so labels at equal heights keep the series' order.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const ValueLabel& a, const ValueLabel& b) { return a.levelY > b.levelY; });
    // The smallest y is the highest line. The empty case is handled apart because min_element
    // would return the end iterator, which must not be dereferenced.
    const double highestLine =
        lines.empty() ? f.plot.bottom() : *std::min_element(lines.begin(), lines.end());
    const auto crossesALine = [&lines](const QRectF& box) {
        return std::any_of(lines.begin(), lines.end(), [&box](double y) {
            // Widens the box by one unit at top and bottom, so a line that just touches the text
            // counts as crossing it.
            return y > box.top() - 1.0 && y < box.bottom() + 1.0;
        });
    };
    const double x = columnCentre(f.plot, column);
    const auto above = [&](double y, const QString& text) {
        return textBox(f.fonts.label, text, {x, y}, Qt::AlignHCenter | Qt::AlignBottom);
    };
    // The y that the next label's bottom may not pass below: the top of the label placed last, or
    // the plot's bottom before the first.
    double ceiling = f.plot.bottom();
    bool stacking = false;
    for (auto& l : labels) {
        if (!stacking) {
            l.box = above(l.levelY - f.gap, l.text);
            if (!crossesALine(l.box) && l.box.bottom() <= ceiling) {
                ceiling = l.box.top();
                continue;
            }
            // Once set, this stays set for the column. Take lines at y 100, 95 and 40, a gap of 4
            // and labels 14 high: the first box would span 82 to 96 and cross the line at 95, so
            // the ceiling becomes 36. The boxes then span 22 to 36, 8 to 22 and -6 to 8; with the
            // plot's top at 0, the last sticks out by 6, which fitVertical measures.
            stacking = true;
            ceiling = std::min(ceiling, highestLine - f.gap);
        }
        l.box = above(ceiling, l.text);
        ceiling = l.box.top();
    }
    return labels;
}

// The label boxes are placed with this very map, so the two must be replaced together.
struct Vertical {
    LinearMap map;
    std::array<std::vector<ValueLabel>, kColumns> labels;
};

// The room for the tallest column name, in wrapped lines. The font and width must match those in
// drawNames, or the names would take more lines than were reserved. Columns without a finite level
// count here as well, although drawNames skips them.
double namesHeight(const EnergyProfile& profile, const Frame& f) {
    const double width = f.plot.width() / kColumns - f.gap;
    double height = 0.0;
    for (int c = 0; c < kColumns; ++c)
        height = std::max(
            height,
            static_cast<double>(nameLines(f.fonts.tick, columnName(profile, c), width).size()) *
                lineHeight(f.fonts.tick));
    return height;
}

// The value range is fitted between the names under the lowest level and the label stacks over
// the highest: the top margin grows until no stack sticks out of the plot.
Vertical fitVertical(const std::vector<Series>& shown, const Frame& f, double namesBelow) {
    // Both ends start at zero, so zero is within the range whatever the values are: levels of 5
    // and 12 give 0 to 12.
    double low = 0.0;
    double high = 0.0;
    for (const auto& s : shown)
        for (int c = 0; c < kColumns; ++c)
            if (const double v = levelValue(*s.values, c); std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
    // With all levels at zero, or none finite, the range would have no height to map; it becomes
    // -1 to 1 instead.
    if (high - low < 1e-9) {
        low -= 1.0;
        high += 1.0;
    }
    Vertical v;
    // The first guess leaves room for a single label over the highest level; the passes below add
    // what taller stacks need.
    double padTop = lineHeight(f.fonts.label) + f.gap;
    const double padBottom =
        namesBelow + 3.0 * f.gap;  // the names sit 2 gaps under the level, 1 over the axis
    // A larger top margin squeezes the scale, which brings lines closer together and can make
    // further labels stack. Map and labels are therefore rebuilt on each pass, and the number of
    // passes is bounded.
    for (int pass = 0; pass < 8; ++pass) {
        const double top = f.plot.top() + padTop;
        // The highest value maps to the smaller y. The lower end is kept at least one unit below
        // the top, so the map keeps a positive height even when the margins exceed the plot.
        v.map = {high, low, top, std::max(top + 1.0, f.plot.bottom() - padBottom)};
        double overflow = 0.0;
        for (int c = 0; c < kColumns; ++c) {
            v.labels[c] = columnLabels(shown, c, v.map, f);
            for (const auto& l : v.labels[c])
                overflow = std::max(overflow, f.plot.top() - l.box.top());
        }
        // Less than half a unit of overflow counts as fitting, which saves passes over tiny
        // remainders.
        if (overflow < 0.5) return v;
        padTop += overflow;
    }
    // Each column moves down as a whole by its own largest overflow, so its labels keep their
    // order and spacing, though they may then lie over level lines.
    for (auto& column : v.labels) {  // an area too small for the stacks: keep them inside
        double overflow = 0.0;
        for (const auto& l : column) overflow = std::max(overflow, f.plot.top() - l.box.top());
        for (auto& l : column) l.box.translate(0.0, overflow);
    }
    return v;
}

Frame makeFrame(const QRectF& area, const std::vector<LegendEntry>& legend, const QString& note,
                double tickWidth) {
    Frame f;
    // Assigns just the base part of the frame; the plot, the notes and their top are filled in
    // below.
    static_cast<PictureSpacing&>(f) = pictureSpacing(area, plotFonts(area.width(), area.height()));
    const double h = lineHeight(f.fonts.label);
    const double tickH = lineHeight(f.fonts.tick);
    std::vector<QRectF> swatches;
    std::vector<QRectF> boxes;
    // Only the height is used here. drawHeadingAndLegend repeats the call with the same font,
    // position and width to get the boxes, so a change to one call belongs in the other.
    const double legendHeight =
        layoutLegend(legend, f.fonts.tick, {area.center().x(), f.belowTitle},
                     area.width() - 2.0 * f.pad, &swatches, &boxes);
    f.notesTop = f.belowTitle + legendHeight;
    if (!note.isEmpty()) f.noteLines = wrappedLines(f.fonts.tick, note, area.width() - 2.0 * f.pad);
    const double top = f.notesTop + static_cast<double>(f.noteLines.size()) * tickH + 0.8 * tickH;
    // Leaves room at the foot for the "Reaction coordinate" title, one label line high, and a
    // small space above it.
    const double bottom = area.bottom() - f.pad - h - 0.8 * tickH;
    // From the left edge inwards: padding, the vertical title's line height, a gap, the widest
    // tick label and a last space before the axis.
    const double left = area.left() + f.pad + h + f.gap + tickWidth + 0.6 * tickH;
    // The plot is at least one unit high even where title, legend and notes use up the area.
    f.plot = QRectF(QPointF(left, top), QPointF(area.right() - f.pad, std::max(bottom, top + 1.0)));
    return f;
}

Ticks energyTicks(const LinearMap& map, const Frame& f) {
    // Allows one tick per 2.4 line heights, so that labels do not crowd: a plot 240 high with
    // lines of 10 asks for 10. Very low plots still ask for two.
    const int count = static_cast<int>(f.plot.height() / (2.4 * lineHeight(f.fonts.tick)));
    // Reads the range back from the plot's edges rather than the data, so ticks also cover the
    // margins above and below the levels.
    return niceTicks(map.valueAt(f.plot.bottom()), map.valueAt(f.plot.top()), std::max(count, 2));
}

void drawEnergyAxis(QPainter& painter, const QRectF& area, const Frame& f, const Ticks& ticks,
                    const LinearMap& map, TextLog* log) {
    drawEnergyTicks(painter, f.fonts.tick, ticks, map, f.plot.left(),
                    0.3 * lineHeight(f.fonts.tick), {f.plot}, log);
    painter.setPen(QPen(kInk, 1.0));
    painter.drawLine(f.plot.topLeft(), f.plot.bottomLeft());
    painter.drawLine(f.plot.bottomLeft(), f.plot.bottomRight());
    const double h = lineHeight(f.fonts.label);
    const QString unit = scaledUnit(ticks, QStringLiteral("kcal/mol"));
    // The title runs vertically, so its length is measured against the plot's height; the bare
    // unit is the shorter alternative.
    const QString title = fittingWording(
        f.fonts.label, {QStringLiteral("Energy (") + unit + u')', unit}, f.plot.height());
    drawVerticalText(painter, f.fonts.label, kInk,
                     {area.left() + f.pad + h / 2.0, f.plot.center().y()}, title, log);
    const QString across = QStringLiteral("Reaction coordinate");
    drawText(painter, f.fonts.label, kInk,
             textBox(f.fonts.label, across, {f.plot.center().x(), area.bottom() - f.pad},
                     Qt::AlignHCenter | Qt::AlignBottom),
             across, log);
}

void drawLevels(QPainter& painter, const QRectF& plot, const std::vector<Series>& shown,
                const LinearMap& map) {
    // Half a level's length: in a plot 300 wide a column has 100, a level 62, and this is 31.
    const double half = plot.width() / kColumns * kLevelShare / 2.0;
    for (const auto& s : shown)
        for (int c = 0; c + 1 < kColumns; ++c) {
            const double from = levelValue(*s.values, c);
            const double to = levelValue(*s.values, c + 1);
            // A joining line needs both ends, so a missing transition state removes both of its
            // series' dashed lines, while a missing end state removes one.
            if (!std::isfinite(from) || !std::isfinite(to)) continue;
            painter.setPen(QPen(s.colour, 1.2, Qt::DashLine, Qt::FlatCap));
            painter.drawLine(QPointF(columnCentre(plot, c) + half, map(from)),
                             QPointF(columnCentre(plot, c + 1) - half, map(to)));
        }
    // A second pass over the series, so that the solid levels of all of them lie over all the
    // dashed lines.
    for (const auto& s : shown)
        for (int c = 0; c < kColumns; ++c) {
            const double v = levelValue(*s.values, c);
            if (!std::isfinite(v)) continue;
            painter.setPen(QPen(s.colour, 3.0, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(columnCentre(plot, c) - half, map(v)),
                             QPointF(columnCentre(plot, c) + half, map(v)));
        }
}

void drawNames(QPainter& painter, const Frame& f, const EnergyProfile& profile,
               const std::vector<Series>& shown, const LinearMap& map, TextLog* log) {
    for (int c = 0; c < kColumns; ++c) {
        // NaN stands for "no finite level yet". Zero could not, as it is a valid energy.
        double lowest = std::numeric_limits<double>::quiet_NaN();
        for (const auto& s : shown)
            if (const double v = levelValue(*s.values, c); std::isfinite(v))
                lowest = std::isnan(lowest) ? v : std::min(lowest, v);
        // Without a level there is no height to hang the name from, so the column stays unnamed.
        if (std::isnan(lowest)) continue;
        // These two gaps are part of the three that fitVertical keeps under the lowest level;
        // raising them here alone would push the names towards the axis.
        double y = map(lowest) + 2.0 * f.gap;
        for (const auto& line :
             nameLines(f.fonts.tick, columnName(profile, c), f.plot.width() / kColumns - f.gap)) {
            const QRectF box = textBox(f.fonts.tick, line, {columnCentre(f.plot, c), y},
                                       Qt::AlignHCenter | Qt::AlignTop);
            drawText(painter, f.fonts.tick, kMutedInk, box, line, log, true);
            y = box.bottom();
        }
    }
}

void drawHeadingAndLegend(QPainter& painter, const QRectF& area, const Frame& f,
                          const QString& heading, const std::vector<LegendEntry>& legend,
                          TextLog* log) {
    drawHeading(painter, f.fonts.title, area, f.pad, heading, log);
    std::vector<QRectF> swatches;
    std::vector<QRectF> boxes;
    layoutLegend(legend, f.fonts.tick, {area.center().x(), f.belowTitle},
                 area.width() - 2.0 * f.pad, &swatches, &boxes);
    for (std::size_t i = 0; i < legend.size(); ++i) {
        drawSwatch(painter, swatches[i], legend[i]);
        drawText(painter, f.fonts.tick, kInk, boxes[i], legend[i].text, log);
    }
    // Steps by the tick font's line height, the same height makeFrame counted per note line when
    // it placed the plot's top.
    double y = f.notesTop;
    for (const auto& line : f.noteLines) {
        drawText(
            painter, f.fonts.tick, kVermillion.darker(125),
            textBox(f.fonts.tick, line, {area.center().x(), y}, Qt::AlignHCenter | Qt::AlignTop),
            line, log);
        y += lineHeight(f.fonts.tick);
    }
}

}  // namespace

void paintProfile(QPainter& painter, const QRectF& area, const PlotRun& run,
                  const ProfileOptions& options, TextLog* log) {
    const auto shown = shownSeries(run.profile, options);
    const auto legend = legendEntries(shown);
    const QString note = undrawnNote(shown);
    // The tick labels' width sets the plot's left edge, which sets the ticks: a few rounds settle.
    double tickWidth = 0.0;
    Frame f;
    Vertical v;
    Ticks ticks;
    // The width only grows, and the loop ends once the tick texts fit the width the frame was
    // built with. If the first pass needs 30, the second builds the frame with 30 and stops if its
    // own ticks need no more. A narrower plot can also wrap names onto a second line, which
    // changes the scale, so all three steps are repeated.
    for (int pass = 0; pass < 4; ++pass) {
        f = makeFrame(area, legend, note, tickWidth);
        v = fitVertical(shown, f, namesHeight(run.profile, f));
        ticks = energyTicks(v.map, f);
        const double needed = widestTickText(ticks, f.fonts.tick);
        if (needed <= tickWidth) break;
        tickWidth = needed;
    }
    // Paired with the restore at the end, so the caller's pen and render hints come back
    // unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawEnergyAxis(painter, area, f, ticks, v.map, log);
    // Levels go before the value labels and names, so that text lies over the lines where they
    // meet.
    drawLevels(painter, f.plot, shown, v.map);
    for (const auto& column : v.labels)
        for (const auto& l : column)
            drawText(painter, f.fonts.label, l.colour, l.box, l.text, log, true);
    drawNames(painter, f, run.profile, shown, v.map, log);
    drawHeadingAndLegend(painter, area, f, run.title, legend, log);
    painter.restore();
}

}  // namespace kinetra::plot
