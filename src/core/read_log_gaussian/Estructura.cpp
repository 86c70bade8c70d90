// SPDX-License-Identifier: MIT
#include "read_log_gaussian/Estructura.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "job/OrcaPrinted.h"

namespace kinetra {

// Wires one job's recognisers into the two lists the reader walks, and fills the same recognisers
// directly for programs whose output is read by other means. Both lists hold plain pointers to
// members of this object, which is why it cannot be copied; add puts further recognisers behind
// the fixed ones. takeThermoBlock and takeFrequencies store values through setFoundNumber, so
// text() and chargeAndMultiplicity need not know which way a job was filled.
Estructura::Estructura()
    : Atributos{&chkPointFil,
                &comand,
                &jobtitle,
                &frecNeg,
                &zpe,
                &eH_ts,
                &temp,
                &isAnOptFreq,
                &scf,
                &Thermal_Free_Enthalpies,
                &zeroPointCorrection,
                &thermalCorrectionToEnergy,
                &thermalcorrectiontoEnthalpy,
                &thermalCorrectionToGibbs,
                &iSThermo,
                &listaOrbitales,
                &normalTerm,
                &multFreqs,
                &chargeMultiplicity},
      sideRecognisers{&route,       &frequencies,    &thermochemistry,
                      &energies,    &coupledCluster, &compositeEnergies,
                      &oniomEnergy, &geometry,       &pointGroup} {
    coupledCluster.into = &energies;
}

// Defined here because the unique_ptr to OrcaPrinted needs the complete type to delete it, and the
// header only declares that type.
Estructura::~Estructura() = default;

void Estructura::add(const std::optional<AtributoString>& atributo_nuevo,
                     const std::optional<std::vector<AtributoString>>& atributos_nuevos) {
    const auto append = [this](const AtributoString& descriptor) {
        extras_.push_back(
            std::make_unique<AtributoGeneric>(descriptor.nombre_atributo, descriptor.separator));
        // The plain pointer stays valid when extras_ grows, since only the unique_ptrs move and
        // not the recognisers they own.
        Atributos.push_back(extras_.back().get());
    };
    if (atributos_nuevos)
        for (const AtributoString& descriptor : *atributos_nuevos) append(descriptor);
    if (atributo_nuevo) append(*atributo_nuevo);
}

std::string Estructura::text() const {
    std::string out;
    for (const AtributoGeneric* atributo : Atributos) {
        const std::string form = atributo->text();
        if (form.empty()) continue;
        out += form;
        out += '\n';
    }
    return out;
}

namespace {

// "0", "-1", "+1": a whole number as Gaussian's number match or ORCA's line gives it.
std::optional<int> wholeNumber(std::string_view text) {
    // std::from_chars reads a leading '-' but not a '+', so "+1" has to become "1" first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Demanding that the whole text is used up refuses "1.0", where parsing stops at the '.'; a
    // number too large for int comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::pair<int, int>> chargeAndMultiplicity(const Estructura& job) {
    const auto& printed = job.chargeMultiplicity.getValue();
    if (!printed) return std::nullopt;
    const std::optional<int> charge = wholeNumber(printed->Charge);
    const std::optional<int> multiplicity = wholeNumber(printed->Multiplicity);
    // A charge may be zero or negative, but a multiplicity starts at 1.
    if (!charge || !multiplicity || *multiplicity < 1) return std::nullopt;
    return std::pair{*charge, *multiplicity};
}

void setFoundNumber(AtributoGeneric& atributo, double value) {
    // The recogniser keeps its earlier state, so a value that was not printed stays unfound
    // instead of becoming a found NaN.
    if (!std::isfinite(value)) return;
    atributo._Value = value;
    atributo._Found = true;
    atributo._Active = false;
}

void takeThermoBlock(Estructura& job, const ThermoBlock& block) {
    // Set even when none of the block's numbers is finite: it tells that a block was there.
    setFoundFlag(job.iSThermo);
    setFoundNumber(job.temp, block.temperatureK);
    setFoundNumber(job.zpe, block.sumZeroPoint);
    setFoundNumber(job.eH_ts, block.sumEnthalpy);
    setFoundNumber(job.Thermal_Free_Enthalpies, block.sumFreeEnergy);
    setFoundNumber(job.zeroPointCorrection, block.zeroPointCorrection);
    setFoundNumber(job.thermalCorrectionToEnergy, block.thermalCorrectionEnergy);
    setFoundNumber(job.thermalcorrectiontoEnthalpy, block.thermalCorrectionEnthalpy);
    setFoundNumber(job.thermalCorrectionToGibbs, block.thermalCorrectionFreeEnergy);
    // The job gets its own copy of the block, including the values that setFoundNumber left out.
    job.thermochemistry.block = std::make_unique<ThermoBlock>(block);
}

void takeFrequencies(Estructura& job, std::vector<double> frequencies, std::size_t analyses) {
    // Counted before the vector is moved into the job below; exact zeros do not count as
    // imaginary.
    const auto imaginary =
        std::count_if(frequencies.begin(), frequencies.end(), [](double f) { return f < 0.0; });
    job.frequencies.values = std::move(frequencies);
    job.frequencies.analyses = analyses;
    // Without imaginary frequencies multFreqs stays unfound and does not hold a found 0.
    if (imaginary == 0) return;
    job.multFreqs._Value = static_cast<double>(imaginary);
    job.multFreqs._Found = true;
    // {-512.3, 40.1, 88.0} gives a count of 1 and frecNeg = -512.3; with two negative values the
    // count is 2 and frecNeg is not set.
    if (imaginary != 1) return;
    for (const double frequency : job.frequencies.values)
        if (frequency < 0.0) setFoundNumber(job.frecNeg, frequency);
}

}  // namespace kinetra
