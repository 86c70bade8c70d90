// SPDX-License-Identifier: MIT
#pragma once
// The recogniser of a Molpro frequency job's thermochemistry block, beside the others of
// MolproLines.h.

#include <cmath>
#include <string>
#include <string_view>

#include "read_molpro/MolproLines.h"

namespace kinetra::molpro {

// " FREQUENCIES * CALCULATION OF THERMODYNAMICAL PROPERTIES" opens the block; then
// " Temperature   298.150 [K]  Pressure   1.00000 [atm]"
// " Molecular Mass:    31.03422 [a.u.]"                  amu
// " Moments of Inertia          62.62377    64.92321    10.36825 [a.u.]"   amu bohr^2
// " Rotational Symmetry factor  1.0"
// " Rotational Temperatures      1.38305     1.33407     8.35359 [K]"
// " Rotational Constants        28.81835    27.79767   174.06161 [GHz]"
// " WARNING:    1 Imaginary Frequencies ignored."
// " Vibrational Temperatures [K]   1122.62  1413.04 ..."  (and the lines of numbers after it)
// " Zero-Point vibrational Energy       84.955 [kJ/Mol]"  (then "20.305 [kcal/Mol]")
// " Electronic Energy at 0 [K]:                      -114.833096 [H]"   and the other sums
// " Total                    2.478              7.624             56.436"  (kcal/mol table)
// " H(T)-E(0)               95.323 kJ/Mol"
// It ends at the closing summary ("... energy=") or the program's frame ("****").
class ThermochemistryLines {
public:
    // Works as a small state machine over trimmed lines. The title line opens a block, and from
    // then on a line either continues the list in progress or goes to the three handlers below,
    // each of which picks out its own prefixes and ignores the rest. The state lives between
    // calls, so one object must see the lines of a job in order.
    void take(std::string_view text, JobLines& job) {
        if (text.starts_with("FREQUENCIES * CALCULATION OF THERMODYNAMICAL PROPERTIES")) {
            // A second block in the same output replaces the first, so the last one printed is
            // kept. The list and table state is reset with it, or the new block would inherit the
            // old one's position.
            job.thermo.emplace();
            inside_ = true;
            list_ = List::None;
            kcal_ = false;
            return;
        }
        if (!inside_ || !job.thermo) return;
        // Tested before any list handling, so an end marker closes the block even in the middle of
        // the vibrational temperatures. What was collected stays in job.thermo.
        if (text.starts_with("***") || text.find(" energy=") != std::string_view::npos ||
            text.starts_with("PROGRAM *")) {
            inside_ = false;
            return;
        }
        ThermoLines& t = *job.thermo;
        if (list_ == List::Vibrational) {
            const auto values = numbers(text);
            // A continuation line must consist of numbers alone: as many numbers as words, and at
            // least one. The first line that fails, a blank one included, ends the list and falls
            // through, because it may itself be a line the handlers want.
            if (!values.empty() && values.size() == words(text).size()) {
                for (const double theta : values) t.block.vibrationalTemperaturesK.push_back(theta);
                return;
            }
            list_ = List::None;
        }
        // The kcal/mol figure has no label of its own and is recognised by its place, directly
        // after the kJ/mol line. The state is cleared first, so it covers exactly one line,
        // whether or not that line holds the figure.
        if (list_ == List::ZeroPoint) {
            list_ = List::None;
            const auto values = numbers(text);
            if (text.ends_with("[kcal/Mol]") && values.size() == 1)
                t.zeroPointKcalPerMol = values.front();
            return;
        }
        takeConditions(text, t.block);
        takeSums(text, t);
        takeTable(text, t);
    }

private:
    // Which kind of unlabelled line may come next: further vibrational temperatures, the kcal/mol
    // zero-point energy, or none.
    enum class List { None, Vibrational, ZeroPoint };

    static void checkTemperature(double kelvin) {
        // Written as an accepted range, so a NaN fails both comparisons and is rejected as well.
        // The exception leaves through take(), and readLines() adds the line's position to the
        // message.
        if (kelvin >= 1.0 && kelvin <= 1e5) return;
        throw InvalidValue("the temperature " + std::to_string(kelvin) +
                           " K is not a thermochemistry temperature (1 K to 100,000 K)");
    }

