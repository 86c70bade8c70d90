// SPDX-License-Identifier: MIT
// View > Species thermochemistry...: the menu entry, the list of loaded rows, the numbers
// against what Gaussian printed and against hand values, input errors on the message line,
// copy and CSV export, and a look at the window.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>
#include <cmath>

#include "KinetraFixture.h"
#include "widgets/ScreenFit.h"

using namespace kinetra;
using namespace kinetra::test;

namespace {

using Window = ThermochemistryWindow;

QAction* viewAction(const Kinetra& window, const QString& text, int* position = nullptr) {
    for (QAction* menu : window.master->menuBar()->actions())
        if (menu->text() == QLatin1String("View")) {
            const QList<QAction*> actions = menu->menu()->actions();
            for (int i = 0; i < actions.size(); ++i)
                if (actions[i]->text() == text) {
                    if (position) *position = i;
                    return actions[i];
                }
        }
    return nullptr;
}

// The latest computation has arrived: the window computes on a worker thread. The bound is
// generous, a guard against a hang and never a measure of speed.
bool settled(const Window* thermo) {
    return QTest::qWaitFor([thermo] { return !thermo->computing(); }, 60000);
}

// Opened, with its first table shown.
Window* openThermo(Kinetra& window) {
    viewAction(window, QStringLiteral("Species thermochemistry..."))->trigger();
    Window* thermo = analysisWindow<ThermochemistryWindow>(window);
    if (!thermo || !QTest::qWaitForWindowExposed(thermo) || !settled(thermo)) return nullptr;
    return thermo;
}

// The row the window shows for `role`, chosen in its list, its table computed; false when the
// role is not listed.
bool choose(Window* thermo, Role role) {
    const int index = thermo->speciesChooser->findData(static_cast<int>(roleIndex(role)));
    if (index < 0) return false;
    thermo->speciesChooser->setCurrentIndex(index);
    return settled(thermo);
}

// Types `text` into `box` and presses Enter, as the user would, and waits for the table.
void type(QLineEdit* box, const QString& text, bool enter = true) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    if (!enter) return;
    QTest::keyClick(box, Qt::Key_Return);
    if (const auto* thermo = qobject_cast<const Window*>(box->window())) QVERIFY(settled(thermo));
}

double cell(const Window* thermo, int row, int column) {
    const QAbstractItemModel* model = thermo->table->model();
    return model->data(model->index(row, column), Qt::UserRole).toDouble();
}

QStringList listed(const Window* thermo) {
    QStringList items;
    for (int i = 0; i < thermo->speciesChooser->count(); ++i)
        items << thermo->speciesChooser->itemText(i);
    return items;
}

QStringList panelTexts(const Window* thermo) {
    QStringList texts;
    for (const QLabel* label : thermo->printedPanel->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// What the user sees after coming back from the main window.
void comeBack(Window* thermo) {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(thermo, &activate);
    QVERIFY(settled(thermo));
}

}  // namespace

class TestThermochemistryWindow : public QObject {
    Q_OBJECT
private slots:
    // Each test a new session: no window opens where an earlier test left it.
    void init() { rememberedPlaces().clear(); }
    void cleanup() { QVERIFY(noWindowLeft()); }
    void menuEntryFollowsEnergyProfile();
    void withoutAFileTheWindowSaysToBrowse();
    void listsTheLoadedRowsAndFollowsThem();
    void matchesWhatGaussianPrinted_data();
    void matchesWhatGaussianPrinted();
    void contributionsMatchTheJobsTable();
    void oneMolarRaisesGByRTLn24();
    void lowModeChoiceReachesTheQhColumns();
    void badInputIsNamedOnTheMessageLine_data();
    void badInputIsNamedOnTheMessageLine();
    void jobWithoutThermochemistryIsNamed();
    void copiesAndExportsTheTable();
    void failedExportIsShownAndWritesNothing();
    void looksFinished();
    void takesTheProjectsSinglePoint();
    void anEnergyJobOfAnotherMoleculeLeavesNoTable();
    void takesTheProjectsOptions();
    void computesOffTheWindowTheLatestEditWinning();
    void showsAConformerEnsembleAndItsMembers();
    void anEnsembleOfTwoMoleculesLeavesNoTable();
};

void TestThermochemistryWindow::menuEntryFollowsEnergyProfile() {
    Kinetra window;
    int profileAt = -1;
    int thermoAt = -1;
    QVERIFY(viewAction(window, QStringLiteral("Energy profile..."), &profileAt));
    QAction* action = viewAction(window, QStringLiteral("Species thermochemistry..."), &thermoAt);
    QVERIFY(action);
    QVERIFY(thermoAt > profileAt);
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));

    Window* thermo = openThermo(window);
    QVERIFY(thermo);
    QVERIFY(!thermo->isModal());
    QCOMPARE(openThermo(window), thermo);
}

