// SPDX-License-Identifier: MIT
// File > Save: the report holds every run, oldest first, byte for byte; cancel writes nothing;
// a failed save is reported on standard error and the message line and leaves an earlier file
// whole; links and permissions are kept.

#include <sys/resource.h>
#include <unistd.h>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <csignal>

#include "KinetraFixture.h"
#include "report/RunText.h"

using namespace kinetra;
using namespace kinetra::test;

namespace {

// A file that cannot be opened gives "<unreadable>" instead of nothing, so a missing report never
// passes for an empty one where a test expects QByteArray().
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The expected text comes from the window's own runs in stored order, so comparing with it checks
// order and bytes, not wording. The wording is checked by the literal strings in the tests.
QByteArray report(const Kinetra& window) {
    std::string text;
    for (const auto& entry : window.Ejecuciones) text += reportBlock(*entry->run);
    return QByteArray::fromStdString(text);
}

// File > Save from the menu, the dialog answering `path`.
void save(Kinetra& window, const QString& path) {
    // The path is captured by value because the chooser stays installed in the window after this
    // function returns. An empty path plays the cancelled dialog.
    window.chooseSaveFile = [path](QWidget*) { return path; };
    for (QAction* menu : window.master->menuBar()->actions())
        for (QAction* entry : menu->menu()->actions())
            if (menu->text() == QStringLiteral("File") && entry->text() == QStringLiteral("Save"))
                entry->trigger();
}

void clickRun(Kinetra& window) { QTest::mouseClick(runButton(window), Qt::LeftButton); }

}  // namespace

class TestReportFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so every case starts in an
    // empty folder and may count the files in it.
    void init();
    void savingWritesEveryRunOldestFirst();
    void savingBeforeAnyRunEmptiesTheFile();
    void cancelWritesNothing();
    void failedSaveKeepsThePreviousFile_data();
    void failedSaveKeepsThePreviousFile();
    void writeFailingPartWayKeepsThePreviousFile();
    void savingKeepsPermissions();
    void savingWritesThroughSymbolicLinks();
    void blockKeepsTheOptionsOfItsRun();

private:
    std::unique_ptr<QTemporaryDir> dir;
};

void TestReportFile::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestReportFile::savingWritesEveryRunOldestFirst() {
    Kinetra window;
    QVERIFY(loadS1(window));
    clickRun(window);
    // These options change between the two runs, so the first block must lack what the second one
    // shows.
    QTest::mouseClick(window.print_data->button(1), Qt::LeftButton);
    QTest::mouseClick(window.diffusion->button(1), Qt::LeftButton);
    window.solvent->setCurrentText(QStringLiteral("Water"));
    window.radius_react_1->setText(QStringLiteral("2.0"));
    window.radius_react_2->setText(QStringLiteral("1.5"));
    window.reaction_distance->setText(QStringLiteral("3.0"));
    window.Title->setText(QStringLiteral("in water"));
    clickRun(window);
    // Checked on its own because report() reads the same list: had a click started no run, the
    // file and the expected text would still agree.
    QCOMPARE(window.Ejecuciones.size(), std::size_t(2));

    const QString path = dir->filePath(QStringLiteral("report.txt"));
    save(window, path);
    const QByteArray two = contents(path);
    QCOMPARE(two, report(window));
    // The Gibbs line follows the title directly, with no "Data entry" between them, because print
    // data was switched on only after this run.
    QVERIFY(two.startsWith("Pathway: Title\nGibbs Free Energy of reaction"));
    QVERIFY(two.contains("Pathway: in water\nData entry: \n"));
    QVERIFY(two.contains("\t\tSolvent:        Water\n"));

    // The history is never cleared: a later save, here or elsewhere, writes all three runs.
    QTest::mouseClick(window.cage_efects->button(1), Qt::LeftButton);
    clickRun(window);
    save(window, path);
    QCOMPARE(contents(path), report(window));
    // The third block goes behind the first two, whose bytes must not change although the cage
    // option has been clicked since.
    QVERIFY(contents(path).startsWith(two));
    const QString other = dir->filePath(QStringLiteral("other"));  // no extension is added
    save(window, other);
    QCOMPARE(contents(other), report(window));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files).size(), 2);  // no temporary file left
}

