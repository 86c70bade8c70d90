// SPDX-License-Identifier: MIT
// The pictures drawn from a run: the levels are the run's own numbers, every text stays inside
// its picture and clear of the others at any size a window or an export uses, and the files
// written are whole PNG (300 dpi) and SVG pictures, or nothing at all.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <string>

#include "../core/kinetics/WorkedExample.h"
#include "PlotDrawing.h"
#include "PlotPictures.h"
#include "io/AtomicFile.h"
#include "kinetics/Ejecucion.h"
#include "read_log_gaussian/read_log_gaussian.h"

namespace kinetra {
namespace {

using namespace fixtures;

// Draws pictures of finished runs off screen and checks the texts they contain, where those texts
// lie, and the files exported from them. A run comes from real log files or from fixture species
// with shifted energies; ran executes it and plotRun turns it into the PlotRun that painting and
// export both take. Painting goes through paintedTexts, whose log of text boxes lets the tests
// compare strings and rectangles instead of pixels. Species energies are in hartree while the
// cases are thought out in kcal/mol, so offsets are multiplied by kHartree: 200 kcal/mol is about
// 0.319 hartree.
constexpr double kHartree = 1.0 / 627.5095;  // hartree per kcal/mol

// A log can hold several jobs and the last one is taken. The file must yield at least one
// structure, because back() on an empty container is undefined.
EstructuraPtr lastJob(const char* name) {
    return read_log_gaussian(std::string(KINETRA_TEST_DATA "/") + name).Estructuras.back();
}

// Executes the run before handing it out, so callers can pass it straight to plotRun. The second
// product may be null for a reaction with one product. Exceptions pass through, and the edge tests
// catch them to name the failing case.
std::shared_ptr<Ejecucion> ran(const char* title, EstructuraPtr r1, EstructuraPtr r2,
                               EstructuraPtr ts, EstructuraPtr p1, EstructuraPtr p2) {
    auto run = std::make_shared<Ejecucion>(title, r1, r2, ts, p1, p2, false, false, "", 0.0, 0.0,
                                           0.0, 1.0);
    run->run();
    return run;
}

// CH4 + NH2 -> CH3 + NH3 from the real files: close product levels, a high barrier.
PlotRun s1() {
    const auto run =
        ran("CH4 + NH2 -> CH3 + NH3", lastJob("s1_ch4_freq.out"), lastJob("s1_nh2_freq.out"),
            lastJob("s1_ts1_freq.out"), lastJob("s1_ch3_freq.out"), lastJob("s1_nh3_freq.out"));
    // The names follow the order of the structures given to ran: both reactants, the transition
    // state, both products. A swap would label a level with another species' file.
    return plotRun(*run, {"s1_ch4_freq.out", "s1_nh2_freq.out", "s1_ts1_freq.out",
                          "s1_ch3_freq.out", "s1_nh3_freq.out"});
}

// An addition with a barrier under 1 kcal/mol whose enthalpy of activation is negative and whose
// product lies 40 kcal/mol down: labels crowd at the transition state and the Eckart axis must
// end under the quadrature's range, not at the product.
PlotRun lowBarrierDeepProduct() {
    SpeciesValues ts = kTransitionState;
    // Offsets are taken from the sum of both reactants, so 0.7 kcal/mol becomes a barrier of about
    // 0.0011 hartree above that sum.
    const double reactants = kReact1.zpe + kReact2.zpe;
    ts.zpe = reactants + 0.7 * kHartree;
    // The three transition state levels end up at 0.7, -0.4 and 4.6 kcal/mol, a spread of 5 beside
    // a product more than 33 below, which is what crowds their labels.
    ts.enthalpy = kReact1.enthalpy + kReact2.enthalpy - 0.4 * kHartree;
    ts.freeEnergy = kReact1.freeEnergy + kReact2.freeEnergy + 4.6 * kHartree;
    ts.imaginaryFrequency = -760.0;
    SpeciesValues product = kProduct1;
    product.zpe = reactants - 37.3 * kHartree;
    product.enthalpy = kReact1.enthalpy + kReact2.enthalpy - 38.7 * kHartree;
    product.freeEnergy = kReact1.freeEnergy + kReact2.freeEnergy - 33.3 * kHartree;
    const auto run = ran("H + C2H4 -> C2H5, a long title that has to give way in small pictures",
                         makeStructure(kReact1), makeStructure(kReact2), makeStructure(ts),
                         makeStructure(product), nullptr);
    // The list keeps its five places although the second product is null.
    return plotRun(*run, {"hydrogen_atom_cbsqb3.log", "ethene_cbsqb3.log", "ts.log",
                          "ethyl_radical_cbsqb3.log", ""});
}

// Paints one picture and returns only the log of its texts. The image is neither filled nor kept,
// because no caller looks at pixels.
TextLog paintedTexts(const PlotRun& run, Picture picture, QSize size,
                     const ProfileOptions& options = {}) {
    QImage image(size, QImage::Format_RGB32);
    // Declared after the image so that it is destroyed first; a painter must not outlive the
    // device it paints on.
    QPainter painter(&image);
    TextLog log;
    paintPicture(painter, QRectF(QPointF(0, 0), QSizeF(size)), run, picture, options, &log);
    return log;
}

// Keeps the order of painting, which lets a test ask for the first text drawn.
QStringList textsOf(const TextLog& log) {
    QStringList texts;
    for (const auto& box : log) texts << box.text;
    return texts;
}

TEST(PlotProfile, levelsAreTheRunsOwnValuesWithTwoDecimalsAndTheFilesNames) {
    const PlotRun run = s1();
    const QStringList texts = textsOf(paintedTexts(run, Picture::Profile, {840, 520}));
    // The expected text comes from the same formatter as the labels, so this checks that the run's
    // values are drawn, not how they are rounded; the rounding has its own test below.
    for (const auto& series : run.profile.series)
        for (const double value : {series.transition, series.products})
            EXPECT_TRUE(texts.contains(plotNumberText(value, 2)))
                << series.name << " " << value << ": " << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("0.00"));
    EXPECT_TRUE(texts.contains("s1_ts1_freq.out"));
    // Two species on one side share a single label, their file names joined by a plus sign.
    EXPECT_TRUE(texts.contains("s1_ch4_freq.out + s1_nh2_freq.out"));
    EXPECT_TRUE(texts.contains("s1_ch3_freq.out + s1_nh3_freq.out"));
    EXPECT_TRUE(texts.contains("Gibbs energy (1 M)"));
}

TEST(PlotProfile, switchedOffSeriesLeaveTheirLevelsAndLegendOut) {
    const PlotRun run = s1();
    const auto& enthalpy = run.profile.series[1];
    const auto& zpe = run.profile.series[2];
    // Pins the order of the series, since the level values below are picked by index.
    ASSERT_EQ(enthalpy.kind, ProfileKind::Enthalpy);
    ASSERT_EQ(zpe.kind, ProfileKind::Zpe);
    // The first flag stands for the enthalpy and the second for the ZPE series. The checks for
    // absence work only while no other text in the picture happens to show the same digits.
    const QStringList gibbsOnly =
        textsOf(paintedTexts(run, Picture::Profile, {840, 520}, {false, false}));
    EXPECT_FALSE(gibbsOnly.contains(plotNumberText(enthalpy.transition, 2)));
    EXPECT_FALSE(gibbsOnly.contains(plotNumberText(zpe.transition, 2)));
    EXPECT_FALSE(gibbsOnly.contains("Enthalpy"));
    // The Gibbs series stays although both flags are off.
    EXPECT_TRUE(gibbsOnly.contains(plotNumberText(run.profile.series[0].transition, 2)));
    const QStringList withZpe =
        textsOf(paintedTexts(run, Picture::Profile, {840, 520}, {false, true}));
    EXPECT_TRUE(withZpe.contains(plotNumberText(zpe.transition, 2)));
    EXPECT_FALSE(withZpe.contains("Enthalpy"));
}

// The calculator's numbers read as the results panel writes them, so the two can be matched.
TEST(PlotEckart, showsTheCalculatorsNumbersAndTheBarrierTop) {
    const PlotRun run = s1();
    // The members of eckart are read below, so an empty one has to end the test here.
    ASSERT_TRUE(run.eckart);
    // Joined into one string because contains() on a list matches whole entries, while these
    // numbers may be part of a longer line.
    const QString all = textsOf(paintedTexts(run, Picture::Eckart, {960, 520})).join(" | ");
    for (const QString& expected :
         {QStringLiteral("G = ") + QString::fromStdString(twoDecimalText(run.eckart->G)),
          QStringLiteral("U = ") + QString::fromStdString(twoDecimalText(run.eckart->U)),
          QStringLiteral("ALPH1 = ") + QString::fromStdString(twoDecimalText(run.eckart->ALPH1)),
          QStringLiteral("ALPH2 = ") + QString::fromStdString(twoDecimalText(run.eckart->ALPH2)),
          QStringLiteral("top ") + plotNumberText(run.eckart->forwardBarrier, 2)})
        EXPECT_TRUE(all.contains(expected))
            << expected.toStdString() << " in " << all.toStdString();
}

TEST(PlotEckart, aProductFarBelowIsNamedAtTheFootInsteadOfSqueezingTheAxis) {
    const PlotRun run = lowBarrierDeepProduct();
    ASSERT_TRUE(run.eckart);
    const QStringList texts = textsOf(paintedTexts(run, Picture::Eckart, {960, 520}));
    // The label has to be one whole entry of the log, arrow included.
    EXPECT_TRUE(texts.contains(QStringLiteral("products at ") +
                               plotNumberText(run.eckart->reactionEnergy, 2) +
                               QStringLiteral(" ↓")))
        << texts.join(" | ").toStdString();
    // No energy tick reaches down to the product: the axis ends just under the reactants.
    for (const auto& text : texts) {
        // A text counts as a number only if all of it parses, so the products label with its words
        // is passed over although it holds a negative value.
        bool number = false;
        const double value = text.toDouble(&number);
        if (number) {
            // The limit of -10 leaves room for ticks a little under the reactants at 0, while an
            // axis stretched to the product near -37 would fail.
            EXPECT_GT(value, -10.0) << text.toStdString();
        }
    }
}

TEST(PlotEckart, aRunWithoutABarrierSaysWhyInPlaceOfThePicture) {
    SpeciesValues ts = kTransitionState;
    // Without an imaginary frequency there is no Eckart barrier to compute, and plotRun must leave
    // eckart empty rather than fail.
    ts.imaginaryFrequency = kMissing;
    const auto run = ran("no frequency", makeStructure(kReact1), makeStructure(kReact2),
                         makeStructure(ts), makeStructure(kProduct1), makeStructure(kProduct2));
    const PlotRun plot = plotRun(*run, {});
    ASSERT_FALSE(plot.eckart);
    const QString all = textsOf(paintedTexts(plot, Picture::Eckart, {960, 520})).join(" ");
    // The explanation must be the first text painted, so nothing of the picture may come before
    // it.
    EXPECT_TRUE(all.startsWith("No Eckart picture for this run")) << all.toStdString();
    // The profile half of the combined picture is still drawn.
    EXPECT_TRUE(
        textsOf(paintedTexts(plot, Picture::Both, {960, 1040})).contains("Gibbs energy (1 M)"));
}

// Every text inside the picture, and no two texts over each other, from the smallest window
// to the export sizes.
struct LayoutCase {
    // A key, not a title: "s1" selects the run from real files, and any other value selects the
    // low barrier run.
    const char* run;
    Picture picture;
    QSize size;
};

// Builds a name such as s1_profile_600x380. Test names must be unique within the suite and hold
// only letters, digits and underscores, so a new case needs its own mix of run, picture and size.
std::string caseName(const LayoutCase& c) {
    const char* picture = c.picture == Picture::Profile  ? "profile"
                          : c.picture == Picture::Eckart ? "eckart"
                                                         : "both";
    return std::string(c.run) + "_" + picture + "_" + std::to_string(c.size.width()) + "x" +
           std::to_string(c.size.height());
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Failures then show the case name instead of raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << caseName(c); }

class PlotLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PlotLayout, textsStayInsideAndApart) {
    const LayoutCase& c = GetParam();
    // The conversion to std::string makes this compare characters; two char pointers would compare
    // addresses.
    const PlotRun run = std::string(c.run) == "s1" ? s1() : lowBarrierDeepProduct();
    const TextLog log = paintedTexts(run, c.picture, c.size);
    // A picture with hardly any text would pass the loops below without testing anything.
    ASSERT_GT(log.size(), 10u);
    const QRectF area(QPointF(0, 0), QSizeF(c.size));
    for (std::size_t i = 0; i < log.size(); ++i) {
        // A box that touches the border still counts as inside.
        EXPECT_TRUE(area.contains(log[i].rect))
            << log[i].text.toStdString() << " leaves the picture";
        // Starting at i + 1 takes each pair once and spares a box the comparison with itself; 11
        // boxes give 55 pairs. Boxes that merely share an edge do not intersect.
        for (std::size_t j = i + 1; j < log.size(); ++j)
            EXPECT_FALSE(log[i].rect.intersects(log[j].rect))
                << log[i].text.toStdString() << " overlaps " << log[j].text.toStdString();
    }
}

