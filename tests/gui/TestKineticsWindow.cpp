// SPDX-License-Identifier: MIT
// View > Kinetics over temperature...: the menu entry, the scan of S1 against the classic run, the
// controls and the main window's rows and boxes recomputing it, what cannot be computed said on
// the message line, CSV and picture export, and the rendered window.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QXmlStreamReader>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <thread>

#include "KinetraFixture.h"
#include "PictureChecks.h"
#include "kinetics/OptionVocabulary.h"
#include "project/Batch.h"
#include "widgets/ScreenFit.h"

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

// The latest scan has arrived: the window scans on a worker thread. The bound is generous, a
// guard against a hang and never a measure of speed.
bool settled(const KineticsWindow* kinetics) {
    return QTest::qWaitFor([kinetics] { return !kinetics->computing(); }, 60000);
}

// Opened, with its first scan shown.
KineticsWindow* openKinetics(Kinetra& window) {
    QAction* action = kineticsAction(window);
    if (!action) return nullptr;
    action->trigger();
    KineticsWindow* kinetics = analysisWindow<KineticsWindow>(window);
    if (!kinetics || !QTest::qWaitForWindowExposed(kinetics) || !settled(kinetics)) return nullptr;
    return kinetics;
}

QString notices(const KineticsWindow* kinetics) { return kinetics->messageLine->fullList(); }

QString cell(const KineticsWindow* kinetics, int row, int column) {
    const QTableWidgetItem* item = kinetics->table->item(row, column);
    return item ? item->text() : QString();
}

// A project file in `dir` whose paths are the test data's, absolute.
QString writeProject(const QTemporaryDir& dir, const QString& name, QByteArray text) {
    text.replace("@DATA@", QByteArray(KINETRA_TEST_DATA));
    return writeLog(dir, name, text);
}

// S1 at two temperatures with the harmonic defaults; `more` adds keys to the step.
QByteArray s1Project(const QByteArray& more = {}) {
    return "[species.ch4]\nfile = \"@DATA@/s1_ch4_freq.out\"\n"
           "[species.nh2]\nfile = \"@DATA@/s1_nh2_freq.out\"\n"
           "[species.ts1]\nfile = \"@DATA@/s1_ts1_freq.out\"\n"
           "[species.ch3]\nfile = \"@DATA@/s1_ch3_freq.out\"\n"
           "[species.nh3]\nfile = \"@DATA@/s1_nh3_freq.out\"\n"
           "[[step]]\nname = \"S1\"\nreactants = [\"ch4\", \"nh2\"]\nts = \"ts1\"\n"
           "products = [\"ch3\", \"nh3\"]\ntemperatures = [298.15, 600.0]\n" +
           more;
}

// The batch's scan of the project's first step.
RateScan batchScan(const QString& path) {
    const auto results = runBatch(readProject(path.toStdString()));
    if (results.empty() || !results[0].scan) return {};
    return *results[0].scan;
}

// Every number of every point the same, to rounding.
QString sameScan(const RateScan& window, const RateScan& batch) {
    if (window.points.size() != batch.points.size() || batch.points.empty())
        return QStringLiteral("%1 points against %2")
            .arg(window.points.size())
            .arg(batch.points.size());
    for (std::size_t i = 0; i < batch.points.size(); ++i)
        for (const auto& field : kScanPointFields) {
            const double a = window.points[i].*field.value;
            const double b = batch.points[i].*field.value;
            if (!(std::fabs(a - b) <= 1e-12 * std::fabs(b)) && !(std::isnan(a) && std::isnan(b)))
                return QStringLiteral("%1 at point %2: %3 against %4")
                    .arg(QLatin1String(field.name))
                    .arg(i)
                    .arg(a, 0, 'g', 17)
                    .arg(b, 0, 'g', 17);
        }
    return {};
}

template <class E>
void chooseWord(QComboBox* chooser, std::span<const OptionWord<E>> words, std::string_view name) {
    const auto label = optionLabel(words, *optionValue(words, name));
    chooser->setCurrentText(QString::fromUtf8(label.data(), qsizetype(label.size())));
}

// Qt's own pieces of a control: a spin box's line edit, a tab bar's scroll arrows, a table's
// corner button. The control they belong to carries the tooltip.
bool partOfAnotherControl(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
            qobject_cast<const QTabBar*>(up) || qobject_cast<const QAbstractItemView*>(up))
            return true;
    return false;
}

QStringList texts(const TextLog& log) {
    QStringList all;
    for (const TextBox& box : log) all << box.text;
    return all;
}

// A scan that a test holds: a request whose first temperature is below `belowK` waits until
// the test opens the gate, then scans as the window would. Shared with the worker threads.
struct HeldScans {
    explicit HeldScans(double below) : belowK(below) {}
    const double belowK;
    std::atomic<bool> open{false};
    std::atomic<int> ended{0};
};

