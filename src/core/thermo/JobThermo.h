// SPDX-License-Identifier: MIT
#pragma once
// From what a job printed to what the thermochemistry engine takes: the frequencies of the last
// analysis, the block's conditions, mass and rotation, the multiplicity and the electronic
// energy that the program's own thermochemistry used.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "read_log_gaussian/Estructura.h"
#include "thermo/Thermochemistry.h"

namespace kinetra {

/// An energy the job printed, by the name it printed it under.
struct ChosenEnergy {
    std::string source;  // e.g. "E(B2PLYPD3)", "SCF Done: E(RB3LYP)", or how it was derived
    double hartree = 0.0;
};

struct JobThermo {
    ThermoInput input;            // electronic energy: `energy` below
    ThermoConditions conditions;  // the job's own temperature and pressure
    ChosenEnergy energy;
    ThermoBlock printed;                   // the program's own block
    std::optional<double> frequencyScale;  // what the job's thermochemistry used
    /// Said about the reading, e.g. the modes left out beyond the negative ones.
    std::vector<std::string> notes;
};

/// Does the job print a thermochemistry block?
bool hasThermochemistry(const Estructura& job);

/// Throws ThermoError naming what is missing: no thermochemistry block, or a block without a
/// temperature, pressure or mass. The electronic energy is the job's full-precision energy
/// that matches the printed zero-point sum minus the zero-point correction within 1e-6 hartree,
/// else that difference itself.
JobThermo jobThermo(const Estructura& job);

/// A job without a thermochemistry block whose geometry is one atom: jobThermo gives it the
/// atom's translation and spin degeneracy, and its energy counts as its own high-level one.
bool isAtomSinglePoint(const Estructura& job);

/// The electronic energy the job stands for when it gives another job's energy: its
/// thermochemistry's energy when it has a block, else ONIOM's extrapolated energy, else the
/// last total energy it printed (SCF, a double hybrid's, MP2 ... CCSD(T)). Empty: none.
std::optional<ChosenEnergy> jobElectronicEnergy(const Estructura& job);

/// The job a thermochemistry command takes from a file when none is named: the only job, or
/// the last one with a thermochemistry block. Throws JobNotFound-like ThermoError when a
/// named job does not exist or no job has a block.
std::size_t thermoJob(const std::vector<EstructuraPtr>& jobs, const std::string& file,
                      std::optional<std::size_t> job);

}  // namespace kinetra
