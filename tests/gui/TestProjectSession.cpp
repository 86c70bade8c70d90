// SPDX-License-Identifier: MIT
// File > Save project... and Open project...: a saved window opens into another as it was, an
// opened project saves back whole (every step, species, energy file and option, absolute paths
// absolute), a changed row becomes a new species, a project with mistakes or an unreadable job
// changes nothing and says why, and a file dropped on a row loads as Browse does.

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QtTest>

#include "KinetraFixture.h"

using namespace kinetra;
using namespace kinetra::test;

namespace {

void trigger(const Kinetra& window, const QString& entry) {
    for (QAction* menuAction : window.master->menuBar()->actions())
        if (menuAction->text() == QStringLiteral("File") && menuAction->menu())
            for (QAction* action : menuAction->menu()->actions())
                if (action->text() == entry) {
                    action->trigger();
                    return;
                }
    QFAIL(qPrintable(QStringLiteral("no File > ") + entry));
}

// What the window holds: each row's file, job and value, and every option box.
QStringList state(const Kinetra& w) {
    QStringList out;
    for (const EntradaDato* row :
         {w.React_1, w.React_2, w.trasition_rate, w.Product_1, w.product_2})
        out << row->labelEtiquetafilename->text() << QString::number(row->job)
            << row->datoentrada->text()
            << QString::number(row->get_Estructura_Seleccionada() != nullptr);
    out << w.Title->text() << w.Temperatura->text() << w.Reaction_path_degeneracy->text()
        << w.radius_react_1->text() << w.radius_react_2->text() << w.reaction_distance->text()
        << QString::number(w.cage_efects->checkedId()) << QString::number(w.diffusion->checkedId())
        << w.solvent->currentText() << QString::number(w.solvent->isEnabled());
    return out;
}

QString writeText(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return {};
    return path;
}

std::string messages(const Kinetra& w) { return messageLine(w)->fullList().toStdString(); }

QByteArray readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// tests/data/projects/NAME written into `folder`, its relative paths rebased there by hand and
// the species files named in `absolute` written as absolute paths.
QString projectIn(const QString& folder, const char* name, const QStringList& absolute = {}) {
    QByteArray text = readText(dataFile("projects/") + QLatin1String(name));
    const QString data = QDir(QStringLiteral(KINETRA_TEST_DATA)).absolutePath();
    for (const QString& file : absolute)
        text.replace(("\"../" + file + "\"").toUtf8(), ("\"" + data + "/" + file + "\"").toUtf8());
    text.replace("\"../", ("\"" + QDir(folder).relativeFilePath(data) + "/").toUtf8());
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QLatin1String(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return {};
    return path;
}

// Sends a drag of `urls` onto the row and, when it is taken, the drop; answers whether the row
// took the drag.
bool dropOn(EntradaDato* row, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(row, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(row, &drop);
    return drop.isAccepted();
}

}  // namespace

class TestProjectSession : public QObject {
    Q_OBJECT
private slots:
    void savedWindowOpensAsItWas();
    void aProjectWithMistakesChangesNothing();
    void theFirstStepOfAProjectLoadsWithWarnings();
    void savingWithoutATransitionStateWritesNothing();
    void aFileDroppedOnARowLoadsAsBrowseDoes();
    void anOpenedProjectSavesBackWhole_data();
    void anOpenedProjectSavesBackWhole();
    void changedRowsReplaceOnlyTheirSpecies();
    void keysReachTheProjectEntries_data();
    void keysReachTheProjectEntries();
    void cleanup() { QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0); }
};

// Every row and option survives save and open in another window, and both windows then run
// to the same panels.
void TestProjectSession::savedWindowOpensAsItWas() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("session.toml"));
    Kinetra saved;
    QVERIFY(loadS1(saved));
    saved.Title->setText(QStringLiteral("CH4 + NH2, \"S1\""));
    saved.Reaction_path_degeneracy->setText(QStringLiteral("4"));
    saved.cage_efects->button(1)->click();
    saved.diffusion->button(1)->click();
    saved.solvent->setCurrentText(QStringLiteral("Water"));
    saved.radius_react_1->setText(QStringLiteral("1.5"));
    saved.radius_react_2->setText(QStringLiteral("2.25"));
    saved.reaction_distance->setText(QStringLiteral("3.75"));
    saved.saveProjectChooser = [path](QWidget*) { return path; };
    trigger(saved, QStringLiteral("Save project..."));
    QCOMPARE(messageLine(saved)->notices().size(), 0u);

    // The file is a project in its own right, as the format describes it.
    const Project project = readProject(path.toStdString());
    QCOMPARE(project.steps.size(), 1u);
    QCOMPARE(project.steps[0].name, std::string("CH4 + NH2, \"S1\""));
    QCOMPARE(project.species.size(), 5u);
    QCOMPARE(project.species[2].file.filename().string(), std::string("s1_ts1_freq.out"));
    QCOMPARE(*project.steps[0].options.degeneracy, 4.0);
    QCOMPARE(*project.steps[0].options.radius2Angstrom, 2.25);
    QCOMPARE(*project.steps[0].options.solvent, std::string("Water"));
    QVERIFY(*project.steps[0].options.cage && *project.steps[0].options.diffusion);

    Kinetra opened;
    opened.openProjectChooser = [path](QWidget*) { return path; };
    trigger(opened, QStringLiteral("Open project..."));
    QCOMPARE(messageLine(opened)->notices().size(), 0u);
    QStringList expected = state(saved);
    // Numbers come back in the program's number text.
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^4$")), QStringLiteral("4.0"));
    QCOMPARE(state(opened), expected);

    saved.run_calc();
    opened.run_calc();
    QVERIFY(!saved.salida->toPlainText().isEmpty());
    QCOMPARE(opened.salida->toPlainText(), saved.salida->toPlainText());
    QCOMPARE(opened.salida2->toPlainText(), saved.salida2->toPlainText());
}

