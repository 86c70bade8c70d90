// SPDX-License-Identifier: MIT
#pragma once
// A multi-line note under the results panels. Its lines follow each other at the font's height,
// without the extra leading a QLabel puts between lines, so the notes fit above the window's
// bottom edge as the layout places them.

#include <QFrame>
#include <QString>

namespace kinetra {

class NoteLabel : public QFrame {
public:
    /// `alignment`: Qt::AlignLeft or Qt::AlignHCenter, for each line within the note.
    NoteLabel(const QString& text, Qt::Alignment alignment, QWidget* parent = nullptr);

    QString text() const { return text_; }
    Qt::Alignment alignment() const { return alignment_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    Qt::Alignment alignment_;
};

}  // namespace kinetra
