// SPDX-License-Identifier: MIT
#pragma once
// Rate constants over temperature: at each T the engine's thermochemistry of every species gives
// the activation and reaction energies, a tunnelling model gives kappa, transition-state theory
// gives k; Arrhenius fits and findings come with them. Constants: CODATA 2018.

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "CK/Tunnelling.h"
#include "kinetics/Diagnostics.h"
#include "numeric/ArrheniusFit.h"
#include "thermo/Ensemble.h"
#include "thermo/Thermochemistry.h"

namespace kinetra {

enum class ScanStandardState {
    OneMolar,  // c = 1 mol/L
    OneAtm,    // p = 1 atm
};

/// Collins-Kimball combination with the Smoluchowski encounter rate, for two reactants.
struct ScanDiffusion {
    std::string solvent;                 // a name of the run's table (kSolventNames)
    std::optional<double> viscosityPaS;  // overrides the solvent at every temperature
    double radius1Angstrom = 0.0;
    double radius2Angstrom = 0.0;
    double reactionDistanceAngstrom = 0.0;
};

/// A role given as conformers: each member's inputs (the role's `species` entry is the first
/// member, so a path that takes one job still finds one) and how they combine.
struct ScanEnsemble {
    std::vector<ThermoInput> members;
    std::vector<std::string> files;  // each member's FILE, for the output
    std::vector<std::size_t> jobs;   // each member's job in its file
    /// Each member's degeneracy (2: it stands for itself and its mirror image); empty or
    /// shorter than `members`: 1 for those left.
    std::vector<double> degeneracies;
    EnsembleRule rule = EnsembleRule::Boltzmann;
};

struct ScanRequest {
    std::array<std::optional<ThermoInput>, 5> species;  // by roleIndex; empty roles allowed
    double imaginaryFrequencyPerCm = std::numeric_limits<double>::quiet_NaN();  // negative
    double degeneracy = 1.0;
    std::vector<double> temperaturesK;
    ScanStandardState standardState = ScanStandardState::OneMolar;
    ThermoOptions thermoOptions;
    TunnellingModel tunnelling = TunnellingModel::Eckart;
    std::optional<ScanDiffusion> diffusion;
    /// By roleIndex; a role with one: its G (with the options' low-mode treatment), H and E + ZPE
    /// are the ensemble's at each temperature.
    std::array<std::optional<ScanEnsemble>, 5> ensembles;

    std::optional<ThermoInput>& operator[](Role role) { return species[roleIndex(role)]; }
    const std::optional<ThermoInput>& operator[](Role role) const {
        return species[roleIndex(role)];
    }
};

/// One temperature. A value that cannot be had is NaN: the reaction energies without a product,
/// kappa and k when the tunnelling model cannot be applied.
struct ScanPoint {
    double temperatureK = 0.0;
    double dgActKcalPerMol = std::numeric_limits<double>::quiet_NaN();
    double dhActKcalPerMol = std::numeric_limits<double>::quiet_NaN();
    double dsActCalPerMolK = std::numeric_limits<double>::quiet_NaN();
    double dgRxnKcalPerMol = std::numeric_limits<double>::quiet_NaN();
    double dhRxnKcalPerMol = std::numeric_limits<double>::quiet_NaN();
    double forwardBarrierKcalPerMol = std::numeric_limits<double>::quiet_NaN();  // ZPE-corrected
    double reverseBarrierKcalPerMol = std::numeric_limits<double>::quiet_NaN();
    double kappa = std::numeric_limits<double>::quiet_NaN();
    double kTst = std::numeric_limits<double>::quiet_NaN();  // s^-1 or M^-1 s^-1
    double k = std::numeric_limits<double>::quiet_NaN();     // kappa kTst, diffusion applied
};

/// A point's values by the field names the scan's CSV and JSON outputs give them, in their order.
struct ScanPointField {
    const char* name;
    double ScanPoint::*value;
};
inline constexpr ScanPointField kScanPointFields[] = {{"T", &ScanPoint::temperatureK},
                                                      {"dG_act", &ScanPoint::dgActKcalPerMol},
                                                      {"dH_act", &ScanPoint::dhActKcalPerMol},
                                                      {"dS_act", &ScanPoint::dsActCalPerMolK},
                                                      {"dG_rxn", &ScanPoint::dgRxnKcalPerMol},
                                                      {"dH_rxn", &ScanPoint::dhRxnKcalPerMol},
                                                      {"kappa", &ScanPoint::kappa},
                                                      {"k_tst", &ScanPoint::kTst},
                                                      {"k", &ScanPoint::k}};

/// Which conformer of an ensemble was the lowest at one temperature, and its Boltzmann weight.
struct EnsemblePoint {
    double temperatureK = 0.0;
    std::size_t lowest = 0;  // index into the ensemble's members
    double lowestWeight = 0.0;
};

struct RoleEnsemble {
    Role role = Role::TransitionState;
    std::vector<std::string> files;
    std::vector<std::size_t> jobs;
    std::vector<EnsemblePoint> points;  // one a scan point
};

struct RateScan {
    std::vector<ScanPoint> points;
    std::vector<RoleEnsemble> ensembles;    // the roles given as conformers
    std::optional<ArrheniusFit> arrhenius;  // absent when a k is NaN or too few points
    std::optional<ModifiedArrheniusFit> modifiedArrhenius;
    std::vector<Finding> findings;
};

/// The scan. Never throws for the inputs: a missing transition state or reactant, an unknown
/// solvent or what the thermochemistry engine refuses is an error finding with no points.
RateScan scanRates(const ScanRequest& request);

}  // namespace kinetra