// The window's plot area at 640 x 480 is about 600 x 380; exports are 840 x 520 to 960 x 1040.
INSTANTIATE_TEST_SUITE_P(Sizes, PlotLayout,
                         ::testing::Values(LayoutCase{"s1", Picture::Profile, {600, 380}},
                                           LayoutCase{"s1", Picture::Eckart, {600, 380}},
                                           LayoutCase{"s1", Picture::Both, {960, 1040}},
                                           LayoutCase{"s1", Picture::Profile, {1600, 900}},
                                           LayoutCase{"deep", Picture::Profile, {600, 380}},
                                           LayoutCase{"deep", Picture::Eckart, {600, 380}},
                                           LayoutCase{"deep", Picture::Profile, {840, 520}},
                                           LayoutCase{"deep", Picture::Eckart, {1600, 900}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) {
                             return caseName(param.param);
                         });

// Runs at the edges of what the calculator accepts: levels a hundredth apart, a barrier of 200
// kcal/mol, frequencies far from the usual. Each must draw inside its picture, without a hang.
TEST(PlotEdges, extremeRunsStillDrawInsideThePicture) {
    const struct {
        const char* name;
        // The reaction value is the product level over the reactants: a barrier of 30 with a
        // reaction of 29.9 leaves only 0.1 kcal/mol for the way back.
        double barrier, reaction, frequency;  // kcal/mol, kcal/mol, cm^-1 (negative)
    } cases[] = {{"levels a hundredth apart", 0.01, 0.0, -50.0},
                 {"a barrier of 200 kcal/mol", 200.0, -150.0, -3000.0},
                 {"a low frequency", 5.0, -1.0, -50.0},
                 {"a huge frequency", 5.0, -1.0, -1e7},
                 {"products just under the top", 30.0, 29.9, -1500.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpeciesValues ts = kTransitionState;
        SpeciesValues product = kProduct1;
        const double reactants = kReact1.zpe + kReact2.zpe;
        // All three energies get the same value, so the three series coincide and each has exactly
        // the barrier of the row.
        ts.zpe = ts.enthalpy = ts.freeEnergy = reactants + c.barrier * kHartree;
        ts.imaginaryFrequency = c.frequency;
        product.zpe = product.enthalpy = product.freeEnergy = reactants + c.reaction * kHartree;
        SpeciesValues r1 = kReact1;
        // The offsets start from the ZPE sum of the reactants. Unless their enthalpy and Gibbs
        // energy equal that too, the other two series would be shifted away from the barrier in
        // the table.
        r1.enthalpy = r1.freeEnergy = r1.zpe;
        SpeciesValues r2 = kReact2;
        r2.enthalpy = r2.freeEnergy = r2.zpe;
        // Declared outside the try block because the drawing below still needs it.
        std::shared_ptr<Ejecucion> run;
        try {
            run = ran(c.name, makeStructure(r1), makeStructure(r2), makeStructure(ts),
                      makeStructure(product), nullptr);
        } catch (const std::exception& e) {
            // A run that throws is recorded as a failure and the loop goes on, so one bad case
            // does not hide the others.
            ADD_FAILURE() << "run failed: " << e.what();
            continue;
        }
        const PlotRun plot = plotRun(*run, {"a.log", "b.log", "ts.log", "p.log", ""});
        const QSize size(600, 380);
        for (const Picture picture : {Picture::Profile, Picture::Eckart}) {
            const TextLog log = paintedTexts(plot, picture, size);
            // An empty log would let the loop below pass without a single check.
            ASSERT_FALSE(log.empty());
            for (const auto& box : log)
                EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(box.rect))
                    << box.text.toStdString();
        }
        // The combined picture is rendered as SVG too, a second way of drawing that the painted
        // log does not cover.
        EXPECT_FALSE(renderSvg(plot, Picture::Both, {}, exportSize(Picture::Both)).isEmpty());
    }
}

// A level the run could not compute was left out while the legend still listed its series.
TEST(PlotProfile, aLevelThatIsNotANumberIsNotedNotDroppedSilently) {
    SpeciesValues ts = kTransitionState;
    ts.enthalpy = kMissing;
    const auto run =
        ran("no enthalpy for the transition state", makeStructure(kReact1), makeStructure(kReact2),
            makeStructure(ts), makeStructure(kProduct1), makeStructure(kProduct2));
    // Confirms the premise: the missing enthalpy has to reach the run as NaN, otherwise the note
    // is not being tested.
    ASSERT_TRUE(std::isnan(run->dHact));
    const PlotRun plot = plotRun(*run, {"a.log", "b.log", "ts.log", "p.log", "q.log"});
    // The note takes space of its own, so the layout is checked again with it, at an export size
    // and at the small window size.
    for (const QSize size : {QSize(840, 520), QSize(600, 380)}) {
        const TextLog log = paintedTexts(plot, Picture::Profile, size);
        const QString all = textsOf(log).join(u' ');
        EXPECT_TRUE(all.contains("Enthalpy of the transition state: nan, not drawn"))
            << all.toStdString();
        // The list needs an entry that is exactly "Enthalpy", so the note, which only begins with
        // that word, cannot satisfy this.
        EXPECT_TRUE(textsOf(log).contains("Enthalpy"));  // the legend still lists the series
        // Only the missing level may be noted; a note on the Gibbs series would begin with these
        // words.
        EXPECT_FALSE(all.contains("Gibbs energy (1 M) of the")) << all.toStdString();
        for (std::size_t i = 0; i < log.size(); ++i) {
            EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(log[i].rect))
                << log[i].text.toStdString();
            for (std::size_t j = i + 1; j < log.size(); ++j)
                EXPECT_FALSE(log[i].rect.intersects(log[j].rect))
                    << log[i].text.toStdString() << " overlaps " << log[j].text.toStdString();
        }
    }
    // With the series switched off there is nothing to note.
    const QString gibbsOnly =
        textsOf(paintedTexts(plot, Picture::Profile, {840, 520}, {false, false})).join(u' ');
    EXPECT_FALSE(gibbsOnly.contains("not drawn")) << gibbsOnly.toStdString();
}

