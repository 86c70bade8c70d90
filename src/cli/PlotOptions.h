// SPDX-License-Identifier: MIT
#pragma once
// The command line of `kinetra-cli plot`: the options of `run`, plus where and what to draw.

#include <string>

#include "report/EnergyProfile.h"

namespace CLI {
class App;
}

namespace kinetra {
class Ejecucion;
}

namespace kinetra::cli {

enum class PictureChoice { Profile, Eckart, Both };

struct PlotOptions {
    std::string out;  // ends in .svg, .png or .pdf, any case
    PictureChoice picture = PictureChoice::Both;
    bool enthalpy = true;
    bool zpe = true;
};

/// Declares --out (required), --picture, --no-enthalpy and --no-zpe on `command`.
void addPlotOptions(CLI::App& command, PlotOptions& options);

/// Draws the chosen picture of `run` and writes it to options.out. False with `error` set when
/// the file cannot be written. Exists only in the build with Qt.
bool writePlot(const Ejecucion& run, const SpeciesNames& names, const PlotOptions& options,
               std::string* error);

}  // namespace kinetra::cli
