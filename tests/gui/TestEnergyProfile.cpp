// SPDX-License-Identifier: MIT
// View > Energy profile...: the menu entry, the window with no run and with runs, the run list
// following the session, nothing clipped at the smallest size, export and copy.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QXmlStreamReader>
#include <QtTest>

#include "KinetraFixture.h"
#include "PictureChecks.h"
#include "text/NumberText.h"
#include "widgets/ScreenFit.h"

using namespace kinetra;
using namespace kinetra::test;

namespace {

// Answers null when the entry is missing. The text must match exactly, dots included.
QAction* profileAction(const Kinetra& window) {
    for (QAction* menu : window.master->menuBar()->actions())
        if (menu->text() == QLatin1String("View"))
            for (QAction* action : menu->menu()->actions())
                if (action->text() == QLatin1String("Energy profile...")) return action;
    return nullptr;
}

// The window is looked up afresh after the trigger and null is answered when there is none or it
// is not exposed in time. The session keeps one such window, so calling this again hands back the
// one already open.
EnergyProfileWindow* openProfile(Kinetra& window) {
    profileAction(window)->trigger();
    // Painting starts only once the window is on screen.
    if (!analysisWindow<EnergyProfileWindow>(window) ||
        !QTest::qWaitForWindowExposed(analysisWindow<EnergyProfileWindow>(window)))
        return nullptr;
    return analysisWindow<EnergyProfileWindow>(window);
}

// Starts a run as a user would. The title is set first because it is what tells the runs apart in
// the run list. The callers look at the outcome straight after, whether the run succeeds or fails.
void runWithTitle(Kinetra& window, const QString& title) {
    window.Title->setText(title);
    QTest::mouseClick(runButton(window), Qt::LeftButton);
}

// Reads what the last paint left behind, so after a change the caller has to repaint the view
// first or it gets the old texts.
QStringList texts(const PlotView* view) {
    QStringList all;
    for (const TextBox& box : view->lastTexts) all << box.text;
    return all;
}

}  // namespace

class TestEnergyProfile : public QObject {
    Q_OBJECT
private slots:
    // Each test a new session: no window opens where an earlier test left it.
    void init() { rememberedPlaces().clear(); }
    // By now the test's own Kinetra is destroyed, so a window that outlives its session fails the
    // test that opened it.
    void cleanup() { QVERIFY(noWindowLeft()); }
    void viewMenuSitsBetweenFileAndHelp();
    void withoutARunTheWindowSaysSo();
    void followsTheRunsOfTheSession();
    void leavesTheHistoryWhenClosed();
    void namesSpeciesOfEqualFileNamesApart();
    void nothingIsClippedAtTheSmallestSize();
    void exportsPngAndSvg_data();
    void exportsPngAndSvg();
    void failedExportIsShownAndWritesNothing();
    void copiesThePicture();
};

void TestEnergyProfile::viewMenuSitsBetweenFileAndHelp() {
    Kinetra window;
    QStringList menus;
    for (QAction* menu : window.master->menuBar()->actions()) menus << menu->text();
    // The whole list is compared, so a moved, renamed or additional menu fails too.
    QCOMPARE(menus, QStringList({"File", "View", "help"}));
    QAction* action = profileAction(window);
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
}

void TestEnergyProfile::withoutARunTheWindowSaysSo() {
    Kinetra window;
    EnergyProfileWindow* profile = openProfile(window);
    QVERIFY(profile);
    QVERIFY(profile->isVisible());
    QVERIFY(!profile->isModal());
    // -1 means that no run is shown; runs are counted from 0.
    QCOMPARE(profile->currentRun(), -1);
    QVERIFY(!profile->exportButton->isEnabled());
    QVERIFY(!profile->copyButton->isEnabled());
    profile->profileView->repaint();
    QVERIFY(texts(profile->profileView).join(' ').contains("No run yet"));

    // A second call raises the same window.
    QCOMPARE(openProfile(window), profile);
}

