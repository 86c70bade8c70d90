// SPDX-License-Identifier: MIT
#include "main/AboutWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kinetra {

namespace {

QLabel* helveticaLabel(const QString& text, int pointSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(QFont(QStringLiteral("Helvetica"), pointSize));
    return label;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the program even while About windows are open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(300, 200);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setHorizontalSpacing(4);  // "Author:" and the name apart
    grid->addWidget(helveticaLabel(QStringLiteral("About"), 16, this), 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(helveticaLabel(QStringLiteral("Author:"), 12, this), 1, 0, Qt::AlignCenter);
    grid->addWidget(helveticaLabel(QStringLiteral("The Kinetra developers"), 12, this), 1, 1,
                    Qt::AlignCenter);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    QObject::connect(close, &QPushButton::clicked, this, &QWidget::close);
    grid->addWidget(close, 3, 0, 1, 2, Qt::AlignCenter);
    // The grid keeps its natural size in the top-left corner; the rest of the window stays empty.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(2, 1);
}

}  // namespace kinetra
