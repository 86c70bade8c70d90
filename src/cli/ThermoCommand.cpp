// SPDX-License-Identifier: MIT
#include "ThermoCommand.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "OptionWords.h"
#include "RunJson.h"
#include "RunOptions.h"
#include "kinetics/ScanInputs.h"
#include "kinetics/StepChecks.h"
#include "job/OrcaPrinted.h"
#include "read/ReadJobs.h"
#include "text/NumberText.h"
#include "text/TemperatureList.h"
#include "thermo/JobThermo.h"

namespace kinetra::cli {
namespace {

struct LoadedJob {
    EstructuraPtr job;
    std::size_t index = 0;
};

// The job of FILE[:N] a thermochemistry takes: N, or the only job, or the last with a block.
LoadedJob loadThermoJob(const std::string& text) {
    const JobSource source = parseJobSource(text);
    const std::vector<EstructuraPtr> jobs = readJobs(source.path);
    const std::size_t index = thermoJob(jobs, source.path, source.job);
    return {jobs[index], index};
}

struct Row {
    ThermoResult result;
    double qhEnthalpyHartree = 0.0;  // the low-mode enthalpy's
    double qhTsHartree = 0.0;
    double qhFreeEnergyHartree = 0.0;  // H - qh-TS
};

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

// The checks a lone species takes (an unfinished job, a composite method, an energy job of
// another molecule or geometry), on standard error; false when one is an error.
bool reportFindings(const StepJob& species, std::ostream& err) {
    std::vector<Finding> findings = checkJob(std::nullopt, Species{species.job, species.file, 0});
    const auto energy = checkEnergyJob(std::nullopt, species);
    findings.insert(findings.end(), energy.begin(), energy.end());
    for (const Finding& f : findings) err << findingLine(f) << "\n";
    return !hasErrors(findings);
}

}  // namespace

void addThermoOptions(CLI::App& command, ThermoOptionsLine& o) {
    command.add_option("FILE", o.file, "A Gaussian or ORCA output file, or FILE:N for job N")
        ->required()
        ->type_name("");
    command
        .add_option("--temperatures", o.temperatures,
                    "FROM:TO:STEP (TO included when reached) or T1,T2,... in K "
                    "(default: the job's temperature)")
        ->type_name("LIST");
    auto* pressure = command
                         .add_option("--pressure", o.pressureAtm,
                                     "Ideal gas at this pressure in atm (default: the job's)")
                         ->type_name("ATM")
                         ->check(positiveNumber());
    const std::vector<std::string> states = optionNames<ScanStandardState>(kStandardStateWords);
    auto* state =
        command.add_option("--standard-state", o.standardState, "1atm or 1M (the gas at 1 mol/L)")
            ->type_name(namesTypeText(states))
            ->check(oneOfNames(states));
    pressure->excludes(state);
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
        ->check(positiveNumber());
    command
        .add_option("--scale", o.scale, "Frequency scale factor (default: the job's own, else 1)")
        ->type_name("F")
        ->check(positiveNumber());
    command
        .add_option("--energy", o.energy,
                    "Take the electronic energy from this job (FILE or FILE:N)")
        ->type_name("FILE[:N]");
    command.add_flag("--as-program", o.asProgram,
                     "Follow the conventions of the program that wrote the file: for ORCA its "
                     "quasi-RRHO entropy in G (Gaussian's are the engine's own)");
    command.add_flag("--json", o.json, "One JSON object per temperature, in an array");
}

CommandResult thermoCommand(const ThermoOptionsLine& o, std::ostream& err) {
    std::vector<double> temperatures;
    if (!o.temperatures.empty()) {
        try {
            temperatures = parseTemperatures(o.temperatures);
        } catch (const TemperatureListError& e) {
            throw UsageError{std::string("--temperatures: ") + e.what()};
        }
    }
    LoadedJob loaded;
    JobThermo thermo;
    StepJob species;
    try {
        loaded = loadThermoJob(o.file);
        thermo = jobThermo(*loaded.job);
    } catch (const std::exception& e) {
        err << "error: " << o.file << ": " << e.what() << "\n";
        return {kExitFailure, {}, {}};
    }
    species.job = loaded.job;
    species.file = parseJobSource(o.file).path;
    if (!o.energy.empty()) {
        // The reader's and the energy's messages name the energy file themselves.
        try {
            const JobSource source = parseJobSource(o.energy);
            ScanSpeciesJob given{loaded.job, species.file, std::nullopt, nullptr, {}};
            takeEnergyFrom(given, readJobs(source.path), source.path, source.job);
            thermo.energy = *given.energy;
            thermo.input.electronicEnergyHartree = given.energy->hartree;
            species.energyJob = given.energyJob;
            species.energyFile = given.energyFile;
        } catch (const std::exception& e) {
            err << "error: --energy: " << e.what() << "\n";
            return {kExitFailure, {}, {}};
        }
    }
    if (!reportFindings(species, err)) return {kExitFailure, {}, {}};
    if (temperatures.empty()) temperatures = {thermo.conditions.temperatureK};
    ThermoConditions conditions = thermo.conditions;
    if (o.pressureAtm) conditions.pressureAtm = *o.pressureAtm;
    if (const auto state = optionValue<ScanStandardState>(kStandardStateWords, o.standardState)) {
        if (*state == ScanStandardState::OneAtm) conditions.pressureAtm = 1.0;
        if (*state == ScanStandardState::OneMolar)
            conditions.standardState = StandardState::OneMolar;
    }
    ThermoOptions options;
    options.entropy = o.qrrho;
    options.enthalpy = o.qhEnthalpy;
    options.cutoffPerCm = o.cutoffPerCm;
    options.frequencyScale = o.scale.value_or(thermo.frequencyScale.value_or(1.0));

    // ORCA's G takes Grimme's quasi-RRHO vibrational entropy (cutoff 100 cm-1) and its H the
    // harmonic enthalpy; both add kT ln(multiplicity) as electronic entropy, as the engine does.
    const bool orcaG = o.asProgram && loaded.job->program == SourceProgram::Orca;
    if (orcaG) options.entropy = LowModeEntropy::Grimme;

    std::vector<Row> rows;
    try {
        for (const double t : temperatures) {
            conditions.temperatureK = t;
            Row row;
            row.result = computeThermochemistry(thermo.input, conditions, options);
            row.qhEnthalpyHartree = row.result.qhEnthalpyHartree;
            row.qhTsHartree = row.result.qhEntropyTimesTHartree;
            row.qhFreeEnergyHartree = row.result.enthalpyHartree - row.qhTsHartree;
            if (orcaG) {
                row.result.entropyTimesTHartree = row.qhTsHartree;
                row.result.freeEnergyHartree = row.qhFreeEnergyHartree;
            }
            rows.push_back(row);
        }
    } catch (const ThermoError& e) {
        err << "error: " << o.file << ": " << e.what() << "\n";
        return {kExitFailure, {}, {}};
    }
    for (const std::string& note : thermo.notes)
        err << "warning: " << o.file << ": " << note << "\n";

    const ThermoBlock& printed = thermo.printed;
    const bool hasSums = std::isfinite(printed.sumZeroPoint) ||
                         std::isfinite(printed.sumEnthalpy) || std::isfinite(printed.sumFreeEnergy);
    if (o.json) {
        nlohmann::ordered_json all = nlohmann::ordered_json::array();
        for (const Row& row : rows) {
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
            j["energy_source"] = thermo.energy.source;
            // Gaussian's E (Thermal) / CV / S rows, harmonic: kcal/mol and cal/(mol K).
            nlohmann::ordered_json parts;
            for (const auto& [name, term] :
                 {std::pair<const char*, const ThermoTerm*>{"electronic", &r.electronic},
                  {"translational", &r.translational},
                  {"rotational", &r.rotational},
                  {"vibrational", &r.vibrational}})
                parts[name] = {{"E", jsonNumber(term->energyKcalPerMol)},
                               {"Cv", jsonNumber(term->heatCapacityCalPerMolK)},
                               {"S", jsonNumber(term->entropyCalPerMolK)}};
            j["contributions"] = std::move(parts);
            j["job"] = loaded.index;
            if (hasSums && loaded.job->program == SourceProgram::Gaussian)
                j["gaussian"] = {{"sum_zpe", jsonNumber(printed.sumZeroPoint)},
                                 {"sum_h", jsonNumber(printed.sumEnthalpy)},
                                 {"sum_g", jsonNumber(printed.sumFreeEnergy)}};
            if (const auto& orca = loaded.job->orca)
                j["orca"] = {{"E", jsonNumber(orca->electronicEnergy)},
                             {"ZPE", jsonNumber(orca->zeroPointEnergy)},
                             {"H", jsonNumber(orca->totalEnthalpy)},
                             {"TS", jsonNumber(orca->totalEntropyTerm)},
                             {"G", jsonNumber(orca->gibbsFreeEnergy)}};
            all.push_back(std::move(j));
        }
        return {kExitOk, all.dump(2) + "\n", {}};
    }

    std::ostringstream out;
    out << "Thermochemistry of " << o.file << " (job " << loaded.index << ")\n"
        << "Electronic energy: " << fixed(thermo.energy.hartree, 9) << " hartree ("
        << thermo.energy.source << ")\n"
        << "Pressure: "
        << (conditions.standardState == StandardState::OneMolar
                ? std::string("1 M standard state")
                : numberText(conditions.pressureAtm) + " atm")
        << "; frequency scale factor " << numberText(options.frequencyScale) << "\n"
        << "qh columns: " << lowModesText(o) << "\n"
        << "Energies in hartree, Cv and S in cal/(mol K)\n\n";
    const std::size_t w = 15;
    out << padded("T (K)", 9) << padded("ZPE", 11) << padded("H", w) << padded("T.S", 11)
        << padded("G", w) << padded("qh-T.S", 11) << padded("qh-G", w) << padded("qh-H", w)
        << padded("Cv", 9) << padded("S", 9) << "\n";
    for (const Row& row : rows) {
        const ThermoResult& r = row.result;
        out << padded(fixed(r.temperatureK, 2), 9) << padded(fixed(r.zpeHartree, 6), 11)
            << padded(fixed(r.enthalpyHartree, 6), w)
            << padded(fixed(r.entropyTimesTHartree, 6), 11)
            << padded(fixed(r.freeEnergyHartree, 6), w) << padded(fixed(row.qhTsHartree, 6), 11)
            << padded(fixed(row.qhFreeEnergyHartree, 6), w)
            << padded(fixed(row.qhEnthalpyHartree, 6), w)
            << padded(fixed(r.total.heatCapacityCalPerMolK, 3), 9)
            << padded(fixed(r.total.entropyCalPerMolK, 3), 9) << "\n";
    }
    if (hasSums) {
        out << "\nAs " << (loaded.job->program == SourceProgram::Orca ? "ORCA" : "Gaussian")
            << " printed at " << fixed(printed.temperatureK, 3) << " K and "
            << fixed(printed.pressureAtm, 5) << " atm: E + ZPE " << fixed(printed.sumZeroPoint, 6)
            << ", H " << fixed(printed.sumEnthalpy, 6) << ", G " << fixed(printed.sumFreeEnergy, 6)
            << "\n";
    }
    return {kExitOk, out.str(), {}};
}

}  // namespace kinetra::cli