void TestProjectSession::aProjectWithMistakesChangesNothing() {
    QTemporaryDir dir;
    Kinetra window;
    QVERIFY(loadS1(window));
    window.Title->setText(QStringLiteral("kept"));
    const QStringList before = state(window);
    const QByteArray ts = QByteArray(KINETRA_TEST_DATA) + "/s2_ts2_freq.out";
    const struct {
        const char* name;
        QByteArray text;
        std::vector<std::string> said;
    } cases[] = {
        {"mistakes.toml",
         "[defaults]\ncage = \"yes\"\n[[step]]\nname = \"x\"\nts = \"t\"\n",
         {"mistakes.toml:2:8: 'cage' must be true or false", "mistakes.toml:5:6: unknown species"}},
        // The reactant reads; the transition state's job does not exist: no row takes either.
        {"job.toml",
         "[species.r]\nfile = \"" + QByteArray(KINETRA_TEST_DATA) +
             "/s2_c2h6_freq.out\"\n"
             "[species.t]\nfile = \"" +
             ts +
             "\"\njob = 3\n"
             "[[step]]\nname = \"x\"\nreactants = [\"r\"]\nts = \"t\"\n",
         {"Transition state: ", "no job 3"}},
    };
    for (const auto& c : cases) {
        const QString path = writeText(dir, QString::fromLatin1(c.name), c.text);
        QVERIFY(window.openProject(path) == false);
        QCOMPARE(state(window), before);
        QCOMPARE(messageLine(window)->severity(), std::optional<Severity>(Severity::Error));
        for (const std::string& part : c.said)
            QVERIFY2(messages(window).find(part) != std::string::npos, messages(window).c_str());
    }
}

