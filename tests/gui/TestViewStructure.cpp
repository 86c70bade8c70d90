// SPDX-License-Identifier: MIT
// The structure viewer: exactly the text form, its window, its linked scrollbar, its lifetime.

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>

#include "ModalWatcher.h"
#include "main/ViewStructure.h"
#include "read_log_gaussian/read_log_gaussian.h"

using namespace kinetra;

namespace {

// The 300 x's make a line wider than the fixed 400-pixel window, so the horizontal scrollbar gets
// a range to test. The text is still short enough to be complete when the constructor returns,
// which lets the callers check it without waiting.
EstructuraPtr structureWithLongLine() {
    auto estructura = std::make_shared<Estructura>();
    estructura->jobtitle._Value = " " + std::string(300, 'x') + "\n";
    estructura->Thermal_Free_Enthalpies._Value = -76.401157;
    estructura->temp._Value = 298.15;
    estructura->jobtitle._Found = true;
    estructura->temp._Found = true;
    estructura->Thermal_Free_Enthalpies._Found = true;
    return estructura;
}

// A job whose text form is a few MB of eigenvalue lines, with non-ASCII characters and one line
// longer than anything added in one turn of the event loop.
EstructuraPtr largeStructure() {
    // Each of the two non-ASCII letters takes two bytes in UTF-8 but one QChar, so byte offsets in
    // the std::string run ahead of positions in the QString after them.
    std::string title = " \xc3\x85ngstr\xc3\xb6m title\n";
    const std::string eigenvalues =
        " Alpha  occ. eigenvalues --  -10.20345  -0.75112  -0.45678  -0.45678  -0.33333\n";
    while (title.size() < (std::size_t{4} << 20)) title += eigenvalues;
    // The long line is 3 * 2^19 = 1,572,864 x's, and the loop before it stops only at 4 * 2^20 =
    // 4,194,304 bytes or more. The 1000 lines added after it check that filling carries on past
    // the long line.
    title += " " + std::string(std::size_t{3} << 19, 'x') + "\n";
    for (int i = 0; i < 1000; ++i) title += eigenvalues;
    auto estructura = std::make_shared<Estructura>();
    estructura->jobtitle._Value = title;
    estructura->jobtitle._Found = true;
    return estructura;
}

// Returns null when the log yields no job, so callers check the result before use. The returned
// pointer shares ownership, which keeps the job alive after the local reader is gone.
EstructuraPtr lastJobOf(const char* name) {
    const read_log_gaussian reader(std::string(KINETRA_TEST_DATA "/") + name);
    if (reader.Estructuras.empty()) return nullptr;
    return reader.Estructuras.back();
}

// Waits for the viewer to hold all of the text form and checks it is exactly that text.
void expectFilledExactly(ViewStructure* viewer, const EstructuraPtr& estructura) {
    // A short text may already be complete, and then no further signal would come to wait for. No
    // event is processed between this check and creating the spy, so a fill driven by the event
    // loop cannot finish unnoticed in between.
    if (viewer->filling()) {
        QSignalSpy filled(viewer, &ViewStructure::filled);
        QTRY_VERIFY_WITH_TIMEOUT(!filled.isEmpty(), 60000);
    }
    QVERIFY(!viewer->filling());
    // On a mismatch QVERIFY reports just the expression, whereas QCOMPARE would format both texts,
    // which can be several MB.
    QVERIFY(viewer->text->toPlainText() == QString::fromStdString(estructura->text()));
    QCOMPARE(viewer->text->textCursor().position(), 0);  // still shows the first line
    QVERIFY(!viewer->text->isReadOnly());
}

}  // namespace

class TestViewStructure : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void holdsExactlyTheTextForm();
    void holdsExactlyTheTextFormOfARealJob();
    void fillsALargeJobInWholeLinesFromTheEventLoop();
    void closingWhileFillingStopsTheFilling();
    void horizontalScrollbarFollowsBothWays();
    void childWindowClosesWithItsMaster();
    void topLevelWithoutMasterDeletesItselfOnClose();
};

// Qt Test runs this after each test function, so a test that leaves a window behind fails itself
// instead of disturbing the next one.
void TestViewStructure::cleanup() { QVERIFY(kinetra::test::noWindowLeft()); }

void TestViewStructure::holdsExactlyTheTextForm() {
    const EstructuraPtr estructura = structureWithLongLine();
    // With no master nothing else owns the viewer. It deletes itself after close(), so the tests
    // neither delete it nor touch the raw pointer once events run again.
    auto* viewer = new ViewStructure(nullptr, estructura);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("View"));
    QCOMPARE(viewer->text->toPlainText(), QString::fromStdString(estructura->text()));
    QVERIFY(viewer->text->toPlainText().contains(QStringLiteral("-76.401157")));
    QCOMPARE(viewer->text->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(viewer->minimumSize(), QSize(400, 400));
    QCOMPARE(viewer->maximumSize(), QSize(400, 400));
    QVERIFY(viewer->isVisible());
    // Qt reports a focus widget only while one of the application's windows is active, so
    // activation has to come before the focus check.
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(viewer->text));
    viewer->close();
}