void TestReportFile::savingBeforeAnyRunEmptiesTheFile() {
    Kinetra window;
    const QString path = dir->filePath(QStringLiteral("old.txt"));
    QVERIFY(writeFile(path, "an older report\n"));
    save(window, path);
    QVERIFY(QFile::exists(path));
    QCOMPARE(contents(path), QByteArray());
}

void TestReportFile::cancelWritesNothing() {
    Kinetra window;
    QVERIFY(loadS1(window));
    clickRun(window);
    // The folder "missing" does not exist, so this save fails and leaves an error on the message
    // line. On an empty line, a cancel that wrongly cleared the text would go unseen.
    save(window, dir->filePath(QStringLiteral("missing/report.txt")));
    const QString failed = messageLine(window)->text();
    QVERIFY(failed.startsWith(QStringLiteral("Error: ")));
    // Capturing starts after the failed save, whose own message would otherwise count against the
    // cancel.
    CerrCapture cerr;
    save(window, QString());
    QVERIFY(QDir(dir->path()).isEmpty());
    QCOMPARE(cerr.text(), std::string());
    QCOMPARE(messageLine(window)->text(), failed);  // nothing was done, so nothing new is said
}

void TestReportFile::failedSaveKeepsThePreviousFile_data() {
    QTest::addColumn<QString>("target");    // relative to the folder
    QTest::addColumn<QString>("previous");  // a file written before, which must stay as it was
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("missing folder") << "missing/report.txt"
                                    << "" << false;
    QTest::newRow("folder is a file") << "report.txt/report.txt"
                                      << "report.txt" << false;
    // "." resolves to the temporary folder itself, which exists but cannot be opened as a file for
    // writing.
    QTest::newRow("target is a folder") << "."
                                        << "" << false;
    QTest::newRow("read-only target") << "report.txt"
                                      << "report.txt" << true;
}

void TestReportFile::failedSaveKeepsThePreviousFile() {
    QFETCH(QString, target);
    QFETCH(QString, previous);
    QFETCH(bool, readOnly);
    if (readOnly && geteuid() == 0) QSKIP("the superuser may write to a read-only file");
    const QByteArray earlier = "an earlier report\n";
    if (!previous.isEmpty()) {
        QVERIFY(writeFile(dir->filePath(previous), earlier));
        // The folder itself stays writable, so renaming a new file over this one would succeed.
        // The row passes only if the target's own permission is respected.
        if (readOnly) QVERIFY(QFile::setPermissions(dir->filePath(previous), QFile::ReadOwner));
    }
    // Taken after the earlier file is in place and before the save, so a leftover temporary file
    // or a newly made folder shows up as a difference.
    const QStringList before = QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    Kinetra window;
    QVERIFY(loadS1(window));
    clickRun(window);
    CerrCapture cerr;
    save(window, dir->filePath(target));

    // Said on standard error and on the message line, naming the file.
    const std::string said = "Cannot write " + dir->filePath(target).toStdString() + ": ";
    // The expected text stops after the colon because the reason differs from row to row. The path
    // appears just as it was given, ending in "/." for the folder row.
    QVERIFY2(cerr.text().find(said) != std::string::npos, cerr.text().c_str());
    QCOMPARE(messageLine(window)->severity(), std::optional<Severity>(Severity::Error));
    QVERIFY2(messageLine(window)->text().startsWith(QStringLiteral("Error: ") +
                                                    QString::fromStdString(said)),
             qPrintable(messageLine(window)->text()));
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    if (!previous.isEmpty()) QCOMPARE(contents(dir->filePath(previous)), earlier);
    // A failed save does not drop the run, so the next save can still write it.
    QCOMPARE(window.Ejecuciones.size(), std::size_t(1));

    // The next save that works clears the line.
    save(window, dir->filePath(QStringLiteral("elsewhere.txt")));
    QCOMPARE(messageLine(window)->text(), QString());
    QVERIFY(!messageLine(window)->severity());
}

