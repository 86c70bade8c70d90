// SPDX-License-Identifier: MIT
// The structure input row: activation, the browse flow through its four end states, the wait
// alert loop around a slow read and its cancelling, what is not a regular file, clear, view and
// the value box.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <sstream>
#include <thread>

#include <sys/stat.h>

#include "ModalWatcher.h"
#include "main/EntradaDato.h"
#include "main/SelectStructure.h"
#include "main/ViewStructure.h"
#include "main/WaitAlert.h"

using namespace kinetra;
using kinetra::test::ModalWatcher;
using namespace std::chrono_literals;

namespace {

QString fixture(const char* name) {
    return QStringLiteral(KINETRA_TEST_DATA "/gui/") + QLatin1String(name);
}

// Captures what the row writes to std::cerr.
class CerrCapture {
public:
    CerrCapture() : old_(std::cerr.rdbuf(captured_.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(old_); }
    std::string text() const { return captured_.str(); }

private:
    std::ostringstream captured_;
    std::streambuf* old_;
};

// A row in a plain parent whose command shows the free energy, as the main window's do, and
// records each call with the file-name label as it was at that moment.
struct Row {
    QWidget parent;
    EntradaDato* row = new EntradaDato(&parent);
    std::vector<EstructuraPtr> calls;
    QStringList labelAtCall;
    std::vector<BrowseEnd> ends;  // what each browse told the window at its end
    QString next;                 // the answer of the file dialog

    Row() {
        row->Activar(QStringLiteral("Transition state"), QStringLiteral("Browse"), 0.0,
                     [this](const EstructuraPtr& estructura) {
                         calls.push_back(estructura);
                         labelAtCall << row->labelEtiquetafilename->text();
                         row->setDato(estructura->Thermal_Free_Enthalpies.getValue());
                     });
        row->chooseFile = [this](QWidget*) { return next; };
        row->browseEnded = [this](const BrowseEnd& end) { ends.push_back(end); };
        row->readGrace = 10s;  // only the wait alert tests want a slow read to show alerts
    }
    void browse(const QString& path) {
        next = path;
        row->botonActivo->click();
    }
    bool canViewAndClear() const {
        return row->botonverfile->isEnabled() && row->botonclearfile->isEnabled();
    }
    bool cannotViewNorClear() const {
        return !row->botonverfile->isEnabled() && !row->botonclearfile->isEnabled();
    }
};

// A reader that waits until the test lets it go, so the read outlives the first wait alert.
struct SlowReader {
    std::shared_ptr<std::atomic<bool>> release = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);

    ReaderFactory factory() const {
        return [release = release, finished = finished](const std::string& filename) {
            while (!*release) std::this_thread::sleep_for(5ms);
            auto reader = readLogGaussian(filename);
            *finished = true;
            return reader;
        };
    }
};

}  // namespace

class TestEntradaDato : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void activationShowsEmptyRow_data();
    void activationShowsEmptyRow();
    void valueBoxShowsNumberText_data();
    void valueBoxShowsNumberText();
    void oneJobIsTakenWithoutChooser();
    void chosenJobIsRemembered();
    void chooserOkWithoutPickTakesTheLast();
    void chooserClosedEndsUnchosen();
    void noJobOrUnreadableFileEndsUnread_data();
    void noJobOrUnreadableFileEndsUnread();
    void cancelLeavesEverything();
    void clearEmptiesTheRowButKeepsDato();
    void viewOpensViewerOfTheStructure();
    void commandErrorEndsBrowseWithStructureHeld();
    void readDoneBeforeFirstLookShowsNoAlert();
    void alertOkDuringReadShowsAnother();
    void alertClosedGivesTheReadUp_data();
    void alertClosedGivesTheReadUp();
    void whatIsNotARegularFileIsRefusedAtOnce_data();
    void whatIsNotARegularFileIsRefusedAtOnce();
    void rowDeletedDuringReadIsNotTouched();
};