void TestViewStructure::holdsExactlyTheTextFormOfARealJob() {
    const EstructuraPtr estructura = lastJobOf("s4_ts_cbsqb3.log");
    QVERIFY(estructura);
    auto* viewer = new ViewStructure(nullptr, estructura);
    expectFilledExactly(viewer, estructura);
    QVERIFY(viewer->text->toPlainText().contains(QStringLiteral("eigenvalues")));
    viewer->close();
}

void TestViewStructure::fillsALargeJobInWholeLinesFromTheEventLoop() {
    const EstructuraPtr estructura = largeStructure();
    const QString whole = QString::fromStdString(estructura->text());
    auto* viewer = new ViewStructure(nullptr, estructura);
    QVERIFY(viewer->isVisible());
    QVERIFY(viewer->filling());
    QVERIFY(viewer->text->isReadOnly());
    // No event has run since the constructor, so this is exactly the first chunk. It must not be
    // empty, or the index first.size() - 1 below would be -1.
    const QString first = viewer->text->toPlainText();
    QVERIFY(!first.isEmpty());
    QVERIFY(first.size() < whole.size());
    QVERIFY(whole.startsWith(first));
    QVERIFY(whole.at(first.size() - 1) == QLatin1Char('\n'));  // a whole line, no broken one
    QCOMPARE(viewer->text->textCursor().position(), 0);

    // An event posted now is handled between two chunks, before the last one is in.
    bool fillingWhenHandled = false;
    // The flag starts false, so the test also fails if the timer never fires. The lambda refers to
    // locals of this function, which outlive it because expectFilledExactly runs the event loop
    // before returning.
    QTimer::singleShot(0, viewer, [&] { fillingWhenHandled = viewer->filling(); });
    expectFilledExactly(viewer, estructura);
    QVERIFY(fillingWhenHandled);
    viewer->close();
}

// Both ways a viewer goes away while it fills; the pending chunks must never reach it.
void TestViewStructure::closingWhileFillingStopsTheFilling() {
    QPointer<ViewStructure> closed = new ViewStructure(nullptr, largeStructure());
    QVERIFY(closed->filling());
    closed->close();
    // Deletion after close() is deferred, so the event loop has to run before the QPointer turns
    // null, and chunks still queued get their chance to run meanwhile.
    QTRY_VERIFY(closed.isNull());

    auto* master = new QWidget;
    master->show();
    QPointer<ViewStructure> orphaned = new ViewStructure(master, largeStructure());
    QVERIFY(orphaned->filling());
    // Deleting a parent destroys its children at once, so here the QPointer is null without any
    // event being processed.
    delete master;
    QVERIFY(orphaned.isNull());
    // Delivers whatever is still queued while this test is running, so a late chunk would show up
    // here and not in a later test. Deferred deletions are sent explicitly because processEvents()
    // may leave them pending.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestViewStructure::horizontalScrollbarFollowsBothWays() {
    auto* viewer = new ViewStructure(nullptr, structureWithLongLine());
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QScrollBar* inside = viewer->text->horizontalScrollBar();
    QScrollBar* outside = viewer->scrollbar;
    // The range depends on the laid-out text and viewport, so it may take a few events to appear.
    // With a maximum of 0 the comparisons below would pass without proving anything.
    QTRY_VERIFY(inside->maximum() > 0);
    QCOMPARE(outside->maximum(), inside->maximum());
    QVERIFY(outside->isVisible());
    QVERIFY(outside->geometry().top() >= viewer->text->geometry().bottom());

    // The two moves use different values, since a scrollbar signals only a real change. With a
    // maximum of 1801, the outer bar moves the inner one to 900, then the inner bar moves the
    // outer one to 1801.
    outside->setValue(outside->maximum() / 2);
    QCOMPARE(inside->value(), outside->maximum() / 2);
    inside->setValue(inside->maximum());
    QCOMPARE(outside->value(), inside->maximum());
    viewer->close();
}

void TestViewStructure::childWindowClosesWithItsMaster() {
    auto* master = new QWidget;
    master->show();
    QPointer<ViewStructure> viewer = new ViewStructure(master, structureWithLongLine());
    // Having a parent normally embeds a widget, so this checks that the viewer stays a separate
    // window while its master still owns it.
    QVERIFY(viewer->isWindow());
    QCOMPARE(viewer->parentWidget(), master);
    delete master;
    QVERIFY(viewer.isNull());
}

void TestViewStructure::topLevelWithoutMasterDeletesItselfOnClose() {
    QPointer<ViewStructure> viewer = new ViewStructure(nullptr, structureWithLongLine());
    QVERIFY(viewer->isWindow());
    QVERIFY(!viewer->parentWidget());
    viewer->close();
    QTRY_VERIFY(viewer.isNull());
}

QTEST_MAIN(TestViewStructure)
#include "TestViewStructure.moc"