void TestReportFile::writeFailingPartWayKeepsThePreviousFile() {
    Kinetra window;
    QVERIFY(loadS1(window));
    clickRun(window);
    const QString path = dir->filePath(QStringLiteral("report.txt"));
    const QByteArray earlier = "an earlier report\n";
    QVERIFY(writeFile(path, earlier));
    // The report must be longer than the 256 byte limit set below, or the write would succeed and
    // the test would prove nothing.
    QVERIFY(report(window).size() > 400);

    // A file size limit makes the write fail after 256 bytes, as a full disk would.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write that passes the limit
    // returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. An unprivileged process cannot raise a lowered hard limit,
    // so the old value could not be restored.
    const rlimit small{256, old.rlim_max};
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    CerrCapture cerr;
    save(window, path);
    // Limit and handler apply to the whole process, and a failing check returns at once, so both
    // are put back before the result is examined.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY2(cerr.text().find("Cannot write " + path.toStdString()) != std::string::npos,
             cerr.text().c_str());
    QVERIFY(messageLine(window)->text().startsWith(QStringLiteral("Error: Cannot write ") + path));
    QCOMPARE(contents(path), earlier);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"report.txt"});
}

void TestReportFile::savingKeepsPermissions() {
    Kinetra window;
    QVERIFY(loadS1(window));
    clickRun(window);
    const QString path = dir->filePath(QStringLiteral("shared.txt"));
    QVERIFY(writeFile(path, "old\n"));
    // This is mode 0664. A file newly created under the common umask 022 would get 0644, so losing
    // the group's write bit reveals a replacement that did not copy the permissions.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                             QFile::WriteGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(path, permissions));
    save(window, path);
    QCOMPARE(contents(path), report(window));
    // The User flags describe what the current user may do and are reported besides the owner,
    // group and other flags, so they are masked out before comparing.
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             permissions);
}

void TestReportFile::savingWritesThroughSymbolicLinks() {
    Kinetra window;
    QVERIFY(loadS1(window));
    clickRun(window);
    QDir folder(dir->path());
    QVERIFY(folder.mkdir(QStringLiteral("reports")));
    const QString real = dir->filePath(QStringLiteral("reports/real.txt"));
    QVERIFY(writeFile(real, "old\n"));
    const QString link = dir->filePath(QStringLiteral("link.txt"));
    // A relative target counts from the link's own folder, not from the working directory of the
    // test.
    QVERIFY(QFile::link(QStringLiteral("reports/real.txt"), link));  // relative, as ln -s makes
    const QString dangling = dir->filePath(QStringLiteral("dangling.txt"));
    // reports/new.txt does not exist yet, so saving through this link has to create it.
    QVERIFY(QFile::link(QStringLiteral("reports/new.txt"), dangling));

    save(window, link);
    save(window, dangling);
    // Renaming a finished file onto the link's name would leave a regular file there and the real
    // target untouched.
    for (const QString& name : {link, dangling})
        QVERIFY2(QFileInfo(name).isSymLink(), qPrintable(name));
    QCOMPARE(contents(real), report(window));
    QCOMPARE(contents(dir->filePath(QStringLiteral("reports/new.txt"))), report(window));
}

void TestReportFile::blockKeepsTheOptionsOfItsRun() {
    Kinetra window;
    QVERIFY(loadS1(window));
    clickRun(window);  // without print data
    // Both options change after the run and before the save, so a block built from the window's
    // current state would show them.
    QTest::mouseClick(window.print_data->button(1), Qt::LeftButton);
    QTest::mouseClick(window.cage_efects->button(1), Qt::LeftButton);
    const QString path = dir->filePath(QStringLiteral("report.txt"));
    save(window, path);
    const QByteArray text = contents(path);
    // The comparison with report() below could not notice a block that follows the current
    // options, since both sides come from the same run, hence these two checks.
    QVERIFY(!text.contains("Data entry: \n"));
    QVERIFY(!text.contains("with cage effects"));
    QCOMPARE(text, report(window));
}

QTEST_MAIN(TestReportFile)
#include "TestReportFile.moc"