void TestEnergyProfile::followsTheRunsOfTheSession() {
    Kinetra window;
    QVERIFY(loadS1(window));
    runWithTitle(window, QStringLiteral("first"));
    EnergyProfileWindow* profile = openProfile(window);
    QCOMPARE(profile->runChooser->count(), 1);
    QCOMPARE(profile->currentRun(), 0);
    QVERIFY(profile->exportButton->isEnabled());

    // The levels shown are the run's own values, with the files' names.
    profile->profileView->repaint();
    const Ejecucion& run = *window.Ejecuciones[0].run;
    const QStringList shown = texts(profile->profileView);
    // List contains() wants an equal entry, so each energy must be a text box of its own. The file
    // names below are searched in the joined text, since a box may hold more than the name.
    QVERIFY(shown.contains(QString::fromStdString(twoDecimalText(run.Gact))));
    QVERIFY(shown.contains(QString::fromStdString(twoDecimalText(run.Greact))));
    QVERIFY(shown.join(' ').contains("s1_ts1_freq.out"));
    QVERIFY(shown.join(' ').contains("s1_ch4_freq.out + s1_nh2_freq.out"));
    // repaint() does nothing on a hidden widget, so the Eckart tab must be in front before its
    // view is painted and its texts are read.
    profile->tabs->setCurrentWidget(profile->eckartView);
    QVERIFY(!profile->zpeBox->isEnabled());
    profile->eckartView->repaint();
    QVERIFY(texts(profile->eckartView)
                .join(' ')
                .contains(QString::fromStdString(twoDecimalText(run.CalcularTunel.G))));

    // A new run is shown when the latest was; an older choice is kept.
    runWithTitle(window, QStringLiteral("second"));
    QCOMPARE(profile->runChooser->count(), 2);
    QCOMPARE(profile->currentRun(), 1);
    QVERIFY(profile->runChooser->currentText().contains("second"));
    // Back from run 1 to run 0, which is no longer the latest. The third run then raises the count
    // to 3 but must leave 0 selected, whereas the second one moved the selection from 0 to 1.
    profile->runChooser->setCurrentIndex(0);
    runWithTitle(window, QStringLiteral("third"));
    QCOMPARE(profile->runChooser->count(), 3);
    QCOMPARE(profile->currentRun(), 0);
}

// The window observes the history: a failed run never reaches it, and once closed it is no
// longer told of runs, which a new window finds in the history all the same.
void TestEnergyProfile::leavesTheHistoryWhenClosed() {
    Kinetra window;
    QVERIFY(loadS1(window));
    runWithTitle(window, QStringLiteral("first"));
    EnergyProfileWindow* profile = openProfile(window);
    // Without a transition state the next run fails, so the list must stay at one entry.
    window.trasition_rate->clear();
    runWithTitle(window, QStringLiteral("no transition state"));
    QCOMPARE(profile->runChooser->count(), 1);

    profile->close();
    // The closed window goes away only once events are processed. `profile` must not be used from
    // here until it is assigned again.
    QVERIFY(QTest::qWaitFor([&] { return !analysisWindow<EnergyProfileWindow>(window); }));
    // Puts back the transition state cleared above, so that this run succeeds.
    QVERIFY(loadS1(window));
    runWithTitle(window, QStringLiteral("second"));
    // Three runs were started but two are stored: "first" and "second".
    QCOMPARE(window.Ejecuciones.size(), std::size_t(2));
    profile = openProfile(window);
    QCOMPARE(profile->runChooser->count(), 2);
    QVERIFY(profile->runChooser->itemText(1).contains("second"));
}

