// SPDX-License-Identifier: MIT
#include "read_psi4/ReadPsi4.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "job/LineSource.h"
#include "numeric/Codata2018.h"
#include "read_psi4/Psi4Lines.h"

namespace kinetra {
namespace {

// The printed "Total E0" has eight decimals: the energy it rounds is within 5e-9 of it, a
// displaced point of a finite-difference Hessian usually 1e-7 or more away. The closest within
// this margin is the reference point's.
constexpr double kE0MatchHartree = 1e-6;

// The recognisers of the current job, fed every line.
struct JobRecognisers {
    GeometryLines geometry;
    EnergyLines energy;
    FrequencyLines frequencies;
    ThermochemistryLines thermochemistry;

    /// `complete`: the line has its line end. The last line of a cut file may be cut inside
    /// its number: the block does not take it, so that the value reads as missing.
    void take(std::string_view line, Psi4JobLines& job, bool complete) {
        geometry.take(line, job);
        energy.take(line, job);
        frequencies.take(line, job);
        if (complete || !thermochemistry.inside()) thermochemistry.take(line, job);
    }
    void finish(Psi4JobLines& job) { energy.finish(job); }
};

// What the file as a whole printed, shared by its jobs.
struct FileLines {
    bool banner = false;
    std::string version;
    bool terminatedNormally = false;
    Psi4Input input;
    std::string basisSet;  // the first "Basis Set: STO-3G" or "Name: STO-3G"
};

// "          Psi4: An Open-Source Ab Initio Electronic Structure Package"
// "                               Psi4 1.3.2 release"       (1.4a1.dev75 for a development build)
// "*** Psi4 exiting successfully. Buy a developer a beer!"
// "  Basis Set: STO-3G"  /  "    Name: 6-31G(D_P)"
void takeFileLine(std::string_view line, FileLines& file, InputEchoLines& echo) {
    echo.take(line, file.input);
    const std::string_view text = trimmedPsi4(line);
    if (text.size() < 5) return;
    if (!file.banner && text.starts_with("Psi4: An Open-Source")) file.banner = true;
    if (file.version.empty() && text.starts_with("Psi4 ") && text.size() > 5 && text[5] >= '0' &&
        text[5] <= '9') {
        std::string_view rest = text.substr(5);
        rest = rest.substr(0, rest.find_first_of(" \t"));
        if (std::all_of(rest.begin(), rest.end(),
                        [](char c) { return c > 0x20 && c < 0x7F; }))  // ASCII, as a version is
            file.version = std::string(rest.substr(0, 64));
    }
    if (text.starts_with("*** Psi4 exiting successfully")) file.terminatedNormally = true;
    if (file.basisSet.empty() && (text.starts_with("Basis Set: ") || text.starts_with("Name: "))) {
        const std::string_view name = trimmedPsi4(text.substr(text.find(':') + 1));
        if (!name.empty() && name.front() != '(' &&
            std::all_of(name.begin(), name.end(), [](char c) { return c > 0x20 && c < 0x7F; }))
            file.basisSet = std::string(name.substr(0, 200));
    }
}

bool isFrequencyCall(std::string_view call) {
    return call == "frequencies" || call == "frequency" || call == "freq" || call == "hessian";
}

// "b3lyp/6-31G(d_p) opt freq": the method of the frequency call for a job with a block, else
// of the last call; the basis of the input, else the first one loaded.
std::string routeText(const FileLines& file, bool thermochemistry) {
    const Psi4Input& in = file.input;
    std::string method;
    bool opt = false, freq = false;
    for (std::size_t i = 0; i < in.calls.size(); ++i) {
        const bool isFreq = isFrequencyCall(in.calls[i]);
        opt = opt || in.calls[i] == "optimize" || in.calls[i] == "opt";
        freq = freq || isFreq;
        if (!thermochemistry || (isFreq && (method.empty() || !isFrequencyCall(method))))
            method = in.methods[i];
    }
    if (thermochemistry && !freq && !in.methods.empty()) method = in.methods.back();
    const std::string basis = !in.basis.empty() ? in.basis : file.basisSet;
    std::string route =
        method.empty() ? std::string() : method + (basis.empty() ? "" : "/" + basis);
    if (opt) route += route.empty() ? "opt" : " opt";
    if (freq || thermochemistry) route += route.empty() ? "freq" : " freq";
    return route;
}

// The energy "Total E0" printed, among the job's: the closest within kE0MatchHartree.
std::optional<std::size_t> referenceEnergy(const Psi4JobLines& job) {
    if (!job.thermo || !std::isfinite(job.thermo->electronicEnergy)) return std::nullopt;
    std::optional<std::size_t> best;
    double bestGap = kE0MatchHartree;
    for (std::size_t i = 0; i < job.energies.size(); ++i) {
        const double gap = std::abs(job.energies[i].hartree - job.thermo->electronicEnergy);
        if (gap <= bestGap) {
            bestGap = gap;
            best = i;
        }
    }
    return best;
}

// The block as printed, with the mass and the rotation of the reference geometry.
ThermoBlock thermoBlock(const Psi4JobLines& job, const Psi4Geometry* geometry) {
    const Psi4Thermo& thermo = *job.thermo;
    ThermoBlock block = thermo.block;
    block.massAmu = thermo.printedMassAmu;
    if (geometry != nullptr && !geometry->massesAmu.empty() &&
        geometry->massesAmu.size() == geometry->atoms.size()) {
        double mass = 0.0;
        for (const double m : geometry->massesAmu) mass += m;
        if (mass > 0.0) block.massAmu = mass;  // twelve decimals, not four
    }
    if (geometry != nullptr) {
        // A linear molecule prints "A = ************" and B = C: one constant, as Gaussian's.
        std::vector<double> constants;
        for (const double c : geometry->rotationalConstantsGHz)
            if (std::isfinite(c)) constants.push_back(c);
        if (constants.size() == 2 && geometry->rotationalConstantsGHz.size() == 3)
            constants.resize(1);
        block.rotationalConstantsGHz = std::move(constants);
    }
    block.imaginaryIgnored = static_cast<int>(std::min<std::size_t>(job.imaginaryModes, 1000000));
    return block;
}

// The job's energies up to `last` (an index of job.energies), the last value of each name,
// ordered by when it was printed: the one at `last` has the largest order.
void fillEnergies(const Psi4JobLines& job, std::size_t last, Estructura& e) {
    std::map<std::string, std::size_t> latest;
    for (std::size_t i = 0; i <= last && i < job.energies.size(); ++i)
        latest[job.energies[i].name] = i;
    std::vector<std::pair<std::size_t, std::string>> ordered;
    ordered.reserve(latest.size());
    for (const auto& [name, index] : latest) ordered.emplace_back(index, name);
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [index, name] : ordered)
        e.energies.values.push_back({name, job.energies[index].hartree, index});
    e.energies.lines = ordered.size();
    for (std::size_t i = std::min(last + 1, job.energies.size()); i-- > 0;)
        if (job.energies[i].scf) {
            e.scf._Value = job.energies[i].text;
            e.scf._Found = true;
            break;
        }
}

EstructuraPtr structure(const Psi4JobLines& job, const FileLines& file) {
    auto e = std::make_shared<Estructura>();
    e->program = SourceProgram::Psi4;
    e->programVersion = file.version;
    const std::string route = routeText(file, job.thermo.has_value());
    if (!route.empty()) {
        e->route._Value = e->comand._Value = e->jobtitle._Value = route;
        e->route._Found = e->comand._Found = e->jobtitle._Found = true;
    }
    const auto reference = referenceEnergy(job);
    if (!job.energies.empty()) fillEnergies(job, reference.value_or(job.energies.size() - 1), *e);
    // The reference point's geometry, else the last printed.
    const Psi4Geometry* geometry = job.geometries.empty() ? nullptr : &job.geometries.back();
    if (reference && job.energies[*reference].geometry < job.geometries.size())
        geometry = &job.geometries[job.energies[*reference].geometry];
    if (geometry != nullptr) {
        e->geometry.atoms = geometry->atoms;
        e->geometry._Found = true;
        e->geometry._Active = false;
        if (!geometry->charge.empty() && !geometry->multiplicity.empty()) {
            e->chargeMultiplicity._Value =
                ChargeMultiplicity::CM{geometry->charge, geometry->multiplicity};
            e->chargeMultiplicity._Found = true;
        }
    }
    takeFrequencies(*e, job.frequencies, job.frequencyAnalyses);
    if (job.thermo) {
        // Without the reference point's own table (a cut file), the last geometry with
        // rotational constants stands in.
        const Psi4Geometry* rotation = geometry;
        if (rotation == nullptr || rotation->rotationalConstantsGHz.empty())
            for (auto it = job.geometries.rbegin(); it != job.geometries.rend(); ++it)
                if (!it->rotationalConstantsGHz.empty()) {
                    rotation = &*it;
                    break;
                }
        takeThermoBlock(*e, thermoBlock(job, rotation));
    }
    // "optimize('b3lyp')" then "frequencies('b3lyp')": the analysis is at the optimised geometry.
    const auto& calls = file.input.calls;
    const bool optimises = std::any_of(calls.begin(), calls.end(), [](const std::string& c) {
        return c == "optimize" || c == "opt";
    });
    if (job.thermo && optimises) setFoundFlag(e->isAnOptFreq);
    if (file.terminatedNormally) setFoundFlag(e->normalTerm);
    return e;
}

std::vector<EstructuraPtr> readLines(const ChunkReader& read, const std::string& name,
                                     ReadLimits limits) {
    LineSource lines(read, name, SourceProgram::Psi4);
    FileLines file;
    InputEchoLines echo;
    std::vector<Psi4JobLines> jobs(1);
    JobRecognisers recognisers;
    long long number = 0;
    const auto where = [&lines](long long n) { return lines.where(n); };
    try {
        std::string_view line;
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
        while (lines.next(line, begin, end)) {
            ++number;
            const bool complete = !line.empty() && line.back() == '\n';
            if (complete) line.remove_suffix(1);
            takeFileLine(line, file, echo);
            recognisers.take(line, jobs.back(), complete);
            // A thermochemistry analysis ends its job; what follows is the next one's.
            if (jobs.back().thermo && jobs.back().thermo->complete) {
                if (jobs.size() >= limits.maxJobs)
                    throw ReadError(where(number) +
                                    tooManyJobs(limits.maxJobs, SourceProgram::Psi4));
                recognisers.finish(jobs.back());
                // The geometry and the functional stay in effect for the next job.
                Psi4JobLines next;
                if (!jobs.back().geometries.empty())
                    next.geometries.push_back(jobs.back().geometries.back());
                jobs.push_back(std::move(next));
                auto kept = std::move(recognisers.energy);
                recognisers = JobRecognisers{};
                recognisers.energy = std::move(kept);
            }
        }
        recognisers.finish(jobs.back());
    } catch (const InputFailure& error) {
        throw ReadError(where(number + 1) + error.what());
    } catch (const Psi4InvalidValue& error) {
        throw ReadError(where(number) + error.what());
    }
    if (!file.banner)
        throw ReadError(where(std::max(number, 1LL)) +
                        "no Psi4 banner (\"Psi4: An Open-Source Ab Initio Electronic Structure "
                        "Package\"): this is not a Psi4 output");
    // The part after the last analysis is a job of its own only when it printed an energy (a
    // later single point); a file without an analysis is one job.
    if (jobs.size() > 1 && jobs.back().energies.empty()) jobs.pop_back();
    std::vector<EstructuraPtr> out;
    out.reserve(jobs.size());
    for (const Psi4JobLines& job : jobs) out.push_back(structure(job, file));
    return out;
}

}  // namespace

std::vector<EstructuraPtr> readPsi4(const std::string& path, ReadLimits limits) {
    const InputFile file(path, SourceProgram::Psi4);
    return readLines(file.chunks(), path, limits);
}

std::vector<EstructuraPtr> readPsi4(std::istream& input, const std::string& name,
                                    ReadLimits limits) {
    return readLines(streamChunks(input), name, limits);
}

}  // namespace kinetra