void TestThermochemistryWindow::withoutAFileTheWindowSaysToBrowse() {
    Kinetra window;
    Window* thermo = openThermo(window);
    QCOMPARE(thermo->speciesChooser->count(), 0);
    QCOMPARE(thermo->table->model()->rowCount(), 0);
    QVERIFY(!thermo->exportButton->isEnabled());
    QVERIFY(thermo->messageLine->summary().contains("Browse"));
}

// Rows without a file are not listed; a row loaded, replaced or cleared while the window is
// open shows once the user comes back to the window.
void TestThermochemistryWindow::listsTheLoadedRowsAndFollowsThem() {
    Kinetra window;
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    browse(window.trasition_rate, dataFile("s1_ts1_freq.out"));
    Window* thermo = openThermo(window);
    QCOMPARE(listed(thermo),
             QStringList({"React-1: s1_ch4_freq.out", "Transition state: s1_ts1_freq.out"}));
    QVERIFY(choose(thermo, Role::TransitionState));
    QVERIFY(std::abs(cell(thermo, 0, Window::kG) - -96.280050) < 1e-6);

    browse(window.Product_1, dataFile("s1_ch3_freq.out"));
    browse(window.trasition_rate, dataFile("s1_nh3_freq.out"));
    comeBack(thermo);
    QCOMPARE(listed(thermo),
             QStringList({"React-1: s1_ch4_freq.out", "Transition state: s1_nh3_freq.out",
                          "Product-1: s1_ch3_freq.out"}));
    // The same row stays chosen and shows its new job.
    QCOMPARE(thermo->currentRole(), std::optional<Role>(Role::TransitionState));
    QVERIFY(std::abs(cell(thermo, 0, Window::kG) - -56.514936) < 1e-6);

    window.trasition_rate->clear();
    window.React_1->clear();
    comeBack(thermo);
    QCOMPARE(listed(thermo), QStringList({"Product-1: s1_ch3_freq.out"}));
    QVERIFY(std::abs(cell(thermo, 0, Window::kG) - -39.797086) < 1e-6);
    window.Product_1->clear();
    comeBack(thermo);
    QCOMPARE(thermo->table->model()->rowCount(), 0);
    QVERIFY(thermo->messageLine->summary().contains("Browse"));
}

void TestThermochemistryWindow::matchesWhatGaussianPrinted_data() {
    // Each file's "Sum of electronic and ..." lines at 298.15 K and 1 atm.
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("sumZpe");
    QTest::addColumn<double>("enthalpy");
    QTest::addColumn<double>("freeEnergy");
    QTest::newRow("CH4") << "s1_ch4_freq.out" << -40.438407 << -40.434596 << -40.455716;
    QTest::newRow("CH3, doublet") << "s1_ch3_freq.out" << -39.779000 << -39.775003 << -39.797086;
    QTest::newRow("TS, one imaginary")
        << "s1_ts1_freq.out" << -96.253744 << -96.248094 << -96.280050;
}

void TestThermochemistryWindow::matchesWhatGaussianPrinted() {
    QFETCH(QString, file);
    QFETCH(double, sumZpe);
    QFETCH(double, enthalpy);
    QFETCH(double, freeEnergy);
    Kinetra window;
    browse(window.product_2, dataFile(qPrintable(file)));
    Window* thermo = openThermo(window);
    QCOMPARE(thermo->temperaturesEdit->text(), QStringLiteral("298.15"));
    QCOMPARE(thermo->table->model()->rowCount(), 1);
    QCOMPARE(cell(thermo, 0, Window::kT), 298.15);
    QVERIFY(std::abs(cell(thermo, 0, Window::kE) + cell(thermo, 0, Window::kZpe) - sumZpe) < 1e-6);
    QVERIFY(std::abs(cell(thermo, 0, Window::kH) - enthalpy) < 1e-6);
    QVERIFY(std::abs(cell(thermo, 0, Window::kG) - freeEnergy) < 1e-6);
    QVERIFY(std::abs(cell(thermo, 0, Window::kH) - cell(thermo, 0, Window::kTs) - freeEnergy) <
            1e-6);
    // The panel beside shows the printed lines as printed.
    const QString printedG = QString::number(freeEnergy, 'f', 6);
    QVERIFY2(panelTexts(thermo).contains(printedG), qPrintable(panelTexts(thermo).join(" | ")));
    QVERIFY(thermo->sourceLabel->text().contains(file));
}

