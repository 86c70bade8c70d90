// SPDX-License-Identifier: MIT
#pragma once
// The wait alert: a modal message whose OK button becomes usable after a countdown of ticks
// 2000 ms apart. Return is OK and Escape is cancel at any time, even while OK is disabled.
// A row shows it without modality during a read (EntradaDato::waitForRead says why).

#include <QString>
#include <optional>

#include "main/ModalDialog.h"

class QLabel;
class QPushButton;

namespace kinetra {

class WaitAlert : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int kTickMs = 2000;

    /// Builds the alert and starts the countdown; exec() then shows it and waits.
    WaitAlert(QWidget* parent, const std::optional<QString>& title = std::nullopt,
              const std::optional<QString>& message = std::nullopt,
              std::optional<int> pause = std::nullopt, bool show_timer = false);

    /// Builds, shows and waits until the alert has closed: true after OK, absent otherwise
    /// (also when the alert was deleted while open).
    static std::optional<bool> showModal(QWidget* parent,
                                         const std::optional<QString>& title = std::nullopt,
                                         const std::optional<QString>& message = std::nullopt,
                                         std::optional<int> pause = std::nullopt,
                                         bool show_timer = false);

    /// One countdown tick: above 0 shows the count (with show_timer) and schedules the next
    /// tick; 0 or below enables OK. Does nothing once the alert has closed.
    void _timer(int count);

    QString message;
    std::optional<int> pause;
    bool show_timer = false;
    std::optional<bool> result;

    QLabel* messageLabel = nullptr;
    QPushButton* okButton = nullptr;

protected:
    void body(QBoxLayout* content) override;
    void buttonbox(QBoxLayout* content) override;
    void apply() override;
};

}  // namespace kinetra
