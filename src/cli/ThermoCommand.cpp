// SPDX-License-Identifier: MIT
#include "ThermoCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "OptionWords.h"
#include "RunJson.h"
#include "RunOptions.h"
#include "job/OrcaPrinted.h"
#include "kinetics/EnsembleChecks.h"
#include "kinetics/ScanInputs.h"
#include "kinetics/StepChecks.h"
#include "numeric/Codata2018.h"
#include "read/ReadJobs.h"
#include "text/ListText.h"
#include "text/NumberText.h"
#include "thermo/Ensemble.h"
#include "thermo/JobThermo.h"
#include "thermo/Modes.h"

namespace kinetra::cli {
namespace {

// FILE of FILE[:N], or the text itself when it does not parse.
std::string parseJobSourcePath(const std::string& file) {
    try {
        return parseJobSource(file).path;
    } catch (const std::exception&) {
        return file;
    }
}

// The job FILE[:N] names, with its thermochemistry and, after --energy, its energy job.
struct ThermoJob {
    EstructuraPtr job;
    std::size_t index = 0;
    JobThermo thermo;
    StepJob species;  // what the checks read
};

// Everything a table or a JSON array is computed from.
struct ThermoRequest {
    std::string file;  // FILE[:N] as given
    ThermoJob job;
    std::vector<double> temperaturesK;
    ThermoConditions conditions;
    ThermoOptions options;
    bool orcaG = false;  // --as-program on an ORCA job: ORCA's own G
    /// --as-program on a Q-Chem job: Q-Chem's total entropy is translation, rotation and
    /// vibration only, without R ln(multiplicity).
    bool noElectronicEntropy = false;
};

struct Row {
    ThermoResult result;
    double qhEnthalpyHartree = 0.0;  // the low-mode enthalpy's
    double qhTsHartree = 0.0;
    double qhFreeEnergyHartree = 0.0;  // H - qh-TS
};

// ---- the request ---------------------------------------------------------------------------

// The job of FILE[:N] a thermochemistry takes: N, or the only job, or the last with a block;
// empty after an error on `err`.
std::optional<ThermoJob> loadThermoJob(const std::string& file, std::ostream& err) {
    ThermoJob loaded;
    try {
        const JobSource source = parseJobSource(file);
        const std::vector<EstructuraPtr> jobs = readJobs(source.path);
        loaded.index = thermoJob(jobs, source.path, source.job);
        loaded.job = jobs[loaded.index];
        loaded.thermo = jobThermo(*loaded.job);
        loaded.species.job = loaded.job;
        loaded.species.file = source.path;
    } catch (const std::exception& e) {
        // The readers' messages name the file themselves ("FILE: line 4: ..."); say it once.
        const std::string message = e.what();
        const std::string path = parseJobSourcePath(file);
        err << "error: " << (message.rfind(path + ":", 0) == 0 ? "" : file + ": ") << message
            << "\n";
        return std::nullopt;
    }
    return loaded;
}

// --energy: the electronic energy of another job; false after an error on `err`.
bool takeThermoEnergy(ThermoJob& loaded, const std::string& energy, std::string_view method,
                      std::ostream& err) {
    // The reader's and the energy's messages name the energy file themselves.
    try {
        const JobSource source = parseJobSource(energy);
        ScanSpeciesJob given{loaded.job, loaded.species.file, std::nullopt, nullptr, {}};
        takeEnergyFrom(given, readJobs(source.path), source.path, source.job, method);
        loaded.thermo.energy = *given.energy;
        loaded.thermo.input.electronicEnergyHartree = given.energy->hartree;
        loaded.species.energyJob = given.energyJob;
        loaded.species.energyFile = given.energyFile;
    } catch (const std::exception& e) {
        err << "error: --energy: " << e.what() << "\n";
        return false;
    }
    return true;
}

// The checks a lone species takes (an unfinished job, a composite method, an energy job of
// another molecule or geometry), on standard error; false when one is an error, or a warning
// under --strict.
bool reportFindings(const StepJob& species, bool strict, std::ostream& err) {
    std::vector<Finding> findings = checkJob(std::nullopt, Species{species.job, species.file, 0});
    if (!species.energyJob) dropAnsweredCompositeWarning(findings, *species.job);
    const auto energy = checkEnergyJob(std::nullopt, species);
    findings.insert(findings.end(), energy.begin(), energy.end());
    for (const Finding& f : findings) err << findingLine(f) << "\n";
    if (hasErrors(findings)) return false;
    if (strict && hasWarnings(findings)) {
        err << "error: --strict counts the warnings above as errors; nothing was printed\n";
        return false;
    }
    return true;
}

// The job's own temperature and pressure, or --pressure and --standard-state's.
ThermoConditions thermoConditions(const ThermoOptionsLine& o, ThermoConditions conditions) {
    if (o.pressureAtm) conditions.pressureAtm = *o.pressureAtm;
    if (const auto state = optionValue<ScanStandardState>(kStandardStateWords, o.standardState)) {
        if (*state == ScanStandardState::OneAtm) conditions.pressureAtm = 1.0;
        if (*state == ScanStandardState::OneMolar)
            conditions.standardState = StandardState::OneMolar;
    }
    return conditions;
}

ThermoOptions thermoOptions(const ThermoOptionsLine& o, const ThermoRequest& request) {
    ThermoOptions options;
    options.entropy = o.qrrho;
    options.enthalpy = o.qhEnthalpy;
    options.cutoffPerCm = o.cutoffPerCm;
    options.frequencyScale = o.scale.value_or(request.job.thermo.frequencyScale.value_or(1.0));
    // ORCA's G takes Grimme's quasi-RRHO vibrational entropy (cutoff 100 cm-1) and its H the
    // harmonic enthalpy; both add kT ln(multiplicity) as electronic entropy, as the engine does.
    // ORCA's free rotor takes the soft mode's own moment, not bounded by Grimme's B_av.
    if (request.orcaG) {
        options.entropy = LowModeEntropy::Grimme;
        options.rotorMoment = RotorMoment::Unbounded;
    }
    return options;
}

// A bad --temperatures is a UsageError, before any file is read; a file that cannot be read or
// a check that fails is written on `err`, and the request is then empty.
std::optional<ThermoRequest> thermoRequest(const ThermoOptionsLine& o, const std::string& file,
                                           std::ostream& err) {
    std::vector<double> temperatures = temperaturesOption(o.temperatures);
    std::optional<ThermoJob> loaded = loadThermoJob(file, err);
    if (!loaded) return std::nullopt;
    if (!o.energy.empty() && !takeThermoEnergy(*loaded, o.energy, o.energyMethod, err))
        return std::nullopt;
    if (o.energy.empty() && !o.energyMethod.empty()) {
        // The frequency job's own energy of that method (a CCSD(T) frequency job's MP2, say).
        try {
            loaded->thermo.energy = energyOfMethod(*loaded->job, o.energyMethod);
            loaded->thermo.input.electronicEnergyHartree = loaded->thermo.energy.hartree;
        } catch (const ThermoError& e) {
            err << "error: --energy-method: " << file << ": " << e.what() << "\n";
            return std::nullopt;
        }
    }
    if (!reportFindings(loaded->species, o.strict, err)) return std::nullopt;
    ThermoRequest request;
    request.file = file;
    request.job = std::move(*loaded);
    const JobThermo& thermo = request.job.thermo;
    request.temperaturesK = temperatures.empty()
                                ? std::vector<double>{thermo.conditions.temperatureK}
                                : std::move(temperatures);
    request.conditions = thermoConditions(o, thermo.conditions);
    request.orcaG = o.asProgram && request.job.job->program == SourceProgram::Orca;
    request.noElectronicEntropy = o.asProgram && request.job.job->program == SourceProgram::QChem;
    request.options = thermoOptions(o, request);
    return request;
}

// ---- the rows ------------------------------------------------------------------------------

// ORCA's thermal energies take the Boltzmann constant as 0.69505 cm-1/K: its printed kB*T,
// 0.00094421 Eh at 298.15 K, is 2.2e-5 of itself above CODATA 2018's, and its thermal
// vibrational energy follows the same constant (checked on every shared ORCA file); its
// translation, rotation and entropies take CODATA's. The row gets ORCA's U and H: the modes'
// thermal energy and kT at that constant, that is at the temperature T times their ratio.
void withOrcaBoltzmann(Row& row, const ThermoInput& input, const ThermoOptions& options,
                       double temperatureK) {
    const double scale = options.frequencyScale;
    using C = Codata2018;
    constexpr double kOrcaBoltzmannPerCm = 0.69505;
    const double ratio =
        kOrcaBoltzmannPerCm * C::kPlanckJs * C::kSpeedOfLightCmPerS / C::kBoltzmannJPerK;
    double shift = C::kGasConstantJPerMolK * temperatureK * (ratio - 1.0);  // kT of H
    double entropyShift = 0.0;
    for (const double given : input.frequenciesPerCm) {
        if (!(given > 0.0)) continue;
        const ModeAt at{.frequencyPerCm = given * scale, .temperatureK = temperatureK};
        const ModeAt orca{.frequencyPerCm = given * scale, .temperatureK = temperatureK * ratio};
        shift += harmonicModeTerms(orca).energyJPerMol - harmonicModeTerms(at).energyJPerMol;
        entropyShift += grimmeEntropyJPerMolK(orca, options.cutoffPerCm, options.rotorMoment) -
                        grimmeEntropyJPerMolK(at, options.cutoffPerCm, options.rotorMoment);
    }
    const double ts = temperatureK * entropyShift / C::kHartreeJPerMol;
    row.qhTsHartree += ts;
    row.qhFreeEnergyHartree -= ts;
    const double hartree = shift / C::kHartreeJPerMol;
    ThermoResult& r = row.result;
    r.thermalEnthalpyHartree += hartree;
    r.thermalFreeEnergyHartree += hartree;
    r.enthalpyHartree += hartree;
    r.freeEnergyHartree += hartree;
    row.qhFreeEnergyHartree += hartree;
}

// The row less its electronic entropy, R ln(multiplicity): every entropy, T S and G column.
void withoutElectronicEntropy(Row& row, double temperatureK) {
    ThermoResult& r = row.result;
    const double s = r.electronic.entropyCalPerMolK;
    const double ts = temperatureK * s * Codata2018::kJoulePerCalorie / Codata2018::kHartreeJPerMol;
    r.electronic.entropyCalPerMolK = 0.0;
    r.total.entropyCalPerMolK -= s;
    r.qhEntropyCalPerMolK -= s;
    r.entropyTimesTHartree -= ts;
    r.freeEnergyHartree += ts;
    r.qhEntropyTimesTHartree -= ts;
    row.qhTsHartree -= ts;
    row.qhFreeEnergyHartree += ts;
}

// A row per temperature; ThermoError passes out.
std::vector<Row> computeThermoRows(const ThermoRequest& request) {
    ThermoConditions conditions = request.conditions;
    std::vector<Row> rows;
    for (const double t : request.temperaturesK) {
        conditions.temperatureK = t;
        Row row;
        row.result = computeThermochemistry(request.job.thermo.input, conditions, request.options);
        row.qhEnthalpyHartree = row.result.qhEnthalpyHartree;
        row.qhTsHartree = row.result.qhEntropyTimesTHartree;
        row.qhFreeEnergyHartree = row.result.enthalpyHartree - row.qhTsHartree;
        if (request.orcaG) {
            withOrcaBoltzmann(row, request.job.thermo.input, request.options, t);
            row.result.entropyTimesTHartree = row.qhTsHartree;
            row.result.freeEnergyHartree = row.qhFreeEnergyHartree;
        }
        if (request.noElectronicEntropy) withoutElectronicEntropy(row, t);
        rows.push_back(row);
    }
    return rows;
}

// Did the program print its own sums (E + ZPE, H, G)?
bool hasPrintedSums(const ThermoBlock& printed) {
    return std::isfinite(printed.sumZeroPoint) || std::isfinite(printed.sumEnthalpy) ||
           std::isfinite(printed.sumFreeEnergy);
}

// ---- JSON ----------------------------------------------------------------------------------

// Gaussian's E (Thermal) / CV / S rows, harmonic: kcal/mol and cal/(mol K).
nlohmann::ordered_json contributionsJson(const ThermoResult& r) {
    nlohmann::ordered_json parts;
    for (const auto& [name, term] :
         {std::pair<const char*, const ThermoTerm*>{"electronic", &r.electronic},
          {"translational", &r.translational},
          {"rotational", &r.rotational},
          {"vibrational", &r.vibrational}})
        parts[name] = {{"E", jsonNumber(term->energyKcalPerMol)},
                       {"Cv", jsonNumber(term->heatCapacityCalPerMolK)},
                       {"S", jsonNumber(term->entropyCalPerMolK)}};
    return parts;
}

// The values the program printed itself: Gaussian's sums, ORCA's summary.
void addPrintedJson(nlohmann::ordered_json& j, const ThermoJob& loaded) {
    const ThermoBlock& printed = loaded.thermo.printed;
    if (hasPrintedSums(printed) && loaded.job->program == SourceProgram::Gaussian)
        j["gaussian"] = {{"sum_zpe", jsonNumber(printed.sumZeroPoint)},
                         {"sum_h", jsonNumber(printed.sumEnthalpy)},
                         {"sum_g", jsonNumber(printed.sumFreeEnergy)}};
    if (const auto& orca = loaded.job->orca)
        j["orca"] = {{"E", jsonNumber(orca->electronicEnergy)},
                     {"ZPE", jsonNumber(orca->zeroPointEnergy)},
                     {"H", jsonNumber(orca->totalEnthalpy)},
                     {"TS", jsonNumber(orca->totalEntropyTerm)},
                     {"G", jsonNumber(orca->gibbsFreeEnergy)}};
    const SourceProgram program = loaded.job->program;
    if (program != SourceProgram::Gaussian && program != SourceProgram::Orca &&
        loaded.job->thermochemistry.block)
        j["printed"] = {{"program", programName(program)},
                        {"version", loaded.job->programVersion},
                        {"ZPE", jsonNumber(printed.zeroPointCorrection)},
                        {"H", jsonNumber(printed.sumEnthalpy)},
                        {"H_correction", jsonNumber(printed.thermalCorrectionEnthalpy)},
                        {"S", jsonNumber(printed.total.entropyCalPerMolK)},
                        {"G", jsonNumber(printed.sumFreeEnergy)}};
    if (const auto& method = loaded.thermo.composite) {
        const CompositePrinted c = compositePrinted(*loaded.job, *method);
        j["composite"] = {{"method", method->name},
                          {"frequency_scale", jsonNumber(method->frequencyScale)},
                          {"E0", jsonNumber(method->zeroKelvinHartree)},
                          {"H", jsonNumber(c.enthalpy)},
                          {"G", jsonNumber(c.freeEnergy)}};
    }
}

// The fields of a row that one job and an ensemble share, in the JSON's order; Cv only for one
// job (an ensemble's would need the fluctuation of H).
nlohmann::ordered_json rowFieldsJson(const Row& row, bool withCv) {
    const ThermoResult& r = row.result;
    nlohmann::ordered_json j;
    j["temperature"] = jsonNumber(r.temperatureK);
    j["pressure"] = jsonNumber(r.pressureAtm);
    j["E"] = jsonNumber(r.electronicEnergyHartree);
    j["ZPE"] = jsonNumber(r.zpeHartree);
    j["H"] = jsonNumber(r.enthalpyHartree);
    j["TS"] = jsonNumber(r.entropyTimesTHartree);
    j["G"] = jsonNumber(r.freeEnergyHartree);
    j["qhTS"] = jsonNumber(row.qhTsHartree);
    j["qhG"] = jsonNumber(row.qhFreeEnergyHartree);
    j["qhH"] = jsonNumber(row.qhEnthalpyHartree);
    if (withCv) j["Cv"] = jsonNumber(r.total.heatCapacityCalPerMolK);
    j["S"] = jsonNumber(r.total.entropyCalPerMolK);
    return j;
}

nlohmann::ordered_json rowJson(const Row& row, const ThermoJob& loaded) {
    const ThermoResult& r = row.result;
    nlohmann::ordered_json j = rowFieldsJson(row, true);
    j["energy_source"] = loaded.thermo.energy.source;
    j["contributions"] = contributionsJson(r);
    j["job"] = loaded.index;
    addPrintedJson(j, loaded);
    return j;
}

nlohmann::ordered_json thermoJson(const ThermoRequest& request, const std::vector<Row>& rows) {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const Row& row : rows) all.push_back(rowJson(row, request.job));
    return all;
}

// ---- the table -----------------------------------------------------------------------------

std::string fixed(double value, int decimals) {
    return std::isfinite(value) ? fixedText(value, decimals) : "-";
}

std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

std::string lowModesText(const ThermoOptionsLine& o) {
    return std::string(optionLabel<LowModeEntropy>(kEntropyWords, o.qrrho)) + " entropy, " +
           std::string(optionLabel<LowModeEnthalpy>(kEnthalpyWords, o.qhEnthalpy)) +
           " enthalpy, below " + numberText(o.cutoffPerCm) + " cm-1";
}

// The lines above the table: the job, its energy, the conditions and the low-mode treatment.
std::string thermoHeading(const ThermoOptionsLine& o, const ThermoRequest& request) {
    const ThermoJob& loaded = request.job;
    std::ostringstream out;
    out << "Thermochemistry of " << request.file << " (job " << loaded.index << ")\n"
        << "Electronic energy: " << fixed(loaded.thermo.energy.hartree, 9) << " hartree ("
        << loaded.thermo.energy.source << ")\n"
        << "Pressure: "
        << (request.conditions.standardState == StandardState::OneMolar
                ? std::string("1 M standard state")
                : numberText(request.conditions.pressureAtm) + " atm")
        << "; frequency scale factor " << numberText(request.options.frequencyScale)
        << (loaded.thermo.composite ? " times " + loaded.thermo.composite->name + "'s own " +
                                          numberText(loaded.thermo.composite->frequencyScale)
                                    : std::string())
        << "\n"
        << "qh columns: " << lowModesText(o) << "\n"
        << "Energies in hartree, Cv and S in cal/(mol K)\n\n";
    return out.str();
}

constexpr std::size_t kWide = 15;  // the columns of whole energies

std::string columnsLine() {
    return padded("T (K)", 9) + padded("ZPE", 11) + padded("H", kWide) + padded("T.S", 11) +
           padded("G", kWide) + padded("qh-T.S", 11) + padded("qh-G", kWide) +
           padded("qh-H", kWide) + padded("Cv", 9) + padded("S", 9) + "\n";
}

std::string rowLine(const Row& row) {
    const ThermoResult& r = row.result;
    return padded(fixed(r.temperatureK, 2), 9) + padded(fixed(r.zpeHartree, 6), 11) +
           padded(fixed(r.enthalpyHartree, 6), kWide) +
           padded(fixed(r.entropyTimesTHartree, 6), 11) +
           padded(fixed(r.freeEnergyHartree, 6), kWide) + padded(fixed(row.qhTsHartree, 6), 11) +
           padded(fixed(row.qhFreeEnergyHartree, 6), kWide) +
           padded(fixed(row.qhEnthalpyHartree, 6), kWide) +
           padded(fixed(r.total.heatCapacityCalPerMolK, 3), 9) +
           padded(fixed(r.total.entropyCalPerMolK, 3), 9) + "\n";
}

// The program's own sums at its own conditions, under the table, and a composite's energies;
// empty when it printed none.
std::string printedSumsText(const ThermoJob& loaded) {
    const ThermoBlock& printed = loaded.thermo.printed;
    std::ostringstream out;
    const SourceProgram program = loaded.job->program;
    if (program == SourceProgram::Gaussian || program == SourceProgram::Orca) {
        if (hasPrintedSums(printed))
            out << "\nAs " << programName(program) << " printed at "
                << fixed(printed.temperatureK, 3) << " K and " << fixed(printed.pressureAtm, 5)
                << " atm: E + ZPE " << fixed(printed.sumZeroPoint, 6) << ", H "
                << fixed(printed.sumEnthalpy, 6) << ", G " << fixed(printed.sumFreeEnergy, 6)
                << "\n";
    } else if (loaded.job->thermochemistry.block) {
        // Q-Chem prints corrections, Psi4 and Molpro totals: each what it printed.
        std::vector<std::string> parts;
        const auto add = [&parts](const char* name, double value, int decimals) {
            if (std::isfinite(value)) parts.push_back(name + fixed(value, decimals));
        };
        add("ZPE ", printed.zeroPointCorrection, 6);
        add("H ", printed.sumEnthalpy, 6);
        if (!std::isfinite(printed.sumEnthalpy))
            add("H - E ", printed.thermalCorrectionEnthalpy, 6);
        add("G ", printed.sumFreeEnergy, 6);
        add("S ", printed.total.entropyCalPerMolK, 3);
        if (!parts.empty())
            out << "\nAs " << programName(program) << " printed at "
                << fixed(printed.temperatureK, 3) << " K and " << fixed(printed.pressureAtm, 5)
                << " atm: " << listText(parts, ", ") << "\n";
    }
    if (const auto& method = loaded.thermo.composite) {
        const CompositePrinted c = compositePrinted(*loaded.job, *method);
        out << "As " << method->name << " printed: 0 K " << fixed(method->zeroKelvinHartree, 6);
        if (std::isfinite(c.enthalpy)) out << ", H " << fixed(c.enthalpy, 6);
        if (std::isfinite(c.freeEnergy)) out << ", G " << fixed(c.freeEnergy, 6);
        out << "\n";
    }
    return out.str();
}

std::string thermoTable(const ThermoOptionsLine& o, const ThermoRequest& request,
                        const std::vector<Row>& rows) {
    std::string out = thermoHeading(o, request) + columnsLine();
    for (const Row& row : rows) out += rowLine(row);
    return out + printedSumsText(request.job);
}

// ---- several files: one conformer ensemble -------------------------------------------------

std::string jsonText(const nlohmann::ordered_json& j) {
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

struct EnsembleMember {
    std::string file;
    ThermoJob job;
    ThermoOptions options;  // the member's own scale factor unless --scale
};

// One temperature: the harmonic columns combined over harmonic G, the qh columns over qh-G
// (H - T qh-S, as the single-job table defines it); the weights shown are the qh columns'.
struct EnsembleRow {
    Row row;
    EnsembleThermo harmonic, qh;
    std::vector<double> qhFreeEnergies;  // each member's
};

// Every file read and its thermochemistry taken, a file a task on as many threads as the
// machine has (as batch reads its steps); empty where a file failed, to be read again for its
// message, so that the messages keep the files' order.
std::vector<std::optional<ThermoJob>> readInParallel(const std::vector<std::string>& files) {
    std::vector<std::optional<ThermoJob>> read(files.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        std::ostringstream ignored;
        for (std::size_t i = next++; i < files.size(); i = next++)
            read[i] = loadThermoJob(files[i], ignored);
    };
    const unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1,
                                                  static_cast<unsigned>(files.size()));
    {
        std::vector<std::jthread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
    }
    return read;
}

// The members' files read and checked, each on its own and together; empty after an error
// (or a warning under --strict) on `err`.
std::optional<std::vector<EnsembleMember>> loadEnsemble(const ThermoOptionsLine& o,
                                                        const std::vector<std::string>& files,
                                                        std::ostream& err) {
    std::vector<EnsembleMember> members;
    std::vector<EnsembleMemberJob> checked;
    bool warned = false;
    std::vector<std::optional<ThermoJob>> read = readInParallel(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        std::optional<ThermoJob>& loaded = read[i];
        if (!loaded) {
            loadThermoJob(file, err);  // again, alone, for its message
            return std::nullopt;
        }
        if (!reportFindings(loaded->species, o.strict, err)) return std::nullopt;
        for (const std::string& note : loaded->thermo.notes) {
            err << "warning: " << file << ": " << note << "\n";
            warned = true;
        }
        checked.push_back({loaded->job, file, loaded->thermo.energy.hartree,
                           loaded->thermo.input.rotationalTemperaturesK});
        members.push_back({file, std::move(*loaded), {}});
    }
    const EnsembleCheck check = checkEnsemble(checked, std::nullopt);
    for (const Finding& f : check.findings) err << findingLine(f) << "\n";
    if (hasErrors(check.findings)) return std::nullopt;
    if (o.strict && (warned || hasWarnings(check.findings))) {
        err << "error: --strict counts the warnings above as errors; nothing was printed\n";
        return std::nullopt;
    }
    std::vector<EnsembleMember> kept;
    for (const std::size_t i : check.kept) kept.push_back(std::move(members[i]));
    for (EnsembleMember& m : kept) {
        ThermoRequest single;
        single.job = m.job;
        m.options = thermoOptions(o, single);
    }
    return kept;
}

EnsembleRow ensembleRow(const std::vector<EnsembleMember>& members, ThermoConditions conditions,
                        EnsembleRule rule) {
    std::vector<ThermoResult> results;
    for (const EnsembleMember& m : members) {
        try {
            results.push_back(computeThermochemistry(m.job.thermo.input, conditions, m.options));
        } catch (const ThermoError& e) {
            throw ThermoError(m.file + ": " + e.what());
        }
    }
    EnsembleColumns combined = combineColumns(results, {}, rule);
    EnsembleRow out;
    out.harmonic = combined.harmonic;
    out.qh = combined.qh;
    out.qhFreeEnergies = std::move(combined.qhFreeEnergiesHartree);
    const EnsembleThermo& h = out.harmonic;
    const double t = conditions.temperatureK;
    const double hartreePerCal = 1.0 / (1000.0 * Codata2018::kHartreeKcalPerMol);
    ThermoResult& r = out.row.result;
    r.temperatureK = t;
    r.pressureAtm = results.front().pressureAtm;
    r.electronicEnergyHartree = h.electronicEnergyHartree;
    r.zpeHartree = h.sumZpeHartree - h.electronicEnergyHartree;
    r.enthalpyHartree = h.enthalpyHartree;
    r.entropyTimesTHartree = t * h.entropyCalPerMolK * hartreePerCal;
    r.freeEnergyHartree = h.freeEnergyHartree;
    r.total.entropyCalPerMolK = h.entropyCalPerMolK;
    r.total.heatCapacityCalPerMolK = std::numeric_limits<double>::quiet_NaN();
    out.row.qhTsHartree = t * out.qh.entropyCalPerMolK * hartreePerCal;
    out.row.qhFreeEnergyHartree = out.qh.freeEnergyHartree;
    out.row.qhEnthalpyHartree = combined.qhEnthalpyHartree;
    return out;
}

std::string ensembleNote(const std::vector<EnsembleMember>& members, const EnsembleRow& row) {
    return "ensemble of " + std::to_string(members.size()) +
           " (lowest: " + members[row.qh.lowest].file + ", weight " +
           fixedText(row.qh.weights[row.qh.lowest], 3) + ")";
}

std::string ensembleTable(const ThermoOptionsLine& o, const std::vector<EnsembleMember>& members,
                          const ThermoConditions& conditions,
                          const std::vector<EnsembleRow>& rows) {
    std::ostringstream out;
    out << "Thermochemistry of an ensemble of " << members.size()
        << (members.size() == 1 ? " conformer (" : " conformers (")
        << optionLabel<EnsembleRule>(kEnsembleWords, o.ensemble) << ")\n";
    for (const EnsembleMember& m : members)
        out << "  " << m.file << " (job " << m.job.index
            << "): " << fixed(m.job.thermo.energy.hartree, 9) << " hartree ("
            << m.job.thermo.energy.source << ")\n";
    out << "Pressure: "
        << (conditions.standardState == StandardState::OneMolar
                ? std::string("1 M standard state")
                : numberText(conditions.pressureAtm) + " atm")
        << "\nqh columns: " << lowModesText(o) << "; the weights are the qh columns'\n"
        << "Energies in hartree, S in cal/(mol K) with the conformational entropy\n\n"
        << columnsLine();
    for (const EnsembleRow& row : rows) {
        std::string line = rowLine(row.row);
        line.pop_back();
        out << line << "  " << ensembleNote(members, row) << "\n";
    }
    return out.str();
}

nlohmann::ordered_json ensembleJson(const ThermoOptionsLine& o,
                                    const std::vector<EnsembleMember>& members,
                                    const std::vector<EnsembleRow>& rows) {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const EnsembleRow& row : rows) {
        nlohmann::ordered_json j = rowFieldsJson(row.row, false);
        j["S_conf"] = jsonNumber(row.harmonic.conformationalEntropyCalPerMolK);
        j["qhS_conf"] = jsonNumber(row.qh.conformationalEntropyCalPerMolK);
        j["ensemble"] = std::string(optionName<EnsembleRule>(kEnsembleWords, o.ensemble));
        auto conformers = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < members.size(); ++i)
            conformers.push_back({{"file", members[i].file},
                                  {"job", members[i].job.index},
                                  {"degeneracy", 1},
                                  {"G", jsonNumber(row.qhFreeEnergies[i])},
                                  {"weight", jsonNumber(row.qh.weights[i])}});
        j["conformers"] = std::move(conformers);
        all.push_back(std::move(j));
    }
    return all;
}

