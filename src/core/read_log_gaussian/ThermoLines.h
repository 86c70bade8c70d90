// SPDX-License-Identifier: MIT
#pragma once
// What a job printed for its thermochemistry, read beside the nineteen recognisers: the
// harmonic frequencies, the thermochemistry block (conditions, mass, rotation, Gaussian's own
// sums and table) and the electronic energies the job printed. None of them has a text form.

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "read_log_gaussian/Atributo.h"

namespace kinetra {

/// One row of the printed "E (Thermal) / CV / S" table: kcal/mol, cal/(mol K), cal/(mol K).
struct PrintedThermoRow {
    double energyKcalPerMol = std::numeric_limits<double>::quiet_NaN();
    double heatCapacityCalPerMolK = std::numeric_limits<double>::quiet_NaN();
    double entropyCalPerMolK = std::numeric_limits<double>::quiet_NaN();
};

/// One thermochemistry block as printed; a value the block did not hold is NaN (or empty).
/// Gaussian's reader fills it from the " - Thermochemistry -" block; other programs' readers
/// fill what their own blocks print.
struct ThermoBlock {
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    double temperatureK = kNaN;
    double pressureAtm = kNaN;
    double massAmu = kNaN;
    std::optional<int> symmetryNumber;  // none printed for an atom
    /// Printed per axis; an entry printed as stars is NaN.
    std::vector<double> rotationalTemperaturesK;
    std::vector<double> rotationalConstantsGHz;
    /// The principal moments of inertia, amu bohr^2 ("Eigenvalues --" under "Principal axes").
    std::vector<double> momentsOfInertiaAmuBohr2;
    /// "Vibrational temperatures:", K, two decimals: the modes the thermochemistry used.
    std::vector<double> vibrationalTemperaturesK;
    /// Ln(Q) of the partition-function table's "Rotational" row: it fixes a rotational
    /// temperature printed as stars.
    double rotationalLnQ = kNaN;
    int imaginaryIgnored = 0;              // "N imaginary frequencies ignored."
    std::optional<double> frequencyScale;  // "... frequencies scaled by F"
    // The printed lines, hartree.
    double zeroPointCorrection = kNaN;
    double thermalCorrectionEnergy = kNaN;
    double thermalCorrectionEnthalpy = kNaN;
    double thermalCorrectionFreeEnergy = kNaN;
    double sumZeroPoint = kNaN;
    double sumThermalEnergy = kNaN;
    double sumEnthalpy = kNaN;
    double sumFreeEnergy = kNaN;
    PrintedThermoRow total, electronic, translational, rotational, vibrational;
};

// " Frequencies --  -1234.5678   456.7890   789.0123"
// Every mode of the job's last analysis: a " Harmonic frequencies" heading starts a new list,
// and the high-precision table's "Frequencies ---" lines are left to the ordinary ones.
class HarmonicFrequencies : public AtributoGeneric {
public:
    HarmonicFrequencies() {
        neededBytes = ByteMask::of("equncis");
        neededPair = {'e', 'q'};
    }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override { return {}; }