// At absurd temperatures and energies the axes' numbers grow long or tiny; their labels once
// ran into each other. (Far colder runs, such as 1e-3 K, fail with a finding and draw nothing.)
TEST(PlotEdges, tickLabelsNeverOverlapAtAbsurdValues) {
    const struct {
        const char* name;
        double temperatureK;
        double barrier, reaction;  // ZPE-corrected, kcal/mol
        // Kept apart from the ZPE barrier so that the profile can reach 1e5 kcal/mol while the
        // Eckart picture still has a barrier of 10.
        double otherBarrier;       // enthalpy and Gibbs energy of the transition state, kcal/mol
    } cases[] = {{"10 K", 10.0, 10.0, -5.0, 10.0},
                 {"1e6 K", 1e6, 10.0, -5.0, 10.0},
                 {"1e9 K", 1e9, 10.0, -5.0, 10.0},
                 {"a Gibbs energy of activation of 1e5 kcal/mol", 298.15, 10.0, -5.0, 1e5},
                 {"levels near 1e5 kcal/mol a hundredth apart", 298.15, 1e5 + 0.01, 1e5, 1e5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double reactants = kReact1.zpe + kReact2.zpe;
        SpeciesValues r1 = kReact1, r2 = kReact2, ts = kTransitionState, product = kProduct1;
        // As in the previous edge test, this puts all three series on the same zero, so the
        // table's offsets are the levels.
        r1.enthalpy = r1.freeEnergy = r1.zpe;
        r2.enthalpy = r2.freeEnergy = r2.zpe;
        ts.zpe = reactants + c.barrier * kHartree;
        ts.enthalpy = ts.freeEnergy = reactants + c.otherBarrier * kHartree;
        ts.imaginaryFrequency = -1500.0;
        product.zpe = product.enthalpy = product.freeEnergy = reactants + c.reaction * kHartree;
        // The loop goes through pointers so that the four variables themselves change; iterating
        // over values would set the temperature on copies.
        for (SpeciesValues* v : {&r1, &r2, &ts, &product}) v->temperature = c.temperatureK;
        std::shared_ptr<Ejecucion> run;
        try {
            run = ran(c.name, makeStructure(r1), makeStructure(r2), makeStructure(ts),
                      makeStructure(product), nullptr);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "run failed: " << e.what();
            continue;
        }
        const PlotRun plot = plotRun(*run, {"a.log", "b.log", "ts.log", "p.log", ""});
        // These cases are also drawn as Eckart pictures, and a mere explanation would hold no
        // ticks to compare.
        ASSERT_TRUE(plot.eckart) << plot.eckartMissing.toStdString();
        for (const QSize size : {QSize(600, 380), QSize(960, 520)})
            for (const Picture picture : {Picture::Profile, Picture::Eckart}) {
                const TextLog log = paintedTexts(plot, picture, size);
                std::vector<TextBox> ticks;
                for (const auto& box : log) {
                    bool number = false;
                    box.text.toDouble(&number);
                    // Every text that parses as a number is collected, so the level values in the
                    // profile are compared along with the axis ticks.
                    if (number) ticks.push_back(box);
                    EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(box.rect))
                        << box.text.toStdString();
                }
                // With fewer than two numbers the pair loop would check nothing; four is the least
                // expected of a picture with labelled axes.
                EXPECT_GE(ticks.size(), 4u);
                for (std::size_t i = 0; i < ticks.size(); ++i)
                    for (std::size_t j = i + 1; j < ticks.size(); ++j)
                        EXPECT_FALSE(ticks[i].rect.intersects(ticks[j].rect))
                            << ticks[i].text.toStdString() << " overlaps "
                            << ticks[j].text.toStdString() << " at " << size.width() << "x"
                            << size.height();
            }
    }
}