KineticsWindow::ScanFunction holding(const std::shared_ptr<HeldScans>& held) {
    return [held](const ScanRequest& request) {
        if (!request.temperaturesK.empty() && request.temperaturesK.front() < held->belowK)
            while (!held->open) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        RateScan scan = scanRates(request);
        ++held->ended;
        return scan;
    };
}

ThermochemistryWindow* openThermo(Kinetra& window) {
    for (QAction* menu : window.master->menuBar()->actions())
        if (menu->text() == QLatin1String("View"))
            for (QAction* action : menu->menu()->actions())
                if (action->text().startsWith(QLatin1String("Species thermochemistry")))
                    action->trigger();
    return analysisWindow<ThermochemistryWindow>(window);
}

bool thermoSettled(const ThermochemistryWindow* thermo) {
    return QTest::qWaitFor([thermo] { return !thermo->computing(); }, 60000);
}

}  // namespace

class TestKineticsWindow : public QObject {
    Q_OBJECT
private slots:
    // Each test a new session: no window opens where an earlier test left it.
    void init() { rememberedPlaces().clear(); }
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
    void copiesTheSelectionOrTheWholeTable();
    void keysCloseTheWindow_data();
    void keysCloseTheWindow();
    void everyControlSaysWhatItMeans();
    void exportsThePicture_data();
    void exportsThePicture();
    void failedExportIsSaidAndWritesNothing();
    void rendersWithNothingClipped();
    void computesWithTheProjectsSinglePoints();
    void takesTheProjectsOptions();
    void everyOptionWordGivesTheBatchsNumbers();
    void anErrorFindingGreysTheLastResult();
    void aFailedRecomputeLeavesNothingToExport_data();
    void aFailedRecomputeLeavesNothingToExport();
    void aNewerEditSupersedesARunningScan();
    void closingDuringAScanLeavesItToEnd();
    void anotherProjectLeavesNothingOfTheLast();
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
    QVERIFY(settled(kinetics));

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
    QVERIFY(settled(kinetics));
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

    // Clearing a row is followed too: the error is said, and the last result stays in view,
    // greyed and not to be exported.
    const QString lastFits = kinetics->fits->text();
    window.trasition_rate->clear();
    QVERIFY(settled(kinetics));
    QCOMPARE(kinetics->messageLine->severity(), std::optional(Severity::Error));
    QVERIFY(notices(kinetics).contains("No transition state"));
    QVERIFY2(notices(kinetics).contains("last result"), qPrintable(notices(kinetics)));
    QCOMPARE(kinetics->table->rowCount(), 19);
    QCOMPARE(kinetics->fits->text(), lastFits);
    QVERIFY(kinetics->stale());
    QVERIFY(!kinetics->exportTableButton->isEnabled());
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
    QVERIFY(settled(kinetics));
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
    QVERIFY(settled(kinetics));
    QVERIFY(std::fabs(kinetics->scan().points.at(0).kTst / single - 4.0) < 1e-12);
    QVERIFY(kinetics->settings->text().contains("degeneracy 4"));

    window.Reaction_path_degeneracy->setText(QStringLiteral("four"));
    QVERIFY(settled(kinetics));
    QVERIFY(kinetics->stale() && !kinetics->exportable());
    QVERIFY2(notices(kinetics).contains("Reaction path degeneracy"), qPrintable(notices(kinetics)));
}

