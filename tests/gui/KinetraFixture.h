// SPDX-License-Identifier: MIT
#pragma once
// Shared by the main window's tests: fixture paths, browsing a file into a row as the user
// would, the five S1 files (CH4 + NH2 -> CH3 + NH3), what a window shows, and std::cerr.

#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <iostream>
#include <sstream>

#include "ModalWatcher.h"
#include "analysis/EnergyProfileWindow.h"
#include "analysis/KineticsWindow.h"
#include "analysis/ThermochemistryWindow.h"
#include "main/Kinetra.h"
#include "main/WaitAlert.h"
#include "widgets/MessageLine.h"

namespace kinetra::test {

// The main window's own controls beyond its given fields, found by name as a testing tool
// would find them; the analysis windows by their class, while open.
template <class Control>
Control* named(const Kinetra& window, const char* name) {
    return window.master->findChild<Control*>(QLatin1String(name));
}
inline QFrame* content(const Kinetra& window) { return named<QFrame>(window, "content"); }
inline QPushButton* runButton(const Kinetra& window) {
    return named<QPushButton>(window, "runButton");
}
inline MessageLine* messageLine(const Kinetra& window) {
    return named<MessageLine>(window, "messageLine");
}
inline QScrollBar* salidaScroll(const Kinetra& window) {
    return named<QScrollBar>(window, "salidaScroll");
}
inline QScrollBar* salida2Scroll(const Kinetra& window) {
    return named<QScrollBar>(window, "salida2Scroll");
}
template <class Window>
Window* analysisWindow(const Kinetra& window) {
    return window.master->findChild<Window*>(QString(), Qt::FindDirectChildrenOnly);
}

inline QString dataFile(const char* name) {
    return QStringLiteral(KINETRA_TEST_DATA "/") + QLatin1String(name);
}

// The row's browse with the file dialog answered by `path`; any wait alert is answered OK (go
// on waiting), since closing it would give the read up.
inline void browse(EntradaDato* row, const QString& path) {
    ModalWatcher closer([](QWidget* modal, int) {
        if (auto* alert = qobject_cast<WaitAlert*>(modal))
            alert->ok();
        else
            modal->close();
    });
    row->chooseFile = [path](QWidget*) { return path; };
    row->open();
}

// Browses the S1 reaction set into the five rows; false when a row ends without a structure.
inline bool loadS1(Kinetra& window) {
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    browse(window.React_2, dataFile("s1_nh2_freq.out"));
    browse(window.trasition_rate, dataFile("s1_ts1_freq.out"));
    browse(window.Product_1, dataFile("s1_ch3_freq.out"));
    browse(window.product_2, dataFile("s1_nh3_freq.out"));
    for (const EntradaDato* row : {window.React_1, window.React_2, window.trasition_rate,
                                   window.Product_1, window.product_2})
        if (!row->get_Estructura_Seleccionada()) return false;
    return true;
}

// Writes a small Gaussian output file (one job per text) and answers its path.
inline QString writeLog(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return {};
    return path;
}

// What a run can change: both panels, the history and the Tunneling box.
struct Shown {
    QString first;
    QString second;
    std::size_t runs = 0;
    QString tunneling;
    bool operator==(const Shown&) const = default;
};

inline Shown shown(const Kinetra& window) {
    return {window.salida->toPlainText(), window.salida2->toPlainText(), window.Ejecuciones.size(),
            window.Tunneling->text()};
}

class CerrCapture {
public:
    CerrCapture() : old_(std::cerr.rdbuf(captured_.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(old_); }
    CerrCapture(const CerrCapture&) = delete;
    CerrCapture& operator=(const CerrCapture&) = delete;
    std::string text() const { return captured_.str(); }

private:
    std::ostringstream captured_;
    std::streambuf* old_;
};

}  // namespace kinetra::test