void TestEntradaDato::cleanup() { QVERIFY(kinetra::test::noWindowLeft()); }

void TestEntradaDato::activationShowsEmptyRow_data() {
    QTest::addColumn<bool>("defaults");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("value");
    QTest::newRow("defaults") << true << "Sin nombre"
                              << "Browse"
                              << "0.0";
    QTest::newRow("given") << false << "Product-1 "
                           << "Open"
                           << "5.0";
}

void TestEntradaDato::activationShowsEmptyRow() {
    QFETCH(bool, defaults);
    QFETCH(QString, name);
    QFETCH(QString, button);
    QFETCH(QString, value);
    QWidget parent;
    EntradaDato row(&parent);
    if (defaults)
        row.Activar();
    else
        row.Activar(name, button, 5.0);
    QCOMPARE(row.labelEtiquetaNombre->text(), name);
    QCOMPARE(row.botonActivo->text(), button);
    QCOMPARE(row.datoentrada->text(), value);
    QVERIFY(!row.datoentrada->isEnabled());
    QVERIFY(!row.botonverfile->isEnabled() && !row.botonclearfile->isEnabled());
    QVERIFY(row.botonActivo->isEnabled());
    QCOMPARE(row.labelEtiquetafilename->text(), QString());
    QVERIFY(!row.get_Estructura_Seleccionada());
    QCOMPARE(row.getDato(), defaults ? 0.0 : 5.0);
}

void TestEntradaDato::valueBoxShowsNumberText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << 5.0 << "5.0";  // QString::number gives "5"
    QTest::newRow("hartree") << -40.455716 << "-40.455716";
    QTest::newRow("nan") << qQNaN() << "nan";
    QTest::newRow("longer than the box") << -1234.56789012 << "-1234.56789012";
}

void TestEntradaDato::valueBoxShowsNumberText() {
    QFETCH(double, value);
    QFETCH(QString, shown);
    QWidget parent;
    EntradaDato row(&parent);
    row.Activar();
    row.setDato(value);
    QCOMPARE(row.datoentrada->text(), shown);
    QCOMPARE(row.datoentrada->cursorPosition(), 0);  // a long number shows its start
    QVERIFY(!row.datoentrada->isEnabled());
    if (std::isnan(value)) {
        QVERIFY(std::isnan(row.getDato()) && std::isnan(row.getTextValue()));
    } else {
        QCOMPARE(row.getDato(), value);
        QCOMPARE(row.getTextValue(), value);
    }
}

void TestEntradaDato::oneJobIsTakenWithoutChooser() {
    Row r;
    ModalWatcher watcher([](QWidget* modal, int) { modal->close(); });
    r.browse(fixture("one_job.log"));
    QCOMPARE(watcher.seen, 0);
    QCOMPARE(r.calls.size(), std::size_t{1});
    QCOMPARE(r.row->get_Estructura_Seleccionada(), r.calls[0]);
    QCOMPARE(r.labelAtCall, QStringList{QString()});  // the command runs before the label changes
    QCOMPARE(r.row->labelEtiquetafilename->text(), QStringLiteral("one_job.log"));
    QCOMPARE(r.row->filename, fixture("one_job.log"));
    QCOMPARE(r.row->datoentrada->text(), QStringLiteral("-76.401157"));
    QVERIFY(r.canViewAndClear());
    QVERIFY(!r.row->Archlog);
    // The species a run gets, and what the window is told: the file and its only job.
    QVERIFY(r.row->species());
    QCOMPARE(QString::fromStdString(r.row->species()->file), fixture("one_job.log"));
    QCOMPARE(r.row->species()->job, std::size_t{0});
    QCOMPARE(r.ends.size(), std::size_t{1});
    QVERIFY(r.ends[0].species && r.ends[0].species->structure == r.calls[0]);
    QVERIFY(r.ends[0].error.empty());
}