// CH4's contributions at the second of three temperatures, chosen in the table, against the
// job's "E (Thermal) / CV / S" table.
void TestThermochemistryWindow::contributionsMatchTheJobsTable() {
    Kinetra window;
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    Window* thermo = openThermo(window);
    // Typing alone is taken once it pauses, without Enter.
    type(thermo->temperaturesEdit, QStringLiteral("200:1000:100"), false);
    QTRY_COMPARE(thermo->table->model()->rowCount(), 9);
    QCOMPARE(cell(thermo, 8, Window::kT), 1000.0);
    type(thermo->temperaturesEdit, QStringLiteral("250,298.15,350"));
    QCOMPARE(thermo->table->model()->rowCount(), 3);
    thermo->table->selectRow(1);
    QVERIFY(thermo->contributionsHeading->text().contains("298.15 K"));
    const double printed[5][3] = {{30.058, 6.447, 44.450},
                                  {0.000, 0.000, 0.000},
                                  {0.889, 2.981, 34.261},
                                  {0.889, 2.981, 10.107},
                                  {28.281, 0.486, 0.082}};
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column) {
            const double shown =
                thermo->contributions->item(row, column)->data(Qt::UserRole).toDouble();
            QVERIFY2(
                std::abs(shown - printed[row][column]) < 5.1e-4,
                qPrintable(QStringLiteral("row %1 column %2: %3").arg(row).arg(column).arg(shown)));
        }
    QCOMPARE(thermo->contributions->item(0, 2)->text(), QStringLiteral("44.450"));
}

// The gas at 1 mol/L instead of 1 atm: G rises by RT ln(24.4654), 1.894 kcal/mol at 298.15 K
// (0.0030188 hartree, by hand), and H does not move.
void TestThermochemistryWindow::oneMolarRaisesGByRTLn24() {
    Kinetra window;
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    Window* thermo = openThermo(window);
    const double atmG = cell(thermo, 0, Window::kG);
    const double atmH = cell(thermo, 0, Window::kH);
    QTest::mouseClick(thermo->oneMolarBox, Qt::LeftButton);
    QVERIFY(settled(thermo));
    QVERIFY(thermo->oneMolarBox->isChecked());
    QVERIFY(!thermo->pressureEdit->isEnabled());
    QVERIFY(std::abs(cell(thermo, 0, Window::kG) - atmG - 0.0030188) < 2e-6);
    QCOMPARE(cell(thermo, 0, Window::kH), atmH);

    // The job's values bring 1 atm back.
    QTest::mouseClick(thermo->jobValuesButton, Qt::LeftButton);
    QVERIFY(settled(thermo));
    QVERIFY(!thermo->oneMolarBox->isChecked());
    QCOMPARE(cell(thermo, 0, Window::kG), atmG);
}

// With harmonic low modes the qh columns are the harmonic ones; the largest cutoff taken, 1000
// cm-1, near CH4's lowest mode (1355 cm-1), makes Grimme's entropy and Head-Gordon's enthalpy
// differ from them, each chooser acting on its own column alone.
void TestThermochemistryWindow::lowModeChoiceReachesTheQhColumns() {
    Kinetra window;
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    Window* thermo = openThermo(window);
    // The thermo command's pairing is where the window starts.
    QCOMPARE(thermo->entropyChooser->currentText(), QStringLiteral("Grimme quasi-RRHO"));
    QCOMPARE(thermo->enthalpyChooser->currentText(), QStringLiteral("Head-Gordon quasi-harmonic"));
    thermo->entropyChooser->setCurrentIndex(0);
    thermo->enthalpyChooser->setCurrentIndex(0);
    QVERIFY(settled(thermo));
    QVERIFY(!thermo->cutoffEdit->isEnabled());
    QCOMPARE(cell(thermo, 0, Window::kQhG), cell(thermo, 0, Window::kG));
    QCOMPARE(cell(thermo, 0, Window::kQhH), cell(thermo, 0, Window::kH));

    thermo->entropyChooser->setCurrentIndex(1);  // Grimme
    QVERIFY(thermo->cutoffEdit->isEnabled());
    type(thermo->cutoffEdit, QStringLiteral("1000"));
    QVERIFY(std::abs(cell(thermo, 0, Window::kQhG) - cell(thermo, 0, Window::kG)) > 1e-5);
    QCOMPARE(cell(thermo, 0, Window::kQhH), cell(thermo, 0, Window::kH));
    thermo->entropyChooser->setCurrentIndex(0);
    thermo->enthalpyChooser->setCurrentIndex(1);  // Head-Gordon
    QVERIFY(settled(thermo));
    QCOMPARE(cell(thermo, 0, Window::kQhG), cell(thermo, 0, Window::kG));
    QVERIFY(std::abs(cell(thermo, 0, Window::kQhH) - cell(thermo, 0, Window::kH)) > 1e-5);
    // A cutoff below every mode leaves the harmonic numbers, within the damping's tail.
    thermo->entropyChooser->setCurrentIndex(1);
    type(thermo->cutoffEdit, QStringLiteral("10"));
    QVERIFY(std::abs(cell(thermo, 0, Window::kQhG) - cell(thermo, 0, Window::kG)) < 1e-7);
}

