// File > Save: every run of the history, oldest first, in one report file.

#include <QMainWindow>
#include <QSaveFile>
#include <stdexcept>

#include "Kinetra.h"
#include "report/RunText.h"

namespace kinetra {

namespace {

std::runtime_error saveError(const QString& path, const QString& reason) {
    return std::runtime_error(
        QStringLiteral("Cannot save the report to %1: %2").arg(path, reason).toStdString());
}

// The report goes to a temporary file beside the target, which replaces the target only once
// it is complete and flushed: a failed save leaves an earlier report as it was. The explicit
// flush is the check for a write that stops part way (disk full): commit() alone does not see
// an error that only the final flush meets. A symbolic link is followed, dangling or not, so
// the file it points to is rewritten and the link stays.
void writeReport(const QString& path, const std::string& report) {
    QSaveFile file(path);
    // No direct-write fallback: a folder where no temporary file can be made is an error, never
    // a write that could leave the previous report truncated.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw saveError(path, file.errorString());
    // On an error the destructor discards the temporary file.
    if (file.write(report.data(), qint64(report.size())) != qint64(report.size()) ||
        !file.flush())
        throw saveError(path, QStringLiteral("the report could not be written completely"));
    if (!file.commit())
        throw saveError(path, file.errorString());
}

}  // namespace

void Kinetra::on_save() {
    const QString path = chooseSaveFile(master.data());
    if (path.isEmpty())
        return;
    std::string report;
    for (const auto& calculation : Ejecuciones)
        report += reportBlock(*calculation);
    writeReport(path, report);
}

}  // namespace kinetra