void TestEntradaDato::chosenJobIsRemembered() {
    Row r;
    ModalWatcher watcher([](QWidget* modal, int) {
        auto* chooser = qobject_cast<SelectStructure*>(modal);
        QVERIFY(chooser);
        chooser->selectStructureBox->setCurrentIndex(1);
        chooser->okButton->click();
    });
    r.browse(fixture("three_jobs.log"));
    QCOMPARE(r.row->datoentrada->text(), QStringLiteral("-200.2"));
    QCOMPARE(r.row->species()->job, std::size_t{1});
    QCOMPARE(r.ends.back().species->job, std::size_t{1});
}

void TestEntradaDato::chooserOkWithoutPickTakesTheLast() {
    Row r;
    QStringList entries;
    ModalWatcher watcher([&entries](QWidget* modal, int) {
        auto* chooser = qobject_cast<SelectStructure*>(modal);
        QVERIFY(chooser);
        for (int i = 0; i < chooser->selectStructureBox->count(); ++i)
            entries << chooser->selectStructureBox->itemText(i);
        chooser->okButton->click();
    });
    r.browse(fixture("three_jobs.log"));
    QCOMPARE(watcher.seen, 1);
    QCOMPARE(entries, (QStringList{" Job Title:  step one\n", " Job Title:  step two\n",
                                   " Job Title:  step three\n"}));
    QCOMPARE(r.calls.size(), std::size_t{1});
    QCOMPARE(r.row->get_Estructura_Seleccionada(), r.calls[0]);
    QCOMPARE(r.row->datoentrada->text(), QStringLiteral("-300.3"));
    QCOMPARE(r.row->labelEtiquetafilename->text(), QStringLiteral("three_jobs.log"));
    QVERIFY(!r.row->Archlog);
    QCOMPARE(r.row->species()->job, std::size_t{2});
}

// From Loaded: the old structure is gone, the old number stays; view opens nothing; clear
// leads to Empty.
void TestEntradaDato::chooserClosedEndsUnchosen() {
    Row r;
    r.browse(fixture("one_job.log"));
    QVERIFY(r.row->get_Estructura_Seleccionada());
    ModalWatcher watcher([](QWidget* modal, int) { modal->close(); });
    r.browse(fixture("two_jobs_same_title.log"));
    QCOMPARE(watcher.seen, 1);
    QVERIFY(!r.row->get_Estructura_Seleccionada());
    QCOMPARE(r.calls.size(), std::size_t{1});
    QVERIFY(r.canViewAndClear());
    QCOMPARE(r.row->labelEtiquetafilename->text(), QString());
    QCOMPARE(r.row->filename, QString());
    QCOMPARE(r.row->datoentrada->text(), QStringLiteral("-76.401157"));

    QVERIFY(!r.row->species());
    QVERIFY(!r.ends.back().species && r.ends.back().error.empty());  // nothing to say
    r.row->botonverfile->click();
    QVERIFY(!r.row->findChild<ViewStructure*>());
    r.row->botonclearfile->click();
    QVERIFY(r.cannotViewNorClear());
    QCOMPARE(r.row->datoentrada->text(), QStringLiteral("0.0"));
}

void TestEntradaDato::noJobOrUnreadableFileEndsUnread_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("message");  // on standard error
    QTest::addColumn<QString>("told");  // part of what the window is told
    QTest::newRow("no job") << fixture("no_job.log") << false
                            << fixture("no_job.log") + ": no job found";
    QTest::newRow("cannot be opened")
        << fixture("no_such_file.log") << true << fixture("no_such_file.log");
    // The rows read Gaussian and ORCA jobs; another program's file says where it can be used.
    const QString qchem = QStringLiteral(KINETRA_TEST_DATA "/qchem/qchem4.4_c2h6_freq.out");
    QTest::newRow("a Q-Chem job")
        << qchem << true
        << qchem + QStringLiteral(
                       " is a Q-Chem output: the classic run reads Gaussian and ORCA "
                       "jobs. Give Q-Chem jobs in a project (File > Open project)");
    const QString molpro = QStringLiteral(KINETRA_TEST_DATA "/molpro/ethylene_ccsdt_f12_2010.out");
    QTest::newRow("a Molpro single point")
        << molpro << true << molpro + QStringLiteral(" is a Molpro output: Kinetra takes energies");
}

