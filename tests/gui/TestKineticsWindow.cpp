// SPDX-License-Identifier: MIT
// View > Kinetics over temperature...: the menu entry, the scan of S1 against the classic run, the
// controls and the main window's rows and boxes recomputing it, what cannot be computed said on
// the message line, CSV and picture export, and the rendered window.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>

#include "KinetraFixture.h"
#include "PictureChecks.h"

using namespace kinetra;
using namespace kinetra::test;

namespace {

// The classic run of S1 (CH4 + NH2 -> CH3 + NH3) at 298.15 K, as printed by
// `kinetra-cli run --react1 s1_ch4_freq.out --react2 s1_nh2_freq.out --ts s1_ts1_freq.out
// --prod1 s1_ch3_freq.out --prod2 s1_nh3_freq.out --json`: results.Gact, CalcularTunel.G and
// results.rateCte. Its free energies are the files' own, at 1 M.
constexpr double kClassicGactKcalPerMol = 16.124155034103683;
constexpr double kClassicKappa = 66.34464744485935;
constexpr double kClassicRate = 622.30230356398;  // M^-1 s^-1

enum Tunnelling { EckartExact, Eckart40, Wigner, NoTunnelling };

QAction* kineticsAction(const Kinetra& window) {
    for (QAction* menu : window.master->menuBar()->actions())
        if (menu->text() == QLatin1String("View"))
            for (QAction* action : menu->menu()->actions())
                if (action->text() == QLatin1String("Kinetics over temperature...")) return action;
    return nullptr;
}

KineticsWindow* openKinetics(Kinetra& window) {
    QAction* action = kineticsAction(window);
    if (!action) return nullptr;
    action->trigger();
    if (!window.kineticsWindow || !QTest::qWaitForWindowExposed(window.kineticsWindow))
        return nullptr;
    return window.kineticsWindow;
}

QString notices(const KineticsWindow* kinetics) { return kinetics->messageLine->fullList(); }

QString cell(const KineticsWindow* kinetics, int row, int column) {
    const QTableWidgetItem* item = kinetics->table->item(row, column);
    return item ? item->text() : QString();
}

QStringList texts(const TextLog& log) {
    QStringList all;
    for (const TextBox& box : log) all << box.text;
    return all;
}

}  // namespace

class TestKineticsWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(noWindowLeft()); }
    void menuEntryOpensOneWindow();
    void pointAtRoomTemperatureMatchesTheClassicRun();
    void followsTheRowsAndScansTheDefaultRange();
    void tunnellingControlRecomputes_data();
    void tunnellingControlRecomputes();
    void degeneracyComesFromTheMainWindow();
    void unreadableTemperaturesAreSaid();
    void eckartThatCannotBeBuiltLeavesWignerWorking();
    void rowWithoutThermochemistryIsNamed();
    void exportsTheTableAsCsv();
    void exportsThePicture_data();
    void exportsThePicture();
    void failedExportIsSaidAndWritesNothing();
    void rendersWithNothingClipped();
};

void TestKineticsWindow::menuEntryOpensOneWindow() {
    Kinetra window;
    QAction* action = kineticsAction(window);
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    KineticsWindow* first = openKinetics(window);
    QVERIFY(first);
    QVERIFY(!first->isModal());
    QCOMPARE(openKinetics(window), first);
}

void TestKineticsWindow::pointAtRoomTemperatureMatchesTheClassicRun() {
    Kinetra window;
    QVERIFY(loadS1(window));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    kinetics->tunnelling->setCurrentIndex(Eckart40);
    kinetics->standardState->setCurrentIndex(0);  // 1 M
    kinetics->temperatures->setText(QStringLiteral("298.15"));

    QCOMPARE(kinetics->table->rowCount(), 1);
    const ScanPoint& point = kinetics->scan().points.at(0);
    QCOMPARE(point.temperatureK, 298.15);
    QVERIFY2(std::fabs(point.dgActKcalPerMol - kClassicGactKcalPerMol) < 3e-3,
             qPrintable(QString::number(point.dgActKcalPerMol, 'g', 17)));
    // The barriers come from computed rather than printed zero points: a hair apart.
    QVERIFY(std::fabs(point.kappa / kClassicKappa - 1.0) < 5e-3);
    QVERIFY(std::fabs(point.k / kClassicRate - 1.0) < 1e-2);
    QCOMPARE(cell(kinetics, 0, 1), QStringLiteral("16.12"));
    QVERIFY(kinetics->table->horizontalHeaderItem(8)->text().contains("M⁻¹ s⁻¹"));
    // One temperature gives neither fit, and the label says so.
    QVERIFY(kinetics->fits->text().contains("no fit"));
}

