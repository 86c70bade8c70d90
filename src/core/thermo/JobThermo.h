// SPDX-License-Identifier: MIT
#pragma once
// From what a job printed to what the thermochemistry engine takes: the frequencies of the last
// analysis, the block's conditions, mass and rotation, the multiplicity and the electronic
// energy that the program's own thermochemistry used.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "read_log_gaussian/Estructura.h"
#include "thermo/Thermochemistry.h"

namespace kinetra {

/// An energy the job printed, by the name it printed it under.
struct ChosenEnergy {
    std::string source;  // e.g. "E(B2PLYPD3)", "SCF Done: E(RB3LYP)", or how it was derived
    double hartree = 0.0;
};

/// A composite method's job (CBS-QB3, G3, G4 ...): its name as printed, its 0 K energy and the
/// factor its definition scales its low-level frequencies by.
struct CompositeMethod {
    std::string name;  // "CBS-QB3", "G4MP2"
    double zeroKelvinHartree = 0.0;
    double frequencyScale = 1.0;
};

/// The composite method whose energies the job printed; none for an ordinary job, a method whose
/// frequency scale Kinetra does not hold, or a job cut before its composite energies.
std::optional<CompositeMethod> compositeMethodOf(const Estructura& job);

/// What a composite job printed beside its 0 K energy, hartree; NaN where it printed none (G4's
/// free energy, say).
struct CompositePrinted {
    double enthalpy = std::numeric_limits<double>::quiet_NaN();    // "CBS-QB3 Enthalpy="
    double freeEnergy = std::numeric_limits<double>::quiet_NaN();  // "CBS-QB3 Free Energy="
};
CompositePrinted compositePrinted(const Estructura& job, const CompositeMethod& method);

struct JobThermo {
    ThermoInput input;            // electronic energy: `energy` below
    ThermoConditions conditions;  // the job's own temperature and pressure
    ChosenEnergy energy;
    ThermoBlock printed;                   // the program's own block
    std::optional<double> frequencyScale;  // what the job's thermochemistry used
    /// A composite job's method: its frequencies are already scaled by its factor in `input`,
    /// and `energy` is its 0 K energy less that zero-point energy.
    std::optional<CompositeMethod> composite;
    /// Said about the reading, e.g. the modes left out beyond the negative ones.
    std::vector<std::string> notes;
};

/// Does the job print a thermochemistry block?
bool hasThermochemistry(const Estructura& job);

/// Throws ThermoError naming what is missing: no thermochemistry block, or a block without a
/// temperature, pressure or mass. The electronic energy is the job's full-precision energy
/// that matches the printed zero-point sum minus the zero-point correction within 1e-6 hartree,
/// else that difference itself. A composite job (compositeMethodOf) takes the composite's
/// energies instead: its frequencies scaled by the method's factor, its 0 K energy less their
/// zero-point energy, so that its printed enthalpy and free energy come out again.
JobThermo jobThermo(const Estructura& job);

/// A job without a thermochemistry block whose geometry is one atom: jobThermo gives it the
/// atom's translation and spin degeneracy, and its energy counts as its own high-level one.
bool isAtomSinglePoint(const Estructura& job);

/// The electronic energy the job stands for when it gives another job's energy: a composite's
/// electronic energy (see jobThermo), else its thermochemistry's energy when it has a block, else
/// ONIOM's extrapolated energy, else the last total energy it printed (SCF, a double hybrid's, MP2
/// ... CCSD(T)). Empty: none.
std::optional<ChosenEnergy> jobElectronicEnergy(const Estructura& job);

/// The job's total energy of a method as a chemist types it ("ccsd(t)-f12a", "MP2",
/// "E(CCSD(T))", any case); Molpro jobs also take its own spellings (energyByMethod). Throws
/// ThermoError naming the energies the job printed when it printed none of that method.
ChosenEnergy energyOfMethod(const Estructura& job, std::string_view method);

/// The job a thermochemistry command takes from a file when none is named: the only job, or
/// the last one with a thermochemistry block. Throws JobNotFound-like ThermoError when a
/// named job does not exist or no job has a block.
std::size_t thermoJob(const std::vector<EstructuraPtr>& jobs, const std::string& file,
                      std::optional<std::size_t> job);

}  // namespace kinetra