void TestEntradaDato::noJobOrUnreadableFileEndsUnread() {
    QFETCH(QString, path);
    QFETCH(bool, message);
    QFETCH(QString, told);
    Row r;
    r.browse(fixture("one_job.log"));
    ModalWatcher watcher([](QWidget* modal, int) { modal->close(); });
    CerrCapture cerr;
    r.browse(path);
    QCOMPARE(watcher.seen, 0);
    QCOMPARE(!cerr.text().empty(), message);
    if (message)
        QVERIFY2(cerr.text().find(QFileInfo(path).fileName().toStdString()) != std::string::npos,
                 cerr.text().c_str());
    QVERIFY(!r.row->get_Estructura_Seleccionada());
    QCOMPARE(r.calls.size(), std::size_t{1});
    QVERIFY(r.cannotViewNorClear());
    QCOMPARE(r.row->labelEtiquetafilename->text(), QString());
    QCOMPARE(r.row->filename, QString());
    QCOMPARE(r.row->datoentrada->text(), QStringLiteral("-76.401157"));
    QVERIFY(!r.row->Archlog);
    QCOMPARE(r.ends.size(), std::size_t{2});
    QVERIFY(!r.ends[1].species);
    QVERIFY2(QString::fromStdString(r.ends[1].error).contains(told), r.ends[1].error.c_str());
}

void TestEntradaDato::cancelLeavesEverything() {
    Row r;
    r.browse(fixture("one_job.log"));
    const EstructuraPtr held = r.row->get_Estructura_Seleccionada();
    r.browse(QString());
    QCOMPARE(r.row->get_Estructura_Seleccionada(), held);
    QCOMPARE(r.calls.size(), std::size_t{1});
    QCOMPARE(r.row->labelEtiquetafilename->text(), QStringLiteral("one_job.log"));
    QCOMPARE(r.row->filename, fixture("one_job.log"));
    QCOMPARE(r.row->datoentrada->text(), QStringLiteral("-76.401157"));
    QVERIFY(r.canViewAndClear());
}

void TestEntradaDato::clearEmptiesTheRowButKeepsDato() {
    Row r;
    r.browse(fixture("one_job.log"));
    r.row->botonclearfile->click();
    QVERIFY(!r.row->get_Estructura_Seleccionada());
    QCOMPARE(r.row->datoentrada->text(), QStringLiteral("0.0"));
    QCOMPARE(r.row->labelEtiquetafilename->text(), QString());
    QVERIFY(r.cannotViewNorClear());
    QCOMPARE(r.row->getDato(), -76.401157);
    QCOMPARE(r.calls.size(), std::size_t{1});
}

void TestEntradaDato::viewOpensViewerOfTheStructure() {
    Row r;
    r.row->view();  // holds nothing: nothing opens
    QVERIFY(!r.row->findChild<ViewStructure*>());
    r.browse(fixture("one_job.log"));
    r.row->botonverfile->click();
    r.row->botonverfile->click();
    const auto viewers = r.row->findChildren<ViewStructure*>();
    QCOMPARE(viewers.size(), 2);
    QVERIFY(viewers[0]->isWindow() && viewers[0]->isVisible());
    QVERIFY(!viewers[0]->isModal());
    QCOMPARE(viewers[0]->text->toPlainText(),
             QString::fromStdString(r.row->get_Estructura_Seleccionada()->text()));
}

