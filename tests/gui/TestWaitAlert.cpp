// SPDX-License-Identifier: MIT
// The wait alert: its countdown, its keys, and ticks that fall due after it has closed.

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <optional>

#include "ModalWatcher.h"
#include "main/WaitAlert.h"

using kinetra::WaitAlert;
using kinetra::test::ModalWatcher;

// Builds wait alerts, either directly or through showModal, and checks the OK button's text and
// enabled state and the result an alert ends with. Each _data slot fills a table whose rows Qt
// Test feeds to the slot of the same name, and the optional types need metatype registration to
// travel through QFETCH. Where an alert is run modally, a ModalWatcher has to exist before the
// blocking call, because its callback is what closes the alert.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<bool>)

class TestWaitAlert : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void okButtonAtConstruction_data();
    void okButtonAtConstruction();
    void countdownEnablesOkAfterTwoSecondsPerTick();
    void keysAndCloseBox_data();
    void keysAndCloseBox();
    void tickAfterCloseDoesNothing();
    void bodyShowsMessage_data();
    void bodyShowsMessage();
};

// Qt Test runs this after each test function and each data row, so a window left open is reported
// against the row that left it.
void TestWaitAlert::cleanup() { QVERIFY(kinetra::test::noWindowLeft()); }

void TestWaitAlert::okButtonAtConstruction_data() {
    QTest::addColumn<std::optional<int>>("pause");
    QTest::addColumn<bool>("showTimer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    // The countdown is hidden, so the text is already OK while the pause of 1 still keeps the
    // button disabled.
    QTest::newRow("the row's alert") << std::optional<int>(1) << false << "OK" << false;
    QTest::newRow("countdown shown") << std::optional<int>(3) << true << "3" << false;
    QTest::newRow("pause 0") << std::optional<int>(0) << false << "OK" << true;
    QTest::newRow("pause 0 with timer") << std::optional<int>(0) << true << "OK" << true;
    QTest::newRow("negative pause") << std::optional<int>(-2) << true << "OK" << true;
    // An empty pause differs from 0: with 0 the button starts enabled, with no pause it starts
    // disabled.
    QTest::newRow("no pause") << std::optional<int>() << true << "OK" << false;
}

void TestWaitAlert::okButtonAtConstruction() {
    QFETCH(std::optional<int>, pause);
    QFETCH(bool, showTimer);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    WaitAlert alert(nullptr, QStringLiteral("t"), QStringLiteral("m"), pause, showTimer);
    QCOMPARE(alert.okButton->text(), text);
    QCOMPARE(alert.okButton->isEnabled(), enabled);
    QVERIFY(alert.okButton->isDefault());
}

// One real wait serves three alerts built together: the row's alert (pause 1), a shown
// countdown of one tick, and an alert without pause, which must never enable its OK.
void TestWaitAlert::countdownEnablesOkAfterTwoSecondsPerTick() {
    // The clock starts before the alerts are built, so the measured time cannot be shorter than
    // the real wait.
    QElapsedTimer clock;
    clock.start();
    WaitAlert rows(nullptr, {}, {}, 1, false);
    WaitAlert shown(nullptr, {}, {}, 1, true);
    WaitAlert never(nullptr, {}, {}, std::nullopt, true);
    QCOMPARE(shown.okButton->text(), QStringLiteral("1"));

    // The macro keeps the event loop running while it polls, which lets the ticks arrive; 10
    // seconds is only the upper limit.
    QTRY_VERIFY_WITH_TIMEOUT(rows.okButton->isEnabled() && shown.okButton->isEnabled(), 10000);
    // The 50 ms allow for a timer that fires slightly early.
    QVERIFY2(clock.elapsed() >= WaitAlert::kTickMs - 50, "OK enabled before its tick was due");
    QCOMPARE(rows.okButton->text(), QStringLiteral("OK"));
    QCOMPARE(shown.okButton->text(), QStringLiteral("OK"));
    // Another 200 ms of event loop give a stray tick the chance to enable the alert without pause
    // before it is checked.
    QTest::qWait(200);
    QVERIFY(!never.okButton->isEnabled());
}

void TestWaitAlert::keysAndCloseBox_data() {
    QTest::addColumn<std::optional<int>>("pause");
    QTest::addColumn<QString>("how");
    QTest::addColumn<std::optional<bool>>("result");
    const std::optional<bool> ok = true;
    const std::optional<bool> none;
    // With a pause of 5 the button is still disabled, yet Return must give true, so the key cannot
    // depend on the button being enabled.
    QTest::newRow("Return during countdown") << std::optional<int>(5) << "Return" << ok;
    QTest::newRow("Return without pause") << std::optional<int>() << "Return" << ok;
    QTest::newRow("Escape") << std::optional<int>(5) << "Escape" << none;
    QTest::newRow("Escape without pause") << std::optional<int>() << "Escape" << none;
    QTest::newRow("close box") << std::optional<int>() << "close" << none;
    // The pause must be 0 here: click() does nothing on a disabled button, and the alert would
    // stay open.
    QTest::newRow("OK clicked once enabled") << std::optional<int>(0) << "click" << ok;
}

void TestWaitAlert::keysAndCloseBox() {
    QFETCH(std::optional<int>, pause);
    QFETCH(QString, how);
    QFETCH(std::optional<bool>, result);
    // Created before showModal, which blocks until this callback closes the alert.
    ModalWatcher watcher([how](QWidget* modal, int) {
        auto* alert = qobject_cast<WaitAlert*>(modal);
        if (how == QLatin1String("Return"))
            QTest::keyClick(alert, Qt::Key_Return);
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(alert, Qt::Key_Escape);
        else if (how == QLatin1String("click"))
            alert->okButton->click();
        else
            alert->close();
    });
    QCOMPARE(WaitAlert::showModal(nullptr, QStringLiteral("Reading the file"),
                                  QStringLiteral("Please wait"), pause, false),
             result);
    QCOMPARE(watcher.seen, 1);
}

void TestWaitAlert::tickAfterCloseDoesNothing() {
    WaitAlert alert(nullptr, {}, {}, std::nullopt, true);
    ModalWatcher watcher([](QWidget* modal, int) { QTest::keyClick(modal, Qt::Key_Escape); });
    alert.exec();
    QVERIFY(alert.closed());
    // These calls play the late ticks, one with count left and one at zero; neither may touch the
    // text, the button or the result.
    alert._timer(3);
    alert._timer(0);
    QCOMPARE(alert.okButton->text(), QStringLiteral("OK"));
    QVERIFY(!alert.okButton->isEnabled());
    QVERIFY(!alert.result);
}

void TestWaitAlert::bodyShowsMessage_data() {
    QTest::addColumn<std::optional<QString>>("title");
    QTest::addColumn<std::optional<QString>>("message");
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<QString>("shown");
    QTest::newRow("given") << std::optional<QString>("Reading the file")
                           << std::optional<QString>("Please wait") << "Reading the file"
                           << "Please wait";
    QTest::newRow("absent") << std::optional<QString>() << std::optional<QString>() << ""
                            << "";
}

void TestWaitAlert::bodyShowsMessage() {
    QFETCH(std::optional<QString>, title);
    QFETCH(std::optional<QString>, message);
    QFETCH(QString, windowTitle);
    QFETCH(QString, shown);
    // Pause and timer are left to their defaults, since only the two texts matter here.
    WaitAlert alert(nullptr, title, message);
    QCOMPARE(alert.windowTitle(), windowTitle);
    QCOMPARE(alert.messageLabel->text(), shown);
}

QTEST_MAIN(TestWaitAlert)
#include "TestWaitAlert.moc"
