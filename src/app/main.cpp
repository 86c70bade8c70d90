// The desktop program: the main window and the event loop. It reads no argument.

#include <QApplication>

#include "Kinetra.h"

int main(int argc, char** argv) {
    // Qt alone would take options such as -style, -reverse or -platform from the command line;
    // it is given only the program's name, so no argument changes the program.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    kinetra::Kinetra window;
    window.run();
    return 0;
}