void TestKineticsWindow::followsTheRowsAndScansTheDefaultRange() {
    Kinetra window;
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    QCOMPARE(kinetics->table->rowCount(), 0);
    QVERIFY2(notices(kinetics).contains("No transition state"), qPrintable(notices(kinetics)));
    QVERIFY(!kinetics->exportTableButton->isEnabled());

    QVERIFY(loadS1(window));
    QCOMPARE(kinetics->temperatures->text(), QStringLiteral("200:2000:100"));
    QCOMPARE(kinetics->table->rowCount(), 19);
    QCOMPARE(cell(kinetics, 0, 0), QStringLiteral("200.0"));
    QCOMPARE(cell(kinetics, 18, 0), QStringLiteral("2000.0"));
    QVERIFY(kinetics->scan().arrhenius && kinetics->scan().modifiedArrhenius);
    const QString fits = kinetics->fits->text();
    QVERIFY2(fits.contains("Arrhenius, k = A exp") && fits.contains("Modified Arrhenius, k = A") &&
                 fits.contains("kJ/mol") && fits.contains("n = ") && !fits.contains("no fit"),
             qPrintable(fits));
    QVERIFY(kinetics->exportTableButton->isEnabled());

    // Clearing a row is followed too.
    window.trasition_rate->clear();
    QCOMPARE(kinetics->table->rowCount(), 0);
    QVERIFY(notices(kinetics).contains("No transition state"));
}

void TestKineticsWindow::tunnellingControlRecomputes_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<double>("kappaAt298");
    // Wigner by hand: 1 + (h c nu / k_B T)^2 / 24 with nu = 1791.1825 cm^-1, CODATA 2018.
    QTest::newRow("None") << int(NoTunnelling) << 1.0;
    QTest::newRow("Wigner") << int(Wigner) << 4.113047198458583;
    QTest::newRow("Eckart, 40 points") << int(Eckart40) << kClassicKappa;
}

void TestKineticsWindow::tunnellingControlRecomputes() {
    QFETCH(int, model);
    QFETCH(double, kappaAt298);
    Kinetra window;
    QVERIFY(loadS1(window));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    kinetics->temperatures->setText(QStringLiteral("298.15,1000"));
    kinetics->tunnelling->setCurrentIndex(model);
    const auto& points = kinetics->scan().points;
    QCOMPARE(points.size(), std::size_t(2));
    QVERIFY2(std::fabs(points[0].kappa / kappaAt298 - 1.0) < 5e-3,
             qPrintable(QString::number(points[0].kappa)));
    for (const ScanPoint& point : points)
        QVERIFY(std::fabs(point.k / (point.kappa * point.kTst) - 1.0) < 1e-12);
    if (model == NoTunnelling)
        QCOMPARE(cell(kinetics, 1, 6), QStringLiteral("1.000"));
    else
        QVERIFY(points[1].kappa < points[0].kappa);  // tunnelling fades as T rises
}

void TestKineticsWindow::degeneracyComesFromTheMainWindow() {
    Kinetra window;
    QVERIFY(loadS1(window));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    const double single = kinetics->scan().points.at(0).kTst;
    window.Reaction_path_degeneracy->setText(QStringLiteral("4"));
    QVERIFY(std::fabs(kinetics->scan().points.at(0).kTst / single - 4.0) < 1e-12);
    QVERIFY(kinetics->settings->text().contains("degeneracy 4"));

    window.Reaction_path_degeneracy->setText(QStringLiteral("four"));
    QCOMPARE(kinetics->table->rowCount(), 0);
    QVERIFY2(notices(kinetics).contains("Reaction path degeneracy"), qPrintable(notices(kinetics)));
}