CommandResult ensembleCommand(const ThermoOptionsLine& o, const std::vector<std::string>& files,
                              std::ostream& err) {
    if (!o.energy.empty())
        throw UsageError{
            "--energy takes one job's electronic energy and cannot be used with several files; "
            "give each conformer its energy in a project (conformers = [{file = ..., energy = "
            "...}]) and run it with batch"};
    const std::vector<double> temperatures = temperaturesOption(o.temperatures);
    const auto members = loadEnsemble(o, files, err);
    if (!members) return {kExitFailure, {}, {}};
    const JobThermo& first = members->front().job.thermo;
    ThermoConditions conditions = thermoConditions(o, first.conditions);
    std::vector<EnsembleRow> rows;
    try {
        for (const double t : temperatures.empty()
                                  ? std::vector<double>{first.conditions.temperatureK}
                                  : temperatures) {
            conditions.temperatureK = t;
            rows.push_back(ensembleRow(*members, conditions, o.ensemble));
        }
    } catch (const ThermoError& e) {
        err << "error: " << e.what() << "\n";
        return {kExitFailure, {}, {}};
    }
    if (o.json) return {kExitOk, jsonText(ensembleJson(o, *members, rows)), {}};
    return {kExitOk, ensembleTable(o, *members, conditions, rows), {}};
}

