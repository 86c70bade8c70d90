// SPDX-License-Identifier: MIT
// Where an analysis window opens: beside the main window where the screen has room, else where it
// covers least of it; and where it was left, when it opens again in the same session.

#include <QtTest>

#include "KinetraFixture.h"
#include "widgets/ScreenFit.h"

using namespace kinetra;
using namespace kinetra::test;

class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void init() { rememberedPlaces().clear(); }
    void cleanup() { QVERIFY(noWindowLeft()); }
    void placesBesideOrCoversLeast_data();
    void placesBesideOrCoversLeast();
    void reopensWhereItWasLeft();
};

void TestScreenFit::placesBesideOrCoversLeast_data() {
    QTest::addColumn<QRect>("master");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("expected");
    // A 1366 x 738 free area, as a 1366 x 768 screen with a 30-pixel panel.
    QTest::newRow("room on the right")
        << QRect(0, 0, 600, 500) << QSize(700, 600) << QPoint(600, 0);
    QTest::newRow("room only on the left")
        << QRect(700, 0, 666, 500) << QSize(600, 500) << QPoint(100, 0);
    QTest::newRow("room only below")
        << QRect(300, 0, 766, 400) << QSize(1000, 300) << QPoint(300, 400);
    // The main window fills the screen: every place covers the whole window's area, the
    // first (right, kept on the screen) is taken.
    QTest::newRow("no room anywhere")
        << QRect(0, 0, 1366, 738) << QSize(800, 600) << QPoint(566, 0);
    // Nowhere clear: right covers 600 x 500 of it, left 400 x 500, below 766 x 362.
    QTest::newRow("least covered") << QRect(400, 0, 766, 600) << QSize(800, 500) << QPoint(0, 0);
}

void TestScreenFit::placesBesideOrCoversLeast() {
    QFETCH(QRect, master);
    QFETCH(QSize, frame);
    QFETCH(QPoint, expected);
    const QRect available(0, 0, 1366, 738);
    const QPoint at = placeBeside(available, master, frame);
    QCOMPARE(at, expected);
    QVERIFY(available.contains(QRect(at, frame)));
}

void TestScreenFit::reopensWhereItWasLeft() {
    Kinetra window;
    window.master->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.master));
    const auto open = [&window] {
        window.kineticsOverTemperature();
        return analysisWindow<KineticsWindow>(window);
    };
    KineticsWindow* first = open();
    QVERIFY(first);
    QVERIFY(QTest::qWaitForWindowExposed(first));
    const QSize left = first->minimumSize() + QSize(37, 21);
    first->resize(left);
    first->move(45, 35);
    const QPoint place = first->pos();
    first->close();
    QTRY_VERIFY(!analysisWindow<KineticsWindow>(window));

    KineticsWindow* second = open();
    QVERIFY(second);
    QVERIFY(QTest::qWaitForWindowExposed(second));
    QCOMPARE(second->size(), left);
    QCOMPARE(second->pos(), place);
}

QTEST_MAIN(TestScreenFit)
#include "TestScreenFit.moc"