void TestKineticsWindow::unreadableTemperaturesAreSaid() {
    Kinetra window;
    QVERIFY(loadS1(window));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    for (const char* text : {"2000:200:100", "200:2000:0", "abc", "-5", ""}) {
        kinetics->temperatures->setText(QString::fromLatin1(text));
        QCOMPARE(kinetics->table->rowCount(), 0);
        QCOMPARE(kinetics->messageLine->severity(), std::optional(Severity::Error));
        QVERIFY2(notices(kinetics).contains("Temperatures"), text);
        QVERIFY(!kinetics->exportPictureButton->isEnabled());
    }
    kinetics->temperatures->setText(QStringLiteral("300:400:50"));
    QCOMPARE(kinetics->table->rowCount(), 3);
}

// The transition state loaded as the product too: the reverse barrier is zero and no Eckart
// barrier can be built; Wigner needs only the frequency.
void TestKineticsWindow::eckartThatCannotBeBuiltLeavesWignerWorking() {
    Kinetra window;
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    browse(window.React_2, dataFile("s1_nh2_freq.out"));
    browse(window.trasition_rate, dataFile("s1_ts1_freq.out"));
    browse(window.Product_1, dataFile("s1_ts1_freq.out"));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    QCOMPARE(kinetics->table->rowCount(), 19);
    QVERIFY2(notices(kinetics).contains("Eckart"), qPrintable(notices(kinetics)));
    QCOMPARE(cell(kinetics, 0, 6), QStringLiteral("—"));
    QCOMPARE(cell(kinetics, 0, 8), QStringLiteral("—"));
    QVERIFY(cell(kinetics, 0, 7) != QStringLiteral("—"));  // k_TST needs no tunnelling
    QVERIFY(!kinetics->scan().arrhenius);

    kinetics->tunnelling->setCurrentIndex(Wigner);
    QVERIFY2(!notices(kinetics).contains("Eckart"), qPrintable(notices(kinetics)));
    QVERIFY(std::isfinite(kinetics->scan().points.at(0).k));
    QVERIFY(kinetics->scan().arrhenius);
}

void TestKineticsWindow::rowWithoutThermochemistryIsNamed() {
    Kinetra window;
    QVERIFY(loadS1(window));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    browse(window.trasition_rate, dataFile("windows_build_b2plyp.log"));  // a single point
    QCOMPARE(kinetics->table->rowCount(), 0);
    QCOMPARE(kinetics->messageLine->severity(), std::optional(Severity::Error));
    const QString said = notices(kinetics);
    QVERIFY2(said.contains("Transition state (") && said.contains("windows_build_b2plyp.log") &&
                 said.contains("thermochemistry"),
             qPrintable(said));
    QVERIFY(kinetics->fits->text().isEmpty());
}

void TestKineticsWindow::exportsTheTableAsCsv() {
    QTemporaryDir dir;
    Kinetra window;
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    browse(window.React_2, dataFile("s1_nh2_freq.out"));
    browse(window.trasition_rate, dataFile("s1_ts1_freq.out"));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    kinetics->tunnelling->setCurrentIndex(Wigner);  // Eckart takes a product
    QString offered;
    kinetics->chooseExportFile = [&](QWidget*, const QString&, const QString& filters, QString*) {
        offered = filters;
        return dir.filePath(QStringLiteral("scan"));
    };
    QTest::mouseClick(kinetics->exportTableButton, Qt::LeftButton);
    QVERIFY(offered.contains("*.csv"));

    QFile file(dir.filePath(QStringLiteral("scan.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 20);
    QCOMPARE(lines[0], QStringLiteral("T,dG_act,dH_act,dS_act,dG_rxn,dH_rxn,kappa,k_tst,k"));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u',');
        QCOMPARE(fields.size(), 9);
        QCOMPARE(fields[0].toDouble(), 100.0 + 100.0 * i);
        // No product: the reaction energies cannot be had and are empty, never "nan".
        QVERIFY(fields[4].isEmpty() && fields[5].isEmpty());
        for (int f : {1, 2, 3, 6, 7, 8}) {
            bool number = false;
            fields[f].toDouble(&number);
            QVERIFY2(number, qPrintable(lines[i]));
        }
    }
    // Every digit: the row at 300 K reads back to the scan's own k.
    QCOMPARE(lines[2].split(u',')[8].toDouble(), kinetics->scan().points.at(1).k);
}

void TestKineticsWindow::exportsThePicture_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::newRow("PNG") << "arrhenius.png"
                         << ""
                         << "arrhenius.png";
    QTest::newRow("SVG by filter") << "arrhenius"
                                   << "SVG image (*.svg)"
                                   << "arrhenius.svg";
    QTest::newRow("no suffix, PNG filter") << "picture"
                                           << ""
                                           << "picture.png";
}