// ---- the options ---------------------------------------------------------------------------

// --temperatures, --pressure and --standard-state (the last two exclude each other).
void addConditionOptions(CLI::App& command, ThermoOptionsLine& o) {
    command
        .add_option("--temperatures", o.temperatures,
                    "FROM:TO:STEP (TO included when reached) or T1,T2,... in K "
                    "(default: the job's temperature)")
        ->type_name("LIST");
    auto* pressure = command
                         .add_option("--pressure", o.pressureAtm,
                                     "Ideal gas at this pressure in atm (default: the job's)")
                         ->type_name("ATM")
                         ->check(inRange(PhysicalQuantity::Pressure));
    const std::vector<std::string> states = optionNames<ScanStandardState>(kStandardStateWords);
    auto* state =
        command.add_option("--standard-state", o.standardState, "1atm or 1M (the gas at 1 mol/L)")
            ->type_name(namesTypeText(states))
            ->check(oneOfNames(states));
    pressure->excludes(state);
}

// The qh columns' treatment of the low modes, and the frequency scale they are compared after.
void addLowModeOptions(CLI::App& command, ThermoOptionsLine& o) {
    addWordOption<LowModeEntropy>(command, "--qrrho", o.qrrho, kEntropyWords,
                                  "The qh columns' entropy: harmonic, grimme (default) or truhlar");
    addWordOption<LowModeEnthalpy>(command, "--qh-enthalpy", o.qhEnthalpy, kEnthalpyWords,
                                   "The qh columns' enthalpy: harmonic, head-gordon (default) or "
                                   "truhlar");
    command
        .add_option("--cutoff", o.cutoffPerCm,
                    "Low-mode cutoff in cm-1 (default 100), compared with the scaled "
                    "frequencies: for a cutoff meant for unscaled frequencies, give it times "
                    "the scale (100 at scale 0.97 is 97)")
        ->type_name("CM")
        ->check(inRange(PhysicalQuantity::LowModeCutoff));
    command
        .add_option("--scale", o.scale, "Frequency scale factor (default: the job's own, else 1)")
        ->type_name("F")
        ->check(inRange(PhysicalQuantity::FrequencyScale));
}

}  // namespace