void TestKineticsWindow::unreadableTemperaturesAreSaid() {
    Kinetra window;
    QVERIFY(loadS1(window));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    for (const char* text : {"2000:200:100", "200:2000:0", "abc", "-5", ""}) {
        kinetics->temperatures->setText(QString::fromLatin1(text));
        QVERIFY(settled(kinetics));
        QVERIFY(kinetics->stale() && !kinetics->exportable());
        QCOMPARE(kinetics->messageLine->severity(), std::optional(Severity::Error));
        QVERIFY2(notices(kinetics).contains("Temperatures"), text);
        QVERIFY(!kinetics->exportPictureButton->isEnabled());
    }
    kinetics->temperatures->setText(QStringLiteral("300:400:50"));
    QVERIFY(settled(kinetics));
    QCOMPARE(kinetics->table->rowCount(), 3);
    QVERIFY(!kinetics->stale() && kinetics->exportPictureButton->isEnabled());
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
    QVERIFY(settled(kinetics));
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
    QVERIFY(settled(kinetics));
    QVERIFY(kinetics->stale() && !kinetics->exportable());
    QCOMPARE(kinetics->messageLine->severity(), std::optional(Severity::Error));
    const QString said = notices(kinetics);
    QVERIFY2(said.contains("Transition state (") && said.contains("windows_build_b2plyp.log") &&
                 said.contains("thermochemistry"),
             qPrintable(said));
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
    QVERIFY(settled(kinetics));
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
    QCOMPARE(lines[0],
             QStringLiteral("T (K),dG_act (kcal/mol),dH_act (kcal/mol),dS_act (cal/(mol K)),"
                            "dG_rxn (kcal/mol),dH_rxn (kcal/mol),kappa,k_tst (M^-1 s^-1),"
                            "k (M^-1 s^-1),arrhenius_A (M^-1 s^-1),arrhenius_Ea_kcal (kcal/mol),"
                            "modified_A (M^-1 s^-1),modified_n,modified_Ea_kcal (kcal/mol)"));
    const QStringList firstFits = lines[1].split(u',').mid(9);
    const RateScan& scan = kinetics->scan();
    QVERIFY(scan.arrhenius && scan.modifiedArrhenius);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u',');
        QCOMPARE(fields.size(), 14);
        QCOMPARE(fields.mid(9), firstFits);  // the fits repeat on every row
        // Each fit, read back from its columns with R in kcal/(mol K), gives the row's k to
        // within the fit's own largest error: a swapped or misnamed column fails here.
        constexpr double kGasConstant = 1.987204259e-3;
        const double t = fields[0].toDouble();
        const double k = fields[8].toDouble();
        const double plain =
            fields[9].toDouble() * std::exp(-fields[10].toDouble() / (kGasConstant * t));
        const double modified = fields[11].toDouble() * std::pow(t, fields[12].toDouble()) *
                                std::exp(-fields[13].toDouble() / (kGasConstant * t));
        QVERIFY2(std::fabs(plain / k - 1.0) <= scan.arrhenius->maxRelativeError * 1.001 + 1e-9,
                 qPrintable(lines[i]));
        QVERIFY2(std::fabs(modified / k - 1.0) <=
                     scan.modifiedArrhenius->maxRelativeError * 1.001 + 1e-9,
                 qPrintable(lines[i]));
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

void TestKineticsWindow::copiesTheSelectionOrTheWholeTable() {
    Kinetra window;
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    browse(window.React_2, dataFile("s1_nh2_freq.out"));
    browse(window.trasition_rate, dataFile("s1_ts1_freq.out"));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    kinetics->tunnelling->setCurrentIndex(Wigner);
    QVERIFY(settled(kinetics));
    QGuiApplication::clipboard()->clear();

    // Nothing selected: the button copies every row under a header of units.
    kinetics->table->clearSelection();
    QTest::mouseClick(kinetics->copyButton, Qt::LeftButton);
    QStringList lines = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 20);
    QCOMPARE(lines[0], QStringLiteral("T (K)\tΔG‡ (kcal/mol)\tΔH‡ (kcal/mol)\tΔS‡ (cal/(mol K))\t"
                                      "ΔG (kcal/mol)\tΔH (kcal/mol)\tκ\tk_TST (M⁻¹ s⁻¹)\t"
                                      "k (M⁻¹ s⁻¹)"));
    // No product: the reaction columns are empty cells, never the table's dash.
    QCOMPARE(lines[2].split(u'\t')[0].toDouble(), 300.0);
    QCOMPARE(lines[2].split(u'\t')[4], QString());

    // Two cells of two rows selected, Ctrl+C in the table: just those, in table order.
    kinetics->table->setCurrentCell(2, 8, QItemSelectionModel::ClearAndSelect);
    kinetics->table->setCurrentCell(1, 0, QItemSelectionModel::Select);
    kinetics->table->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(kinetics->table, QKeySequence::Copy);
    lines = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("T (K)\tk (M⁻¹ s⁻¹)"));
    QCOMPARE(lines[1].split(u'\t'), (QStringList{cell(kinetics, 1, 0), cell(kinetics, 1, 8)}));
    QCOMPARE(lines[1].split(u'\t')[0].toDouble(), 300.0);
    QCOMPARE(lines[2].split(u'\t'), (QStringList{cell(kinetics, 2, 0), cell(kinetics, 2, 8)}));
    // The shown k reads as a number a spreadsheet takes, close to the scan's own.
    bool number = false;
    const double k = lines[1].split(u'\t')[1].toDouble(&number);
    QVERIFY(number);
    QVERIFY(std::fabs(k / kinetics->scan().points.at(1).k - 1.0) < 1e-2);
}

void TestKineticsWindow::keysCloseTheWindow_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
}

void TestKineticsWindow::keysCloseTheWindow() {
    QFETCH(QKeySequence, keys);
    Kinetra window;
    QPointer<KineticsWindow> kinetics = openKinetics(window);
    QVERIFY(kinetics);
    kinetics->activateWindow();
    kinetics->table->setFocus();
    QTest::keySequence(kinetics->table, keys);
    QTRY_VERIFY(!kinetics || !kinetics->isVisible());
}