void TestThermochemistryWindow::badInputIsNamedOnTheMessageLine_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");
    QTest::newRow("not a temperature") << "temperatures"
                                       << "hot"
                                       << "Temperatures";
    QTest::newRow("range backwards") << "temperatures"
                                     << "1000:200:100"
                                     << "Temperatures";
    QTest::newRow("zero kelvin") << "temperatures"
                                 << "0"
                                 << "Temperatures";
    QTest::newRow("no temperature") << "temperatures"
                                    << ""
                                    << "Temperatures";
    QTest::newRow("negative pressure") << "pressure"
                                       << "-1"
                                       << "Pressure";
    QTest::newRow("pressure text") << "pressure"
                                   << "one"
                                   << "Pressure";
    QTest::newRow("empty cutoff") << "cutoff"
                                  << ""
                                  << "Cutoff";
    QTest::newRow("zero scale") << "scale"
                                << "0"
                                << "Frequency scale";
}

// The box is named with what to type; the table is emptied, never left showing numbers of
// other input; mending the box brings the numbers back. No dialog opens.
void TestThermochemistryWindow::badInputIsNamedOnTheMessageLine() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, said);
    Kinetra window;
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    Window* thermo = openThermo(window);
    QLineEdit* edit = box == "temperatures" ? thermo->temperaturesEdit
                      : box == "pressure"   ? thermo->pressureEdit
                      : box == "cutoff"     ? thermo->cutoffEdit
                                            : thermo->scaleEdit;
    const QString good = edit->text();
    ModalWatcher closer([](QWidget* modal, int) { modal->close(); });
    type(edit, text);
    QCOMPARE(thermo->messageLine->severity(), std::optional<Severity>(Severity::Error));
    const QString summary = thermo->messageLine->summary();
    QVERIFY2(summary.startsWith("Error: " + said + ":"), qPrintable(summary));
    QVERIFY2(summary.contains("type"), qPrintable(summary));
    QCOMPARE(thermo->table->model()->rowCount(), 0);
    QVERIFY(!thermo->exportButton->isEnabled() && !thermo->copyButton->isEnabled());
    QVERIFY(!thermo->contributions->item(0, 0) ||
            thermo->contributions->item(0, 0)->text() == QStringLiteral("-"));

    type(edit, good);
    QCOMPARE(thermo->messageLine->severity(), std::nullopt);
    QVERIFY(std::abs(cell(thermo, 0, Window::kG) - -40.455716) < 1e-6);
    QCOMPARE(closer.seen, 0);
}

// A single-point job (windows_build_b2plyp.log) has no block: the row is listed, the line says
// why nothing is shown and what to load, and the other rows still work.
void TestThermochemistryWindow::jobWithoutThermochemistryIsNamed() {
    Kinetra window;
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    browse(window.React_2, dataFile("windows_build_b2plyp.log"));
    QVERIFY(window.React_2->get_Estructura_Seleccionada());
    Window* thermo = openThermo(window);
    QVERIFY(choose(thermo, Role::React2));
    const QString summary = thermo->messageLine->summary();
    QVERIFY2(summary.startsWith("Error: React-2 (windows_build_b2plyp.log):"), qPrintable(summary));
    QVERIFY2(summary.contains("no thermochemistry block"), qPrintable(summary));
    QVERIFY2(thermo->messageLine->fullList().contains("frequency job"),
             qPrintable(thermo->messageLine->fullList()));
    QCOMPARE(thermo->table->model()->rowCount(), 0);
    QVERIFY(!thermo->temperaturesEdit->isEnabled());
    QVERIFY(!thermo->exportButton->isEnabled());
    QVERIFY(panelTexts(thermo).contains("No thermochemistry block."));

    QVERIFY(choose(thermo, Role::React1));
    QCOMPARE(thermo->messageLine->severity(), std::nullopt);
    QVERIFY(thermo->temperaturesEdit->isEnabled());
    QVERIFY(std::abs(cell(thermo, 0, Window::kG) - -40.455716) < 1e-6);
}

