// SPDX-License-Identifier: MIT
// File > Save: every run of the history, oldest first, in one report file.

#include <QFile>
#include <QMainWindow>

#include "Kinetra.h"
#include "io/AtomicFile.h"
#include "report/RunText.h"

namespace kinetra {

void Kinetra::on_save() {
    const QString path = chooseSaveFile(master.data());
    if (path.isEmpty()) return;  // nothing was done, so the message line keeps what it says
    std::string report;
    for (const auto& entry : Ejecuciones) report += reportBlock(*entry->run);
    try {
        writeFileAtomically(QFile::encodeName(path).toStdString(), report);
    } catch (const std::exception& error) {
        messageLine->setNotices({errorNotice(error.what())});
        throw;  // the menu entry's guard writes it to standard error
    }
    messageLine->setNotices({});
}

}  // namespace kinetra
