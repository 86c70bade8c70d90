// SPDX-License-Identifier: MIT
#pragma once
// One Gaussian job: the nineteen recognisers under fixed field names, in the order in which
// every line is offered to them.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "job/SourceProgram.h"
#include "read_log_gaussian/Atributes.h"
#include "read_log_gaussian/Geometry.h"
#include "read_log_gaussian/ThermoLines.h"

namespace kinetra {

struct OrcaPrinted;  // job/OrcaPrinted.h

class Estructura {
public:
    Estructura();
    ~Estructura();
    Estructura(const Estructura&) = delete;
    Estructura& operator=(const Estructura&) = delete;

    /// Appends a keyword recogniser per descriptor of the list, then one for the single one.
    void add(const std::optional<AtributoString>& atributo_nuevo = std::nullopt,
             const std::optional<std::vector<AtributoString>>& atributos_nuevos = std::nullopt);

    /// Each recogniser's text form followed by LF; empty text forms add nothing.
    std::string text() const;

    /// Once after the job's last line is offered, before the job is shared: parses what the
    /// recognisers kept as text while reading (the last geometry's rows).
    void finish() { geometry.finish(); }

    ChkPointFile chkPointFil;
    Comando comand;
    JobTitle jobtitle;
    FrecuenciaNegativa frecNeg;
    ZeroPointEnergies zpe;
    ThermalEnthalpies eH_ts;
    Temperature temp;
    IsAnOptFreq isAnOptFreq;
    SCF scf;
    ThermalFreeEnthalpies Thermal_Free_Enthalpies;
    ZeroPointCorrection zeroPointCorrection;
    ThermalCorrectionToEnergy thermalCorrectionToEnergy;
    ThermalcorrectiontoEnthalpy thermalcorrectiontoEnthalpy;
    ThermalCorrectionToGibbs thermalCorrectionToGibbs;
    ISThermo iSThermo;
    ListaOrbitales listaOrbitales;
    NormalTermination normalTerm;
    MultipleFrecuenciaNegativa multFreqs;
    ChargeMultiplicity chargeMultiplicity;

    /// The nineteen above, in order, then the extra keyword recognisers (owned in `extras_`).
    std::vector<AtributoGeneric*> Atributos;

    /// Values read beside the nineteen, for the diagnostics; each line is offered to them after
    /// `Atributos`. They have no text form, so the structure's text stays as it was.
    RouteSection route;
    HarmonicFrequencies frequencies;
    ThermochemistryBlock thermochemistry;
    ElectronicEnergies energies;
    CoupledClusterEnergy coupledCluster;
    CompositeEnergies compositeEnergies;
    OniomEnergy oniomEnergy;
    FullPointGroup pointGroup;
    LastGeometry geometry;
    std::vector<AtributoGeneric*> sideRecognisers;

    SourceProgram program = SourceProgram::Gaussian;
    std::unique_ptr<OrcaPrinted> orca;  // ORCA jobs only
    /// Q-Chem, Psi4 and Molpro jobs: the version the program printed ("5.4.1", "1.3.2",
    /// "2015.1"); their printed thermochemistry is in `thermochemistry.block`.
    std::string programVersion;

private:
    std::vector<std::unique_ptr<AtributoGeneric>> extras_;
};

/// The job's charge and multiplicity as whole numbers, from what either program printed (the
/// `chargeMultiplicity` texts); none when the job printed none or they are not whole numbers.
std::optional<std::pair<int, int>> chargeAndMultiplicity(const Estructura& job);

/// For the readers that fill a job from another program's lines: a recogniser found with a
/// value; a value not finite (not printed, or printed as inf) is left out.
void setFoundNumber(AtributoGeneric& atributo, double value);

template <class Flag>
void setFoundFlag(Flag& atributo) {
    atributo._Value = true;
    atributo._Found = true;
    atributo._Active = false;
}

/// The program's thermochemistry block as the job's, and its sums in the recognisers the classic
/// run reads (those the program did not print stay unfound).
void takeThermoBlock(Estructura& job, const ThermoBlock& block);

/// The frequencies of the job's last analysis (imaginary ones negative), with the count of the
/// imaginary ones and, for a job with exactly one, that one, as Gaussian's recognisers keep them.
void takeFrequencies(Estructura& job, std::vector<double> frequencies, std::size_t analyses);

/// Structures are never changed after their read, so rows, runs and dialogs share them.
using EstructuraPtr = std::shared_ptr<const Estructura>;

}  // namespace kinetra
