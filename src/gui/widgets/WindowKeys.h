// SPDX-License-Identifier: MIT
#pragma once
// The keys every analysis window answers: Ctrl+W and Escape close it, Ctrl+C copies its table.

#include <QAction>
#include <QKeySequence>
#include <QWidget>
#include <functional>

namespace kinetra {

/// Ctrl+W and Escape close `window`; `copy`, when given, runs on Ctrl+C anywhere in it (a box
/// with selected text copies its own text first).
inline void addWindowKeys(QWidget* window, const std::function<void()>& copy = {}) {
    auto* close = new QAction(window);
    close->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)});
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
    if (!copy) return;
    auto* copyAction = new QAction(window);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(copyAction, &QAction::triggered, window, copy);
    window->addAction(copyAction);
}

}  // namespace kinetra
