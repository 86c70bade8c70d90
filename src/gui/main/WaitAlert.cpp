// SPDX-License-Identifier: MIT
#include "main/WaitAlert.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "text/NumberText.h"
#include "widgets/CharsWidth.h"

namespace kinetra {

// Shows a message whose OK button stays disabled until a countdown ends. The constructor builds
// the widgets first, because _timer writes to the okButton that buttonbox makes, and then starts
// the ticks if a pause was given. With a pause of 3 and show_timer on, the button reads 3, 2 and 1
// for two seconds each, then OK after six seconds.
WaitAlert::WaitAlert(QWidget* parent, const std::optional<QString>& title,
                     const std::optional<QString>& message_, std::optional<int> pause_,
                     bool show_timer_)
    : ModalDialog(parent, title),
      message(message_.value_or(QString())),
      pause(pause_),
      show_timer(show_timer_) {
    build();
    if (pause) _timer(*pause);
}

std::optional<bool> WaitAlert::showModal(QWidget* parent, const std::optional<QString>& title,
                                         const std::optional<QString>& message,
                                         std::optional<int> pause, bool show_timer) {
    QPointer<WaitAlert> alert = new WaitAlert(parent, title, message, pause, show_timer);
    alert->exec();
    // The parent may delete the alert while exec runs its event loop; the QPointer is then null
    // and there is no result left to read.
    if (!alert) return std::nullopt;
    const auto result = alert->result;
    delete alert;
    return result;
}

void WaitAlert::body(QBoxLayout* content) {
    messageLabel = new QLabel(message, this);
    auto* frame = new QHBoxLayout;
    frame->setContentsMargins(5, 5, 5, 5);
    frame->addWidget(messageLabel);
    content->addLayout(frame);
}

void WaitAlert::buttonbox(QBoxLayout* content) {
    okButton = addOkButtonBox(content);
    okButton->setDefault(true);
    // Only _timer enables the button again, so an alert built without a pause keeps it disabled.
    okButton->setEnabled(false);
}

void WaitAlert::apply() { result = true; }

void WaitAlert::_timer(int count) {
    // A tick can still be pending after the alert has closed but before it is deleted; once it is
    // deleted, the `this` context below cancels the tick.
    if (closed()) return;
    if (count > 0) {
        if (show_timer) okButton->setText(QString::fromStdString(wholeNumberText(count)));
        // Qt makes a timer of two seconds or more coarse, which may fire up to 5% early; the
        // OK button must not become usable before its time.
        QTimer::singleShot(kTickMs, Qt::PreciseTimer, this, [this, count] { _timer(count - 1); });
        return;
    }
    if (show_timer) okButton->setText(QStringLiteral("OK"));
    okButton->setEnabled(true);
}

}  // namespace kinetra