// A control without a tooltip leaves its meaning and unit to guessing: every one in each
// analysis window has one.
void TestKineticsWindow::everyControlSaysWhatItMeans() {
    Kinetra window;
    QVERIFY(loadS1(window));
    QStringList windows;
    for (QAction* menu : window.master->menuBar()->actions())
        if (menu->text() == QLatin1String("View"))
            for (QAction* action : menu->menu()->actions()) action->trigger();
    const QList<QWidget*> opened{analysisWindow<KineticsWindow>(window),
                                 analysisWindow<ThermochemistryWindow>(window),
                                 analysisWindow<EnergyProfileWindow>(window)};
    for (QWidget* analysis : opened) {
        QVERIFY(analysis);
        QStringList untipped;
        for (QWidget* control : analysis->findChildren<QWidget*>())
            if ((qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                 qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractSpinBox*>(control)) &&
                !partOfAnotherControl(control) && control->toolTip().isEmpty())
                untipped << QStringLiteral("%1 '%2'").arg(
                    QLatin1String(control->metaObject()->className()),
                    control->property("text").toString());
        QVERIFY2(untipped.isEmpty(), qPrintable(analysis->windowTitle() + QStringLiteral(": ") +
                                                untipped.join(QStringLiteral(", "))));
    }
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
    QTest::newRow("PDF by filter") << "arrhenius"
                                   << "PDF document, vector (*.pdf)"
                                   << "arrhenius.pdf";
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
    } else if (written.endsWith(".pdf")) {
        const QString problem = pdfProblem(dir.filePath(written), QSize(960, 520));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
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
    QVERIFY(settled(kinetics));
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

// Ethane of S2 with the single point of two_jobs_second_single_point.log (job 1), NH2 and the
// transition state of S2 each taking its own job's energy: a step takes an energy file for
// every species or none. The levels of theory differ, so the barrier has no chemical meaning;
// it checks that the single point's energy is the one taken.
void TestKineticsWindow::computesWithTheProjectsSinglePoints() {
    QTemporaryDir dir;
    const QString path =
        writeProject(dir, QStringLiteral("single_point.toml"),
                     "[species.ethane]\nfile = \"@DATA@/s2_c2h6_freq.out\"\n"
                     "energy = \"@DATA@/two_jobs_second_single_point.log\"\nenergy_job = 1\n"
                     "[species.nh2]\nfile = \"@DATA@/s1_nh2_freq.out\"\n"
                     "energy = \"@DATA@/s1_nh2_freq.out\"\n"
                     "[species.ts2]\nfile = \"@DATA@/s2_ts2_freq.out\"\n"
                     "energy = \"@DATA@/s2_ts2_freq.out\"\n"
                     "[[step]]\nname = \"sp\"\nreactants = [\"ethane\", \"nh2\"]\nts = \"ts2\"\n"
                     "temperatures = [298.15]\ntunnelling = \"none\"\n");
    Kinetra window;
    KineticsWindow* kinetics = openKinetics(window);  // open before the project: it follows
    QVERIFY(kinetics);
    QVERIFY(window.openProject(path));
    QVERIFY(settled(kinetics));
    QCOMPARE(kinetics->temperatures->text(), QStringLiteral("298.15"));
    QCOMPARE(kinetics->tunnelling->currentText(), QStringLiteral("None"));

    // By hand from the printed "Sum of electronic and thermal Free Energies" (298.15 K, 1 atm),
    // ethane's moved by its single point's "SCF Done" minus its frequency job's E(B2PLYPD3):
    // -79.716903 + (-79.8583990481 - -79.76892706382), NH2 -55.853048, TS2 -135.544307;
    // 627.5095 kcal/mol per hartree; from 1 atm to 1 M each species' G rises by RT ln(24.46) =
    // 1.8943 kcal/mol, so the barrier changes by (1 - 2) RT ln(24.46): one species on top, two
    // below.
    const double ethane = -79.716903 + (-79.8583990481 - -79.76892706382);
    const double barrierHartree = -135.544307 - ethane - -55.853048;
    const double expected = barrierHartree * 627.5095 - 0.0019872 * 298.15 * std::log(24.46);
    QVERIFY2(kinetics->scan().points.size() == 1, qPrintable(notices(kinetics)));
    const ScanPoint& point = kinetics->scan().points.at(0);
    QVERIFY2(std::fabs(point.dgActKcalPerMol - expected) < 5e-3,
             qPrintable(QStringLiteral("%1 against %2").arg(point.dgActKcalPerMol).arg(expected)));
    QVERIFY2(kinetics->speciesLabel->text().contains(
                 "s2_c2h6_freq.out&nbsp;+&nbsp;single&nbsp;point&nbsp;two_jobs_second_single_"
                 "point.log,&nbsp;job&nbsp;1"),
             qPrintable(kinetics->speciesLabel->text()));

    kinetics->resize(kinetics->minimumSize());
    QVERIFY(kinetics->grab().save(QDir::tempPath() + "/kinetra-kinetics-project-small.png"));
    kinetics->resize(1100, 820);
    QVERIFY(kinetics->grab().save(QDir::tempPath() + "/kinetra-kinetics-project.png"));

    // A row given another file drops its single point; the others keep theirs, which is an
    // error for the step, said while the last result stays.
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    QVERIFY(settled(kinetics));
    QVERIFY(!kinetics->speciesLabel->text().contains("job&nbsp;1"));
    QCOMPARE(kinetics->messageLine->severity(), std::optional(Severity::Error));
    QVERIFY2(notices(kinetics).contains("only some species"), qPrintable(notices(kinetics)));
    QCOMPARE(kinetics->scan().points.at(0).dgActKcalPerMol, point.dgActKcalPerMol);
    QVERIFY(kinetics->stale());
}

// Every option of the project's step reaches its control, and the window's numbers are the
// batch's for that step.
void TestKineticsWindow::takesTheProjectsOptions() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("every_key.toml"));
    QVERIFY(QFile::copy(dataFile("projects/every_key.toml"), path));
    QByteArray text;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        text = file.readAll().replace("\"../", "\"" KINETRA_TEST_DATA "/");
    }
    const QString project = writeLog(dir, QStringLiteral("every_key_here.toml"), text);
    Kinetra window;
    QVERIFY(window.openProject(project));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    QCOMPARE(kinetics->temperatures->text(), QStringLiteral("298.15,350,1000"));
    QCOMPARE(kinetics->tunnelling->currentText(), QStringLiteral("Eckart, 40 points"));
    QCOMPARE(kinetics->entropy->currentText(), QStringLiteral("Grimme quasi-RRHO"));
    QCOMPARE(kinetics->enthalpy->currentText(), QStringLiteral("Head-Gordon quasi-harmonic"));
    QCOMPARE(kinetics->cutoff->value(), 120.0);
    QVERIFY(kinetics->cutoff->isEnabled());
    QCOMPARE(kinetics->scale->text(), QStringLiteral("1.0"));
    QCOMPARE(kinetics->standardState->currentText(), QStringLiteral("1 M"));
    QVERIFY2(kinetics->messageLine->severity() != std::optional(Severity::Error),
             qPrintable(notices(kinetics)));
    const QString differs = sameScan(kinetics->scan(), batchScan(project));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));

    // The defaults' range comes back as the range typed.
    Kinetra second;
    text.replace("temperatures = [298.15, 350.0, 1000.0]\n", "");
    QVERIFY(second.openProject(writeLog(dir, QStringLiteral("range.toml"), text)));
    KineticsWindow* ranged = openKinetics(second);
    QVERIFY(ranged);
    QCOMPARE(ranged->temperatures->text(), QStringLiteral("250:450:50"));
}

