// SPDX-License-Identifier: MIT
#include "thermo/JobThermo.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "chem/Elements.h"
#include "numeric/Codata2018.h"
#include "read_molpro/ReadMolpro.h"
#include "text/NumberText.h"
#include "thermo/Modes.h"

namespace kinetra {

namespace {

using C = Codata2018;

// Gaussian prints six decimals of each sum and correction: their difference is good to 1e-6.
constexpr double kMatchHartree = 1.0e-6 + 1.0e-12;

// Theta = hbar^2 / (2 I k) for a principal moment in amu bohr^2 (Ochterski, "Thermochemistry
// in Gaussian", eq. 20 with Theta = h^2 / (8 pi^2 I k)).
double thetaFromMoment(double momentAmuBohr2) {
    const double moment = momentAmuBohr2 * C::kAtomicMassUnitKg * C::kBohrRadiusM * C::kBohrRadiusM;
    return C::kPlanckJs * C::kPlanckJs / (8.0 * C::kPi * C::kPi * moment * C::kBoltzmannJPerK);
}

bool allFinite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Rotational temperatures as printed; where printed as stars, from the rotational constants,
// else from the partition-function table's rotational Ln(Q), else from the moments of inertia
// (Gaussian computed with them all the same).
std::vector<double> rotationalTemperatures(const ThermoBlock& block,
                                           std::vector<std::string>& notes) {
    if (!block.rotationalTemperaturesK.empty() && allFinite(block.rotationalTemperaturesK))
        return block.rotationalTemperaturesK;
    if (!block.rotationalConstantsGHz.empty() && allFinite(block.rotationalConstantsGHz))
        return rotationalTemperaturesK(block.rotationalConstantsGHz);
    std::vector<double> printed = block.rotationalTemperaturesK;
    const auto stars =
        std::count_if(printed.begin(), printed.end(), [](double v) { return !std::isfinite(v); });
    if (printed.size() == 3 && stars == 1 && std::isfinite(block.rotationalLnQ) &&
        std::isfinite(block.temperatureK)) {
        // q_rot = sqrt(pi) / sigma * T^(3/2) / sqrt(thetaA thetaB thetaC) (Ochterski, eq. 19)
        // solved for the one temperature printed as stars.
        const double sigma = block.symmetryNumber.value_or(1);
        const double q = std::exp(block.rotationalLnQ);
        double known = 1.0;
        for (const double theta : printed)
            if (std::isfinite(theta)) known *= theta;
        const double t = block.temperatureK;
        const double missing = C::kPi * t * t * t / (sigma * sigma * q * q * known);
        for (double& theta : printed)
            if (!std::isfinite(theta)) theta = missing;
        notes.push_back(
            "a rotational temperature printed as stars is taken from the rotational "
            "partition function the job printed: " +
            numberText(missing) + " K");
        return printed;
    }
    std::vector<double> thetas;
    const std::size_t wanted =
        std::max(block.rotationalTemperaturesK.size(), block.rotationalConstantsGHz.size());
    for (const double moment : block.momentsOfInertiaAmuBohr2)
        if (std::isfinite(moment) && moment > 1e-6) thetas.push_back(thetaFromMoment(moment));
    // A linear molecule prints one temperature for its two equal moments.
    if (wanted == 1 && thetas.size() == 2) thetas.resize(1);
    return thetas;
}

bool isTotalEnergyName(const std::string& name) {
    const auto starts = [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    return starts("E(") || starts("EUMP") || starts("EMP") || starts("CCSD(T)") ||
           starts("QCISD(T)") || starts("UMP4") || starts("MP4") ||
           starts("FINAL SINGLE POINT ENERGY");
}

std::string countText(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The energy the job's thermochemistry used: the full-precision energy printed closest to the
// zero-point sum less the zero-point correction, within their rounding, else that difference.
// Empty when the block printed neither.
std::optional<ChosenEnergy> thermochemistryEnergy(const Estructura& job) {
    if (!job.thermochemistry.block) return std::nullopt;
    const ThermoBlock& block = *job.thermochemistry.block;
    const double printedE = block.sumZeroPoint - block.zeroPointCorrection;
    if (!std::isfinite(printedE)) return std::nullopt;
    std::optional<ChosenEnergy> best;
    double bestGap = kMatchHartree;
    const auto consider = [&](const std::string& source, double hartree) {
        const double gap = std::abs(hartree - printedE);
        if (std::isfinite(gap) && gap <= bestGap) {
            bestGap = gap;
            best = ChosenEnergy{source, hartree};
        }
    };
    if (job.oniomEnergy.value) consider("ONIOM: extrapolated energy", *job.oniomEnergy.value);
    for (const NamedEnergy& e : job.energies.values) consider(e.name, e.hartree);
    if (best) return best;
    return ChosenEnergy{"Sum of electronic and zero-point Energies - Zero-point correction",
                        printedE};
}

// ONIOM's extrapolated energy, else the last total energy the job printed.
std::optional<ChosenEnergy> lastPrintedEnergy(const Estructura& job) {
    if (job.oniomEnergy.value)
        return ChosenEnergy{"ONIOM: extrapolated energy", *job.oniomEnergy.value};
    const NamedEnergy* last = nullptr;
    for (const NamedEnergy& e : job.energies.values)
        if (isTotalEnergyName(e.name) && (last == nullptr || e.order >= last->order)) last = &e;
    if (last == nullptr) return std::nullopt;
    return ChosenEnergy{last->name, last->hartree};
}

// The zero-point energy of the positive modes, hartree.
double zeroPointHartree(const std::vector<double>& frequenciesPerCm) {
    double sum = 0.0;
    for (const double f : frequenciesPerCm)
        if (f > 0.0) sum += zeroPointEnergyJPerMol(f);
    return sum / C::kHartreeJPerMol;
}

// Each composite method's frequencies are part of its definition, scaled by its own factor
// (Curtiss et al., J. Chem. Phys. 1998, 109, 7764 (G3, HF/6-31G(d), 0.8929) and 2007, 126,
// 084108 (G4, B3LYP/6-31G(2df,p), 0.9854); Montgomery et al., J. Chem. Phys. 1999, 110, 2822
// (CBS-QB3, 0.99); Ochterski, Petersson, Montgomery, J. Chem. Phys. 1996, 104, 2598 (CBS-4M
// 0.91671, CBS-Q 0.91844, CBS-APNO 0.9251); Barnes et al., J. Chem. Phys. 2009, 131, 204106
// (W1BD, 0.985); Baboul et al., J. Chem. Phys. 1999, 110, 7650 (G3B3, 0.96)).
std::optional<double> compositeScale(const std::string& method) {
    static const std::pair<const char*, double> scales[] = {
        {"CBS-QB3", 0.99}, {"CBS-4", 0.91671}, {"CBS-Q", 0.91844}, {"CBS-APNO", 0.9251},
        {"G1", 0.8929},    {"G2", 0.8929},     {"G2MP2", 0.8929},  {"G3", 0.8929},
        {"G3MP2", 0.8929}, {"G3B3", 0.96},     {"G3MP2B3", 0.96},  {"G4", 0.9854},
        {"G4MP2", 0.9854}, {"W1BD", 0.985},    {"W1U", 0.985},     {"W1RO", 0.985},
    };
    for (const auto& [name, scale] : scales)
        if (method == name) return scale;
    return std::nullopt;
}

}  // namespace

std::optional<CompositeMethod> compositeMethodOf(const Estructura& job) {
    for (const NamedEnergy& e : job.compositeEnergies.values) {
        const auto at = e.name.find("(0 K)");
        if (at == std::string::npos || !std::isfinite(e.hartree)) continue;
        std::string method = e.name.substr(0, at);
        while (!method.empty() && method.back() == ' ') method.pop_back();
        const auto scale = compositeScale(method);
        if (!scale) return std::nullopt;  // a method whose frequencies we do not know
        CompositeMethod out;
        out.name = method;
        out.zeroKelvinHartree = e.hartree;
        out.frequencyScale = *scale;
        return out;
    }
    return std::nullopt;
}

CompositePrinted compositePrinted(const Estructura& job, const CompositeMethod& method) {
    CompositePrinted out;
    for (const NamedEnergy& e : job.compositeEnergies.values) {
        if (e.name == method.name + " Enthalpy") out.enthalpy = e.hartree;
        if (e.name == method.name + " Free Energy") out.freeEnergy = e.hartree;
    }
    return out;
}

namespace {

// The composite's electronic energy: its 0 K energy less its own zero-point energy, from the
// frequencies of its low-level step scaled by the method's factor, as the method adds it.
std::optional<ChosenEnergy> compositeEnergy(const Estructura& job) {
    const auto method = compositeMethodOf(job);
    // A job cut before its frequencies would have no zero-point energy to take off; an atom
    // has none.
    if (!method || (job.frequencies.values.empty() && job.geometry.atoms.size() != 1))
        return std::nullopt;
    std::vector<double> scaled = job.frequencies.values;
    for (double& f : scaled) f *= method->frequencyScale;
    return ChosenEnergy{method->name + " (0 K) less its zero-point energy (frequencies scaled by " +
                            numberText(method->frequencyScale) + ")",
                        method->zeroKelvinHartree - zeroPointHartree(scaled)};
}

}  // namespace

bool hasThermochemistry(const Estructura& job) { return job.thermochemistry.block != nullptr; }

namespace {

// A single point of one atom: translation and the spin degeneracy are all there is, so no
// frequency job is needed. Gaussian's convention, q_e = 2S + 1, is exact for H; for heavier
// atoms the orbital degeneracy and spin-orbit levels are left out, and a note says so.
std::optional<JobThermo> atomThermo(const Estructura& job) {
    const auto& atoms = job.geometry.atoms;
    if (atoms.size() != 1) return std::nullopt;
    const int z = atoms.front().atomicNumber;
    const double mass = isotopeMassAmu(z);
    if (std::isnan(mass))
        throw ThermoError("the job is a single atom (" + std::string(elementSymbol(z)) +
                          ") whose isotope mass Kinetra does not hold; give a frequency job of it");
    JobThermo out;
    out.input.kind = MoleculeKind::Atom;
    out.input.massAmu = mass;
    const auto cm = chargeAndMultiplicity(job);
    out.input.spinMultiplicity = cm && cm->second >= 1 ? cm->second : 1;
    const auto energy = lastPrintedEnergy(job);
    out.energy = energy ? *energy : ChosenEnergy{"none", std::numeric_limits<double>::quiet_NaN()};
    out.input.electronicEnergyHartree = out.energy.hartree;
    out.printed.temperatureK = out.conditions.temperatureK;
    out.printed.pressureAtm = out.conditions.pressureAtm;
    out.printed.massAmu = mass;
    if (z != 1)
        out.notes.push_back("the electronic partition function of " +
                            std::string(elementSymbol(z)) +
                            " is its spin multiplicity alone: its orbital degeneracy and "
                            "spin-orbit levels are left out, as Gaussian leaves them out");
    return out;
}

}  // namespace

bool isAtomSinglePoint(const Estructura& job) {
    return !hasThermochemistry(job) && job.geometry.atoms.size() == 1;
}

JobThermo jobThermo(const Estructura& job) {
    if (!hasThermochemistry(job)) {
        if (auto atom = atomThermo(job)) return *atom;
        throw ThermoError("the job has no thermochemistry block (no frequency calculation)");
    }
    const ThermoBlock& block = *job.thermochemistry.block;
    JobThermo out;
    out.printed = block;
    out.frequencyScale = block.frequencyScale;
    const auto require = [](double value, const char* what) {
        if (!std::isfinite(value))
            throw ThermoError(std::string("the thermochemistry block has no ") + what +
                              " (the file may be cut short)");
    };
    require(block.temperatureK, "temperature");
    require(block.pressureAtm, "pressure");
    require(block.massAmu, "molecular mass");
    out.conditions.temperatureK = block.temperatureK;
    out.conditions.pressureAtm = block.pressureAtm;

    ThermoInput& in = out.input;
    in.massAmu = block.massAmu;
    in.rotationalTemperaturesK = rotationalTemperatures(block, out.notes);
    in.kind = in.rotationalTemperaturesK.empty()       ? MoleculeKind::Atom
              : in.rotationalTemperaturesK.size() == 1 ? MoleculeKind::Linear
                                                       : MoleculeKind::Nonlinear;
    // A block cut before its rotational lines would otherwise read as an atom's, and one cut
    // before its symmetry number would count sigma as 1 (G off by RT ln sigma), with nothing to
    // show either. An atom has no modes and prints neither.
    const bool hasModes =
        !job.frequencies.values.empty() || !block.vibrationalTemperaturesK.empty();
    if (in.kind == MoleculeKind::Atom && hasModes)
        throw ThermoError(
            "the thermochemistry block has no rotational constants (the file may be cut short)");
    if (!block.symmetryNumber && in.kind != MoleculeKind::Atom)
        throw ThermoError(
            "the thermochemistry block has no rotational symmetry number (the file may be cut "
            "short)");
    in.symmetryNumber = block.symmetryNumber.value_or(1);
    if (const auto& cm = job.chargeMultiplicity.getValue()) {
        const int multiplicity = std::atoi(cm->Multiplicity.c_str());
        if (multiplicity >= 1) in.spinMultiplicity = multiplicity;
    }
    in.frequenciesPerCm = job.frequencies.values;
    const auto positives = static_cast<std::size_t>(std::count_if(
        in.frequenciesPerCm.begin(), in.frequenciesPerCm.end(), [](double f) { return f > 0; }));
    if (block.vibrationalTemperaturesK.size() > positives) {
        // The frequency table was cut short (an error termination): the block's vibrational
        // temperatures, Theta = h c nu / k, give the modes it used, to two decimals in K.
        in.frequenciesPerCm.clear();
        for (const double theta : block.vibrationalTemperaturesK)
            in.frequenciesPerCm.push_back(theta * C::kBoltzmannJPerK /
                                          (C::kPlanckJs * C::kSpeedOfLightCmPerS));
        out.notes.push_back(
            "the frequencies come from the thermochemistry block's vibrational "
            "temperatures (" +
            std::to_string(positives) + " frequencies read, " +
            std::to_string(block.vibrationalTemperaturesK.size()) + " modes used)");
    }
    // Gaussian may leave out a mode that the projected frequencies print as real (its count of
    // imaginary modes comes from the unprojected Hessian): it leaves out the lowest ones.
    const auto negatives = static_cast<int>(std::count_if(
        in.frequenciesPerCm.begin(), in.frequenciesPerCm.end(), [](double f) { return f < 0; }));
    if (block.imaginaryIgnored > negatives) {
        std::sort(in.frequenciesPerCm.begin(), in.frequenciesPerCm.end());
        const auto extra = static_cast<std::size_t>(block.imaginaryIgnored - negatives);
        const auto first = static_cast<std::size_t>(negatives);
        for (std::size_t i = first; i < std::min(first + extra, in.frequenciesPerCm.size()); ++i) {
            out.notes.push_back("the mode at " + numberText(in.frequenciesPerCm[i]) +
                                " cm-1 is left out, as the program's thermochemistry left it "
                                "out (" +
                                countText(std::size_t(block.imaginaryIgnored),
                                          "imaginary frequency", "imaginary frequencies") +
                                " ignored)");
            in.frequenciesPerCm[i] = -std::abs(in.frequenciesPerCm[i]);
        }
    }

    if (const auto method = compositeMethodOf(job); method && compositeEnergy(job)) {
        // The composite's own energies, with the frequencies it scaled: its printed enthalpy
        // and free energy come out again.
        for (double& f : in.frequenciesPerCm) f *= method->frequencyScale;
        out.frequencyScale.reset();
        out.energy = *compositeEnergy(job);
        out.composite = method;
        // The composite's free energy takes sigma from the last point group the job printed,
        // which a job run without symmetry may have found higher than its frequency step did.
        const auto sigma = rotationalSymmetryNumber(job.pointGroup.value);
        if (sigma && in.kind != MoleculeKind::Atom && *sigma != in.symmetryNumber) {
            out.notes.push_back("the rotational symmetry number is " + std::to_string(*sigma) +
                                ", of the job's last point group " + job.pointGroup.value +
                                ", as " + method->name +
                                "'s free energy takes it; the frequency step printed " +
                                std::to_string(in.symmetryNumber));
            in.symmetryNumber = *sigma;
        }
    } else if (const auto used = thermochemistryEnergy(job)) {
        out.energy = *used;
    } else if (const auto last = lastPrintedEnergy(job); last && !job.energies.values.empty()) {
        out.energy = *last;
    } else {
        out.energy = {"none", std::numeric_limits<double>::quiet_NaN()};
    }
    in.electronicEnergyHartree = out.energy.hartree;
    return out;
}

std::optional<ChosenEnergy> jobElectronicEnergy(const Estructura& job) {
    if (auto composite = compositeEnergy(job)) return composite;
    if (auto used = thermochemistryEnergy(job)) return used;
    return lastPrintedEnergy(job);
}

ChosenEnergy energyOfMethod(const Estructura& job, std::string_view method) {
    const auto lowered = [](std::string_view text) {
        std::string out(text);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    std::string wanted = lowered(method);
    if (wanted.rfind("e(", 0) != 0) wanted = "e(" + wanted + ")";
    const NamedEnergy* found = nullptr;
    if (job.program == SourceProgram::Molpro) found = energyByMethod(job, method);
    for (const NamedEnergy& e : job.energies.values)
        if (found == nullptr && lowered(e.name) == wanted) found = &e;
    if (found != nullptr) return {found->name, found->hartree};
    std::string printed;
    for (const NamedEnergy& e : job.energies.values)
        if (isTotalEnergyName(e.name)) printed += (printed.empty() ? "" : ", ") + e.name;
    throw ThermoError("the job printed no " + std::string(method) + " energy" +
                      (printed.empty() ? std::string(" (it printed no total energy)")
                                       : " (it printed " + printed + "): choose one of those"));
}

std::size_t thermoJob(const std::vector<EstructuraPtr>& jobs, const std::string& file,
                      std::optional<std::size_t> job) {
    if (jobs.empty()) throw ThermoError(file + ": no job found");
    if (job) {
        if (*job >= jobs.size())
            throw ThermoError(file + ": no job " + std::to_string(*job) + " (the file holds " +
                              countText(jobs.size(), "job", "jobs") + ", counted from 0)");
        return *job;
    }
    if (jobs.size() == 1) return 0;
    for (std::size_t i = jobs.size(); i-- > 0;)
        if (hasThermochemistry(*jobs[i])) return i;
    throw ThermoError(file + ": none of its " + countText(jobs.size(), "job", "jobs") +
                      " has a thermochemistry block (no frequency calculation)");
}

}  // namespace kinetra