// A failing command ends the browse: its message on std::cerr, the structure held, the
// file-name label as it was before the browse.
void TestEntradaDato::commandErrorEndsBrowseWithStructureHeld() {
    Row r;
    r.browse(fixture("one_job.log"));
    r.row->comando = [](const EstructuraPtr&) { throw std::runtime_error("command failed"); };
    ModalWatcher watcher(
        [](QWidget* modal, int) { qobject_cast<SelectStructure*>(modal)->okButton->click(); });
    CerrCapture cerr;
    r.browse(fixture("three_jobs.log"));
    QCOMPARE(watcher.seen, 1);
    QCOMPARE(cerr.text(), std::string("command failed\n"));
    QVERIFY(r.row->get_Estructura_Seleccionada());
    QCOMPARE(r.row->get_Estructura_Seleccionada()->Thermal_Free_Enthalpies.getValue(), -300.3);
    QCOMPARE(r.row->labelEtiquetafilename->text(), QStringLiteral("one_job.log"));
    QVERIFY(!r.row->Archlog);
}

// The read is over well within the grace wait: no wait alert at all.
void TestEntradaDato::readDoneBeforeFirstLookShowsNoAlert() {
    Row r;
    SlowReader slow;
    *slow.release = true;
    r.row->readerFactory = slow.factory();
    ModalWatcher watcher([](QWidget* modal, int) { modal->close(); });
    r.browse(fixture("one_job.log"));
    QCOMPARE(watcher.seen, 0);
    QVERIFY(r.row->get_Estructura_Seleccionada());
}

// OK (Return) on the alert while the read runs brings a new alert at once; once the read is
// over the next OK ends the loop and the browse goes on.
void TestEntradaDato::alertOkDuringReadShowsAnother() {
    Row r;
    SlowReader slow;
    r.row->readerFactory = slow.factory();
    r.row->readGrace = 50ms;
    QStringList seen;
    ModalWatcher watcher([&](QWidget* modal, int count) {
        auto* alert = qobject_cast<WaitAlert*>(modal);
        QVERIFY(alert);
        seen << alert->windowTitle() + "|" + alert->messageLabel->text() + "|" +
                    alert->okButton->text() + (alert->okButton->isEnabled() ? "|on" : "|off");
        if (count >= 2) {
            *slow.release = true;
            QTRY_VERIFY(*slow.finished);
        }
        QTest::keyClick(alert, Qt::Key_Return);
    });
    r.browse(fixture("one_job.log"));
    QVERIFY(watcher.seen >= 2);
    QCOMPARE(seen[0], QStringLiteral("Reading the file|Please wait|OK|off"));
    QCOMPARE(seen[1], seen[0]);
    QCOMPARE(r.calls.size(), std::size_t{1});
    QCOMPARE(r.row->labelEtiquetafilename->text(), QStringLiteral("one_job.log"));
}

// A read that never ends (a FIFO, a stalled disk) once brought the alert back at each close, so
// the program could only be killed. Closing the alert now gives the read up: the row ends
// unread, with nothing held, and the result that arrives later touches nothing.
void TestEntradaDato::alertClosedGivesTheReadUp_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close box") << "close";
    QTest::newRow("cancelRead, as a closing window does") << "cancelRead";
}