// Accepts bytes that contain an svg element and parse without error. Reading goes on to the end
// after the element is found, because hasError() only knows about what has been read. Empty input
// ends in a parse error and gives false.
bool isSvg(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    bool svg = false;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && !svg)
            svg = xml.name() == QLatin1String("svg");
    return svg && !xml.hasError();
}

TEST(PlotExport, writesPngAt300DpiAndSvgBySuffix) {
    const PlotRun run = s1();
    QTemporaryDir dir;
    QString error;
    // The suffix is in capitals on purpose: the choice of format must ignore case.
    ASSERT_TRUE(exportPicture(dir.filePath("profile.PNG"), run, Picture::Profile, {}, &error))
        << error.toStdString();
    const QImage image(dir.filePath("profile.PNG"), "PNG");
    ASSERT_FALSE(image.isNull());
    const QSizeF logical = exportSize(Picture::Profile);
    // The logical size counts 96 units to the inch, so the factor is 3.125 and a width of 840
    // becomes 2625 pixels.
    EXPECT_EQ(image.width(), std::lround(logical.width() * 300.0 / 96.0));
    EXPECT_EQ(image.height(), std::lround(logical.height() * 300.0 / 96.0));
    // PNG stores whole dots per metre, 11811 for 300 dpi, so converting back does not give exactly
    // 300.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300.0, 0.5);

    ASSERT_TRUE(exportPicture(dir.filePath("both.svg"), run, Picture::Both, {}, &error));
    QFile svg(dir.filePath("both.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray bytes = svg.readAll();
    EXPECT_TRUE(isSvg(bytes));
    EXPECT_TRUE(bytes.contains("16.12"));  // the texts stay texts, searchable in the file
}

TEST(PlotExport, failuresSayWhyAndLeaveAnOldFileWhole) {
    const PlotRun run = s1();
    QTemporaryDir dir;
    QString error;
    // A suffix that is not supported must be refused before anything is created, which is why the
    // file's absence is checked as well.
    EXPECT_FALSE(exportPicture(dir.filePath("picture.jpg"), run, Picture::Profile, {}, &error));
    EXPECT_TRUE(error.contains(".png, .svg or .pdf")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("picture.jpg")));

    // A failed write says what the program's one writer says about that path.
    error.clear();
    // The parent folders do not exist, so the write has to fail.
    const QString missing = dir.filePath("missing/folder/picture.png");
    EXPECT_FALSE(exportPicture(missing, run, Picture::Profile, {}, &error));
    std::string writerSays;
    try {
        // The same write is made directly to learn the expected message, which spares the test a
        // copy of wording that depends on the system.
        writeFileAtomically(QFile::encodeName(missing).toStdString(), "x");
    } catch (const WriteError& failure) {
        writerSays = failure.what();
    }
    // Still empty if the writer did not throw; the comparison below would then prove nothing.
    EXPECT_FALSE(writerSays.empty());
    EXPECT_EQ(error.toStdString(), writerSays);

    // A folder that refuses new files: the old picture in it stays as it was.
    const QString old = dir.filePath("locked/picture.svg");
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    {
        // The inner scope closes the file, so its content is on disk before the export tries to
        // replace it.
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // Without the owner's write permission the folder accepts no new entries, while the old file
    // in it stays readable.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    // Tries the permission out instead of assuming it: where the probe can be opened for writing,
    // the refusal cannot be tested and the block is skipped.
    const bool refused = !QFile(dir.filePath("locked/probe")).open(QIODevice::WriteOnly);
    if (refused) {  // root may write anywhere
        EXPECT_FALSE(exportPicture(old, run, Picture::Profile, {}, &error));
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("old"));
    }
    // The write permission is given back so that QTemporaryDir can delete the folder and its
    // content at the end.
    QFile::setPermissions(dir.filePath("locked"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A run's title and file names reach the SVG as text a browser or an XML reader takes as text:
// a title that closes <title> and opens <script> once gave a live script element, and "<=>"
// gave a file no XML reader would open.
TEST(PlotExport, svgTextsAreEscapedAndInvalidBytesReplaced) {
    const struct {
        const char* name;
        std::string title;
        std::string fileName;
        // The text after parsing, not the bytes in the file: markup characters come back
        // unchanged, while each invalid byte, and the control character that XML 1.0 forbids,
        // comes back as U+FFFD.
        QString shownTitle;  // what the <title> element must read
    } cases[] = {
        {"script", "</title><script>alert(1)</script>", "ts.log",
         QStringLiteral("</title><script>alert(1)</script>")},
        {"reaction arrow", "CH4 + NH2 <=> CH3 + NH3", "a&b <1>.log",
         QStringLiteral("CH4 + NH2 <=> CH3 + NH3")},
        {"invalid UTF-8", "bad \xff\xfe bytes", "r\xc3(.log",
         QStringLiteral("bad \uFFFD\uFFFD bytes")},
        {"control character", "bell\x07 and nul-free", "tab\tname.log",
         QStringLiteral("bell\uFFFD and nul-free")},
    };
    // The logs are read and the run is executed once; the rows differ only in title and file name.
    const auto s1Run =
        ran("unused", lastJob("s1_ch4_freq.out"), lastJob("s1_nh2_freq.out"),
            lastJob("s1_ts1_freq.out"), lastJob("s1_ch3_freq.out"), lastJob("s1_nh3_freq.out"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy for each row, so a changed title does not carry over to the next.
        Ejecucion run = *s1Run;
        run.title = c.title;
        // The name under test takes the third place, that of the transition state.
        const PlotRun plot = plotRun(run, {"r1.log", "r2.log", c.fileName, "p1.log", "p2.log"});
        QTemporaryDir dir;
        QString error;
        ASSERT_TRUE(exportPicture(dir.filePath("both.svg"), plot, Picture::Both, {}, &error))
            << error.toStdString();
        QFile file(dir.filePath("both.svg"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The export must write exactly what renderSvg returns, so the checks below hold for both.
        EXPECT_EQ(bytes, renderSvg(plot, Picture::Both, {}, exportSize(Picture::Both)));

        QXmlStreamReader xml(bytes);
        QString title;
        QStringList texts;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            // Had a title been written unescaped, its script tag would appear here as an element
            // of its own.
            EXPECT_NE(xml.name(), QLatin1String("script"));
            // readElementText without an option raises an error on a child element, so markup
            // inside the title also shows up in the hasError() check.
            if (xml.name() == QLatin1String("title"))
                title = xml.readElementText();
            else if (xml.name() == QLatin1String("text"))
                texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        // File names have no expected text in the table; an unescaped "a&b <1>.log" would be
        // caught here as malformed XML.
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(title, c.shownTitle);
        // The heading drawn over the pictures is the same text.
        EXPECT_TRUE(texts.join(u' ').contains(c.shownTitle)) << texts.join(" | ").toStdString();
    }
}

// Rounding comes before the sign is decided: -0.001 with two decimals is zero and must read 0.00,
// while -1.6 keeps its minus. Values that are not finite become words.
TEST(PlotText, numbersAreFixedAndNeverNegativeZero) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{0.0, 2, "0.00"},
                 {-0.001, 2, "0.00"},
                 {-1.6, 2, "-1.60"},
                 {16.126, 2, "16.13"},
                 {1e20, 0, "100000000000000000000"},
                 {-1e300, 2, nullptr},
                 {NAN, 2, "nan"},
                 {-INFINITY, 2, "-inf"}};
    for (const auto& c : cases) {
        const QString text = plotNumberText(c.value, c.decimals);
        // A null text marks the row whose digits are not spelled out. A double near -1e300 is not
        // an exact power of ten, so only its leading digits, its length and its ending are
        // checked; sign, 301 digits and ".00" make 305 characters.
        if (c.text)
            EXPECT_EQ(text.toStdString(), c.text) << c.value;
        else
            EXPECT_TRUE(text.startsWith("-1000000000000000") && text.size() > 300 &&
                        text.endsWith(".00"))
                << text.toStdString();
    }
}

TEST(PlotText, ticksAreRoundStepsInsideTheRange) {
    const struct {
        double low, high;
        int count;
        double step;
    } cases[] = {
        {0.0, 1.0, 5, 0.2}, {-40.0, 5.0, 10, 5.0}, {-2.04, 16.12, 8, 5.0}, {0.0, 0.003, 4, 0.001}};
    for (const auto& c : cases) {
        const plot::Ticks ticks = plot::niceTicks(c.low, c.high, c.count);
        EXPECT_DOUBLE_EQ(ticks.step, c.step) << c.low << ".." << c.high;
        ASSERT_FALSE(ticks.values.empty());
        // A range that divides evenly has one tick more than steps: 0 to 1 by 0.2 gives 5 steps
        // and 6 ticks.
        EXPECT_LE(static_cast<int>(ticks.values.size()), c.count + 1);
        for (const double t : ticks.values) {
            // The tolerance covers rounding in the multiples of the step, which can land a hair
            // outside an end.
            EXPECT_GE(t, c.low - 1e-12);
            EXPECT_LE(t, c.high + 1e-12);
            // A zero tick that comes out as a tiny negative number must still be labelled without
            // a minus.
            EXPECT_NE(plotNumberText(t, ticks.decimals), "-0");
        }
    }
}

// Far from everyday values the labels count in a power of ten that the axis title states,
// rather than writing 209 digits or seven zeros.
TEST(PlotText, ticksFarFromOneCountInAPowerOfTen) {
    const struct {
        double high;
        int count;
        // Labels are multiples of the power of ten in the unit: up to 1.2e209 the last tick,
        // 1e209, reads 10 because the unit counts in 10²⁰⁸. The range to 40 needs no factor and
        // keeps the plain unit.
        const char* labels;
        const char* unit;
    } cases[] = {{1.2e209, 3, "0 5 10", "10²⁰⁸ mol/kcal"},
                 {3e-5, 3, "0 1 2 3", "10⁻⁵ mol/kcal"},
                 {2e5, 2, "0 1 2", "10⁵ mol/kcal"},
                 {40.0, 4, "0 10 20 30 40", "mol/kcal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.high);
        const plot::Ticks ticks = plot::niceTicks(0.0, c.high, c.count);
        QStringList labels;
        // Label and unit are both derived from the same Ticks, and only together do they give the
        // true value.
        for (const double t : ticks.values) labels << plot::tickText(ticks, t);
        EXPECT_EQ(labels.join(u' ').toStdString(), c.labels);
        EXPECT_EQ(plot::scaledUnit(ticks, "mol/kcal").toStdString(), c.unit);
    }
}

TEST(PlotText, wrappingKeepsLineEndsAndBlankLines) {
    const QFont font = plot::plotFonts(600, 400).label;
    // At a width of 1000 nothing needs wrapping, so the lines come from the line ends alone and
    // the blank one stays as an empty entry.
    const QStringList lines = plot::wrappedLines(font, "No run yet.\n\nLoad the files.", 1000.0);
    EXPECT_EQ(lines, (QStringList{"No run yet.", "", "Load the files."}));
    const QStringList narrow = plot::wrappedLines(font, "one two three four five six", 60.0);
    // At a width of 60 the words must be spread over at least three lines, each measured in the
    // same font that was used for wrapping.
    EXPECT_GT(narrow.size(), 2);
    for (const auto& line : narrow)
        EXPECT_LE(plot::textWidth(font, line), 60.0) << line.toStdString();
}

}  // namespace
}  // namespace kinetra

int main(int argc, char** argv) {
    // Text needs a QGuiApplication; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this object is constructed, so the variable has to be set
    // before it. The object then stays alive until all tests have run, as fonts and text measuring
    // depend on it.
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
