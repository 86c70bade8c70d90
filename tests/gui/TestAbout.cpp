// SPDX-License-Identifier: MIT
// help > About: each choice opens a new non-modal About window; "Close" closes only its own.

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "main/AboutWindow.h"
#include "main/Kinetra.h"

using namespace kinetra;

namespace {

// Triggers the entry directly, so no menu pops up and no mouse is involved. A name that matches
// nothing passes silently here; the callers notice it by counting aboutWindows() afterwards.
void chooseAbout(const Kinetra& window) {
    for (QAction* menu : window.master->menuBar()->actions())
        for (QAction* entry : menu->menu()->actions())
            if (menu->text() == QStringLiteral("help") && entry->text() == QStringLiteral("About"))
                entry->trigger();
}

// Hidden windows are skipped, so one that was closed but not yet deleted does not count. The order
// is that of topLevelWidgets(), which need not be the order of opening.
QList<AboutWindow*> aboutWindows() {
    QList<AboutWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* about = dynamic_cast<AboutWindow*>(widget); about && about->isVisible())
            found << about;
    return found;
}

}  // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void showsHeadingAndAuthor();
    void closeInOneLeavesTheOther();
};

void TestAbout::cleanup() {
    // A deleteLater() is carried out only when its event is delivered, and no event loop runs
    // between two tests, so the pending deletions are delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(aboutWindows().size(), 0);
}

void TestAbout::showsHeadingAndAuthor() {
    Kinetra window;
    window.master->show();
    chooseAbout(window);
    const QList<AboutWindow*> windows = aboutWindows();
    QCOMPARE(windows.size(), 1);
    AboutWindow* about = windows.front();
    QCOMPARE(about->windowTitle(), QStringLiteral("About"));
    QVERIFY(about->isWindow());
    QCOMPARE(about->windowModality(), Qt::NonModal);
    QCOMPARE(about->minimumSize(), QSize(300, 200));
    QCOMPARE(about->maximumSize(), QSize(300, 200));

    auto* grid = qobject_cast<QGridLayout*>(about->layout());
    QVERIFY(grid);
    // One row per grid cell expected to hold a widget. The point size is compared for labels only,
    // so the 0 of the button is never looked at.
    const struct {
        int row, column, columnSpan;
        const char* text;
        int pointSize;
    } cells[] = {{0, 0, 2, "About", 16},
                 {1, 0, 1, "Author:", 12},
                 {1, 1, 1, "The Kinetra developers", 12},
                 {3, 0, 2, "Close", 0}};
    for (const auto& cell : cells) {
        QLayoutItem* item = grid->itemAtPosition(cell.row, cell.column);
        QVERIFY2(item && item->widget(), cell.text);
        int row, column, rowSpan, columnSpan;
        // itemAtPosition() answers for any cell an item covers, so it cannot tell a wide item from
        // a narrow one; the span has to be read through the item's index.
        grid->getItemPosition(grid->indexOf(item->widget()), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(columnSpan, cell.columnSpan);
        if (auto* label = qobject_cast<QLabel*>(item->widget())) {
            QCOMPARE(label->text(), QString::fromLatin1(cell.text));
            QCOMPARE(label->font().family(), QStringLiteral("Helvetica"));
            QCOMPARE(label->font().pointSize(), cell.pointSize);
        } else {
            QCOMPARE(qobject_cast<QPushButton*>(item->widget())->text(),
                     QString::fromLatin1(cell.text));
        }
    }
    QVERIFY(!grid->itemAtPosition(2, 0) && !grid->itemAtPosition(2, 1));  // row 2 stays empty
    about->close();
}

void TestAbout::closeInOneLeavesTheOther() {
    Kinetra window;
    window.master->show();
    chooseAbout(window);
    chooseAbout(window);
    const QList<AboutWindow*> windows = aboutWindows();
    QCOMPARE(windows.size(), 2);
    // The windows delete themselves, so guarded pointers are needed: a plain pointer would dangle
    // after the deletion instead of turning null.
    QPointer<AboutWindow> first = windows[0];
    QPointer<AboutWindow> second = windows[1];

    QTest::mouseClick(first->findChild<QPushButton*>(), Qt::LeftButton);
    // The click only schedules the deletion. Without this delivery `first` would still be set at
    // the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);  // closed and deleted
    QVERIFY(second && second->isVisible());
    QVERIFY(window.master->isVisible());
    second->close();
}

QTEST_MAIN(TestAbout)
#include "TestAbout.moc"