void TestEntradaDato::alertClosedGivesTheReadUp() {
    QFETCH(QString, how);
    Row r;
    r.browse(fixture("one_job.log"));
    SlowReader slow;
    r.row->readerFactory = slow.factory();
    r.row->readGrace = 0ms;
    ModalWatcher watcher([&](QWidget* modal, int) {
        QVERIFY(qobject_cast<WaitAlert*>(modal));
        QVERIFY(r.row->reading());
        QVERIFY(!r.parent.isEnabled() && !r.row->botonActivo->isEnabled());  // no second browse
        if (how == QLatin1String("Escape"))
            QTest::keyClick(modal, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            modal->close();
        else
            r.row->cancelRead();
    });
    CerrCapture cerr;
    r.browse(fixture("three_jobs.log"));  // returns while the read still runs
    QVERIFY(!*slow.finished);
    QCOMPARE(watcher.seen, 1);
    QVERIFY(!r.row->reading());
    QVERIFY(r.parent.isEnabled());
    QVERIFY(!kinetra::test::ModalWatcher::waitAlertShown());
    QVERIFY(!r.row->get_Estructura_Seleccionada() && !r.row->species());
    QVERIFY(r.cannotViewNorClear());
    QCOMPARE(r.row->labelEtiquetafilename->text(), QString());
    QCOMPARE(r.row->filename, QString());
    QCOMPARE(r.row->datoentrada->text(), QStringLiteral("-76.401157"));  // as after a failed read
    QCOMPARE(r.ends.size(), std::size_t{2});
    QVERIFY(!r.ends[1].species && r.ends[1].error.empty());  // the user's own choice
    QCOMPARE(cerr.text(), std::string());

    *slow.release = true;
    QTRY_VERIFY(*slow.finished);
    QTest::qWait(50);
    QCOMPARE(watcher.seen, 1);  // no alert came back, no chooser for the three jobs
    QCOMPARE(r.calls.size(), std::size_t{1});
    QVERIFY(!r.row->get_Estructura_Seleccionada());
}

// A FIFO blocks the reader in open() for ever and a folder holds no job: both are refused
// before a worker starts, with no wait alert.
void TestEntradaDato::whatIsNotARegularFileIsRefusedAtOnce_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("FIFO") << "fifo"
                          << "is not a regular file (it is a FIFO)";
    QTest::newRow("folder") << "folder"
                            << "is not a regular file (it is a folder)";
    QTest::newRow("device") << "device"
                            << "is not a regular file (it is a device)";
}

void TestEntradaDato::whatIsNotARegularFileIsRefusedAtOnce() {
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("job.log"));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("job.log")));
    else
        path = QStringLiteral("/dev/null");
    Row r;
    r.browse(fixture("one_job.log"));
    bool factoryCalled = false;
    r.row->readerFactory = [&factoryCalled](const std::string& name) {
        factoryCalled = true;
        return readLogGaussian(name);
    };
    r.row->readGrace = 0ms;
    ModalWatcher watcher([](QWidget* modal, int) { modal->close(); });
    CerrCapture cerr;
    r.browse(path);
    QCOMPARE(watcher.seen, 0);
    QVERIFY(!factoryCalled);
    QVERIFY(!r.row->get_Estructura_Seleccionada());
    QVERIFY(r.cannotViewNorClear());
    QCOMPARE(r.ends.size(), std::size_t{2});
    const QString told = QString::fromStdString(r.ends[1].error);
    QVERIFY2(told.startsWith(path + QLatin1Char(' ') + says), qPrintable(told));
    QVERIFY2(cerr.text().find(told.toStdString()) != std::string::npos, cerr.text().c_str());
}

// The row's window goes away while the read runs: the browse stops, and the read that ends
// afterwards touches nothing of it.
void TestEntradaDato::rowDeletedDuringReadIsNotTouched() {
    auto* parent = new QWidget;
    auto* row = new EntradaDato(parent);
    bool called = false;
    row->Activar(QStringLiteral("React-1"), QStringLiteral("Browse"), 0.0,
                 [&called](const EstructuraPtr&) { called = true; });
    row->chooseFile = [](QWidget*) { return fixture("one_job.log"); };
    SlowReader slow;
    row->readerFactory = slow.factory();
    row->readGrace = 0ms;
    ModalWatcher watcher([parent](QWidget*, int) { delete parent; });
    row->open();
    *slow.release = true;
    QTRY_VERIFY(*slow.finished);
    QTest::qWait(50);
    QCOMPARE(watcher.seen, 1);
    QVERIFY(!called);
}

QTEST_MAIN(TestEntradaDato)
#include "TestEntradaDato.moc"
