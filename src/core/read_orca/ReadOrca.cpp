// SPDX-License-Identifier: MIT
#include "read_orca/ReadOrca.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "job/AnchorSearch.h"
#include "job/LineSource.h"
#include "numeric/Codata2018.h"
#include "read_log_gaussian/read_log_gaussian.h"
#include "read_orca/OrcaLines.h"

namespace kinetra {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) noexcept {
    return !text.empty() && text.front() == prefix.front() && text.starts_with(prefix);
}

// The recognisers of the current job, fed every line.
struct JobRecognisers {
    InputEchoLine input;
    ScfSettingsLines scf;
    FinalEnergyLine energy;
    FrequencyLines frequencies;
    CoordinateLines coordinates;
    AngstromCoordinateLines angstromCoordinates;
    ThermochemistryLines thermochemistry;

    /// `complete`: the line has its line end. The last line of a file cut inside a
    /// thermochemistry block may be cut inside its number ("Symmetry Number:   1" of "12"):
    /// the block does not take it, so that the value reads as missing, not as a wrong one.
    void take(std::string_view line, OrcaJobLines& job, bool complete) {
        input.take(line, job);
        scf.take(line, job);
        energy.take(line, job);
        frequencies.take(line, job);
        coordinates.take(line, job);
        angstromCoordinates.take(line, job);
        if (complete || !thermochemistry.inside()) thermochemistry.take(line, job);
    }

    /// After the job's last line.
    void finish(OrcaJobLines& job) { angstromCoordinates.finish(job); }

    void wants(const OrcaJobLines& job, LineWants& w) const {
        InputEchoLine::wants(w);
        ScfSettingsLines::wants(job, w);
        FinalEnergyLine::wants(w);
        frequencies.wants(w);
        coordinates.wants(w);
        angstromCoordinates.wants(w);
        thermochemistry.wants(w);
    }
};

// What the file as a whole printed, shared by its jobs.
struct FileLines {
    bool banner = false;
    std::string version;
    bool terminatedNormally = false;
};

// "                 * O   R   C   A *"
// "                         Program Version 5.0.3-f.1  -   RELEASE   -"
// "                             ****ORCA TERMINATED NORMALLY****"
void takeFileLine(std::string_view line, FileLines& file) {
    if (!file.banner && line.find("O   R   C   A") != std::string_view::npos) file.banner = true;
    if (!file.version.empty() && file.terminatedNormally) return;
    static constexpr std::string_view kVersion = "Program Version";
    const std::string_view text = trimmed(line);
    if (file.version.empty() && startsWith(text, kVersion)) {
        std::string_view rest = trimmed(text.substr(kVersion.size()));
        rest = rest.substr(0, rest.find_first_of(" \t"));
        for (const char c : rest)  // a version is ASCII: "4.0.1.2", "5.0.3-f.1"
            if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E)
                return;
        file.version = std::string(rest.substr(0, 64));
    }
    if (!file.terminatedNormally && text.find("ORCA TERMINATED NORMALLY") != std::string_view::npos)
        file.terminatedNormally = true;
}

// Each of the file's lines until it is found.
void fileWants(const FileLines& file, LineWants& w) {
    if (!file.banner) w.add(kBannerAnchor);
    if (file.version.empty()) w.add(kVersionAnchor);
    if (!file.terminatedNormally) w.add(kTerminatedAnchor);
}

// "                                COMPOUND JOB  1 "  (a step: a new job)
// "                                COMPOUND JOB MainJOB "  (the compound script: no job)
// "                 $$$$$$$$$$$$$$$$  JOB NUMBER  2 $$$$$$$$$$$$$$"
enum class JobMark { None, Step, CompoundScript };

JobMark jobMark(std::string_view line) {
    // Most lines offered start with neither: told before trimming them.
    const std::size_t first = line.find_first_not_of(" \t\f\v\n");  // as trimmed()
    if (first == std::string_view::npos || (line[first] != 'C' && line[first] != '$'))
        return JobMark::None;
    const std::string_view text = trimmed(line);
    static constexpr std::string_view kCompound = "COMPOUND JOB";
    if (startsWith(text, kCompound)) {
        const std::string_view rest = trimmed(text.substr(kCompound.size()));
        if (rest == "MainJOB") return JobMark::CompoundScript;
        return firstNumber(rest) ? JobMark::Step : JobMark::None;
    }
    if (startsWith(text, "$$$") && text.find("JOB NUMBER") != std::string_view::npos)
        return JobMark::Step;
    return JobMark::None;
}

// "! Opt Freq", "! OptTS NumFreq", "! TightOpt AnFreq": a geometry optimisation and a
// frequency job in one.
bool optimisesAndFrequencies(const std::vector<std::string>& keywordLines) {
    bool opt = false, freq = false;
    for (const std::string& keywords : keywordLines) {
        std::string lower;
        for (const char c : keywords)
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        opt = opt || lower.find("opt") != std::string::npos;
        freq = freq || lower.find("freq") != std::string::npos;
    }
    return opt && freq;
}