    void takeConditions(std::string_view text, ThermoBlock& b) {
        if (text.starts_with("Temperature ")) {
            if (const auto t = numberAfter(text, "Temperature")) {
                checkTemperature(*t);
                b.temperatureK = *t;
            }
            // Unlike the temperature, a missing or non-positive pressure does not stop the
            // reading; the field keeps the value it had.
            if (const auto p = numberAfter(text, "Pressure"); p && *p > 0) b.pressureAtm = *p;
        } else if (text.starts_with("Molecular Mass:")) {
            const auto m = numberAfter(text, ":");
            // The negated comparison also catches NaN, which "*m <= 0.0" would let through.
            if (!m || !(*m > 0.0) || *m > 1e7)
                throw InvalidValue(
                    "the molecular mass is not a molecule's (check the line "
                    "\"Molecular Mass:\")");
            b.massAmu = *m;
        } else if (text.starts_with("Moments of Inertia")) {
            // 18 is the length of the label just matched, so substr cannot run past the end; 23,
            // 20 and 28 below are the lengths of their labels in the same way. Change a label and
            // its number together.
            b.momentsOfInertiaAmuBohr2 = numbers(text.substr(18));
        } else if (text.starts_with("Rotational Symmetry factor")) {
            // Printed as a real number, "1.0", and rounded to 1. Outside 1 to 1000 the field is
            // left as it was.
            if (const auto s = numberAfter(text, "factor"); s && *s >= 1 && *s <= 1000)
                b.symmetryNumber = static_cast<int>(std::lround(*s));
        } else if (text.starts_with("Rotational Temperatures")) {
            b.rotationalTemperaturesK = numbers(text.substr(23));
        } else if (text.starts_with("Rotational Constants")) {
            b.rotationalConstantsGHz = numbers(text.substr(20));
        } else if (text.starts_with("WARNING:") &&
                   text.find("Imaginary Frequencies ignored") != std::string_view::npos) {
            // The bounds come before the cast because converting a double that does not fit an int
            // is undefined.
            if (const auto n = numberAfter(text, "WARNING:"); n && *n >= 0 && *n < 1e6)
                b.imaginaryIgnored = static_cast<int>(*n);
        } else if (text.starts_with("Vibrational Temperatures [K]")) {
            // Numbers on the heading's own line start the list afresh; take() appends those of the
            // lines that follow.
            b.vibrationalTemperaturesK = numbers(text.substr(28));
            list_ = List::Vibrational;
        }
    }

    void takeSums(std::string_view text, ThermoLines& t) {
        const auto hartree = [&text]() { return numberAfter(text, ":"); };
        if (text.starts_with("Zero-Point vibrational Energy")) {
            if (const auto kj = numberAfter(text, "Energy")) t.zeroPointKJPerMol = *kj;
            list_ = List::ZeroPoint;
        } else if (text.starts_with("Electronic Energy at 0 [K]:")) {
            if (const auto e = numberAfter(text, "[K]:")) t.electronicEnergy0K = *e;
        } else if (text.starts_with("Electronic Energy + Zero-Point correction:")) {
            if (const auto e = hartree()) t.block.sumZeroPoint = *e;
        } else if (text.starts_with("Electronic Energy at ")) {
            if (const auto e = numberAfter(text, "[K]:")) t.block.sumThermalEnergy = *e;
        } else if (text.starts_with("Enthalpy H at ")) {
            if (const auto e = numberAfter(text, "[K]:")) t.block.sumEnthalpy = *e;
        } else if (text.starts_with("Free Enthalpy G at ")) {
            if (const auto e = numberAfter(text, "[K]:")) t.block.sumFreeEnergy = *e;
        } else if (text.starts_with("H(T)-E(0)") && text.ends_with("kJ/Mol")) {
            if (const auto v = numberAfter(text, "H(T)-E(0)")) t.enthalpyMinusE0KJPerMol = *v;
        } else if (text.starts_with("U(T)-E(0)")) {
            // The same label is printed in two units, so the line's ending decides which field is
            // filled.
            const auto v = numberAfter(text, "U(T)-E(0)");
            if (v && text.ends_with("kJ/Mol")) t.energyMinusE0KJPerMol = *v;
            if (v && text.ends_with("kcal/Mol")) t.energyMinusE0KcalPerMol = *v;
        }
    }

    // The contribution tables: "[kJ/Mol]" first, then "[kcal/Mol]"; the second is kept as the
    // block's rows (kcal/mol and cal/(mol K), as Gaussian's table prints them).
    void takeTable(std::string_view text, ThermoLines& t) {
        if (text.starts_with("[kJ/Mol]")) kcal_ = false;
        if (text.starts_with("[kcal/Mol]")) kcal_ = true;
        // Rows met before the kcal/mol heading are dropped, so the kJ/mol table cannot fill fields
        // meant for kcal.
        if (!kcal_) return;
        const auto parts = words(text, 6);
        if (parts.empty()) return;
        const std::string_view name = parts.front();
        const auto values = numbers(text);
        // A row is one name and three numbers: "Total 2.478 7.624 56.436" has four words and gives
        // energy 2.478, heat capacity 7.624 and entropy 56.436. This also keeps out lines such as
        // "Electronic Energy at 0 [K]: ...", which begin with a row's name.
        if (values.size() != 3 || (name == "Volume" ? parts.size() != 5 : parts.size() != 4))
            return;
        PrintedThermoRow* row = name == "Electronic"    ? &t.block.electronic
                                : name == "Translation" ? &t.block.translational
                                : name == "Rotation"    ? &t.block.rotational
                                : name == "Vibration"   ? &t.block.vibrational
                                : name == "Total"       ? &t.block.total
                                                        : nullptr;
        if (row == nullptr) return;
        row->energyKcalPerMol = values[0];
        row->heatCapacityCalPerMolK = values[1];
        row->entropyCalPerMolK = values[2];
        // Kept apart from the row because thermoBlock() adds the zero-point energy to it and
        // writes the sum into the row.
        if (row == &t.block.vibrational) t.vibrationalHeatKcalPerMol = values[0];
    }

    bool inside_ = false;
    bool kcal_ = false;
    List list_ = List::None;
};

}  // namespace kinetra::molpro