// The real project: its first step, with the warnings for what the window cannot hold.
void TestProjectSession::theFirstStepOfAProjectLoadsWithWarnings() {
    Kinetra window;
    QVERIFY(window.openProject(QStringLiteral(KINETRA_TEST_DATA "/projects/real_steps.toml")));
    QCOMPARE(window.Title->text(), QStringLiteral("CH4+NH2"));
    QCOMPARE(window.Reaction_path_degeneracy->text(), QStringLiteral("4.0"));
    QCOMPARE(window.trasition_rate->labelEtiquetafilename->text(),
             QStringLiteral("s1_ts1_freq.out"));
    QCOMPARE(window.product_2->labelEtiquetafilename->text(), QStringLiteral("s1_nh3_freq.out"));
    QCOMPARE(window.Temperatura->text(), QStringLiteral("298.15"));
    QVERIFY(window.product_2->botonclearfile->isEnabled());
    QCOMPARE(messageLine(window)->severity(), std::optional<Severity>(Severity::Warning));
    QVERIFY(messages(window).find("4 steps") != std::string::npos);
    QVERIFY(messages(window).find("temperatures") != std::string::npos);

    // A second project with fewer rows empties the rows it does not fill.
    QTemporaryDir dir;
    const QString path =
        writeText(dir, QStringLiteral("one.toml"),
                  "[species.r]\nfile = \"" + QByteArray(KINETRA_TEST_DATA) +
                      "/s1_ch4_freq.out\"\n"
                      "[species.t]\nfile = \"" +
                      QByteArray(KINETRA_TEST_DATA) +
                      "/s4_ts_cbsqb3.log\"\n"
                      "job = 0\n[[step]]\nname = \"one\"\nreactants = [\"r\"]\nts = \"t\"\n");
    QVERIFY(window.openProject(path));
    QVERIFY(!window.product_2->get_Estructura_Seleccionada());
    QCOMPARE(window.product_2->labelEtiquetafilename->text(), QString());
    QCOMPARE(window.trasition_rate->job, std::size_t{0});  // the job the project names, no dialog
    QCOMPARE(window.Reaction_path_degeneracy->text(), QStringLiteral("1.0"));
}

void TestProjectSession::savingWithoutATransitionStateWritesNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.toml"));
    Kinetra window;
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    window.saveProjectChooser = [path](QWidget*) { return path; };
    CerrCapture cerr;
    trigger(window, QStringLiteral("Save project..."));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(messageLine(window)->severity(), std::optional<Severity>(Severity::Error));
    QVERIFY(messages(window).find("transition state") != std::string::npos);
}

void TestProjectSession::aFileDroppedOnARowLoadsAsBrowseDoes() {
    Kinetra window;
    EntradaDato* row = window.React_1;
    const QUrl ch4 = QUrl::fromLocalFile(dataFile("s1_ch4_freq.out"));
    // Only one local file is taken.
    QVERIFY(!dropOn(row, {QUrl(QStringLiteral("https://example.org/ch4.out"))}));
    QVERIFY(!dropOn(row, {ch4, QUrl::fromLocalFile(dataFile("s1_nh2_freq.out"))}));
    QVERIFY(!dropOn(row, {}));

    Kinetra browsed;
    browse(browsed.React_1, dataFile("s1_ch4_freq.out"));
    QVERIFY(dropOn(row, {ch4}));
    QTRY_VERIFY(row->get_Estructura_Seleccionada());
    QCOMPARE(row->labelEtiquetafilename->text(), QStringLiteral("s1_ch4_freq.out"));
    QCOMPARE(state(window), state(browsed));
    QVERIFY(row->botonverfile->isEnabled());

    // A file that is not an output says why, as a browse does.
    CerrCapture cerr;
    QVERIFY(dropOn(window.React_2, {QUrl::fromLocalFile(QStringLiteral(KINETRA_TEST_DATA))}));
    QTRY_COMPARE(messageLine(window)->severity(), std::optional<Severity>(Severity::Error));
    QVERIFY(!window.React_2->get_Estructura_Seleccionada());
}

void TestProjectSession::anOpenedProjectSavesBackWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("absolute");
    QTest::newRow("the real project, four steps") << "real_steps.toml" << QStringList();
    QTest::newRow("every key, one path absolute")
        << "every_key.toml" << QStringList{QStringLiteral("s1_ch4_freq.out")};
}