void TestThermochemistryWindow::copiesAndExportsTheTable() {
    QTemporaryDir dir;
    Kinetra window;
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    Window* thermo = openThermo(window);
    type(thermo->temperaturesEdit, QStringLiteral("298.15,500"));

    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(thermo->copyButton, Qt::LeftButton);
    const QStringList copied = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(copied.size(), 3);
    QVERIFY(copied[0].startsWith("T (K)\tE (hartree)"));
    QCOMPARE(copied[1].split('\t').value(Window::kG), QStringLiteral("-40.455716"));

    QString suggested;
    thermo->chooseExportFile = [&](QWidget*, const QString& name) {
        suggested = name;
        return dir.filePath(QStringLiteral("ch4.csv"));
    };
    QTest::mouseClick(thermo->exportButton, Qt::LeftButton);
    QCOMPARE(suggested, QStringLiteral("s1_ch4_freq-thermo.csv"));
    QFile file(dir.filePath(QStringLiteral("ch4.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY(lines[0].startsWith("T (K),E (hartree),ZPE (hartree)"));
    const QList<QByteArray> first = lines[1].split(',');
    QCOMPARE(first.size(), int(Window::kColumns));
    QCOMPARE(first[Window::kT], QByteArray("298.15"));
    QVERIFY(std::abs(first[Window::kG].toDouble() - -40.455716) < 1e-6);
    QCOMPARE(lines[2].split(',')[Window::kT], QByteArray("500.0"));
}

void TestThermochemistryWindow::failedExportIsShownAndWritesNothing() {
    QTemporaryDir dir;
    Kinetra window;
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    Window* thermo = openThermo(window);
    const QString path = dir.filePath(QStringLiteral("missing-folder/ch4.csv"));
    thermo->chooseExportFile = [&](QWidget*, const QString&) { return path; };
    QTest::mouseClick(thermo->exportButton, Qt::LeftButton);
    QVERIFY2(thermo->messageLine->summary().startsWith("Error: Export CSV:"),
             qPrintable(thermo->messageLine->summary()));
    QVERIFY(!QFile::exists(path));
}

// Every label shows its whole text at the smallest and the usual size; the picture is kept for
// a look by eye.
void TestThermochemistryWindow::looksFinished() {
    Kinetra window;
    QVERIFY(loadS1(window));
    Window* thermo = openThermo(window);
    QVERIFY(choose(thermo, Role::TransitionState));
    type(thermo->temperaturesEdit, QStringLiteral("200:1000:100"));
    const QSize usual = thermo->size();
    for (const QSize size : {thermo->minimumSize(), usual}) {
        thermo->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(thermo));
        QCoreApplication::processEvents();
        QStringList clipped;
        for (const QLabel* label : thermo->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(thermo) || label->wordWrap() || label == thermo->messageLine)
                continue;
            if (label->width() < label->sizeHint().width() ||
                label->height() < label->sizeHint().height())
                clipped << label->text();
        }
        for (int column = 0; column < Window::kColumns; ++column)
            if (thermo->table->columnWidth(column) <
                thermo->table->horizontalHeader()->sectionSizeHint(column))
                clipped << thermo->table->model()->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(" | ")));
        const QString name = QStringLiteral("%1/kinetra-species-thermo-%2.png")
                                 .arg(QDir::tempPath())
                                 .arg(size.width());
        QVERIFY(thermo->grab().save(name));
    }
    thermo->tabs->setCurrentIndex(1);
    QVERIFY(thermo->grab().save(QDir::tempPath() + "/kinetra-species-thermo-contributions.png"));
    thermo->tabs->setCurrentIndex(0);
    type(thermo->temperaturesEdit, QStringLiteral("200:1000"));
    QVERIFY(thermo->messageLine->isVisible());
    QVERIFY(thermo->grab().save(QDir::tempPath() + "/kinetra-species-thermo-error.png"));
}

