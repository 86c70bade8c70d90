// SPDX-License-Identifier: MIT
// The message line under the main window: what the last run, file read or save had to say, red
// for errors and amber for warnings with the words "Error:" / "Warning:", the whole list on hover
// and on click, kept until the next action; the window grows by the line and nothing else moves.

#include <QButtonGroup>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QtTest>

#include "KinetraFixture.h"

using namespace kinetra;
using namespace kinetra::test;

namespace {

void clickRun(Kinetra& window) { QTest::mouseClick(runButton(window), Qt::LeftButton); }

// The hue of the bar at the line's left edge, in degrees (-1 for a grey).
int barHue(MessageLine* line) {
    const QImage image = line->grab().toImage();
    return image.pixelColor(1, image.height() / 2).hsvHue();
}

bool isRed(int hue) { return hue >= 0 && (hue <= 12 || hue >= 348); }
bool isAmber(int hue) { return hue >= 30 && hue <= 50; }

// The tooltip's text as the user reads it.
QString tipText(const MessageLine* line) {
    return QTextDocumentFragment::fromHtml(line->toolTip()).toPlainText().trimmed();
}

// The S4 step H + C2H4 -> C2H5 at CBS-QB3: real files whose findings are warnings only.
void loadS4(Kinetra& window) {
    browse(window.React_1, dataFile("scf_one_space_h_cbsqb3.log"));
    browse(window.React_2, dataFile("s4_ethene_cbsqb3.log"));
    browse(window.trasition_rate, dataFile("s4_ts_cbsqb3.log"));
    browse(window.Product_1, dataFile("s4_ethyl_cbsqb3_one_imaginary.log"));
}

// Every control's place on the content frame, with the window's size.
QList<QRect> geometries(const Kinetra& window) {
    QList<QRect> all{QRect(QPoint(), window.master->size())};
    for (const QWidget* control : content(window)->findChildren<QWidget*>())
        all << QRect(control->mapTo(content(window), QPoint()), control->size());
    return all;
}

}  // namespace

class TestMessageLine : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(noWindowLeft()); }
    void failedRunIsShownInRedWithTheWholeList();
    void warningRunIsKeptAndShownInAmber();
    void browseSaysWhatTheReadFound_data();
    void browseSaysWhatTheReadFound();
    void lineIsKeptUntilTheNextAction();
    void windowGrowsByTheLineAndNothingMoves();
};

void TestMessageLine::failedRunIsShownInRedWithTheWholeList() {
    Kinetra window;
    window.master->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.master));
    clickRun(window);  // nothing loaded

    MessageLine* line = messageLine(window);
    QCOMPARE(line->severity(), std::optional<Severity>(Severity::Error));
    QVERIFY(isRed(barHue(line)));
    QVERIFY2(line->text().startsWith("Error: Transition state: no transition state is loaded"),
             qPrintable(line->text()));
    // The finding, then the run's own error; the line counts what it leaves to the list.
    const QStringList lines = line->fullList().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith("error: Transition state: no transition state is loaded"));
    QVERIFY(lines[0].endsWith("[no-transition-state]"));
    QVERIFY2(lines[1].startsWith("error: Please check your files"), qPrintable(lines[1]));
    QVERIFY(line->text().endsWith(" (+1 more)"));
    QCOMPARE(tipText(line), line->fullList());

    // A click shows the same list at once, without a dialog.
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(20, line->height() / 2));
    QVERIFY(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    QCOMPARE(QToolTip::text(), line->toolTip());
    QVERIFY(!QApplication::activeModalWidget());
    QToolTip::hideText();
}

void TestMessageLine::warningRunIsKeptAndShownInAmber() {
    Kinetra window;
    loadS4(window);
    clickRun(window);

    QCOMPARE(window.Ejecuciones.size(), std::size_t(1));
    QVERIFY(!window.salida->toPlainText().isEmpty());
    QVERIFY(!window.Tunneling->text().isEmpty());
    MessageLine* line = messageLine(window);
    QCOMPARE(line->severity(), std::optional<Severity>(Severity::Warning));
    QVERIFY(isAmber(barHue(line)));
    QVERIFY2(line->text().startsWith("Warning: "), qPrintable(line->text()));
    // Every file is a CBS-QB3 compound job, and the ethyl radical has an imaginary mode.
    const QString list = tipText(line);
    QVERIFY(!list.contains("error: "));
    for (const char* role : {"React-1", "React-2", "Transition state", "Product-1"})
        QVERIFY2(list.contains(
                     QRegularExpression(QStringLiteral("warning: %1: [^\n]*\\[composite-method\\]")
                                            .arg(QLatin1String(role)))),
                 role);
    QVERIFY(list.contains(QRegularExpression(
        "warning: Product-1: s4_ethyl_cbsqb3_one_imaginary.log has an imaginary frequency")));
    // The warnings stay with the run in the history.
    QCOMPARE(window.Ejecuciones[0].findings.size(), std::size_t(list.count('\n') + 1));
}