void TestKineticsWindow::exportsThePicture() {
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QTemporaryDir dir;
    Kinetra window;
    QVERIFY(loadS1(window));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    kinetics->chooseExportFile = [&](QWidget*, const QString&, const QString&, QString* chosen) {
        if (!filter.isEmpty()) *chosen = filter;
        return dir.filePath(typed);
    };
    QTest::mouseClick(kinetics->exportPictureButton, Qt::LeftButton);

    QFile file(dir.filePath(written));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
    const QByteArray bytes = file.readAll();
    if (written.endsWith(".png")) {
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        QVERIFY(std::abs(image.dotsPerMeterX() - 11811) <= 1);  // 300 dpi
        QCOMPARE(image.size(), QSize(3000, 1625));              // 960 x 520 at 300 / 96
    } else {
        QVERIFY(isSvg(bytes));
        QVERIFY(bytes.contains("1000/T (1/K)"));
    }
}

void TestKineticsWindow::failedExportIsSaidAndWritesNothing() {
    QTemporaryDir dir;
    Kinetra window;
    QVERIFY(loadS1(window));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    const QString table = dir.filePath(QStringLiteral("missing-folder/scan.csv"));
    kinetics->chooseExportFile = [&](QWidget*, const QString&, const QString&, QString*) {
        return table;
    };
    QTest::mouseClick(kinetics->exportTableButton, Qt::LeftButton);
    QVERIFY2(notices(kinetics).contains("not saved"), qPrintable(notices(kinetics)));
    QVERIFY(!QFile::exists(table));

    kinetics->temperatures->setText(QStringLiteral("300:400:50"));  // clears the line
    const QString picture = dir.filePath(QStringLiteral("arrhenius.gif"));
    kinetics->chooseExportFile = [&](QWidget*, const QString&, const QString&, QString*) {
        return picture;
    };
    QTest::mouseClick(kinetics->exportPictureButton, Qt::LeftButton);
    QVERIFY2(notices(kinetics).contains("unknown picture type"), qPrintable(notices(kinetics)));
    QVERIFY(!QFile::exists(picture));
}

// The window as the user sees it, and the picture the README shows, written to the temporary
// folder for a look; every text of the picture inside it, at the default and the smallest size.
void TestKineticsWindow::rendersWithNothingClipped() {
    Kinetra window;
    QVERIFY(loadS1(window));
    window.Title->setText(QStringLiteral("S1: CH4 + NH2 → CH3 + NH3"));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    ArrheniusView* view = kinetics->plotView;
    QVERIFY2(clippedTexts(view).isEmpty(), qPrintable(clippedTexts(view).join(" | ")));
    const QStringList drawn = texts(view->lastTexts);
    QVERIFY(drawn.contains("1000/T (1/K)"));
    QVERIFY(drawn.contains("T (K)"));
    for (const char* start : {"ln k", "Arrhenius, Ea", "modified, n", "κ (log scale)"})
        QVERIFY2(std::any_of(drawn.begin(), drawn.end(),
                             [start](const QString& t) { return t.startsWith(start); }),
                 start);
    const QString shot = QDir::temp().filePath(QStringLiteral("kinetra-kinetics-window.png"));
    QVERIFY(kinetics->grab().save(shot));
    QString error;
    QVERIFY2(exportArrhenius(
                 QDir::temp().filePath(QStringLiteral("kinetra-arrhenius-s1.png")),
                 ArrheniusPicture{QStringLiteral("S1: CH4 + NH2 → CH3 + NH3"), kinetics->scan(),
                                  rateUnitText(2), QStringLiteral("Eckart (exact)")},
                 &error),
             qPrintable(error));

    kinetics->resize(kinetics->minimumSize());
    QTest::qWait(50);
    QVERIFY2(clippedTexts(view).isEmpty(), qPrintable(clippedTexts(view).join(" | ")));
    const QString small = QDir::temp().filePath(QStringLiteral("kinetra-kinetics-small.png"));
    QVERIFY(kinetics->grab().save(small));
}

QTEST_MAIN(TestKineticsWindow)
#include "TestKineticsWindow.moc"
