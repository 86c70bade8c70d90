// SPDX-License-Identifier: MIT
#include "thermo/Thermochemistry.h"

#include <cmath>
#include <string>

#include "numeric/Checked.h"
#include "numeric/Codata2018.h"
#include "numeric/PhysicalDomain.h"
#include "text/NumberText.h"
#include "thermo/Modes.h"

namespace kinetra {
namespace {

using C = Codata2018;

// The standard concentration of the 1 M state, mol/m^3.
constexpr double kOneMolarPerM3 = 1000.0;

// Energy, heat capacity and entropy per mole in SI units, before conversion to the table's.
struct Terms {
    double energyJPerMol = 0.0;
    double heatCapacityJPerMolK = 0.0;
    double entropyJPerMolK = 0.0;
};

// NaN and infinity are refused too: no thermochemistry comes out of them.
void requirePositive(double value, const char* what) {
    if (!(value > 0.0) || std::isinf(value))
        throw ThermoError(std::string(what) + " must be a positive number, not " +
                          numberText(value));
}

std::size_t rotationalTemperatureCount(MoleculeKind kind) {
    switch (kind) {
    case MoleculeKind::Atom: return 0;
    case MoleculeKind::Linear: return 1;
    case MoleculeKind::Nonlinear: return 3;
    }
    return 3;
}

// Outside its range a condition gives nonsense (a negative entropy near 0 K, 300-digit energies
// at 1e300 K) rather than a fault: refuse it, naming the range.
void requireInRange(PhysicalQuantity quantity, double value) {
    if (const auto problem = outsideRange(quantity, value))
        throw ThermoError("the " + std::string(physicalRange(quantity).name) + " " + *problem);
}

const char* kindName(MoleculeKind kind) {
    switch (kind) {
    case MoleculeKind::Atom: return "an atom";
    case MoleculeKind::Linear: return "a linear molecule";
    case MoleculeKind::Nonlinear: return "a nonlinear molecule";
    }
    return "a molecule";
}

void validate(const ThermoInput& input, const ThermoConditions& conditions,
              const ThermoOptions& options) {
    requireInRange(PhysicalQuantity::Temperature, conditions.temperatureK);
    if (conditions.standardState == StandardState::GivenPressure)
        requireInRange(PhysicalQuantity::Pressure, conditions.pressureAtm);
    requireInRange(PhysicalQuantity::MolecularMass, input.massAmu);
    requireInRange(PhysicalQuantity::FrequencyScale, options.frequencyScale);
    requireInRange(PhysicalQuantity::LowModeCutoff, options.cutoffPerCm);
    if (input.symmetryNumber < 1)
        throw ThermoError("the rotational symmetry number must be at least 1, not " +
                          std::to_string(input.symmetryNumber));
    if (input.spinMultiplicity < 1)
        throw ThermoError("the spin multiplicity must be at least 1, not " +
                          std::to_string(input.spinMultiplicity));
    const std::size_t expected = rotationalTemperatureCount(input.kind);
    if (input.rotationalTemperaturesK.size() != expected)
        throw ThermoError(std::string(kindName(input.kind)) + " takes " + std::to_string(expected) +
                          " rotational temperatures, not " +
                          std::to_string(input.rotationalTemperaturesK.size()));
    for (const double thetaK : input.rotationalTemperaturesK)
        requirePositive(thetaK, "a rotational temperature (K)");
    if (input.kind == MoleculeKind::Atom && !input.frequenciesPerCm.empty())
        throw ThermoError("an atom has no vibrational frequencies");
    // No molecular vibration comes near 100,000 cm-1; past it a partition function overflows.
    constexpr double kMaxFrequencyPerCm = 1e5;
    for (const double frequency : input.frequenciesPerCm)
        if (!(std::fabs(frequency) <= kMaxFrequencyPerCm))
            throw ThermoError("a frequency must be a number within ±100,000 cm-1, not " +
                              numberText(frequency));
}

double pressurePa(const ThermoConditions& conditions) {
    if (conditions.standardState == StandardState::OneMolar)
        return kOneMolarPerM3 * C::kGasConstantJPerMolK * conditions.temperatureK;
    return conditions.pressureAtm * C::kStandardAtmospherePa;
}

// Sackur-Tetrode: q_t = (2 pi m k T / h^2)^(3/2) k T / P; S = R (ln q_t + 5/2).
Terms translational(double massAmu, const ThermoConditions& conditions) {
    const double temperatureK = conditions.temperatureK;
    const double pressure = pressurePa(conditions);
    const double massKg = massAmu * C::kAtomicMassUnitKg;
    const double kT = C::kBoltzmannJPerK * temperatureK;
    const double inverseSquaredWavelengthPerM2 =
        2.0 * C::kPi * massKg * kT / (C::kPlanckJs * C::kPlanckJs);
    const double lnQ = 1.5 * checkedLog(inverseSquaredWavelengthPerM2) + checkedLog(kT / pressure);
    const double r = C::kGasConstantJPerMolK;
    return {1.5 * r * temperatureK, 1.5 * r, r * (lnQ + 2.5)};
}

// Rigid rotor in the high-temperature limit, as Gaussian: q_r = T / (sigma Theta) for a linear
// molecule, sqrt(pi) / sigma * T^(3/2) / sqrt(Theta_A Theta_B Theta_C) otherwise.
Terms rotational(const ThermoInput& input, double temperatureK) {
    const double r = C::kGasConstantJPerMolK;
    const auto& theta = input.rotationalTemperaturesK;
    const double sigma = input.symmetryNumber;
    switch (input.kind) {
    case MoleculeKind::Atom: return {};
    case MoleculeKind::Linear: {
        const double lnQ = checkedLog(temperatureK / (sigma * theta[0]));
        return {r * temperatureK, r, r * (lnQ + 1.0)};
    }
    case MoleculeKind::Nonlinear: break;
    }
    const double lnQ = checkedLog(std::sqrt(C::kPi) / sigma) + 1.5 * checkedLog(temperatureK) -
                       0.5 * checkedLog(theta[0] * theta[1] * theta[2]);
    return {1.5 * r * temperatureK, 1.5 * r, r * (lnQ + 1.5)};
}

// Only the spin degeneracy of the ground state, as Gaussian: q_e = 2S + 1.
Terms electronic(int spinMultiplicity) {
    return {0.0, 0.0, C::kGasConstantJPerMolK * std::log(static_cast<double>(spinMultiplicity))};
}

struct Vibrations {
    Terms harmonic;
    double zpeJPerMol = 0.0;
    double qhEntropyJPerMolK = 0.0;
    double qhEnergyJPerMol = 0.0;  // zero point included
};

// A term's numeric fault as a ThermoError that names the term, the input behind it and the
// temperature: "division by zero" alone does not tell a chemist which number to check. The
// name is built only on a fault: this runs for every mode at every temperature.
template <class Name, class Compute>
auto namedTerm(Name name, double temperatureK, Compute compute) {
    try {
        return compute();
    } catch (const NumericFault& fault) {
        const std::string where =
            fault.operation().empty() ? "" : " (" + fault.operationText() + ")";
        throw ThermoError(name() + " cannot be computed at " + numberText(temperatureK) +
                          " K: " + fault.what() + where);
    }
}

// One real mode (frequency scaled) added to every sum.
void addMode(Vibrations& sum, double frequency, double temperatureK, const ThermoOptions& options) {
    const double cutoff = options.cutoffPerCm;
    const ModeAt at{.frequencyPerCm = frequency, .temperatureK = temperatureK};
    const ModeTerms mode = harmonicModeTerms(at);
    sum.harmonic.energyJPerMol += mode.energyJPerMol;
    sum.harmonic.heatCapacityJPerMolK += mode.heatCapacityJPerMolK;
    sum.harmonic.entropyJPerMolK += mode.entropyJPerMolK;
    sum.zpeJPerMol += zeroPointEnergyJPerMol(frequency);
    // Truhlar's quasi-harmonic model (R. F. Ribeiro, A. V. Marenich, C. J. Cramer,
    // D. G. Truhlar, J. Phys. Chem. B 2011, 115, 14556): a soft mode counts as one at the
    // cutoff.
    const bool truhlar =
        options.entropy == LowModeEntropy::Truhlar || options.enthalpy == LowModeEnthalpy::Truhlar;
    const ModeTerms atCutoff =
        truhlar && frequency < cutoff
            ? harmonicModeTerms({.frequencyPerCm = cutoff, .temperatureK = temperatureK})
            : mode;
    switch (options.entropy) {
    case LowModeEntropy::Harmonic: sum.qhEntropyJPerMolK += mode.entropyJPerMolK; break;
    case LowModeEntropy::Grimme:
        sum.qhEntropyJPerMolK += grimmeEntropyJPerMolK(mode, at, cutoff, options.rotorMoment);
        break;
    case LowModeEntropy::Truhlar: sum.qhEntropyJPerMolK += atCutoff.entropyJPerMolK; break;
    }
    switch (options.enthalpy) {
    case LowModeEnthalpy::Harmonic: sum.qhEnergyJPerMol += mode.energyJPerMol; break;
    case LowModeEnthalpy::HeadGordon:
        sum.qhEnergyJPerMol += headGordonEnergyJPerMol(mode, at, cutoff);
        break;
    case LowModeEnthalpy::Truhlar: sum.qhEnergyJPerMol += atCutoff.energyJPerMol; break;
    }
}

Vibrations vibrational(const ThermoInput& input, double temperatureK,
                       const ThermoOptions& options) {
    Vibrations sum;
    for (const double given : input.frequenciesPerCm) {
        if (!(given > 0.0))  // imaginary (printed negative): not a vibration, as in Gaussian
            continue;
        namedTerm([given] { return "the vibrational mode at " + numberText(given) + " cm-1"; },
                  temperatureK,
                  [&] { addMode(sum, given * options.frequencyScale, temperatureK, options); });
    }
    return sum;
}

Terms operator+(const Terms& a, const Terms& b) {
    return {a.energyJPerMol + b.energyJPerMol, a.heatCapacityJPerMolK + b.heatCapacityJPerMolK,
            a.entropyJPerMolK + b.entropyJPerMolK};
}

ThermoTerm tableRow(const Terms& terms) {
    const double joulePerKcal = 1000.0 * C::kJoulePerCalorie;
    return {terms.energyJPerMol / joulePerKcal, terms.heatCapacityJPerMolK / C::kJoulePerCalorie,
            terms.entropyJPerMolK / C::kJoulePerCalorie};
}

double hartree(double jPerMol) { return jPerMol / C::kHartreeJPerMol; }

std::string rotationalText(const ThermoInput& input) {
    std::string text;
    for (const double theta : input.rotationalTemperaturesK)
        text += (text.empty() ? "" : ", ") + numberText(theta);
    return "the rotational partition function (rotational temperatures " + text + " K)";
}

}  // namespace

std::vector<double> rotationalTemperaturesK(std::span<const double> rotationalConstantsGHz) {
    std::vector<double> thetaK;
    thetaK.reserve(rotationalConstantsGHz.size());
    for (const double constantGHz : rotationalConstantsGHz)
        thetaK.push_back(C::kPlanckJs * constantGHz * 1e9 / C::kBoltzmannJPerK);
    return thetaK;
}

ThermoResult computeThermochemistry(const ThermoInput& input, const ThermoConditions& conditions,
                                    const ThermoOptions& options) {
    validate(input, conditions, options);
    const double t = conditions.temperatureK;
    const double pressure = pressurePa(conditions);
    const Terms trans = namedTerm(
        [&] {
            return "the translational partition function (mass " + numberText(input.massAmu) +
                   " amu)";
        },
        t, [&] { return translational(input.massAmu, conditions); });
    const Terms rot =
        namedTerm([&] { return rotationalText(input); }, t, [&] { return rotational(input, t); });
    const Terms elec = electronic(input.spinMultiplicity);
    const Vibrations vib = vibrational(input, t, options);
    const Terms total = trans + rot + elec + vib.harmonic;
    const double rt = C::kGasConstantJPerMolK * t;  // H - E of an ideal gas, pV = RT
    ThermoResult result;
    result.temperatureK = t;
    result.pressureAtm = pressure / C::kStandardAtmospherePa;
    result.total = tableRow(total);
    result.electronic = tableRow(elec);
    result.translational = tableRow(trans);
    result.rotational = tableRow(rot);
    result.vibrational = tableRow(vib.harmonic);
    result.zpeHartree = hartree(vib.zpeJPerMol);
    result.thermalEnergyHartree = hartree(total.energyJPerMol);
    result.thermalEnthalpyHartree = hartree(total.energyJPerMol + rt);
    result.entropyTimesTHartree = hartree(t * total.entropyJPerMolK);
    result.thermalFreeEnergyHartree = result.thermalEnthalpyHartree - result.entropyTimesTHartree;
    const double e = input.electronicEnergyHartree;
    result.electronicEnergyHartree = e;
    result.sumZpeHartree = e + result.zpeHartree;
    result.sumEnergyHartree = e + result.thermalEnergyHartree;
    result.enthalpyHartree = e + result.thermalEnthalpyHartree;
    result.freeEnergyHartree = e + result.thermalFreeEnergyHartree;
    const Terms rigid = trans + rot + elec;
    const double qhEntropy = rigid.entropyJPerMolK + vib.qhEntropyJPerMolK;
    const double qhEnergy = rigid.energyJPerMol + vib.qhEnergyJPerMol;
    result.qhEntropyCalPerMolK = qhEntropy / C::kJoulePerCalorie;
    result.qhEntropyTimesTHartree = hartree(t * qhEntropy);
    result.qhEnthalpyHartree = e + hartree(qhEnergy + rt);
    result.qhFreeEnergyHartree = result.qhEnthalpyHartree - result.qhEntropyTimesTHartree;
    return result;
}

}  // namespace kinetra