// A sum of printed numbers, written with their decimals: -1493.89405873 + 0.47800709 is
// -1493.41605164, not the binary sum's -1493.4160516400002. Unchanged when an operand's line
// never came (-1).
double printedSum(double sum, int decimalsA, int decimalsB) {
    const int decimals = std::max(decimalsA, decimalsB);
    if (decimalsA < 0 || decimalsB < 0 || !std::isfinite(sum)) return sum;
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, sum, std::chars_format::fixed, decimals);
    if (written.ec != std::errc()) return sum;
    double rounded = sum;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

// The block as printed, with the mass and rotation completed from the geometry.
ThermoBlock thermoBlock(const OrcaJobLines& job, const OrcaThermoLines& thermo) {
    ThermoBlock block = thermo.block;
    const OrcaPrinted& p = thermo.printed;
    // The masses ORCA used, from its coordinate table (standard atomic weights to three
    // decimals, or the isotopes the input gave); the printed "Total Mass" has only two.
    double mass = 0.0;
    for (const OrcaAtom& atom : thermo.geometry) mass += atom.massAmu;
    block.massAmu = thermo.geometry.empty() ? thermo.printedMassAmu : mass;
    // Dummy atoms and point charges only: no mass the thermochemistry can take.
    if (!(block.massAmu > 0.0)) block.massAmu = ThermoBlock::kNaN;
    if (const auto& perCm = thermo.rotationalConstantsPerCm; !perCm.empty()) {
        for (const double constant : perCm)
            if (constant != 0.0)
                block.rotationalConstantsGHz.push_back(constant * Codata2018::kSpeedOfLightCmPerS *
                                                       1e-9);
        // A linear molecule prints its zero constant first and keeps one, as Gaussian prints.
        if (perCm.front() == 0.0 && block.rotationalConstantsGHz.size() > 1)
            block.rotationalConstantsGHz.resize(1);
    } else if (!thermo.geometry.empty()) {  // 4.0 prints none
        const auto moments = principalMomentsAmuBohr2(thermo.geometry);
        block.momentsOfInertiaAmuBohr2.assign(moments.begin(), moments.end());
        block.rotationalConstantsGHz = rotationalConstantsGHz(moments);
    }
    // theta = h c nu / k, the vibrational temperature (McQuarrie, Statistical Mechanics, 2000,
    // eq. 6-24).
    for (const double perCm : thermo.usedFrequenciesPerCm)
        block.vibrationalTemperaturesK.push_back(Codata2018::kPlanckJs *
                                                 Codata2018::kSpeedOfLightCmPerS * perCm /
                                                 Codata2018::kBoltzmannJPerK);
    block.imaginaryIgnored = static_cast<int>(std::min<std::size_t>(job.imaginaryModes, 1000000));
    block.frequencyScale = job.frequencyScale;
    block.zeroPointCorrection = p.zeroPointEnergy;
    block.thermalCorrectionEnergy = p.totalCorrection;
    const PrintedDecimals& d = thermo.decimals;
    block.thermalCorrectionEnthalpy =
        printedSum(p.totalEnthalpy - p.electronicEnergy, d.totalEnthalpy, d.electronicEnergy);
    block.thermalCorrectionFreeEnergy = p.gibbsMinusElectronic;
    block.sumZeroPoint =
        printedSum(p.electronicEnergy + p.zeroPointEnergy, d.electronicEnergy, d.zeroPointEnergy);
    block.sumThermalEnergy = p.totalThermalEnergy;
    block.sumEnthalpy = p.totalEnthalpy;
    block.sumFreeEnergy = p.gibbsFreeEnergy;
    return block;
}

