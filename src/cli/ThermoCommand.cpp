// SPDX-License-Identifier: MIT
#include "ThermoCommand.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "OptionWords.h"
#include "RunJson.h"
#include "RunOptions.h"
#include "job/OrcaPrinted.h"
#include "kinetics/ScanInputs.h"
#include "kinetics/StepChecks.h"
#include "read/ReadJobs.h"
#include "text/NumberText.h"
#include "thermo/JobThermo.h"

namespace kinetra::cli {
namespace {

// The job FILE[:N] names, with its thermochemistry and, after --energy, its energy job.
struct ThermoJob {
    EstructuraPtr job;
    std::size_t index = 0;
    JobThermo thermo;
    StepJob species;  // what the checks read
};

// Everything a table or a JSON array is computed from.
struct ThermoRequest {
    ThermoJob job;
    std::vector<double> temperaturesK;
    ThermoConditions conditions;
    ThermoOptions options;
    bool orcaG = false;  // --as-program on an ORCA job: ORCA's own G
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
        err << "error: " << file << ": " << e.what() << "\n";
        return std::nullopt;
    }
    return loaded;
}

// --energy: the electronic energy of another job; false after an error on `err`.
bool takeThermoEnergy(ThermoJob& loaded, const std::string& energy, std::ostream& err) {
    // The reader's and the energy's messages name the energy file themselves.
    try {
        const JobSource source = parseJobSource(energy);
        ScanSpeciesJob given{loaded.job, loaded.species.file, std::nullopt, nullptr, {}};
        takeEnergyFrom(given, readJobs(source.path), source.path, source.job);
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
    if (request.orcaG) options.entropy = LowModeEntropy::Grimme;
    return options;
}

// A bad --temperatures is a UsageError, before any file is read; a file that cannot be read or
// a check that fails is written on `err`, and the request is then empty.
std::optional<ThermoRequest> thermoRequest(const ThermoOptionsLine& o, std::ostream& err) {
    std::vector<double> temperatures = temperaturesOption(o.temperatures);
    std::optional<ThermoJob> loaded = loadThermoJob(o.file, err);
    if (!loaded) return std::nullopt;
    if (!o.energy.empty() && !takeThermoEnergy(*loaded, o.energy, err)) return std::nullopt;
    if (!reportFindings(loaded->species, o.strict, err)) return std::nullopt;
    ThermoRequest request;
    request.job = std::move(*loaded);
    const JobThermo& thermo = request.job.thermo;
    request.temperaturesK = temperatures.empty()
                                ? std::vector<double>{thermo.conditions.temperatureK}
                                : std::move(temperatures);
    request.conditions = thermoConditions(o, thermo.conditions);
    request.orcaG = o.asProgram && request.job.job->program == SourceProgram::Orca;
    request.options = thermoOptions(o, request);
    return request;
}

// ---- the rows ------------------------------------------------------------------------------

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
            row.result.entropyTimesTHartree = row.qhTsHartree;
            row.result.freeEnergyHartree = row.qhFreeEnergyHartree;
        }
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
}

nlohmann::ordered_json rowJson(const Row& row, const ThermoJob& loaded) {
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
    j["Cv"] = jsonNumber(r.total.heatCapacityCalPerMolK);
    j["S"] = jsonNumber(r.total.entropyCalPerMolK);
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
    out << "Thermochemistry of " << o.file << " (job " << loaded.index << ")\n"
        << "Electronic energy: " << fixed(loaded.thermo.energy.hartree, 9) << " hartree ("
        << loaded.thermo.energy.source << ")\n"
        << "Pressure: "
        << (request.conditions.standardState == StandardState::OneMolar
                ? std::string("1 M standard state")
                : numberText(request.conditions.pressureAtm) + " atm")
        << "; frequency scale factor " << numberText(request.options.frequencyScale) << "\n"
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

// The program's own sums at its own conditions, under the table; empty when it printed none.
std::string printedSumsText(const ThermoJob& loaded) {
    const ThermoBlock& printed = loaded.thermo.printed;
    if (!hasPrintedSums(printed)) return {};
    std::ostringstream out;
    out << "\nAs " << (loaded.job->program == SourceProgram::Orca ? "ORCA" : "Gaussian")
        << " printed at " << fixed(printed.temperatureK, 3) << " K and "
        << fixed(printed.pressureAtm, 5) << " atm: E + ZPE " << fixed(printed.sumZeroPoint, 6)
        << ", H " << fixed(printed.sumEnthalpy, 6) << ", G " << fixed(printed.sumFreeEnergy, 6)
        << "\n";
    return out.str();
}

std::string thermoTable(const ThermoOptionsLine& o, const ThermoRequest& request,
                        const std::vector<Row>& rows) {
    std::string out = thermoHeading(o, request) + columnsLine();
    for (const Row& row : rows) out += rowLine(row);
    return out + printedSumsText(request.job);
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
    command.add_option("FILE", o.file, "A Gaussian or ORCA output file, or FILE:N for job N")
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
    command.add_flag("--as-program", o.asProgram,
                     "Follow the conventions of the program that wrote the file: for ORCA its "
                     "quasi-RRHO entropy in G (Gaussian's are the engine's own)");
    command.add_flag("--json", o.json, "One JSON object per temperature, in an array");
    command.add_flag("--strict", o.strict, "Count any warning as an error: exit 1, no result");
}

CommandResult thermoCommand(const ThermoOptionsLine& o, std::ostream& err) {
    const std::optional<ThermoRequest> request = thermoRequest(o, err);
    if (!request) return {kExitFailure, {}, {}};
    std::vector<Row> rows;
    try {
        rows = computeThermoRows(*request);
    } catch (const ThermoError& e) {
        err << "error: " << o.file << ": " << e.what() << "\n";
        return {kExitFailure, {}, {}};
    }
    for (const std::string& note : request->job.thermo.notes)
        err << "warning: " << o.file << ": " << note << "\n";
    if (o.strict && !request->job.thermo.notes.empty()) {
        err << "error: --strict counts the warnings above as errors; nothing was printed\n";
        return {kExitFailure, {}, {}};
    }
    // A path is bytes: one that is not UTF-8 is written with U+FFFD, never a failed dump.
    if (o.json)
        return {kExitOk,
                thermoJson(*request, rows)
                        .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                    "\n",
                {}};
    return {kExitOk, thermoTable(o, *request, rows), {}};
}

}  // namespace kinetra::cli
