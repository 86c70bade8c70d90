// SPDX-License-Identifier: MIT
#pragma once
// The checks on a conformer ensemble's members: one molecule at one level of theory, one kind
// of stationary point, and no conformer computed twice.

#include <optional>
#include <string>
#include <vector>

#include "kinetics/Finding.h"
#include "read_log_gaussian/Estructura.h"

namespace kinetra {

struct EnsembleMemberJob {
    EstructuraPtr job;
    std::string file;
    double electronicEnergyHartree = 0.0;         // the energy the thermochemistry takes
    std::vector<double> rotationalTemperaturesK;  // empty for an atom
};

struct EnsembleCheck {
    std::vector<Finding> findings;
    std::vector<std::size_t> kept;  // the members to combine: each duplicate's first copy only
};

/// Every member against the first: formula, charge and multiplicity (errors), level of theory
/// (a warning). A transition-state ensemble (`role` TransitionState, or with no role a first
/// member with one imaginary frequency) needs exactly one imaginary frequency in each member
/// (an error) and warns for one that differs by more than 50 % from the lowest member's. Two
/// members within 1e-5 hartree and 0.1 % in every rotational constant are one conformer
/// computed twice: a warning, and the second is left out of `kept`.
EnsembleCheck checkEnsemble(const std::vector<EnsembleMemberJob>& members,
                            std::optional<Role> role);

}  // namespace kinetra
