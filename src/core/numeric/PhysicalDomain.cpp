// SPDX-License-Identifier: MIT
#include "numeric/PhysicalDomain.h"

#include <array>
#include <cmath>

#include "text/NumberText.h"

namespace kinetra {
namespace {

// Wide enough for any real study (interstellar to plasma temperatures, gas-phase to glassy
// viscosities, an atom to a nanoparticle), narrow enough that no partition function, rate or
// quadrature leaves double precision or runs unbounded inside them.
constexpr std::array<PhysicalRange, 8> kRanges = {{
    {PhysicalQuantity::Temperature, "temperature", "K", 1.0, 100000.0},
    {PhysicalQuantity::Pressure, "pressure", "atm", 1e-10, 1e5},
    {PhysicalQuantity::FrequencyScale, "frequency scale factor", "", 0.5, 1.5},
    {PhysicalQuantity::LowModeCutoff, "low-mode cutoff", "cm-1", 1.0, 1000.0},
    {PhysicalQuantity::Viscosity, "viscosity", "Pa s", 1e-6, 1e4},
    {PhysicalQuantity::Radius, "radius", "Angstrom", 0.1, 1000.0},
    {PhysicalQuantity::ReactionDistance, "reaction distance", "Angstrom", 0.1, 1000.0},
    {PhysicalQuantity::MolecularMass, "molecular mass", "amu", 0.5, 1e7},
}};

// A whole value as "100,000", read at a glance; any other as numberText writes it ("1e-10").
std::string groupedText(double value) {
    if (!(std::fabs(value) < 1e15) || value != std::floor(value)) return numberText(value);
    std::string text = wholeNumberText(static_cast<long long>(std::fabs(value)));
    for (auto i = static_cast<std::ptrdiff_t>(text.size()) - 3; i > 0; i -= 3)
        text.insert(static_cast<std::size_t>(i), ",");
    return (value < 0 ? "-" : "") + text;
}

std::string withUnit(const std::string& number, std::string_view unit) {
    return unit.empty() ? number : number + " " + std::string(unit);
}

}  // namespace

std::span<const PhysicalRange> physicalRanges() { return kRanges; }

const PhysicalRange& physicalRange(PhysicalQuantity quantity) {
    return kRanges[static_cast<std::size_t>(quantity)];
}

std::string rangeText(PhysicalQuantity quantity) {
    const PhysicalRange& range = physicalRange(quantity);
    return withUnit(groupedText(range.low), range.unit) + " to " +
           withUnit(groupedText(range.high), range.unit);
}

std::optional<std::string> outsideRange(PhysicalQuantity quantity, double value) {
    const PhysicalRange& range = physicalRange(quantity);
    if (value >= range.low && value <= range.high) return std::nullopt;
    return withUnit(groupedText(value), range.unit) + " is outside " + rangeText(quantity);
}

}  // namespace kinetra