// Each word of the vocabulary chosen in the window gives the numbers a batch gives for a
// project that names it.
void TestKineticsWindow::everyOptionWordGivesTheBatchsNumbers() {
    QTemporaryDir dir;
    const QString base = writeProject(dir, QStringLiteral("base.toml"), s1Project());
    Kinetra window;
    QVERIFY(window.openProject(base));
    KineticsWindow* k = openKinetics(window);
    QVERIFY(k);
    const struct {
        const char* key;
        const char* word;
        std::function<void()> choose;
    } cases[] = {
        {"tunnelling", "eckart",
         [k] { chooseWord<TunnellingModel>(k->tunnelling, kTunnellingWords, "eckart"); }},
        {"tunnelling", "eckart40",
         [k] { chooseWord<TunnellingModel>(k->tunnelling, kTunnellingWords, "eckart40"); }},
        {"tunnelling", "wigner",
         [k] { chooseWord<TunnellingModel>(k->tunnelling, kTunnellingWords, "wigner"); }},
        {"tunnelling", "none",
         [k] { chooseWord<TunnellingModel>(k->tunnelling, kTunnellingWords, "none"); }},
        {"qrrho", "harmonic",
         [k] { chooseWord<LowModeEntropy>(k->entropy, kEntropyWords, "harmonic"); }},
        {"qrrho", "grimme",
         [k] { chooseWord<LowModeEntropy>(k->entropy, kEntropyWords, "grimme"); }},
        {"qrrho", "truhlar",
         [k] { chooseWord<LowModeEntropy>(k->entropy, kEntropyWords, "truhlar"); }},
        {"qh_enthalpy", "harmonic",
         [k] { chooseWord<LowModeEnthalpy>(k->enthalpy, kEnthalpyWords, "harmonic"); }},
        {"qh_enthalpy", "head-gordon",
         [k] { chooseWord<LowModeEnthalpy>(k->enthalpy, kEnthalpyWords, "head-gordon"); }},
        {"qh_enthalpy", "truhlar",
         [k] { chooseWord<LowModeEnthalpy>(k->enthalpy, kEnthalpyWords, "truhlar"); }},
        {"standard_state", "1M",
         [k] { chooseWord<ScanStandardState>(k->standardState, kStandardStateWords, "1M"); }},
        {"standard_state", "1atm",
         [k] { chooseWord<ScanStandardState>(k->standardState, kStandardStateWords, "1atm"); }},
        {"scale", "0.95", [k] { k->scale->setText(QStringLiteral("0.95")); }},
    };
    for (const auto& c : cases) {
        QVERIFY(window.openProject(base));  // every control back to the project's
        c.choose();
        QVERIFY(settled(k));
        const QByteArray value =
            QByteArray(c.key) == "scale" ? QByteArray(c.word) : "\"" + QByteArray(c.word) + "\"";
        const QString named = writeProject(dir, QStringLiteral("%1-%2.toml").arg(c.key, c.word),
                                           s1Project(QByteArray(c.key) + " = " + value + "\n"));
        const QString differs = sameScan(k->scan(), batchScan(named));
        QVERIFY2(differs.isEmpty(),
                 qPrintable(QStringLiteral("%1 = %2: %3").arg(c.key, c.word, differs)));
    }
    // The cutoff with Grimme's entropy, a value between S1's low modes.
    QVERIFY(window.openProject(base));
    chooseWord<LowModeEntropy>(k->entropy, kEntropyWords, "grimme");
    k->cutoff->setValue(650.0);
    QVERIFY(settled(k));
    const QString cut = writeProject(dir, QStringLiteral("cutoff.toml"),
                                     s1Project("qrrho = \"grimme\"\ncutoff = 650.0\n"));
    const QString differs = sameScan(k->scan(), batchScan(cut));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// A minimum loaded as the transition state is an error finding of the rows' check: the window
// says it and keeps the table, fits and picture of the last result, greyed, not exported.
void TestKineticsWindow::anErrorFindingGreysTheLastResult() {
    Kinetra window;
    QVERIFY(loadS1(window));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    const double dgAct = kinetics->scan().points.at(0).dgActKcalPerMol;
    const QString fits = kinetics->fits->text();
    const QString firstCell = cell(kinetics, 0, 1);
    browse(window.trasition_rate, dataFile("s1_nh3_freq.out"));
    QVERIFY(settled(kinetics));
    QCOMPARE(kinetics->messageLine->severity(), std::optional(Severity::Error));
    QVERIFY2(notices(kinetics).contains("looks like a minimum"), qPrintable(notices(kinetics)));
    QVERIFY(notices(kinetics).contains("last result"));
    QCOMPARE(kinetics->table->rowCount(), 19);
    QCOMPARE(cell(kinetics, 0, 1), firstCell);
    QCOMPARE(kinetics->scan().points.at(0).dgActKcalPerMol, dgAct);
    QCOMPARE(kinetics->fits->text(), fits);
    QVERIFY(kinetics->stale());
    QVERIFY(kinetics->stateNote->isVisible() && kinetics->stateNote->text().contains("Stale"));
    QVERIFY(!kinetics->exportPictureButton->isEnabled());
    kinetics->plotView->repaint();
    QVERIFY(texts(kinetics->plotView->lastTexts).contains("1000/T (1/K)"));

    // The transition state back: computed again, the error gone.
    browse(window.trasition_rate, dataFile("s1_ts1_freq.out"));
    QVERIFY(settled(kinetics));
    QVERIFY(kinetics->messageLine->severity() != std::optional(Severity::Error));
    QVERIFY(!kinetics->stale() && !kinetics->stateNote->isVisible());
    QVERIFY(kinetics->exportPictureButton->isEnabled());
}

enum Failure { UnreadableTemperatures, AbsurdTemperature, MinimumAsTs, ScanThrows, ScanFinding };

void TestKineticsWindow::aFailedRecomputeLeavesNothingToExport_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("said");  // a piece of the reason on the message line
    QTest::newRow("unreadable temperatures") << int(UnreadableTemperatures) << "Temperatures";
    // The box read 1e-300 K while the table and its CSV were still for 10 K.
    QTest::newRow("absurd temperature") << int(AbsurdTemperature) << "1e-300";
    QTest::newRow("minimum as the transition state") << int(MinimumAsTs) << "looks like a minimum";
    QTest::newRow("the scan throws") << int(ScanThrows) << "no memory left for the scan";
    QTest::newRow("an error finding of the scan") << int(ScanFinding) << "kappa at 300 K";
}

