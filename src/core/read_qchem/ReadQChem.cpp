// SPDX-License-Identifier: MIT
#include "read_qchem/ReadQChem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "chem/Elements.h"
#include "numeric/Codata2018.h"
#include "read_qchem/QChemLines.h"

namespace kinetra {
namespace {

using qchem::JobLines;
using qchem::ThermoLines;

// The recognisers of the current job, fed every complete line.
struct JobRecognisers {
    qchem::InputEcho input;
    qchem::EnergyLines energies;
    qchem::NuclearOrientation geometry;
    qchem::FrequencyLines frequencies;
    qchem::ThermochemistryLines thermochemistry;

    void take(std::string_view line, long long lineNumber, JobLines& job) {
        const std::string_view text = qchem::trimmed(line);
        input.take(line, job);
        energies.take(line, lineNumber, job);
        geometry.take(text, job);
        frequencies.take(text, job);
        thermochemistry.take(text, job);
        if (qchem::isSignOff(text)) job.terminated = true;
    }
};

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The method of the job's SCF: METHOD, else EXCHANGE; a post-HF job's SCF is Hartree-Fock.
std::string scfMethod(const JobLines& job) {
    const bool postHf = std::any_of(job.energies.begin(), job.energies.end(),
                                    [](const qchem::EnergyLine& e) { return e.name != "SCF"; });
    if (postHf) return "HF";
    if (!job.method.empty()) return upper(job.method);
    if (!job.exchange.empty()) return upper(job.exchange);
    return "SCF";
}

// "wb97x-d3/6-311+g(d,p) freq": METHOD (or the correlation, else the exchange) and BASIS as
// the input gave them, then the job type (Q-Chem's default is a single point).
std::string routeText(const JobLines& job) {
    std::string method = job.method;
    if (method.empty())
        method =
            !job.correlation.empty() && job.correlation != "none" ? job.correlation : job.exchange;
    std::string level = method;
    if (!job.basis.empty()) level = level.empty() ? job.basis : method + "/" + job.basis;
    const std::string type = job.jobType.empty() ? "sp" : job.jobType;
    return level.empty() ? type : level + " " + type;
}

// The job's energies, one per name: a frequency job's are those at its reference geometry,
// the first of each (finite differences and anharmonic analyses print more later); any other
// job's the last of each.
std::vector<qchem::EnergyLine> chosenEnergies(const JobLines& job) {
    const bool firstOfEach = job.jobType == "freq" || job.jobType == "frequency";
    std::vector<qchem::EnergyLine> chosen;
    for (const qchem::EnergyLine& e : job.energies) {
        auto same = std::find_if(chosen.begin(), chosen.end(),
                                 [&e](const qchem::EnergyLine& c) { return c.name == e.name; });
        if (same == chosen.end())
            chosen.push_back(e);
        else if (!firstOfEach)
            *same = e;
    }
    return chosen;
}

// B = h / (8 pi^2 I) in GHz, the rigid rotor (Herzberg, Molecular Spectra and Molecular
// Structure II, 1945, chapter I): three for a non-linear molecule, one for a linear one (its
// smallest moment printed as 0.00000), none for an atom.
std::vector<double> rotationalConstantsGHz(const std::vector<double>& momentsAmuBohr2) {
    using C = Codata2018;
    const auto constant = [](double moment) {
        const double kgM2 = moment * C::kAtomicMassUnitKg * C::kBohrRadiusM * C::kBohrRadiusM;
        return C::kPlanckJs / (8.0 * C::kPi * C::kPi * kgM2) * 1e-9;
    };
    std::vector<double> moments = momentsAmuBohr2;
    if (moments.size() != 3 ||
        !std::all_of(moments.begin(), moments.end(), [](double m) { return std::isfinite(m); }))
        return {};
    std::sort(moments.begin(), moments.end());
    if (!(moments[2] > 1e-6)) return {};
    if (moments[0] < 1e-6 * moments[2]) return {constant(0.5 * (moments[1] + moments[2]))};
    return {constant(moments[0]), constant(moments[1]), constant(moments[2])};
}

// The block in hartree, its sums taken from the energy the job stands for (`hartree`, NaN
// when the job printed none). Q-Chem prints no free energy.
ThermoBlock thermoBlock(const ThermoLines& t, const JobLines& job, double hartree) {
    constexpr double kKcal = Codata2018::kHartreeKcalPerMol;
    ThermoBlock block;
    block.temperatureK = t.temperatureK;
    block.pressureAtm = t.pressureAtm;
    block.massAmu = t.massAmu;
    // An atom's block prints no mass: its one atom's isotope, as Q-Chem takes it.
    if (std::isnan(block.massAmu) && job.atoms.size() == 1 && t.momentsAmuBohr2.empty())
        block.massAmu = isotopeMassAmu(job.atoms.front().atomicNumber);
    block.symmetryNumber = t.symmetryNumber;
    block.momentsOfInertiaAmuBohr2 = t.momentsAmuBohr2;
    block.rotationalConstantsGHz = rotationalConstantsGHz(t.momentsAmuBohr2);
    block.imaginaryIgnored = t.imaginaryModes;
    block.zeroPointCorrection = t.zeroPointKcalPerMol / kKcal;
    block.thermalCorrectionEnthalpy = t.totalEnthalpyKcalPerMol / kKcal;
    block.sumZeroPoint = hartree + block.zeroPointCorrection;
    block.sumEnthalpy = hartree + block.thermalCorrectionEnthalpy;
    block.total.entropyCalPerMolK = t.totalEntropyCalPerMolK;
    block.translational = {t.translationalKcalPerMol, ThermoBlock::kNaN, t.translationalCalPerMolK};
    block.rotational = {t.rotationalKcalPerMol, ThermoBlock::kNaN, t.rotationalCalPerMolK};
    block.vibrational = {t.vibrationalKcalPerMol, ThermoBlock::kNaN, t.vibrationalCalPerMolK};
    return block;
}

// `chargeMultiplicity`: the job's own, or that of the job whose $molecule it reads.
EstructuraPtr structure(const JobLines& job,
                        const std::optional<ChargeMultiplicity::CM>& chargeMultiplicity) {
    auto e = std::make_shared<Estructura>();
    e->program = SourceProgram::QChem;
    e->programVersion = job.version;
    const std::string route = routeText(job);
    e->route._Value = e->comand._Value = e->jobtitle._Value = route;
    e->route._Found = e->comand._Found = e->jobtitle._Found = true;
    if (chargeMultiplicity) {
        e->chargeMultiplicity._Value = chargeMultiplicity;
        e->chargeMultiplicity._Found = true;
    }
    const std::string scfName = "E(" + scfMethod(job) + ")";
    const std::vector<qchem::EnergyLine> chosen = chosenEnergies(job);
    const qchem::EnergyLine* stands = nullptr;  // the energy the job stands for
    for (const qchem::EnergyLine& energy : chosen) {
        const bool scf = energy.name == "SCF";
        e->energies.values.push_back(
            {scf ? scfName : "E(" + energy.name + ")", energy.hartree, energy.order});
        if (scf) {
            e->scf._Value = energy.text;
            e->scf._Found = true;
        }
        if (stands == nullptr || energy.order >= stands->order) stands = &energy;
    }
    e->energies.lines = job.energies.size();
    const double hartree = stands != nullptr ? stands->hartree : qchem::kNaN;
    takeFrequencies(*e, job.frequencies, job.analyses);
    if (!job.atoms.empty()) {
        e->geometry.atoms = job.atoms;
        e->geometry._Found = true;
        e->geometry._Active = false;
    }
    if (job.thermo) takeThermoBlock(*e, thermoBlock(*job.thermo, job, hartree));
    if (job.terminated) setFoundFlag(e->normalTerm);
    return e;
}

std::vector<EstructuraPtr> readLines(const ChunkReader& read, const std::string& name,
                                     ReadLimits limits) {
    LineSource lines(read, name, SourceProgram::QChem);
    std::vector<JobLines> jobs(1);
    JobRecognisers recognisers;
    qchem::VersionLines versions;  // since the last job began
    bool banner = false;
    long long number = 0;
    try {
        std::string_view line;
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
        while (lines.next(line, begin, end)) {
            ++number;
            const bool complete = !line.empty() && line.back() == '\n';
            if (complete) line.remove_suffix(1);
            const std::string_view text = qchem::trimmed(line);
            // A file cut inside a line may have cut its number ("1.00" of "1.0034"): the last
            // line counts only for the sign-off.
            if (!complete) {
                if (qchem::isSignOff(text)) jobs.back().terminated = true;
                continue;
            }
            if (versions.take(text)) banner = true;
            if (qchem::InputEcho::starts(text)) {
                if (jobs.back().echoSeen) {
                    if (jobs.size() >= limits.maxJobs)
                        throw ReadError(lines.where(number) +
                                        tooManyJobs(limits.maxJobs, SourceProgram::QChem));
                    jobs.emplace_back();
                    recognisers = JobRecognisers{};
                    jobs.back().version = jobs[jobs.size() - 2].version;
                }
                jobs.back().echoSeen = true;
                if (versions.any()) jobs.back().version = versions.best();
                versions = {};
                recognisers.input.start();
                continue;
            }
            recognisers.take(line, number, jobs.back());
        }
    } catch (const InputFailure& error) {
        throw ReadError(lines.where(number + 1) + error.what());
    } catch (const qchem::InvalidValue& error) {
        throw ReadError(lines.where(number) + error.what());
    }
    if (!jobs.front().echoSeen) {
        if (!banner)
            throw ReadError(lines.where(std::max(number, 1LL)) +
                            "no Q-Chem banner (\"Welcome to Q-Chem\") and no input echo "
                            "(\"User input:\"): this is not a Q-Chem output");
        throw ReadError(lines.where(std::max(number, 1LL)) +
                        "the Q-Chem output ends before its first job's input echo (\"User "
                        "input:\"): the job did not start or the file is cut short");
    }
    std::vector<EstructuraPtr> out;
    std::size_t molecule = 0;  // the job whose $molecule a "read" takes
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (!jobs[i].readsMolecule) molecule = i;
        std::optional<ChargeMultiplicity::CM> cm;
        if (jobs[molecule].charge && jobs[molecule].multiplicity)
            cm = ChargeMultiplicity::CM{*jobs[molecule].charge, *jobs[molecule].multiplicity};
        out.push_back(structure(jobs[i], cm));
    }
    return out;
}

}  // namespace

std::vector<EstructuraPtr> readQChem(const std::string& path, ReadLimits limits) {
    const InputFile file(path, SourceProgram::QChem);
    return readLines(file.chunks(), path, limits);
}

std::vector<EstructuraPtr> readQChem(std::istream& input, const std::string& name,
                                     ReadLimits limits) {
    return readLines(streamChunks(input), name, limits);
}

}  // namespace kinetra
