// SPDX-License-Identifier: MIT
// The structure chooser: its entries, the choice index behind OK and "view", and its keys.

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <vector>

#include "ModalWatcher.h"
#include "main/SelectStructure.h"
#include "main/ViewStructure.h"

using namespace kinetra;
using kinetra::test::ModalWatcher;

namespace {

// Structures told apart by their free energy: the i-th has -(i + 1).
std::vector<EstructuraPtr> structures(const QStringList& titles) {
    std::vector<EstructuraPtr> list;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto estructura = std::make_shared<Estructura>();
        estructura->jobtitle._Value = titles[i].toStdString();
        estructura->jobtitle._Found = !titles[i].isEmpty();
        estructura->Thermal_Free_Enthalpies._Value = -static_cast<double>(i + 1);
        estructura->Thermal_Free_Enthalpies._Found = true;
        list.push_back(std::move(estructura));
    }
    return list;
}

// Compares the shared pointers, not their contents, so two structures with the same title are
// still told apart. A null or foreign pointer gives -1, which matches no expected index in the
// tests.
int indexOf(const std::vector<EstructuraPtr>& list, const EstructuraPtr& estructura) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == estructura) return static_cast<int>(i);
    return -1;
}

}  // namespace

// The chooser is modal, so the tests that call showModal hand their clicks and keys to a
// ModalWatcher callback beforehand, and check the returned structure once the dialog has closed.
// Only the entries test builds the chooser directly, without showing it.
class TestSelectStructure : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and after each data row, so a window left open
    // fails the row that left it.
    void cleanup();
    void entriesReadJobTitles();
    void okTakesTheChoice_data();
    void okTakesTheChoice();
    void escapeDoesNothingAndCloseBoxGivesNoResult();
    void viewShowsTheChoiceAndClosesWithTheChooser();
};

void TestSelectStructure::cleanup() { QVERIFY(kinetra::test::noWindowLeft()); }

void TestSelectStructure::entriesReadJobTitles() {
    const auto list = structures({" water freq\n", "", " ts\n"});
    SelectStructure chooser(nullptr, list);
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Select a Structure"));
    QComboBox* box = chooser.selectStructureBox;
    QVERIFY(box->isEditable());
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(0), QStringLiteral(" Job Title:  water freq\n"));
    // An empty title still gets an entry, the bare prefix, so box indexes stay equal to list
    // indexes.
    QCOMPARE(box->itemText(1), QStringLiteral(" Job Title: "));
    QCOMPARE(box->itemText(2), QStringLiteral(" Job Title:  ts\n"));
    // Three entries but none selected: this is the state in which OK falls back to the last
    // structure.
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->currentText(), QString());
    QVERIFY(!chooser.result);
}

// `downs` picks from the list with the arrow key; `typed` then replaces the box's text as a
// paste would (a text with a line end cannot be typed); `finish` is how OK is reached.
void TestSelectStructure::okTakesTheChoice_data() {
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish");
    QTest::addColumn<int>("chosen");
    const QStringList three{" a\n", " b\n", " c\n"};
    const QStringList twins{" same\n", " same\n"};
    QTest::newRow("nothing picked: the last") << three << 0 << ""
                                              << "button" << 2;
    // The box starts at index -1, so the first Down selects 0 and the second selects 1.
    QTest::newRow("picked") << three << 2 << ""
                            << "button" << 1;
    QTest::newRow("picked, Return in the box") << three << 1 << ""
                                               << "Return" << 0;
    QTest::newRow("typed equal to an entry") << three << 0 << " Job Title:  b\n"
                                             << "button" << 1;
    QTest::newRow("typed equal to no entry: the last") << three << 0 << "b"
                                                       << "Return" << 2;
    // Down picks index 0, but the edited text lacks the line end of " Job Title:  a\n" and so
    // equals no entry. The answer is 2, not the 0 picked before the edit.
    QTest::newRow("picked, then edited: the last") << three << 1 << " Job Title:  a"
                                                   << "button" << 2;
    // Both entries read the same, so a lookup by text alone would give 0; expecting 1 shows that
    // the picked index counts.
    QTest::newRow("equal titles, second picked") << twins << 2 << ""
                                                 << "Return" << 1;
    QTest::newRow("equal titles, typed: the first") << twins << 0 << " Job Title:  same\n"
                                                    << "Return" << 0;
}