// After a good scan, a recompute that fails: the reason is said, the last result stays greyed,
// and neither the buttons nor their keys or calls copy or export it.
void TestKineticsWindow::aFailedRecomputeLeavesNothingToExport() {
    QFETCH(int, failure);
    QFETCH(QString, said);
    QTemporaryDir dir;
    Kinetra window;
    QVERIFY(loadS1(window));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    kinetics->temperatures->setText(QStringLiteral("10,300"));
    QVERIFY(settled(kinetics));
    QVERIFY2(kinetics->exportable(), qPrintable(notices(kinetics)));

    switch (failure) {
    case UnreadableTemperatures: kinetics->temperatures->setText(QStringLiteral("300:abc")); break;
    case AbsurdTemperature: kinetics->temperatures->setText(QStringLiteral("1e-300,300")); break;
    case MinimumAsTs: browse(window.trasition_rate, dataFile("s1_nh3_freq.out")); break;
    case ScanThrows:
        kinetics->scanFunction = [](const ScanRequest&) -> RateScan {
            throw std::runtime_error("no memory left for the scan");
        };
        kinetics->temperatures->setText(QStringLiteral("300:400:50"));
        break;
    case ScanFinding:
        kinetics->scanFunction = [](const ScanRequest& request) {
            RateScan scan = scanRates(request);
            scan.findings.push_back(
                {Severity::Error, "kappa", Role::TransitionState, {}, "no kappa at 300 K"});
            return scan;
        };
        kinetics->temperatures->setText(QStringLiteral("300:400:50"));
        break;
    }
    QVERIFY(settled(kinetics));
    QCOMPARE(kinetics->messageLine->severity(), std::optional(Severity::Error));
    QVERIFY2(notices(kinetics).contains(said), qPrintable(notices(kinetics)));
    QVERIFY(kinetics->stale());
    QVERIFY(kinetics->stateNote->isVisible());
    QVERIFY(kinetics->stateNote->text().startsWith(QLatin1String("Stale")));
    if (failure == MinimumAsTs)  // for a look
        QVERIFY(kinetics->grab().save(QDir::temp().filePath("kinetra-kinetics-stale.png")));
    for (const QPushButton* button :
         {kinetics->copyButton, kinetics->exportTableButton, kinetics->exportPictureButton}) {
        QVERIFY2(!button->isEnabled(), qPrintable(button->text()));
        QVERIFY2(button->toolTip().contains("stale"), qPrintable(button->toolTip()));
    }
    // Reached some other way (a key, a call), nothing is offered, written or copied.
    bool offered = false;
    kinetics->chooseExportFile = [&](QWidget*, const QString& name, const QString&, QString*) {
        offered = true;
        return dir.filePath(name);
    };
    kinetics->exportTable();
    kinetics->exportPicture();
    QVERIFY(!offered);
    QVERIFY(QDir(dir.path()).isEmpty());
    QGuiApplication::clipboard()->clear();
    kinetics->table->setFocus();
    QTest::keySequence(kinetics->table, QKeySequence::Copy);
    kinetics->copyTable();
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
}

