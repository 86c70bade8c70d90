// SPDX-License-Identifier: MIT
#include "widgets/MessageLine.h"

#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>

#include "widgets/Theme.h"

namespace kinetra {
namespace {

// Dark text on a pale tint with a strong bar at the left: the colour tells the kind at a glance,
// the dark text stays readable, and "Error:" / "Warning:" say it without the colour.
struct Look {
    const char* text;
    const char* background;
    const char* bar;
};
constexpr Look kErrorLook{"#a11313", "#fde7e7", "#d32222"};
constexpr Look kWarningLook{"#6b4700", "#fff1c9", "#e3a008"};
constexpr Look kQuietLook{"black", "#f0f0f0", "#f0f0f0"};
constexpr int kBarPx = 4;
constexpr int kPaddingXPx = 8;
constexpr int kPaddingYPx = 4;
constexpr int kListWidthPx = 560;

QString lookSheet(const Look& look) {
    return QStringLiteral(
               "QLabel { color: %1; background-color: %2; border: none;"
               " border-top: 1px solid #c3cad4; border-left: %4px solid %3;"
               " padding: 0px %5px; }")
        .arg(QLatin1String(look.text), QLatin1String(look.background), QLatin1String(look.bar))
        .arg(kBarPx)
        .arg(kPaddingXPx);
}

QString prefix(Severity severity) {
    return severity == Severity::Error ? QStringLiteral("Error: ") : QStringLiteral("Warning: ");
}

// Some messages break their text over lines; the line and the list show each on one.
std::string oneLine(const std::string& text) {
    return QString::fromStdString(text).simplified().toStdString();
}

}  // namespace

Notice findingNotice(const Finding& finding) {
    std::string text = finding.role ? std::string(roleLabel(*finding.role)) + ": " : std::string();
    return {finding.severity, oneLine(text + finding.message), oneLine(findingLine(finding))};
}

std::vector<Notice> findingNotices(const std::vector<Finding>& findings) {
    std::vector<Notice> notices;
    for (const Finding& finding : findings) notices.push_back(findingNotice(finding));
    return notices;
}

Notice errorNotice(const std::string& message, const std::string& subject) {
    const std::string text = oneLine(subject.empty() ? message : subject + ": " + message);
    return {Severity::Error, text, std::string(severityName(Severity::Error)) + ": " + text};
}

MessageLine::MessageLine(QWidget* parent) : QLabel(parent) {
    theme::markThemed(this);  // the window's font
    setObjectName(QStringLiteral("messageLine"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStyleSheet(lookSheet(kQuietLook));
    ensurePolished();
    // One line of the window's font, whatever the line says: the window never changes size.
    setFixedHeight(fontMetrics().height() + 2 * kPaddingYPx + 1);
}

void MessageLine::setNotices(std::vector<Notice> notices) {
    std::stable_partition(notices.begin(), notices.end(),
                          [](const Notice& n) { return n.severity == Severity::Error; });
    notices_ = std::move(notices);
    const auto shown = severity();
    setStyleSheet(lookSheet(!shown                      ? kQuietLook
                            : *shown == Severity::Error ? kErrorLook
                                                        : kWarningLook));
    QString tip;
    for (const Notice& notice : notices_)
        tip += QStringLiteral("<p style=\"margin: 0 0 4px 0\">%1</p>")
                   .arg(QString::fromStdString(notice.line).toHtmlEscaped());
    // A fixed width: left to itself, a tooltip wraps long lines into a narrow column.
    setToolTip(tip.isEmpty() ? QString()
                             : QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>")
                                   .arg(kListWidthPx)
                                   .arg(tip));
    setAccessibleDescription(fullList());
    setCursor(notices_.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    showSummary();
}

std::optional<Severity> MessageLine::severity() const {
    if (notices_.empty()) return std::nullopt;
    return notices_.front().severity;  // errors come first
}

QString MessageLine::fullList() const {
    QStringList lines;
    for (const Notice& notice : notices_) lines << QString::fromStdString(notice.line);
    return lines.join(QLatin1Char('\n'));
}

QString MessageLine::summary() const {
    if (notices_.empty()) return {};
    const Notice& first = notices_.front();
    QString text = prefix(first.severity) + QString::fromStdString(first.text);
    if (notices_.size() > 1) text += QStringLiteral(" (+%1 more)").arg(notices_.size() - 1);
    return text;
}

// Long messages are cut at the right with "…", keeping "(+N more)" in view.
void MessageLine::showSummary() {
    if (notices_.empty()) {
        setText(QString());
        return;
    }
    const Notice& first = notices_.front();
    const QString head = prefix(first.severity);
    const QString tail =
        notices_.size() > 1 ? QStringLiteral(" (+%1 more)").arg(notices_.size() - 1) : QString();
    const QFontMetrics metrics(font());
    const int room = contentsRect().width() - metrics.horizontalAdvance(head + tail) - 2;
    setText(
        head +
        metrics.elidedText(QString::fromStdString(first.text), Qt::ElideRight, std::max(room, 0)) +
        tail);
}

// On release: a tooltip hides itself at every mouse press and release, the click's own included.
void MessageLine::mouseReleaseEvent(QMouseEvent* event) {
    if (notices_.empty() || event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    QToolTip::showText(event->globalPosition().toPoint(), toolTip(), this, rect());
    event->accept();
}

void MessageLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showSummary();
}

}  // namespace kinetra
