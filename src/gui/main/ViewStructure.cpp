// SPDX-License-Identifier: MIT
#include "main/ViewStructure.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

#include "widgets/LinkedScrollBar.h"

namespace kinetra {
namespace {

constexpr int kSidePx = 400;
constexpr int kColumns = 40;
constexpr int kLines = 20;
// Adding about this much text per turn of the event loop keeps each turn short even when the
// text form of one job runs to hundreds of MB.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// The text area asks for 40 characters by 20 lines; the fixed window may give it more.
class StructureText : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        const int frame = 2 * frameWidth();
        return {metrics.horizontalAdvance(QString(kColumns, QLatin1Char('0'))) + frame +
                    verticalScrollBar()->sizeHint().width(),
                metrics.lineSpacing() * kLines + frame};
    }
};

// The end of the next chunk from `begin`: after the last LF within kChunkBytes, or after the
// first LF past it when a line is longer. Cutting after an LF never splits a UTF-8 sequence,
// so the chunks decode to the same characters as the whole text.
std::size_t chunkEnd(const std::string& bytes, std::size_t begin) {
    if (bytes.size() - begin <= kChunkBytes) return bytes.size();
    std::size_t lf = bytes.rfind('\n', begin + kChunkBytes - 1);
    if (lf == std::string::npos || lf < begin) lf = bytes.find('\n', begin + kChunkBytes);
    return lf == std::string::npos ? bytes.size() : lf + 1;
}

}  // namespace

ViewStructure::ViewStructure(QWidget* master, const EstructuraPtr& estructure)
    : QWidget(master, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("View"));
    setFixedSize(kSidePx, kSidePx);

    text = new StructureText(this);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An undo history of the whole text form would double its memory.
    text->setUndoRedoEnabled(false);
    scrollbar = linkedScrollBar(text, this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(text, 0, 0);
    grid->addWidget(scrollbar, 2, 0);

    fillTimer_ = new QTimer(this);
    fillTimer_->setSingleShot(true);
    connect(fillTimer_, &QTimer::timeout, this, &ViewStructure::appendChunk);
    if (estructure) pending_ = estructure->text();
    appendChunk();
    text->moveCursor(QTextCursor::Start);  // the first insertion carried the caret to its end
    show();
    text->setFocus();
}

bool ViewStructure::filling() const { return shown_ < pending_.size(); }

void ViewStructure::appendChunk() {
    const std::size_t end = chunkEnd(pending_, shown_);
    if (end > shown_) {
        // The edit's own caret stays where the user left it; this cursor only adds at the end.
        // Unlike appendPlainText, insertText adds no paragraph break of its own.
        QTextCursor cursor(text->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(
            QString::fromUtf8(pending_.data() + shown_, static_cast<qsizetype>(end - shown_)));
        shown_ = end;
    }
    // While lines are still arriving, the user's typing could land between two chunks.
    text->setReadOnly(filling());
    if (filling()) {
        fillTimer_->start(0);
        return;
    }
    fillTimer_->stop();
    std::string().swap(pending_);
    shown_ = 0;
    emit filled();
}

}  // namespace kinetra