// A project's energy file gives its species the single point's electronic energy: E is the
// single point's printed "SCF Done" (two_jobs_second_single_point.log, job 1), and G the
// frequency job's printed free energy (s2_c2h6_freq.out, -79.716903) moved by the single point
// minus its printed E(B2PLYPD3) (-79.76892706382). A row given another file drops it.
void TestThermochemistryWindow::takesTheProjectsSinglePoint() {
    QTemporaryDir dir;
    const QByteArray data(KINETRA_TEST_DATA);
    const QString path = writeLog(
        dir, QStringLiteral("sp.toml"),
        "[species.ethane]\nfile = \"" + data + "/s2_c2h6_freq.out\"\nenergy = \"" + data +
            "/two_jobs_second_single_point.log\"\nenergy_job = 1\n[species.ts2]\nfile = \"" + data +
            "/s2_ts2_freq.out\"\nenergy = \"" + data +
            "/s2_ts2_freq.out\"\n[[step]]\nname = \"sp\"\nreactants = [\"ethane\"]\n"
            "ts = \"ts2\"\n");
    Kinetra window;
    QVERIFY(window.openProject(path));
    Window* thermo = openThermo(window);
    QVERIFY(choose(thermo, Role::React1));
    QCOMPARE(thermo->speciesChooser->currentText(),
             QStringLiteral("React-1: s2_c2h6_freq.out + single point "
                            "two_jobs_second_single_point.log, job 1"));
    QVERIFY2(thermo->sourceLabel->text().contains("single point two_jobs_second_single_point.log"),
             qPrintable(thermo->sourceLabel->text()));
    QCOMPARE(cell(thermo, 0, Window::kE), -79.8583990481);
    const double g = -79.716903 + (-79.8583990481 - -79.76892706382);
    QVERIFY2(std::abs(cell(thermo, 0, Window::kG) - g) < 2e-5,
             qPrintable(QString::number(cell(thermo, 0, Window::kG), 'f', 7)));
    thermo->resize(thermo->minimumSize());
    QVERIFY(thermo->grab().save(QDir::tempPath() + "/kinetra-species-thermo-single-point.png"));

    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    thermo->refreshSpecies();
    QVERIFY(choose(thermo, Role::React1));
    QVERIFY(!thermo->speciesChooser->currentText().contains("single point"));
    QVERIFY(!thermo->sourceLabel->text().contains("single point"));
}

// A project whose transition state takes its single point from a methane job: choosing it says
// energy-file-mismatch on the message line, as an error, and the ethane table shown before it
// goes: it once stayed, under the transition state's name, and was exported as such.
void TestThermochemistryWindow::anEnergyJobOfAnotherMoleculeLeavesNoTable() {
    QTemporaryDir dir;
    const QByteArray data(KINETRA_TEST_DATA);
    const QString path =
        writeLog(dir, QStringLiteral("mismatch.toml"),
                 "[species.ethane]\nfile = \"" + data +
                     "/s2_c2h6_freq.out\"\n[species.ts2]\n"
                     "file = \"" +
                     data + "/s2_ts2_freq.out\"\nenergy = \"" + data +
                     "/s1_ch4_freq.out\"\n[[step]]\nname = \"sp\"\nreactants = [\"ethane\"]\n"
                     "ts = \"ts2\"\n");
    Kinetra window;
    QVERIFY(window.openProject(path));
    Window* thermo = openThermo(window);
    QVERIFY(choose(thermo, Role::React1));
    QCOMPARE(thermo->results().size(), std::size_t{1});
    const double ethaneG = cell(thermo, 0, Window::kG);
    QVERIFY(std::isfinite(ethaneG));

    QVERIFY(choose(thermo, Role::TransitionState));
    QCOMPARE(thermo->messageLine->severity(), std::optional(Severity::Error));
    QString said;
    for (const Notice& notice : thermo->messageLine->notices())
        said += QString::fromStdString(notice.text) + u'\n';
    QVERIFY2(said.contains("s1_ch4_freq.out is not the molecule of s2_ts2_freq.out"),
             qPrintable(said));
    QVERIFY(thermo->results().empty());
    QCOMPARE(thermo->table->model()->rowCount(), 0);
    QVERIFY(!thermo->exportButton->isEnabled() && !thermo->copyButton->isEnabled());
    // Another temperature typed computes nothing while the error stands.
    type(thermo->temperaturesEdit, QStringLiteral("500"));
    QVERIFY(thermo->results().empty());
    QCOMPARE(thermo->messageLine->severity(), std::optional(Severity::Error));

    // Back to ethane: its table again.
    QVERIFY(choose(thermo, Role::React1));
    QCOMPARE(cell(thermo, 0, Window::kT), 500.0);
    QVERIFY(thermo->exportButton->isEnabled());
}

