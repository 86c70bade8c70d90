#pragma once
// The command line of `kinetra-cli plot`: the options of `run`, plus where and what to draw.

#include <string>
#include <vector>

#include "report/EnergyProfile.h"

namespace kinetra {
class Ejecucion;
}

namespace kinetra::cli {

struct RunOptions;

enum class PictureChoice { Profile, Eckart, Both };

struct PlotOptions {
    std::string out;  // ends in .svg or .png, any case
    PictureChoice picture = PictureChoice::Both;
    bool enthalpy = true;
    bool zpe = true;
    std::vector<std::string> runArgs;  // everything else, in order, for parseRunOptions
};

/// Throws UsageError for a missing --out or value, an unknown suffix or picture name.
PlotOptions parsePlotOptions(const std::vector<std::string>& args);

/// The species' file names without their folders, as the profile labels them.
SpeciesNames speciesNames(const RunOptions& options);

/// Draws the chosen picture of `run` and writes it to options.out. False with `error` set when
/// the file cannot be written. Exists only in the build with Qt.
bool writePlot(const Ejecucion& run, const SpeciesNames& names, const PlotOptions& options,
               std::string* error);

}  // namespace kinetra::cli
