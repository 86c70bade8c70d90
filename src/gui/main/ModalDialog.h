// SPDX-License-Identifier: MIT
#pragma once
// The small modal dialog that the wait alert and the structure chooser are built on: a body, a
// button box below it, and an apply step that the OK action runs before closing.
//
// Use: construct the dialog (it builds itself), then call exec(), which shows it modally and
// returns once it has closed; read `result` afterwards. The dialogs' static helpers do all three
// and survive the dialog being deleted while it is open.

#include <QDialog>
#include <QString>
#include <optional>

class QBoxLayout;
class QKeyEvent;
class QPushButton;

namespace kinetra {

/// The operating system's name as the system reports it ("Darwin" on macOS, "Linux", ...).
QString systemName();

class ModalDialog : public QDialog {
    Q_OBJECT
public:
    /// The OK action: apply, then close.
    void ok();
    /// The cancel action: close without apply.
    void cancel();
    /// True once the dialog has closed, however it closed.
    bool closed() const { return closed_; }

    void done(int code) override;

    /// The operating system's name, asked once at construction.
    const QString sistema;

protected:
    /// An absent title leaves the window title empty.
    ModalDialog(QWidget* parent, const std::optional<QString>& title);

    /// Builds the dialog from the derived class's steps: body, then button box. Derived
    /// constructors call it last, once their own fields are set.
    void build();
    virtual void body(QBoxLayout* content) = 0;
    virtual void buttonbox(QBoxLayout* content) = 0;
    virtual void apply() = 0;

    /// The button box both dialogs share: one "OK" button, 10 characters wide, centred with
    /// 5 pixels of space on each side; it runs the OK action.
    QPushButton* addOkButtonBox(QBoxLayout* content);

    /// Keys bound on the whole dialog, set before build(). A bound key reaches the dialog
    /// before any child control; an unbound Escape does nothing at all.
    bool returnIsOk = true;
    bool escapeIsCancel = true;

    void keyPressEvent(QKeyEvent* event) override;

private:
    /// macOS: the movable modal alert look, given before the content is built.
    void applyAlertStyle();

    bool closed_ = false;
};

}  // namespace kinetra
