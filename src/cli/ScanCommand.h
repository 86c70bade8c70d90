// SPDX-License-Identifier: MIT
#pragma once
// `kinetra-cli scan`: rate constants over temperature, with Arrhenius fits, as a table, CSV or
// JSON.

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "kinetics/OptionVocabulary.h"
#include "kinetics/RateScan.h"

namespace CLI {
class App;
}

namespace kinetra::cli {

enum class ScanOutput { Table, Csv, Json };

struct ScanOptions {
    /// FILE[:N] or a glob by roleIndex, each as often as given; several: the role's conformers.
    std::array<std::vector<std::string>, 5> species;
    std::array<std::string, 5> energies;  // FILE[:N] of the electronic energy; empty: none
    std::string energyMethod;  // the energy files' method ("ccsd(t)-f12a"); empty: the highest
    double degeneracy = 1.0;
    std::string temperatures;  // empty: the transition state's own temperature
    TunnellingModel tunnelling = TunnellingModel::Eckart;
    LowModeEntropy qrrho = LowModeEntropy::Harmonic;
    LowModeEnthalpy qhEnthalpy = LowModeEnthalpy::Harmonic;
    double cutoffPerCm = kDefaultCutoffPerCm;
    std::optional<double> scale;
    ScanStandardState standardState = ScanStandardState::OneMolar;
    std::optional<double> viscosityPaS;
    bool diffusion = false;
    std::string solvent;
    double radius1 = 0.0;
    double radius2 = 0.0;
    double distance = 0.0;
    bool strict = false;
    ScanOutput output = ScanOutput::Table;
    EnsembleRule ensemble = EnsembleRule::Boltzmann;
};

void addScanOptions(CLI::App& command, ScanOptions& options);
CommandResult scanCommand(const ScanOptions& options, std::ostream& err);

/// `scan --json`'s object: "points", "arrhenius", "modified_arrhenius", "diagnostics".
nlohmann::ordered_json scanJson(const RateScan& scan);
/// `scan --csv`: a header row and a row per temperature; an unknown value is an empty field.
std::string scanCsv(const RateScan& scan);

}  // namespace kinetra::cli
