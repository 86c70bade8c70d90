// SPDX-License-Identifier: MIT
#pragma once
// Structures of the worked example: two reactants, a transition state and two products, as the
// reader would leave them, built by setting the recognisers' fields.

#include <cmath>
#include <limits>
#include <memory>

#include "read_log_gaussian/Estructura.h"

namespace kinetra::fixtures {

inline constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// Values in hartree, frequency in cm^-1, temperature in K; kMissing leaves a value unfound.
struct SpeciesValues {
    double zpe = kMissing;
    double enthalpy = kMissing;
    double freeEnergy = kMissing;
    double imaginaryFrequency = kMissing;
    double temperature = kMissing;
};

inline void setFound(AtributoGeneric& recogniser, double value) {
    if (std::isnan(value)) return;
    recogniser._Value = value;
    recogniser._Found = true;
    recogniser._Active = false;
}

inline EstructuraPtr makeStructure(const SpeciesValues& values) {
    auto structure = std::make_shared<Estructura>();
    setFound(structure->zpe, values.zpe);
    setFound(structure->eH_ts, values.enthalpy);
    setFound(structure->Thermal_Free_Enthalpies, values.freeEnergy);
    setFound(structure->frecNeg, values.imaginaryFrequency);
    setFound(structure->temp, values.temperature);
    return structure;
}

inline const SpeciesValues kReact1{-40.400000, -40.395000, -40.420000};
inline const SpeciesValues kReact2{-75.700000, -75.695000, -75.715000};
inline const SpeciesValues kTransitionState{-116.090000, -116.086000, -116.115000, -1500.0};
inline const SpeciesValues kProduct1{-40.410000, -40.405000, -40.430000, kMissing, 298.15};
inline const SpeciesValues kProduct2{-75.700500, -75.696000, -75.716000};

}  // namespace kinetra::fixtures
