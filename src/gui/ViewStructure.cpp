#include "ViewStructure.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "LinkedScrollBar.h"

namespace kinetra {
namespace {

constexpr int kSidePx = 400;
constexpr int kColumns = 40;
constexpr int kLines = 20;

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
    scrollbar = linkedScrollBar(text, this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(text, 0, 0);
    grid->addWidget(scrollbar, 2, 0);

    if (estructure)
        text->setPlainText(QString::fromStdString(estructure->text()));
    show();
    text->setFocus();
}

}  // namespace kinetra
