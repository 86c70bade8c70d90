// SPDX-License-Identifier: MIT
// The desktop program: the main window and the event loop. It reads no argument.

#include <QApplication>
#include <QIcon>
#include <cstdlib>

#include "main/Kinetra.h"

int main(int argc, char** argv) {
    // Qt alone would take options such as -style, -reverse or -platform from the command line;
    // it is given only the program's name, so no argument changes the program.
    int qtArgc = argc > 0 ? 1 : 0;
    {
        QApplication application(qtArgc, argv);
        // The installed desktop entry and icon, so the desktop matches the window to its menu
        // entry.
        QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kinetra.Kinetra"));
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.kinetra.Kinetra")));
        kinetra::Kinetra window;
        window.run();
    }
    // A computation still running when the user quits goes on in its detached thread, which no
    // window waits for: ending without the static destructors keeps it from reading the core's
    // tables after they are gone.
    std::quick_exit(0);
}
