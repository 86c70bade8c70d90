// SPDX-License-Identifier: MIT
#include "read_log_gaussian/Estructura.h"

#include "read_orca/OrcaPrinted.h"

namespace kinetra {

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
      sideRecognisers{&route,          &frequencies,       &thermochemistry, &energies,
                      &coupledCluster, &compositeEnergies, &oniomEnergy} {
    coupledCluster.into = &energies;
}

Estructura::~Estructura() = default;

void Estructura::add(const std::optional<AtributoString>& atributo_nuevo,
                     const std::optional<std::vector<AtributoString>>& atributos_nuevos) {
    const auto append = [this](const AtributoString& descriptor) {
        extras_.push_back(
            std::make_unique<AtributoGeneric>(descriptor.nombre_atributo, descriptor.separator));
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

}  // namespace kinetra