void addThermoOptions(CLI::App& command, ThermoOptionsLine& o) {
    command
        .add_option("FILE", o.files,
                    "A Gaussian or ORCA output file, or FILE:N for job N; several files or a "
                    "quoted glob ('confs/*.log') are the conformers of one species")
        ->required()
        ->type_name("")
        ->check(givenPath());
    addConditionOptions(command, o);
    addLowModeOptions(command, o);
    command
        .add_option("--energy", o.energy,
                    "Take the electronic energy from this job (FILE or FILE:N)")
        ->type_name("FILE[:N]")
        ->check(givenPath());
    command
        .add_option("--energy-method", o.energyMethod,
                    "The electronic energy of this method, e.g. ccsd(t)-f12a, mp2 (default: the "
                    "highest the job printed, F12b before F12a)")
        ->type_name("METHOD");
    command.add_flag("--as-program", o.asProgram,
                     "Follow the conventions of the program that wrote the file: for ORCA its "
                     "quasi-RRHO entropy in G, for Q-Chem no electronic entropy (Gaussian's, "
                     "Psi4's and Molpro's are the engine's own)");
    command.add_flag("--json", o.json, "One JSON object per temperature, in an array");
    command.add_flag("--strict", o.strict, "Count any warning as an error: exit 1, no result");
    addWordOption<EnsembleRule>(command, "--ensemble", o.ensemble, kEnsembleWords,
                                "Several files: boltzmann (default, the ensemble's G) or lowest "
                                "(the lowest conformer at each temperature)");
}

