// SPDX-License-Identifier: MIT
#pragma once
// What both pictures draw with: fonts sized to the area, text placed by an anchor and logged with
// its box, a white halo behind labels that cross lines, nice 1-2-5 ticks and value-to-pixel maps.
// Internal to the plot library.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

#include "PlotPictures.h"

class QPainter;

namespace kinetra::plot {

// Okabe-Ito colours: distinct for the common colour-vision deficiencies, readable on white.
inline const QColor kBlue{0x00, 0x72, 0xB2};
inline const QColor kVermillion{0xD5, 0x5E, 0x00};
inline const QColor kGreen{0x00, 0x9E, 0x73};
inline const QColor kInk{0x22, 0x22, 0x22};
inline const QColor kMutedInk{0x55, 0x55, 0x55};
inline const QColor kRule{0x99, 0x99, 0x99};
inline const QColor kGrid{0xE4, 0xE4, 0xE4};

inline constexpr double kMinimumFontPx = 9.0;

struct PlotFonts {
    QFont title;  // the heading over a picture
    QFont label;  // axis titles, value labels, the text block
    QFont tick;   // tick labels, species names, legends
};

/// Fonts for a picture drawn in `width` x `height` logical px: smaller on small areas, never
/// below kMinimumFontPx.
PlotFonts plotFonts(double width, double height);

/// Line height and text width of `font` in logical px.
double lineHeight(const QFont& font);
double textWidth(const QFont& font, const QString& text);

/// The spacing every picture is laid out with, from its fonts: the margin round it, the gap
/// between neighbouring texts, a tick mark's length, and the top of the first row under the title.
struct PictureSpacing {
    PlotFonts fonts;
    double pad = 0.0;
    double gap = 0.0;
    double tickLength = 0.0;
    double belowTitle = 0.0;
};
PictureSpacing pictureSpacing(const QRectF& area, const PlotFonts& fonts);

/// The box `text` takes when its `alignment` point (left/right/centre, top/bottom/centre) is
/// at `anchor`.
QRectF textBox(const QFont& font, const QString& text, QPointF anchor, Qt::Alignment alignment);

/// `text` with each character XML 1.0 cannot hold (control characters but tab and line ends,
/// lone surrogates, U+FFFE, U+FFFF) replaced by U+FFFD: every text drawn or written into an SVG
/// goes through it, so a title read from any file still makes a well-formed picture.
QString xmlSafeText(const QString& text);

/// Draws `text` centred in `box` and logs it. With `halo`, a white box behind it keeps a label
/// legible where it crosses a line.
void drawText(QPainter& painter, const QFont& font, const QColor& colour, const QRectF& box,
              const QString& text, TextLog* log, bool halo = false);
/// Draws `text` turned a quarter anticlockwise, centred on `centre`; logs the turned box.
void drawVerticalText(QPainter& painter, const QFont& font, const QColor& colour, QPointF centre,
                      const QString& text, TextLog* log);
/// The first of `wordings` that fits `width` in `font`, else the last.
QString fittingWording(const QFont& font, const QStringList& wordings, double width);
/// A picture's heading, centred at the top of `area` under a margin of `pad`, elided to fit.
void drawHeading(QPainter& painter, const QFont& font, const QRectF& area, double pad,
                 const QString& heading, TextLog* log);
/// `text` shortened with an ellipsis in the middle to fit `width`.
QString elided(const QFont& font, const QString& text, double width);

/// `text` broken at spaces into lines no wider than `width`; a word too wide alone is elided.
QStringList wrappedLines(const QFont& font, const QString& text, double width);

/// Evenly spaced ticks at 1, 2 or 5 times a power of ten, inside [low, high], at most about
/// `maxCount` of them; `decimals` is what the step needs to be written exactly.
/// Where the step is 1e5 or more, or under 1e-4, the labels count in units of 10^`exponent`,
/// which the axis title states: a cold run's integrand reaches 1e209 mol/kcal.
struct Ticks {
    std::vector<double> values;
    double step = 1.0;
    int decimals = 0;
    int exponent = 0;
};
Ticks niceTicks(double low, double high, int maxCount);
/// The label of tick `value`: in units of 10^exponent, with the step's decimals.
QString tickText(const Ticks& ticks, double value);
/// `unit` as an axis title writes it: "10²⁰⁸ mol/kcal" where the ticks count in 10^208.
QString scaledUnit(const Ticks& ticks, const QString& unit);
/// Ticks along a horizontal axis of `pixels` over [low, high]: as niceTicks with at most
/// `maxCount`, fewer where the labels in `font` would come closer than `minGap` px.
Ticks spacedTicks(double low, double high, double pixels, const QFont& font, double minGap,
                  int maxCount);
/// The width of the widest of `ticks`' labels in `font`.
double widestTickText(const Ticks& ticks, const QFont& font);
/// The smallest 1-2-5 number at or above `value` (> 0).
double niceCeiling(double value);

/// Maps values linearly onto pixels: value0 to pixel0, value1 to pixel1.
struct LinearMap {
    double value0 = 0.0;
    double value1 = 1.0;
    double pixel0 = 0.0;
    double pixel1 = 1.0;
    double operator()(double value) const;
    double valueAt(double pixel) const;
};

/// Energy ticks on a vertical axis at `axisX`: a grid line across each of `panels`, a tick mark
/// of `tickLength` and its label to the left. With `placed`, a label that would overlap a box
/// in it is left out (its tick stays) and each label drawn is added to it.
void drawEnergyTicks(QPainter& painter, const QFont& font, const Ticks& ticks, const LinearMap& map,
                     double axisX, double tickLength, const std::vector<QRectF>& panels,
                     TextLog* log, std::vector<QRectF>* placed = nullptr);

/// One legend entry: a short line (dashed or dotted by `style`) or, with `filled`, a filled box.
struct LegendEntry {
    QString text;
    QColor colour;
    Qt::PenStyle style = Qt::SolidLine;
    bool filled = false;
};
/// Draws an entry's sample in `swatch`; the text is drawn by the caller.
void drawSwatch(QPainter& painter, const QRectF& swatch, const LegendEntry& entry);

/// True when `box` overlaps any box already logged in `placed`.
bool overlapsAny(const QRectF& box, const std::vector<QRectF>& placed);

}  // namespace kinetra::plot
