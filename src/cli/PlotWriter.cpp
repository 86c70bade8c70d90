// SPDX-License-Identifier: MIT
// The Qt side of `kinetra-cli plot`, built only with the plot library.

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "PlotOptions.h"
#include "PlotPictures.h"

namespace kinetra::cli {
namespace {

Picture picture(PictureChoice choice) {
    switch (choice) {
    case PictureChoice::Profile: return Picture::Profile;
    case PictureChoice::Eckart: return Picture::Eckart;
    case PictureChoice::Both: break;
    }
    return Picture::Both;
}

// Qt's warnings about the session (no XDG_RUNTIME_DIR ...) say nothing about the picture; only
// its critical messages reach standard error.
void criticalOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

bool writePlot(const Ejecucion& run, const SpeciesNames& names, const PlotOptions& options,
               std::string* error) {
    // Text needs a QGuiApplication; the offscreen platform needs no display, whatever
    // QT_QPA_PLATFORM says.
    char program[] = "kinetra-cli";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {program, platformOption, platform, nullptr};
    int argc = 3;
    qInstallMessageHandler(criticalOnly);
    const QGuiApplication application(argc, argv);
    QString message;
    if (exportPicture(QFile::decodeName(QByteArray::fromStdString(options.out)),
                      plotRun(run, names), picture(options.picture),
                      {options.enthalpy, options.zpe}, &message))
        return true;
    *error = message.toStdString();
    return false;
}

}  // namespace kinetra::cli