CommandResult thermoCommand(const ThermoOptionsLine& o, std::ostream& err) {
    std::optional<std::vector<std::string>> files;
    try {
        files = expandFileArguments(o.files);
    } catch (const NoFileMatches& e) {
        err << "error: " << e.what() << "\n";
        return {kExitFailure, {}, {}};
    }
    if (files->size() > 1) return ensembleCommand(o, *files, err);
    const std::string& file = files->front();
    const std::optional<ThermoRequest> request = thermoRequest(o, file, err);
    if (!request) return {kExitFailure, {}, {}};
    std::vector<Row> rows;
    try {
        rows = computeThermoRows(*request);
    } catch (const ThermoError& e) {
        err << "error: " << file << ": " << e.what() << "\n";
        return {kExitFailure, {}, {}};
    }
    for (const std::string& note : request->job.thermo.notes)
        err << "warning: " << file << ": " << note << "\n";
    if (o.strict && !request->job.thermo.notes.empty()) {
        err << "error: --strict counts the warnings above as errors; nothing was printed\n";
        return {kExitFailure, {}, {}};
    }
    // A path is bytes: one that is not UTF-8 is written with U+FFFD, never a failed dump.
    if (o.json) return {kExitOk, jsonText(thermoJson(*request, rows)), {}};
    return {kExitOk, thermoTable(o, *request, rows), {}};
}

}  // namespace kinetra::cli