void TestSelectStructure::okTakesTheChoice() {
    QFETCH(QStringList, titles);
    QFETCH(int, downs);
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    QFETCH(int, chosen);
    const auto list = structures(titles);
    // Must exist before showModal, which does not return until the callback has closed the dialog.
    ModalWatcher watcher([&](QWidget* modal, int) {
        auto* chooser = qobject_cast<SelectStructure*>(modal);
        QComboBox* box = chooser->selectStructureBox;
        for (int i = 0; i < downs; ++i) QTest::keyClick(box, Qt::Key_Down);
        // An empty `typed` means the text is left as the arrow keys set it, not that the box is
        // cleared.
        if (!typed.isEmpty()) box->setEditText(typed);
        if (finish == QLatin1String("Return"))
            QTest::keyClick(box, Qt::Key_Return);
        else
            chooser->okButton->click();
    });
    const EstructuraPtr result = SelectStructure::showModal(nullptr, list);
    QCOMPARE(watcher.seen, 1);
    QCOMPARE(indexOf(list, result), chosen);
}

void TestSelectStructure::escapeDoesNothingAndCloseBoxGivesNoResult() {
    const auto list = structures({" a\n", " b\n"});
    bool openAfterEscape = false;
    ModalWatcher watcher([&](QWidget* modal, int) {
        // Escape goes to the box and then to the dialog itself, since either could handle the key.
        QTest::keyClick(qobject_cast<SelectStructure*>(modal)->selectStructureBox, Qt::Key_Escape);
        QTest::keyClick(modal, Qt::Key_Escape);
        // The check waits 50 ms in the event loop so that a close set off by Escape would have
        // taken effect. Closing here is also what lets showModal return; the captured flag
        // outlives the call because the test function is blocked in it.
        QTimer::singleShot(50, modal, [&openAfterEscape, modal] {
            openAfterEscape = modal->isVisible();
            modal->close();
        });
    });
    QVERIFY(!SelectStructure::showModal(nullptr, list));
    QVERIFY(openAfterEscape);
}

void TestSelectStructure::viewShowsTheChoiceAndClosesWithTheChooser() {
    const auto list = structures({" a\n", " b\n", " c\n"});
    // A QPointer turns null when its object is deleted, which lets the last checks prove that the
    // viewer is gone without touching freed memory.
    QPointer<ViewStructure> viewer;
    QString shown;
    bool chooserStillOpen = false;
    ModalWatcher watcher([&](QWidget* modal, int) {
        auto* chooser = qobject_cast<SelectStructure*>(modal);
        chooser->viewButton->click();
        // The viewer is looked up right after the click, so "view" has to open it as a child of
        // the chooser and return without blocking.
        viewer = chooser->findChild<ViewStructure*>();
        // The text is copied while the viewer lives; if none was found, the placeholder makes the
        // later comparison fail instead of dereferencing null.
        shown = viewer ? viewer->text->toPlainText() : QStringLiteral("no viewer");
        chooserStillOpen = chooser->isVisible();
        chooser->close();
    });
    QVERIFY(!SelectStructure::showModal(nullptr, list));
    QVERIFY(chooserStillOpen);
    QCOMPARE(shown, QString::fromStdString(list.back()->text()));  // nothing picked: the last
    QVERIFY(viewer.isNull());  // closed and deleted together with the chooser
    QCOMPARE(watcher.seen, 1);
}

QTEST_MAIN(TestSelectStructure)
#include "TestSelectStructure.moc"