// The step's temperatures, low-mode choices, cutoff and scale reach the window's controls, and
// the scale reaches the numbers: the zero-point energy is linear in the frequencies, so 0.97
// gives 0.97 times the one at the job's own factor (1, s2_c2h6_freq.out scales nothing).
void TestThermochemistryWindow::takesTheProjectsOptions() {
    QTemporaryDir dir;
    const QByteArray data(KINETRA_TEST_DATA);
    const QString path = writeLog(dir, QStringLiteral("options.toml"),
                                  "[defaults]\ntemperatures = [300.0, 400.0]\nqrrho = \"grimme\"\n"
                                  "qh_enthalpy = \"head-gordon\"\ncutoff = 50.0\nscale = 0.97\n"
                                  "[species.ethane]\nfile = \"" +
                                      data +
                                      "/s2_c2h6_freq.out\"\n[species.ts2]\n"
                                      "file = \"" +
                                      data +
                                      "/s2_ts2_freq.out\"\n[[step]]\nname = \"opts\"\n"
                                      "reactants = [\"ethane\"]\nts = \"ts2\"\n");
    Kinetra window;
    Window* thermo = openThermo(window);  // open before the project: it follows the opening
    QVERIFY(thermo);
    QVERIFY(window.openProject(path));
    QVERIFY(choose(thermo, Role::React1));
    QCOMPARE(thermo->temperaturesEdit->text(), QStringLiteral("300,400"));
    QCOMPARE(thermo->entropyChooser->currentText(), QStringLiteral("Grimme quasi-RRHO"));
    QCOMPARE(thermo->enthalpyChooser->currentText(), QStringLiteral("Head-Gordon quasi-harmonic"));
    QCOMPARE(thermo->cutoffEdit->text(), QStringLiteral("50.0"));
    QVERIFY(thermo->cutoffEdit->isEnabled());
    QCOMPARE(thermo->scaleEdit->text(), QStringLiteral("0.97"));
    QCOMPARE(thermo->results().size(), std::size_t{2});
    QCOMPARE(cell(thermo, 0, Window::kT), 300.0);
    QCOMPARE(cell(thermo, 1, Window::kT), 400.0);
    const double scaledZpe = cell(thermo, 0, Window::kZpe);

    QTest::mouseClick(thermo->jobValuesButton, Qt::LeftButton);
    QVERIFY(settled(thermo));
    QCOMPARE(thermo->scaleEdit->text(), QStringLiteral("1.0"));
    const double ownZpe = cell(thermo, 0, Window::kZpe);
    QVERIFY2(std::abs(scaledZpe / ownZpe - 0.97) < 1e-12,
             qPrintable(QString::number(scaledZpe / ownZpe, 'g', 17)));
}

