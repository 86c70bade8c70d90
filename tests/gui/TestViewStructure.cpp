// The structure viewer: exactly the text form, its window, its linked scrollbar, its lifetime.

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>
#include <memory>

#include "ModalWatcher.h"
#include "ViewStructure.h"

using namespace kinetra;

namespace {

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

}  // namespace

class TestViewStructure : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void holdsExactlyTheTextForm();
    void horizontalScrollbarFollowsBothWays();
    void childWindowClosesWithItsMaster();
    void topLevelWithoutMasterDeletesItselfOnClose();
};

void TestViewStructure::cleanup() { QVERIFY(kinetra::test::noWindowLeft()); }

void TestViewStructure::holdsExactlyTheTextForm() {
    const EstructuraPtr estructura = structureWithLongLine();
    auto* viewer = new ViewStructure(nullptr, estructura);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("View"));
    QCOMPARE(viewer->text->toPlainText(), QString::fromStdString(estructura->text()));
    QVERIFY(viewer->text->toPlainText().contains(QStringLiteral("-76.401157")));
    QCOMPARE(viewer->text->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(viewer->minimumSize(), QSize(400, 400));
    QCOMPARE(viewer->maximumSize(), QSize(400, 400));
    QVERIFY(viewer->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(viewer->text));
    viewer->close();
}

void TestViewStructure::horizontalScrollbarFollowsBothWays() {
    auto* viewer = new ViewStructure(nullptr, structureWithLongLine());
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QScrollBar* inside = viewer->text->horizontalScrollBar();
    QScrollBar* outside = viewer->scrollbar;
    QTRY_VERIFY(inside->maximum() > 0);
    QCOMPARE(outside->maximum(), inside->maximum());
    QVERIFY(outside->isVisible());
    QVERIFY(outside->geometry().top() >= viewer->text->geometry().bottom());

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