// Five species read from files all called freq.out, each in its own folder, are told apart by
// their folders.
void TestEnergyProfile::namesSpeciesOfEqualFileNamesApart() {
    QTemporaryDir dir;
    const char* species[] = {"ch4", "nh2", "ts1", "ch3", "nh3"};
    QStringList paths;
    for (const char* name : species) {
        QVERIFY(QDir(dir.path()).mkdir(name));
        paths << dir.filePath(QStringLiteral("%1/freq.out").arg(name));
        // For ch4, s1_ch4_freq.out becomes ch4/freq.out. The folder is made first because
        // QFile::copy() does not create it.
        QVERIFY(QFile::copy(dataFile(qPrintable(QStringLiteral("s1_%1_freq.out").arg(name))),
                            paths.back()));
    }
    Kinetra window;
    // Same order as `species`: two reactants, the transition state, two products. The loop below
    // pairs the two arrays by index.
    EntradaDato* rows[] = {window.React_1, window.React_2, window.trasition_rate, window.Product_1,
                           window.product_2};
    for (int i = 0; i < 5; ++i) browse(rows[i], paths[i]);
    runWithTitle(window, QStringLiteral("S1 from freq.out files"));
    EnergyProfileWindow* profile = openProfile(window);
    profile->profileView->repaint();
    const QString shown = texts(profile->profileView).join(QStringLiteral(" | "));
    for (const char* label :
         {"ch4/freq.out + nh2/freq.out", "ts1/freq.out", "ch3/freq.out + nh3/freq.out"})
        QVERIFY2(shown.contains(QLatin1String(label)), qPrintable(shown));
    // Bare file names would give exactly this text. The folder after the plus sign keeps the
    // correct labels from matching it.
    QVERIFY(!shown.contains("freq.out + freq.out"));
}

void TestEnergyProfile::nothingIsClippedAtTheSmallestSize() {
    Kinetra window;
    QVERIFY(loadS1(window));
    runWithTitle(window, QStringLiteral("CH4 + NH2 -> CH3 + NH3, hydrogen abstraction"));
    EnergyProfileWindow* profile = openProfile(window);
    for (const QSize size : {QSize(640, 480), QSize(800, 600), QSize(1600, 1000)}) {
        profile->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(profile));
        // Lets the layout hand the new size down to the views before they are measured.
        QCoreApplication::processEvents();
        // Only a lower bound is checked, as the window may end up larger than asked for.
        QVERIFY2(profile->width() >= 640 && profile->height() >= 480, "minimum size");
        for (PlotView* view : {profile->profileView, profile->eckartView}) {
            profile->tabs->setCurrentWidget(view);
            QCoreApplication::processEvents();
            // A view without texts would have nothing to clip and would pass unnoticed. If it has
            // not painted yet, it is repainted once and must then have texts.
            QVERIFY(!view->lastTexts.empty() || (view->repaint(), !view->lastTexts.empty()));
            const QStringList clipped = clippedTexts(view);
            QVERIFY2(clipped.isEmpty(), qPrintable(QStringLiteral("%1x%2: %3")
                                                       .arg(size.width())
                                                       .arg(size.height())
                                                       .arg(clipped.join(" | "))));
        }
    }
}

// `typed` is the name given in the file dialog, `filter` the file type picked there, `written` the
// file that must appear and `tab` the picture: 0 for the profile, 1 for Eckart. An empty filter
// leaves the dialog's choice untouched.
void TestEnergyProfile::exportsPngAndSvg_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("tab");
    QTest::newRow("png") << "profile.png"
                         << ""
                         << "profile.png" << 0;
    // A suffix in capitals is recognised and kept as typed.
    QTest::newRow("svg") << "eckart.SVG"
                         << ""
                         << "eckart.SVG" << 1;
    QTest::newRow("no suffix, SVG filter") << "picture"
                                           << "SVG image (*.svg)"
                                           << "picture.svg" << 0;
    // With neither a suffix nor a picked filter the export is a PNG: "picture" becomes
    // "picture.png".
    QTest::newRow("no suffix, PNG filter") << "picture"
                                           << ""
                                           << "picture.png" << 1;
    QTest::newRow("pdf") << "profile.pdf"
                         << ""
                         << "profile.pdf" << 0;
    QTest::newRow("no suffix, PDF filter") << "eckart"
                                           << "PDF document, vector (*.pdf)"
                                           << "eckart.pdf" << 1;
}

