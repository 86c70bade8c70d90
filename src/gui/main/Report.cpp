// SPDX-License-Identifier: MIT
// File > Save: every run of the history, oldest first, in one report file.

#include <QFile>
#include <QMainWindow>

#include "io/AtomicFile.h"
#include "main/Kinetra.h"
#include "report/RunText.h"
#include "widgets/MessageLine.h"

namespace kinetra {

void Kinetra::on_save() {
    const QString path = chooseSaveFile(master.data());
    if (path.isEmpty()) return;  // nothing was done, so the message line keeps what it says
    std::string report;
    for (const auto& entry : Ejecuciones) report += reportBlock(*entry->run);
    try {
        writeFileAtomically(QFile::encodeName(path).toStdString(), report);
    } catch (const std::exception& error) {
        messageLine_->setNotices({errorNotice(error.what())});
        throw;  // the menu entry's guard writes it to standard error
    }
    messageLine_->setNotices({});
}

}  // namespace kinetra
