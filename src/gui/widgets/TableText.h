// SPDX-License-Identifier: MIT
#pragma once
// A table as text a spreadsheet takes: tab-separated on the clipboard (it pastes into cells),
// comma-separated in a file. The analysis windows share it, so that every copy reads alike.

#include <QClipboard>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QStringList>

namespace kinetra {

/// One line per row, cells joined by `separator`, each line ending in a newline.
inline QString joinedTable(const QList<QStringList>& rows, QChar separator) {
    QString text;
    for (const QStringList& row : rows) text += row.join(separator) + QLatin1Char('\n');
    return text;
}

/// The rows, tab-separated, on the clipboard.
inline void copyTableText(const QList<QStringList>& rows) {
    QGuiApplication::clipboard()->setText(joinedTable(rows, QLatin1Char('\t')));
}

}  // namespace kinetra