void TestEnergyProfile::exportsPngAndSvg() {
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(int, tab);
    QTemporaryDir dir;
    Kinetra window;
    QVERIFY(loadS1(window));
    runWithTitle(window, QStringLiteral("S1"));
    EnergyProfileWindow* profile = openProfile(window);
    profile->tabs->setCurrentIndex(tab);
    // Stands in for the file dialog, which would block the test. It answers the path and, through
    // `chosen`, the filter, as the dialog would.
    profile->chooseExportFile = [&](QWidget*, const QString&, QString* chosen) {
        if (!filter.isEmpty()) *chosen = filter;
        return dir.filePath(typed);
    };
    QTest::mouseClick(profile->exportButton, Qt::LeftButton);

    QFile file(dir.filePath(written));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
    const QByteArray bytes = file.readAll();
    // These suffix tests are case-sensitive, so "eckart.SVG" reaches the last branch by matching
    // neither of them.
    if (written.endsWith(".png")) {
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        // 300 dpi is 300 / 0.0254 = 11811 dots per metre; the tolerance of one allows for
        // rounding.
        QVERIFY(std::abs(image.dotsPerMeterX() - 11811) <= 1);
        // Wider than either picture's logical width (840 or 960), so an export at plain screen
        // resolution fails.
        QVERIFY(image.width() > 1500);
    } else if (written.endsWith(".pdf")) {
        // The profile exports at 840 x 520 logical pixels, the Eckart picture at 960 x 520.
        const QString problem =
            pdfProblem(dir.filePath(written), tab == 0 ? QSize(840, 520) : QSize(960, 520));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else {
        QVERIFY(isSvg(bytes));
    }
}

void TestEnergyProfile::failedExportIsShownAndWritesNothing() {
    QTemporaryDir dir;
    Kinetra window;
    QVERIFY(loadS1(window));
    runWithTitle(window, QStringLiteral("S1"));
    EnergyProfileWindow* profile = openProfile(window);
    // The folder is never created, so the file cannot be opened for writing.
    const QString path = dir.filePath(QStringLiteral("missing-folder/profile.png"));
    profile->chooseExportFile = [&](QWidget*, const QString&, QString*) { return path; };
    QString warning;
    // Must exist before the click: the message box holds up the click until it is closed, and only
    // the watcher's timer, running inside the box's event loop, can do that.
    ModalWatcher closer([&](QWidget* modal, int) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) warning = box->text();
        modal->close();
    });
    QTest::mouseClick(profile->exportButton, Qt::LeftButton);
    QVERIFY2(warning.contains("not saved"), qPrintable(warning));
    QVERIFY(!QFile::exists(path));

    // Cancelling the dialog writes nothing and says nothing.
    profile->chooseExportFile = [](QWidget*, const QString&, QString*) { return QString(); };
    QTest::mouseClick(profile->exportButton, Qt::LeftButton);
    // The one window counted is the warning of the failed export; the cancelled one added none.
    QCOMPARE(closer.seen, 1);
}

void TestEnergyProfile::copiesThePicture() {
    Kinetra window;
    QVERIFY(loadS1(window));
    runWithTitle(window, QStringLiteral("S1"));
    EnergyProfileWindow* profile = openProfile(window);
    // Emptied first, so that an earlier clipboard content cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(profile->copyButton, Qt::LeftButton);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->hasImage());
    // hasImage() only says that an image is offered; this shows that it holds a picture.
    QVERIFY(!qvariant_cast<QImage>(data->imageData()).isNull());
    // The same copy also carries the picture as SVG, so the program pasting it can take either
    // form.
    QVERIFY(isSvg(data->data(QStringLiteral("image/svg+xml"))));
}

QTEST_MAIN(TestEnergyProfile)
#include "TestEnergyProfile.moc"