    std::vector<double> values;
    std::size_t analyses = 0;  // headings seen
};

// " -------------------\n - Thermochemistry -\n -------------------\n Temperature ..."
// Every line from the heading to the partition-function table's "Rotational" row is looked
// at; a later block replaces an earlier one. Gaussian 98's capitals are taken too.
class ThermochemistryBlock : public AtributoGeneric {
public:
    static constexpr Marker kHeading{"- Thermochemistry -"};
    static constexpr std::size_t kMaxLines = 20000;  // beyond a block of 3,000 atoms
    ThermochemistryBlock() { need(kHeading); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override { return {}; }

    /// The last complete or cut block; on the heap, as most jobs have none.
    std::unique_ptr<ThermoBlock> block;

private:
    enum class Step { Waiting, Inside, MomentsNext, VibrationalTemperatures, Table, QTable };
    void take(std::string_view line);
    // One per part of the block; `l` is the line in lower case.
    void takeMoments(std::string_view l);
    void takeQTable(std::string_view l);
    bool takeVibrationalTemperatures(std::string_view l);  // false: the list has ended
    void takeTableRow(std::string_view l);
    bool takeProperty(std::string_view l);    // T, p, mass, rotation, frequencies; false: none
    void takeCorrection(std::string_view l);  // the corrections and sums, in hartree
    Step step_ = Step::Waiting;
    std::size_t lines_ = 0;
};

/// The first " Charge = 0 Multiplicity = 1" line follows the route section: there the energy
/// recognisers learn from the route which energy lines the job can print, and the others stop
/// costing the reader anything.
inline constexpr Marker kRouteKnown{"Multiplicity"};

/// One "name = value" the job printed, e.g. {"E(B2PLYPD3)", -40.48...}; the last of each name.
struct NamedEnergy {
    std::string name;
    double hartree = 0.0;
    std::size_t order = 0;  // when it was last printed, counted over the job's energy lines
};

// " SCF Done:  E(RB3LYP) =  -40.5187  A.U. after ..."
// " E2(B2PLYPD3) =    -0.1034D+00 E(B2PLYPD3) =    -0.40483440787156D+02"
// " E2 =    -0.3D+00 EUMP2 =    -0.11D+03"
// Every total energy ("E(...)", "EUMP2" ...) with the last value it was given in the job; the
// correlation parts ("E2") are left out.
class ElectronicEnergies : public AtributoGeneric {
public:
    ElectronicEnergies() {
        neededPair = {'S', 'C'};
        alternativePair = kRouteKnown.pair;
        neededBytes = ByteMask::of("=");  // every line it wants holds one
    }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override { return {}; }

    std::vector<NamedEnergy> values;
    std::size_t lines = 0;

private:
    bool routeKnown_ = false;
};

// " CCSD(T)= -0.40512345678D+02",  " QCISD(T)= -0.4051D+02"
// Kept with ElectronicEnergies' values, so that the last energy printed is known.
class CoupledClusterEnergy : public AtributoGeneric {
public:
    CoupledClusterEnergy() { need(kRouteKnown); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override { return {}; }

    ElectronicEnergies* into = nullptr;  // set by the job

private:
    bool routeKnown_ = false;
};

// " CBS-QB3 (0 K)=  -79.630571 CBS-QB3 Energy=  -79.627068"
// " CBS-QB3 Enthalpy=  -79.626124 CBS-QB3 Free Energy=  -79.650871"   (the next line)
// " G4(0 K)= ...": composite methods' energies, by name, the last of each.
class CompositeEnergies : public AtributoGeneric {
public:
    static constexpr std::size_t kFollowingLines = 3;
    CompositeEnergies() { need(kRouteKnown); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override { return {}; }

    std::vector<NamedEnergy> values;

private:
    void waitForZeroKelvin() {
        neededPair = {'K', ')'};
        neededBytes = ByteMask::of("(0 K)=");
        following_ = 0;
    }
    std::size_t following_ = 0;
    bool routeKnown_ = false;
};

// " Full point group                 C2V     NOp   4"
// The last point group the job printed: a composite method's free energy takes its rotational
// symmetry number from it, which may differ from the frequency step's block.
class FullPointGroup : public AtributoGeneric {
public:
    static constexpr Marker kMarker{"Full point group"};
    FullPointGroup() { need(kMarker); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override { return {}; }
    std::string value;  // "C2V", "D*H", as printed
};

/// The rotational symmetry number of a point group as Gaussian names it ("C2V" 2, "D*H" 2,
/// "TD" 12, "C1" 1); none for a name it does not recognise.
std::optional<int> rotationalSymmetryNumber(std::string_view pointGroup);

// " ONIOM: extrapolated energy =   -40.123456789"
class OniomEnergy : public AtributoGeneric {
public:
    static constexpr Marker kMarker{"ONIOM: extrapolated energy"};
    OniomEnergy() { need(kRouteKnown); }
    bool revision_condition(std::string_view line, const Estructura& actual) override;
    void Definir(std::string_view line) override;
    std::string text() const override { return {}; }

    std::optional<double> value;

private:
    bool routeKnown_ = false;
};

/// Every "name = value" and "name= value" of a line, names trimmed, values read with Fortran's
/// D exponents; a value that does not read as a number ends the list.
std::vector<std::pair<std::string, double>> namedValues(std::string_view line);

}  // namespace kinetra
