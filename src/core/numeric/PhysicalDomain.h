// SPDX-License-Identifier: MIT
#pragma once
// The ranges of the physical inputs Kinetra computes with, stated once. Inside them every
// quantity is computed in bounded time; outside them the results would be nonsense (a negative
// entropy near 0 K, 300-digit energies at 1e300 K), so every new path refuses such a value and
// names it. docs/physical-ranges.md lists the same table.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kinetra {

enum class PhysicalQuantity {
    Temperature,       // K
    Pressure,          // atm
    FrequencyScale,    // dimensionless
    LowModeCutoff,     // cm^-1
    Viscosity,         // Pa s
    Radius,            // Angstrom
    ReactionDistance,  // Angstrom
    MolecularMass,     // amu
};

struct PhysicalRange {
    PhysicalQuantity quantity;
    std::string_view name;  // "temperature"
    std::string_view unit;  // "K"; empty when dimensionless
    double low;             // both included
    double high;
};

/// Every range, in the order of PhysicalQuantity.
std::span<const PhysicalRange> physicalRanges();
const PhysicalRange& physicalRange(PhysicalQuantity quantity);

/// "1 K to 100,000 K".
std::string rangeText(PhysicalQuantity quantity);

/// Nothing for a value inside the range; otherwise "1e-300 K is outside 1 K to 100,000 K" (NaN
/// and infinities are outside), for the caller to put after the option or key it read.
std::optional<std::string> outsideRange(PhysicalQuantity quantity, double value);

}  // namespace kinetra
