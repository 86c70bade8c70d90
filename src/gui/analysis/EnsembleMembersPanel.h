// SPDX-License-Identifier: MIT
#pragma once
// A project species given as conformers, as the Species thermochemistry window shows it: its
// members read and checked together, their thermochemistry combined at each temperature, and
// the panel that lists the members with their free energies and weights.

#include <QGroupBox>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kinetics/Finding.h"
#include "project/Project.h"
#include "thermo/Ensemble.h"
#include "thermo/JobThermo.h"

class QLabel;
class QTableWidget;

namespace kinetra {

struct LoadedConformer {
    std::string file;
    std::size_t job = 0;
    double degeneracy = 1.0;
    EstructuraPtr structure;  // the frequency job
    JobThermo thermo;
};

/// The members to combine (each duplicate's first copy only) and what the checks found; a
/// member that cannot be read or has no thermochemistry is an error finding naming its file.
struct LoadedEnsemble {
    std::string name;  // the species' name in the project
    EnsembleRule rule = EnsembleRule::Boltzmann;
    std::vector<LoadedConformer> members;
    std::vector<Finding> findings;
};

/// Reads the files of `species`, which isEnsemble(); `role` is its row's.
LoadedEnsemble loadEnsembleMembers(const ProjectSpecies& species, Role role);

/// The members at one temperature: harmonic and low-mode free energies and weights.
struct EnsembleMembersAt {
    double temperatureK = 0.0;
    std::vector<double> freeEnergiesHartree, weights;
    std::vector<double> qhFreeEnergiesHartree, qhWeights;  // G from H - qh-T·S
};

/// The ensemble's rows (E, ZPE, H, T·S, S, G from the harmonic members; qh-G from the members'
/// H - qh-T·S, qh-T·S = H - qh-G, qh-H weighted alike; no Cv) and its members at each
/// temperature. Throws ThermoError naming a member's file.
struct EnsembleTable {
    std::vector<ThermoResult> results;
    std::vector<EnsembleMembersAt> members;  // parallel to results
};
EnsembleTable ensembleOverTemperatures(const std::vector<LoadedConformer>& members,
                                       EnsembleRule rule, const ThermoConditions& conditions,
                                       const ThermoOptions& options,
                                       const std::vector<double>& temperaturesK);

/// "Conformers": one row per member (file, job, degeneracy, G and weight, qh-G and qh weight)
/// at one temperature of the table.
class EnsembleMembersPanel : public QGroupBox {
public:
    explicit EnsembleMembersPanel(QWidget* parent);
    /// The members and their values at `at`; dashes without it.
    void showMembers(const LoadedEnsemble& ensemble, const EnsembleMembersAt* at);

    QLabel* heading = nullptr;
    QTableWidget* table = nullptr;

    enum Column { kFile, kJob, kDegeneracy, kG, kWeight, kQhG, kQhWeight, kColumns };
};

}  // namespace kinetra