// Two scans held on their worker threads: a newer edit's scan is shown as soon as it ends, and
// the older ones, ending later, are dropped; a third edit while two run waits its turn.
void TestKineticsWindow::aNewerEditSupersedesARunningScan() {
    Kinetra window;
    QVERIFY(loadS1(window));
    KineticsWindow* kinetics = openKinetics(window);
    QVERIFY(kinetics);
    const auto held = std::make_shared<HeldScans>(350.0);
    const auto release = qScopeGuard([gate = held.get()] { gate->open = true; });
    kinetics->scanFunction = holding(held);

    kinetics->temperatures->setText(QStringLiteral("300:500:100"));  // held
    QVERIFY(kinetics->computing());
    QVERIFY(!kinetics->exportTableButton->isEnabled());  // the shown table is 200:2000:100's
    QVERIFY(kinetics->exportTableButton->toolTip().contains("Computing"));
    // The window answers while the scan is held: the computing note comes up, the table greys.
    QTRY_VERIFY(kinetics->stateNote->isVisible());
    QVERIFY(kinetics->stateNote->text().startsWith(QLatin1String("Computing")));
    QCOMPARE(kinetics->table->rowCount(), 19);
    QVERIFY(kinetics->grab().save(QDir::temp().filePath("kinetra-kinetics-computing.png")));

    kinetics->temperatures->setText(QStringLiteral("400,450"));
    QVERIFY(settled(kinetics));
    QCOMPARE(kinetics->table->rowCount(), 2);
    QCOMPARE(cell(kinetics, 0, 0), QStringLiteral("400.0"));
    QVERIFY(kinetics->exportable() && !kinetics->stateNote->isVisible());
    QCOMPARE(kinetics->scansRunning(), 1);  // the held one, still at it

    kinetics->temperatures->setText(QStringLiteral("310"));  // held too: two run
    kinetics->temperatures->setText(QStringLiteral("420,430"));
    QCOMPARE(kinetics->scansRunning(), 2);
    QVERIFY(kinetics->computing());
    held->open = true;
    QVERIFY(settled(kinetics));
    QTRY_COMPARE_WITH_TIMEOUT(kinetics->scansRunning(), 0, 60000);
    QCOMPARE(held->ended.load(), 4);
    QCOMPARE(kinetics->table->rowCount(), 2);
    QCOMPARE(cell(kinetics, 0, 0), QStringLiteral("420.0"));
    QCOMPARE(kinetics->scan().points.at(1).temperatureK, 430.0);
    QVERIFY(kinetics->exportable());
}

