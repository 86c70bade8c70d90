// SPDX-License-Identifier: MIT
#include "widgets/CharsWidth.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace kinetra {
namespace {

// Computes a control's width from a count of characters in its font, then lets the current style
// add the frame and padding for its kind. setCharsWidth stores the count as a property under this
// name and installs an event filter, which reads the count back and recomputes the width when the
// font or style changes.
constexpr const char* kCharsProperty = "kinetraCharsWide";
constexpr int kLineEditTextMargin = 2;  // QLineEdit's own margin left and right of the text

int buttonWidth(const QPushButton* button, QSize text) {
    QStyleOptionButton option;
    option.initFrom(button);
    // No text in the option: styles widen buttons with text to a minimum that would override
    // the width in characters.
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button).width();
}

int lineEditWidth(const QLineEdit* edit, QSize text) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    // An edit without a frame passes 0, so the style is given no frame width to add.
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    // QLineEdit sets the same flag in its own style option, so the style measures the edit as it
    // will draw it.
    option.state |= QStyle::State_Sunken;
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    // With no other margins, ten characters of 8 px give 80 + 2 * 2 = 84 px before the style adds
    // its part.
    text.rwidth() += 2 * kLineEditTextMargin + margins.left() + margins.right();
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width();
}

// Re-applies the width when the theme changes the control's font or style.
class CharsWidthKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::Polish) {
            // The cast holds because setCharsWidth, the one place that installs this filter, takes
            // a QWidget.
            auto* widget = static_cast<QWidget*>(watched);
            widget->setFixedWidth(charsWidth(widget, widget->property(kCharsProperty).toInt()));
        }
        // False lets the control handle the event as usual.
        return false;
    }
};

}  // namespace

int charsWidth(const QWidget* widget, int chars) {
    const QFontMetrics metrics(widget->font());
    const QSize text(metrics.horizontalAdvance(QString(chars, QLatin1Char('0'))), metrics.height());
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        return buttonWidth(button, text);
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return lineEditWidth(edit, text);
    // Other kinds of control get their contents margins only, with nothing added by the style.
    const QMargins margins = widget->contentsMargins();
    return text.width() + margins.left() + margins.right();
}

void setCharsWidth(QWidget* widget, int chars) {
    // The count must be stored before the filter can see an event: a missing property reads as 0
    // characters.
    widget->setProperty(kCharsProperty, chars);
    // The control owns its keeper. A second call adds another one, but both read the same latest
    // count and so agree.
    widget->installEventFilter(new CharsWidthKeeper(widget));
    widget->setFixedWidth(charsWidth(widget, chars));
}

}  // namespace kinetra
