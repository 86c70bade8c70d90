// SPDX-License-Identifier: MIT
#pragma once
// `kinetra-cli thermo`: one job's thermochemistry at the temperatures asked for.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "kinetics/OptionVocabulary.h"

namespace CLI {
class App;
}

namespace kinetra::cli {

struct ThermoOptionsLine {
    std::vector<std::string> files;  // FILE or FILE:N, or a glob; several: one ensemble
    std::string temperatures;
    std::optional<double> pressureAtm;
    std::string standardState;                     // "", "1atm" or "1M"
    LowModeEntropy qrrho = kThermoDefaultEntropy;  // the qh columns' entropy
    LowModeEnthalpy qhEnthalpy = kThermoDefaultEnthalpy;
    double cutoffPerCm = kDefaultCutoffPerCm;
    std::optional<double> scale;
    std::string energy;        // FILE[:N] or empty
    std::string energyMethod;  // the energy of this method ("ccsd(t)-f12a"); empty: the highest
    bool json = false;
    bool asProgram = false;
    bool strict = false;  // a warning stops the command as an error does
    EnsembleRule ensemble = EnsembleRule::Boltzmann;
};

void addThermoOptions(CLI::App& command, ThermoOptionsLine& options);
CommandResult thermoCommand(const ThermoOptionsLine& options, std::ostream& err);

}  // namespace kinetra::cli
