// The desktop program: the main window and the event loop. It reads no argument.

#include <QApplication>

#include "Kinetra.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    kinetra::Kinetra window;
    window.run();
    return 0;
}