// The window closed, then the main window gone, each while a scan runs: the scans end on their
// threads and hand over to nobody (under the sanitizer build, a use after free fails here).
void TestKineticsWindow::closingDuringAScanLeavesItToEnd() {
    const auto held = std::make_shared<HeldScans>(350.0);
    const auto release = qScopeGuard([gate = held.get()] { gate->open = true; });
    {
        Kinetra window;
        QVERIFY(loadS1(window));
        QPointer<KineticsWindow> kinetics = openKinetics(window);
        QVERIFY(kinetics);
        kinetics->scanFunction = holding(held);
        kinetics->temperatures->setText(QStringLiteral("300"));
        QVERIFY(kinetics->computing());
        kinetics->close();
        QTRY_VERIFY(!kinetics);

        KineticsWindow* again = openKinetics(window);
        QVERIFY(again);
        again->scanFunction = holding(held);
        again->temperatures->setText(QStringLiteral("310"));
        QVERIFY(again->computing());
    }
    held->open = true;
    QTRY_COMPARE_WITH_TIMEOUT(held->ended.load(), 2, 60000);
    // Each thread lets go of its scan function once it has handed over.
    QTRY_COMPARE_WITH_TIMEOUT(held.use_count(), 1L, 60000);
    QCoreApplication::processEvents();
}

// Two projects one after the other, each window open: between the second's opening and its
// results, nothing of the first is shown, greyed or exported.
void TestKineticsWindow::anotherProjectLeavesNothingOfTheLast() {
    QTemporaryDir dir;
    const QString first = writeProject(dir, QStringLiteral("first.toml"), s1Project());
    const QString second = writeProject(
        dir, QStringLiteral("second.toml"),
        s1Project().replace("temperatures = [298.15, 600.0]", "temperatures = [350.0]"));
    Kinetra window;
    QVERIFY(window.openProject(first));
    QTest::mouseClick(runButton(window), Qt::LeftButton);
    QCOMPARE(window.Ejecuciones.size(), std::size_t(1));
    KineticsWindow* kinetics = openKinetics(window);
    ThermochemistryWindow* thermo = openThermo(window);
    QVERIFY(kinetics && thermo && thermoSettled(thermo));
    window.energy_profile();
    auto* profile = analysisWindow<EnergyProfileWindow>(window);
    QVERIFY(profile);
    QCOMPARE(kinetics->table->rowCount(), 2);
    QCOMPARE(thermo->results().size(), std::size_t(2));
    QCOMPARE(profile->currentRun(), 0);

    // The second project's scan held, to look at the windows before it ends.
    const auto held = std::make_shared<HeldScans>(400.0);
    const auto release = qScopeGuard([gate = held.get()] { gate->open = true; });
    kinetics->scanFunction = holding(held);
    QVERIFY(window.openProject(second));
    QVERIFY(kinetics->computing());
    QCOMPARE(kinetics->table->rowCount(), 0);
    QVERIFY(kinetics->scan().points.empty() && kinetics->fits->text().isEmpty());
    QVERIFY(!kinetics->stale() && !kinetics->exportTableButton->isEnabled());
    kinetics->plotView->repaint();
    QVERIFY(texts(kinetics->plotView->lastTexts).join(' ').contains("Nothing to draw"));
    for (const ThermoResult& r : thermo->results()) QCOMPARE(r.temperatureK, 350.0);
    QCOMPARE(profile->runChooser->count(), 0);
    QCOMPARE(profile->currentRun(), -1);
    QVERIFY(!profile->exportButton->isEnabled());

    held->open = true;
    QVERIFY(settled(kinetics) && thermoSettled(thermo));
    QCOMPARE(kinetics->table->rowCount(), 1);
    QCOMPARE(cell(kinetics, 0, 0), QStringLiteral("350.0"));
    QVERIFY(kinetics->exportable());
    QCOMPARE(thermo->results().size(), std::size_t(1));
    QCOMPARE(thermo->results().at(0).temperatureK, 350.0);

    // A run of the second project is listed under the session's number.
    QTest::mouseClick(runButton(window), Qt::LeftButton);
    QCOMPARE(profile->runChooser->count(), 1);
    QVERIFY(profile->runChooser->itemText(0).startsWith(QLatin1String("Run 2")));
}

QTEST_MAIN(TestKineticsWindow)
#include "TestKineticsWindow.moc"
