// SPDX-License-Identifier: MIT
#include "main/ModalDialog.h"

#include "widgets/CharsWidth.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSysInfo>
#include <QVBoxLayout>

namespace kinetra {

QString systemName() {
    // The names uname reports; Qt gives them in lower case.
    const QString kernel = QSysInfo::kernelType();
    if (kernel == QLatin1String("darwin")) return QStringLiteral("Darwin");
    if (kernel == QLatin1String("linux")) return QStringLiteral("Linux");
    if (kernel == QLatin1String("winnt")) return QStringLiteral("Windows");
    return kernel;
}

ModalDialog::ModalDialog(QWidget* parent, const std::optional<QString>& title)
    : QDialog(parent), sistema(systemName()) {
    if (sistema == QLatin1String("Darwin")) applyAlertStyle();
    if (title) setWindowTitle(*title);
}

void ModalDialog::build() {
    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    body(content);
    buttonbox(content);
    // Bound on the window, so Return reaches the OK action whichever control has the focus.
    if (returnIsOk) {
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter})
            connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
                    &ModalDialog::ok);
    }
    if (escapeIsCancel)
        connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
                &ModalDialog::cancel);
}

QPushButton* ModalDialog::addOkButtonBox(QBoxLayout* content) {
    auto* button = new QPushButton(QStringLiteral("OK"), this);
    setCharsWidth(button, 10);
    connect(button, &QPushButton::clicked, this, &ModalDialog::ok);
    auto* box = new QHBoxLayout;
    box->setContentsMargins(5, 5, 5, 5);
    box->addStretch();
    box->addWidget(button);
    box->addStretch();
    content->addLayout(box);
    return button;
}

void ModalDialog::applyAlertStyle() {
    // Not a sheet: the user must be able to move the alert off the window it blocks.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
}

void ModalDialog::ok() {
    if (closed_) return;
    apply();
    accept();
}

void ModalDialog::cancel() { reject(); }

void ModalDialog::done(int code) {
    closed_ = true;
    QDialog::done(code);
}

void ModalDialog::keyPressEvent(QKeyEvent* event) {
    // What a shortcut did not take: QDialog would press the default button on Return and
    // reject on Escape, neither of which may happen unless the dialog binds the key.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (returnIsOk) ok();
        event->accept();
        return;
    case Qt::Key_Escape:
        if (escapeIsCancel) cancel();
        event->accept();
        return;
    default: QDialog::keyPressEvent(event);
    }
}

}  // namespace kinetra
