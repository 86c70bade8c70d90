// SPDX-License-Identifier: MIT
#pragma once
// Drives modal windows in tests: polls QApplication::activeModalWidget() and hands each new
// modal window, once it is the active window, to a handler that closes it. The wait alert
// counts as one: it blocks its window by disabling it, not by modality, so that the window
// manager's close still reaches the main window during a read.

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kinetra::test {

class ModalWatcher : public QObject {
public:
    /// `seen` counts the modal windows met so far, this one included (1 for the first).
    using Handler = std::function<void(QWidget* modal, int seen)>;

    explicit ModalWatcher(Handler handler) : handler_(std::move(handler)) {
        connect(&timer_, &QTimer::timeout, this, &ModalWatcher::poll);
        timer_.start(10);
    }

    int seen = 0;

    /// The wait alert on screen, if any.
    static QWidget* waitAlertShown() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits("kinetra::WaitAlert") && window->isVisible()) return window;
        return nullptr;
    }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) modal = waitAlertShown();
        if (!modal || modal == last_ || !modal->isActiveWindow()) return;
        last_ = modal;
        ++seen;
        handler_(modal, seen);
    }

    Handler handler_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

/// For cleanup(): true when the test left no top-level window. Removes any it left, so one
/// failure does not spread to the next test.
inline bool noWindowLeft() {
    const bool clean = QTest::qWaitFor([] { return QApplication::topLevelWidgets().isEmpty(); });
    qDeleteAll(QApplication::topLevelWidgets());
    return clean;
}

}  // namespace kinetra::test