// `echo` is the job's own part of an input echo, or the one a "$new_job" input printed for it.
EstructuraPtr structure(const OrcaJobLines& job, const OrcaInputEcho& echo, const FileLines& file) {
    auto e = std::make_shared<Estructura>();
    e->program = SourceProgram::Orca;
    if (!echo.keywordLines.empty()) {
        std::string keywords;
        for (const std::string& line : echo.keywordLines)
            keywords += (keywords.empty() ? "" : " ") + line;
        e->comand._Value = e->jobtitle._Value = keywords;
        e->comand._Found = e->jobtitle._Found = true;
        if (optimisesAndFrequencies(echo.keywordLines)) setFoundFlag(e->isAnOptFreq);
    }
    // MiniPrint prints no SCF settings: the input's "* xyz 0 1" stands in.
    const bool fromScf = job.charge && job.multiplicity;
    if (fromScf || (echo.charge && echo.multiplicity)) {
        e->chargeMultiplicity._Value =
            fromScf ? ChargeMultiplicity::CM{*job.charge, *job.multiplicity}
                    : ChargeMultiplicity::CM{*echo.charge, *echo.multiplicity};
        e->chargeMultiplicity._Found = true;
    }
    if (job.finalEnergyText) {
        e->scf._Value = job.finalEnergyText;
        e->scf._Found = true;
        e->energies.values.push_back(
            {"FINAL SINGLE POINT ENERGY", job.finalEnergy, job.finalEnergyLines - 1});
        e->energies.lines = job.finalEnergyLines;
    }
    takeFrequencies(*e, job.frequencies, job.frequencyAnalyses);
    if (!job.atoms.empty()) {
        e->geometry.atoms = job.atoms;
        e->geometry._Found = true;
        e->geometry._Active = false;
    }
    OrcaPrinted printed;
    if (job.thermo) {
        takeThermoBlock(*e, thermoBlock(job, *job.thermo));
        printed = job.thermo->printed;
    }
    printed.version = file.version;
    printed.terminatedNormally = file.terminatedNormally;
    if (file.terminatedNormally) setFoundFlag(e->normalTerm);
    e->orca = std::make_unique<OrcaPrinted>(std::move(printed));
    return e;
}

// How the lines reach the recognisers.
enum class Offer {
    Anchored,  // the lines holding an anchor some recogniser waits for, and every line of a block
    Every,     // every line: the reference the prefilter is checked against
};

std::vector<EstructuraPtr> readLines(const ChunkReader& read, const std::string& name,
                                     ReadLimits limits, Offer offer) {
    LineSource lines(read, name, SourceProgram::Orca);
    AnchorSearch anchors(lines, kOrcaAnchors);
    FileLines file;
    std::vector<OrcaJobLines> jobs(1);
    JobRecognisers recognisers;
    long long number = 0;
    const auto where = [&lines](long long n) { return lines.where(n); };
    const auto wanted = [&] {
        LineWants w;
        w.everyLine = offer == Offer::Every;
        w.add(kJobMarkAnchor);
        fileWants(file, w);
        recognisers.wants(jobs.back(), w);
        return w;
    };
    try {
        std::string_view line;
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
        anchors.want(wanted());
        while (lines.next(line, begin, end)) {
            ++number;
            if (!anchors.inLine(begin, end)) {
                number += static_cast<long long>(lines.skipTo(anchors.next()));
                continue;
            }
            const bool complete = !line.empty() && line.back() == '\n';
            if (complete) line.remove_suffix(1);
            takeFileLine(line, file);
            const JobMark mark = jobMark(line);
            if (mark == JobMark::CompoundScript) jobs.back().compoundPreamble = true;
            if (mark == JobMark::Step) {
                if (jobs.size() >= limits.maxJobs)
                    throw ReadError(where(number) +
                                    tooManyJobs(limits.maxJobs, SourceProgram::Orca));
                recognisers.finish(jobs.back());
                recognisers = JobRecognisers{};
                jobs.emplace_back();
            }
            recognisers.take(line, jobs.back(), complete);
            anchors.want(wanted());
        }
        recognisers.finish(jobs.back());
    } catch (const InputFailure& error) {
        throw ReadError(where(number + 1) + error.what());
    } catch (const OrcaInvalidText& error) {
        throw ReadError(where(number) + error.what());
    } catch (const OrcaInvalidValue& error) {
        throw ReadError(where(number) + error.what());
    }
    if (!file.banner)
        throw ReadError(where(std::max(number, 1LL)) +
                        "no ORCA banner (\"O   R   C   A\"): this is not an ORCA output");
    std::vector<EstructuraPtr> out;
    const std::vector<OrcaInputEcho>& firstEcho = jobs.front().echo;
    const OrcaInputEcho none;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (jobs[i].compoundPreamble) continue;
        const OrcaInputEcho& echo = !jobs[i].echo.empty()  ? jobs[i].echo.front()
                                    : i < firstEcho.size() ? firstEcho[i]
                                                           : none;
        out.push_back(structure(jobs[i], echo, file));
    }
    return out;
}

}  // namespace

std::vector<EstructuraPtr> readOrca(const std::string& path, ReadLimits limits) {
    const InputFile file(path, SourceProgram::Orca);
    return readLines(file.chunks(), path, limits, Offer::Anchored);
}

std::vector<EstructuraPtr> readOrca(std::istream& input, const std::string& name,
                                    ReadLimits limits) {
    return readLines(streamChunks(input), name, limits, Offer::Anchored);
}

std::vector<EstructuraPtr> readOrcaEveryLine(std::istream& input, const std::string& name,
                                             ReadLimits limits) {
    return readLines(streamChunks(input), name, limits, Offer::Every);
}

}  // namespace kinetra