// Open and Save project with nothing changed give the project back: every step, species name,
// job, energy file and option; the absolute path as it was, the relative ones rebased to the
// folder saved in. The name typed without a suffix gets ".toml".
void TestProjectSession::anOpenedProjectSavesBackWhole() {
    QFETCH(QString, name);
    QFETCH(QStringList, absolute);
    QTemporaryDir dir;
    const QString opened =
        projectIn(dir.filePath(QStringLiteral("in/deeper")), name.toUtf8().constData(), absolute);
    QVERIFY(!opened.isEmpty());
    const Project original = readProject(opened.toStdString());
    Kinetra window;
    window.openProjectChooser = [opened](QWidget*) { return opened; };
    trigger(window, QStringLiteral("Open project..."));
    QVERIFY2(window.model().openedProject(), messages(window).c_str());
    const QString typed = dir.filePath(QStringLiteral("out/saved"));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    window.saveProjectChooser = [typed](QWidget*) { return typed; };
    trigger(window, QStringLiteral("Save project..."));
    QCOMPARE(messageLine(window)->severity(), std::optional<Severity>());
    QVERIFY(!QFile::exists(typed));

    const QString saved = typed + QStringLiteral(".toml");
    const Project back = readProject(saved.toStdString());
    QCOMPARE(back.steps.size(), original.steps.size());
    QCOMPARE(back.species.size(), original.species.size());
    QVERIFY(back == original);
    // The absolute path is written as it was; every other path is relative to out/.
    const QByteArray text = readText(saved);
    const QByteArray data = QDir(QStringLiteral(KINETRA_TEST_DATA)).absolutePath().toUtf8();
    QCOMPARE(text.count("\"" + data), qsizetype(absolute.size()));
    QVERIFY(text.contains("\"../"));
}

// The rows replace the step they came from and nothing else: a row that still holds its file
// keeps its species and energy file, a changed row becomes a new species without the old one's
// energy file, an emptied row leaves the step, a changed box is written into the step; the other
// step, the defaults and the old species stay as they were.
void TestProjectSession::changedRowsReplaceOnlyTheirSpecies() {
    QTemporaryDir dir;
    const QString opened = projectIn(dir.path(), "every_key.toml");
    const Project original = readProject(opened.toStdString());
    Kinetra window;
    QVERIFY(window.openProject(opened));
    browse(window.Product_1, dataFile("s1_ch3_freq.out"));
    window.product_2->clear();
    window.Reaction_path_degeneracy->setText(QStringLiteral("3"));
    const QString path = dir.filePath(QStringLiteral("changed.toml"));
    window.saveProject(path);
    const Project back = readProject(path.toStdString());

    QCOMPARE(back.defaults, original.defaults);
    QCOMPARE(back.steps[1], original.steps[1]);
    const ProjectStep& step = back.steps[0];
    QCOMPARE(step.name, original.steps[0].name);
    QCOMPARE(step.reactants, original.steps[0].reactants);
    QCOMPARE(step.ts, std::string("ts2"));
    QCOMPARE(step.products, std::vector<std::string>{"s1_ch3_freq"});
    const ProjectSpecies* fresh = back.findSpecies("s1_ch3_freq");
    QVERIFY(fresh && !fresh->energyFile && fresh->file.filename() == "s1_ch3_freq.out");
    QCOMPARE(*back.findSpecies("ethane"), *original.findSpecies("ethane"));
    QCOMPARE(*back.findSpecies("c2h5"), *original.findSpecies("c2h5"));  // kept, now unused
    QCOMPARE(*step.options.degeneracy, 3.0);
    ProjectOptions rest = step.options;
    rest.degeneracy = original.steps[0].options.degeneracy;
    QCOMPARE(rest, original.steps[0].options);

    // Saved again, the new species keeps its name rather than taking a third.
    window.saveProject(path);
    QCOMPARE(readProject(path.toStdString()).species.size(), back.species.size());
}

void TestProjectSession::keysReachTheProjectEntries_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Ctrl+O opens") << QKeySequence(Qt::CTRL | Qt::Key_O) << true;
    QTest::newRow("Ctrl+Shift+S saves") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) << false;
}

// The key, pressed in the main window, asks for the file its entry asks for, and only that.
void TestProjectSession::keysReachTheProjectEntries() {
    QFETCH(QKeySequence, keys);
    QFETCH(bool, opens);
    Kinetra window;
    int openAsked = 0;
    int saveAsked = 0;
    window.openProjectChooser = [&](QWidget*) {
        ++openAsked;
        return QString();
    };
    window.saveProjectChooser = [&](QWidget*) {
        ++saveAsked;
        return QString();
    };
    window.master->show();
    window.master->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.master));
    QTest::keySequence(window.master, keys);
    QCOMPARE(openAsked, opens ? 1 : 0);
    QCOMPARE(saveAsked, opens ? 0 : 1);
}

QTEST_MAIN(TestProjectSession)
#include "TestProjectSession.moc"