void TestMessageLine::browseSaysWhatTheReadFound_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("line");  // how the message line starts; empty for a clean line
    QTest::newRow("file that cannot be opened")
        << int(Role::React2) << dataFile("gui/no_such_file.log")
        << "Error: React-2: " + dataFile("gui/no_such_file.log");
    QTest::newRow("file without a job")
        << int(Role::TransitionState) << dataFile("gui/no_job.log")
        << "Error: Transition state: " + dataFile("gui/no_job.log") + ": no job found";
    QTest::newRow("single point without thermochemistry")
        << int(Role::React1) << dataFile("s8_h_atom_single_point.log")
        << "Error: React-1: s8_h_atom_single_point.log lacks the free energy";
    QTest::newRow("product with an imaginary frequency")
        << int(Role::Product1) << dataFile("s4_ethyl_cbsqb3_one_imaginary.log")
        << "Warning: Product-1: s4_ethyl_cbsqb3_one_imaginary.log has an imaginary frequency";
    QTest::newRow("clean transition state")
        << int(Role::TransitionState) << dataFile("s1_ts1_freq.out") << QString();
}

void TestMessageLine::browseSaysWhatTheReadFound() {
    QFETCH(int, role);
    QFETCH(QString, file);
    QFETCH(QString, line);
    Kinetra window;
    clickRun(window);  // something on the line that the browse must replace
    QVERIFY(!messageLine(window)->text().isEmpty());
    EntradaDato* rows[] = {window.React_1, window.React_2, window.trasition_rate, window.Product_1,
                           window.product_2};
    CerrCapture cerr;
    browse(rows[role], file);

    const QString shown = messageLine(window)->text();
    if (line.isEmpty()) {
        QCOMPARE(shown, QString());
        QCOMPARE(cerr.text(), std::string());
    } else {
        QVERIFY2(shown.startsWith(line), qPrintable(shown));
        QVERIFY(!cerr.text().empty() || line.contains("no job found"));
    }
}

void TestMessageLine::lineIsKeptUntilTheNextAction() {
    Kinetra window;
    clickRun(window);
    const QString failed = messageLine(window)->text();
    QVERIFY(failed.startsWith("Error: "));
    // Neither options nor clearing a row is an action the line reports.
    QTest::mouseClick(window.cage_efects->button(1), Qt::LeftButton);
    window.React_1->clear();
    QCOMPARE(messageLine(window)->text(), failed);

    QVERIFY(loadS1(window));  // five clean reads
    QCOMPARE(messageLine(window)->text(), QString());
    window.Reaction_path_degeneracy->setText(QStringLiteral("two"));
    clickRun(window);
    QVERIFY(messageLine(window)->text().startsWith("Error: Reaction path degeneracy: "));
    window.Reaction_path_degeneracy->setText(QStringLiteral("2"));
    clickRun(window);
    QCOMPARE(window.Ejecuciones.size(), std::size_t(1));
    QCOMPARE(messageLine(window)->text(), QString());
    QVERIFY(messageLine(window)->toolTip().isEmpty());
}

void TestMessageLine::windowGrowsByTheLineAndNothingMoves() {
    Kinetra window;
    window.master->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.master));
    MessageLine* line = messageLine(window);
    QWidget* area = window.master->centralWidget();
    QCOMPARE(line->parentWidget(), area);
    QCOMPARE(line->geometry(), QRect(0, 600, 1100, line->height()));
    QCOMPARE(area->size(), QSize(1100, 600 + line->height()));
    QVERIFY(line->height() >= line->fontMetrics().height());
    QVERIFY(line->height() <= 2 * line->fontMetrics().height());
    QCOMPARE(window.master->minimumSize(), window.master->maximumSize());
    // The window's own font, as its labels have it.
    const QLabel* label = nullptr;
    for (const QLabel* candidate : content(window)->findChildren<QLabel*>())
        if (candidate->text() == QStringLiteral("Run title")) label = candidate;
    QVERIFY(label);
    QCOMPARE(line->font(), label->font());

    // A long list changes the line's text, and nothing's size or place.
    const QList<QRect> before = geometries(window);
    const QSize lineSize = line->size();
    std::vector<Notice> notices;
    for (int i = 0; i < 5; ++i) notices.push_back(errorNotice(std::string(300, 'x'), "Product-2"));
    line->setNotices(notices);
    QCoreApplication::processEvents();
    QCOMPARE(geometries(window), before);
    QCOMPARE(line->size(), lineSize);
    QVERIFY(line->text().endsWith(QStringLiteral("… (+4 more)")));
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width());
}

QTEST_MAIN(TestMessageLine)
#include "TestMessageLine.moc"