// A long range typed, then one temperature before the range's table arrives: while it computes
// nothing is exported, and the table shown at the end is the last edit's, whichever order the
// computations end in.
void TestThermochemistryWindow::computesOffTheWindowTheLatestEditWinning() {
    Kinetra window;
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    Window* thermo = openThermo(window);
    QVERIFY(thermo);
    type(thermo->temperaturesEdit, QStringLiteral("10:100000:1"), false);
    QTest::keyClick(thermo->temperaturesEdit, Qt::Key_Return);
    QVERIFY(thermo->computing());  // its result comes through the event loop, not run yet
    QVERIFY(!thermo->exportButton->isEnabled() && !thermo->copyButton->isEnabled());
    QVERIFY(thermo->exportButton->toolTip().contains("Computing"));
    // For a look at the computing note, where the range lasts long enough to show it.
    if (QTest::qWaitFor([thermo] { return thermo->stateNote->isVisible(); }, 1000))
        QVERIFY(thermo->grab().save(QDir::tempPath() + "/kinetra-species-thermo-computing.png"));

    type(thermo->temperaturesEdit, QStringLiteral("298.15"));
    QCOMPARE(thermo->results().size(), std::size_t{1});
    QVERIFY(std::abs(cell(thermo, 0, Window::kG) - -40.455716) < 1e-6);
    QVERIFY(thermo->exportButton->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(thermo->computationsRunning(), 0, 60000);
    QCOMPARE(thermo->results().size(), std::size_t{1});
    QCOMPARE(thermo->table->model()->rowCount(), 1);
}

namespace {

// A project whose reactant is given as `conformers`: its file lists the paths in `members`,
// with s8_ts_conformer_067.log as the step's transition state, at 298.15 K.
QString writeEnsembleProject(const QTemporaryDir& dir, const QStringList& members) {
    const QByteArray data(KINETRA_TEST_DATA);
    QByteArray list;
    for (const QString& member : members)
        list += (list.isEmpty() ? "\"" : ", \"") + data + "/" + member.toUtf8() + "\"";
    return writeLog(dir, QStringLiteral("ensemble.toml"),
                    "[defaults]\ntemperatures = [298.15]\n[species.ethanol]\nconformers = [" +
                        list + "]\n[species.ts]\nfile = \"" + data +
                        "/s8_ts_conformer_067.log\"\n[[step]]\nname = \"e\"\n"
                        "reactants = [\"ethanol\"]\nts = \"ts\"\n");
}

}  // namespace

// Two ethanol conformers, by hand from Gaussian's printed free energies (-152.063588 and
// -152.063323 hartree at 298.15 K): the weight of 061 is 0.569709 and the ensemble's G
// -152.0641192. The table shows the ensemble, not the first conformer that the row holds, and
// lists both members with their printed G and weights; the transition state, one file, shows
// no members.
void TestThermochemistryWindow::showsAConformerEnsembleAndItsMembers() {
    QTemporaryDir dir;
    const QString path =
        writeEnsembleProject(dir, {QStringLiteral("s8_ethanol_conformer_061.log"),
                                   QStringLiteral("s8_ethanol_conformer_180.log")});
    Kinetra window;
    QVERIFY(window.openProject(path));
    Window* thermo = openThermo(window);
    QVERIFY(thermo);
    QVERIFY(choose(thermo, Role::React1));
    QVERIFY2(thermo->speciesChooser->currentText().contains("ensemble of 2 conformers"),
             qPrintable(thermo->speciesChooser->currentText()));
    QVERIFY2(thermo->sourceLabel->text().contains("an ensemble of 2 conformers"),
             qPrintable(thermo->sourceLabel->text()));
    QCOMPARE(thermo->results().size(), std::size_t{1});
    QCOMPARE(cell(thermo, 0, Window::kT), 298.15);
    QVERIFY2(std::abs(cell(thermo, 0, Window::kG) - -152.0641192) < 2e-6,
             qPrintable(QString::number(cell(thermo, 0, Window::kG), 'f', 7)));
    // G = H - T·S holds for the ensemble too, its S carrying the conformational entropy.
    QVERIFY(std::abs(cell(thermo, 0, Window::kH) - cell(thermo, 0, Window::kTs) -
                     cell(thermo, 0, Window::kG)) < 1e-9);

    QVERIFY(thermo->membersPanel->isVisible());
    const QTableWidget* members = thermo->membersPanel->table;
    QCOMPARE(members->rowCount(), 2);
    const double printedG[] = {-152.063588, -152.063323};
    const double weights[] = {0.569709, 1.0 - 0.569709};
    const QString shownWeights[] = {QStringLiteral("0.5697"), QStringLiteral("0.4303")};
    for (int row = 0; row < 2; ++row) {
        QVERIFY(members->item(row, EnsembleMembersPanel::kFile)->text().contains("ethanol"));
        QCOMPARE(members->item(row, EnsembleMembersPanel::kDegeneracy)->text(),
                 QStringLiteral("1"));
        const double g =
            members->item(row, EnsembleMembersPanel::kG)->data(Qt::UserRole).toDouble();
        QVERIFY2(std::abs(g - printedG[row]) < 2e-6, qPrintable(QString::number(g, 'f', 7)));
        const double w =
            members->item(row, EnsembleMembersPanel::kWeight)->data(Qt::UserRole).toDouble();
        QVERIFY2(std::abs(w - weights[row]) < 2e-4, qPrintable(QString::number(w, 'f', 6)));
        QCOMPARE(members->item(row, EnsembleMembersPanel::kWeight)->text(), shownWeights[row]);
    }
    QVERIFY(thermo->membersPanel->title().contains("ensemble of 2 conformers"));
    thermo->resize(thermo->minimumSize());
    QVERIFY(QTest::qWaitForWindowExposed(thermo));
    QVERIFY(thermo->grab().save(QDir::tempPath() + "/kinetra-species-thermo-ensemble-min.png"));
    thermo->resize(1440, 660);
    QCoreApplication::processEvents();
    QVERIFY(thermo->grab().save(QDir::tempPath() + "/kinetra-species-thermo-ensemble.png"));

    QVERIFY(choose(thermo, Role::TransitionState));
    QVERIFY(!thermo->membersPanel->isVisible());
    QVERIFY(std::abs(cell(thermo, 0, Window::kG) - -152.520339) < 2e-6);
}

// An ensemble whose members are not one molecule (an ethanol conformer and a transition state
// of another formula) is an error finding on the message line, and no table is shown.
void TestThermochemistryWindow::anEnsembleOfTwoMoleculesLeavesNoTable() {
    QTemporaryDir dir;
    const QString path = writeEnsembleProject(dir, {QStringLiteral("s8_ethanol_conformer_061.log"),
                                                    QStringLiteral("s8_ts_conformer_067.log")});
    Kinetra window;
    QVERIFY(window.openProject(path));
    Window* thermo = openThermo(window);
    QVERIFY(thermo);
    QVERIFY(choose(thermo, Role::React1));
    QCOMPARE(thermo->messageLine->severity(), std::optional(Severity::Error));
    QString said;
    for (const Notice& notice : thermo->messageLine->notices())
        said += QString::fromStdString(notice.text) + u'\n';
    QVERIFY2(said.contains("s8_ts_conformer_067.log"), qPrintable(said));
    QVERIFY(thermo->results().empty());
    QCOMPARE(thermo->table->model()->rowCount(), 0);
    QVERIFY(!thermo->exportButton->isEnabled());
    QVERIFY(thermo->grab().save(QDir::tempPath() + "/kinetra-species-thermo-ensemble-error.png"));
}

QTEST_MAIN(TestThermochemistryWindow)
#include "TestThermochemistryWindow.moc"
