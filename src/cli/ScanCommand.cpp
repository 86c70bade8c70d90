// SPDX-License-Identifier: MIT
#include "ScanCommand.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "FitText.h"
#include "OptionWords.h"
#include "RunJson.h"
#include "RunOptions.h"
#include "kinetics/Ejecucion.h"
#include "kinetics/ScanInputs.h"
#include "read/ReadJobs.h"
#include "text/NumberText.h"

namespace kinetra::cli {
namespace {

// Computes rate constants over a list of temperatures and writes them as a table, CSV or JSON.
// scanCommand leads the way: scanRequest turns the options into a request before a file is read,
// loadScanStep reads the jobs and fills in what the options left open, scanRates computes, and
// reportScanFindings decides whether there is a result to print. Species, energies, jobs and
// conformers sit in arrays indexed by roleIndex, which ties an option to its data throughout.
// Mistakes in the options leave as UsageError; other exceptions while loading become a line on
// `err` and a failed result.
struct SpeciesName {
    Role role;
    const char* option;
    const char* energyOption;
};

// loadScanJobs looks rows up as kSpecies[roleIndex(role)], so each row must stand at its role's
// index; a moved row would put the wrong option names into the error messages.
constexpr SpeciesName kSpecies[] = {
    {Role::React1, "--react1", "--energy-react1"},  {Role::React2, "--react2", "--energy-react2"},
    {Role::TransitionState, "--ts", "--energy-ts"}, {Role::Product1, "--prod1", "--energy-prod1"},
    {Role::Product2, "--prod2", "--energy-prod2"},
};

// Shortest text that reads back as the same double; empty for a value that cannot be had.
std::string csvNumber(double value) {
    if (!std::isfinite(value)) return {};
    // The shortest form of a double takes at most 24 characters, as in "-1.2345678901234567e-308",
    // so 32 is enough.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating null, so the string is built from the range up to `end`.
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// A value that is NaN or infinite shows as "-", which keeps its column in place.
std::string shown(double value, int decimals) {
    return std::isfinite(value) ? fixedText(value, decimals) : "-";
}

std::string shownScientific(double value) {
    return std::isfinite(value) ? scientificText(value) : "-";
}

// Aligns to the right: "T (K)" at width 9 gets four spaces in front. Text that fills or exceeds
// the width gets one space instead, so the columns may shift but two values never run together.
std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

std::string tableText(const RateScan& scan, const ScanRequest& request) {
    // Two reactants make the rate constant second order, in M-1 s-1; with one it is first order,
    // in s-1. The unit is used again for the fit lines below the table.
    const bool bimolecular = request[Role::React1] && request[Role::React2];
    const std::string kUnit = bimolecular ? "M-1 s-1" : "s-1";
    std::ostringstream out;
    out << "Energies in kcal/mol, dS_act in cal/(mol K), k_tst and k in " << kUnit << "; "
        << optionLabel<ScanStandardState>(kStandardStateWords, request.standardState)
        << " standard state, tunnelling " << tunnellingModelName(request.tunnelling) << "\n";
    // "Transition state: ensemble of 2 (lowest: ts_b.log, weight 0.53 at 298.15 K)", and where
    // another member becomes the lowest.
    for (const RoleEnsemble& e : scan.ensembles) {
        out << roleLabel(e.role) << ": ensemble of " << e.files.size();
        // The number of files is no valid index, so the first point always differs from it and
        // gets printed.
        std::size_t shownLowest = e.files.size();
        const char* lead = " (lowest: ";
        for (const EnsemblePoint& p : e.points) {
            // Only a change of the lowest member is written. With lowest indices 0, 0, 1 over
            // three temperatures, the line names file 0 at the first and, after "; then", file 1
            // at the third.
            if (p.lowest == shownLowest) continue;
            out << lead << e.files[p.lowest] << ", weight " << fixedText(p.lowestWeight, 2)
                << " at " << numberText(p.temperatureK) << " K";
            shownLowest = p.lowest;
            lead = "; then ";
        }
        // The bracket was opened by the first point, so without points there is none to close.
        out << (e.points.empty() ? "" : ")") << "\n";
    }
    out << "\n";
    // These widths must match those of the rows below: 9 for the temperature, 10 for each of the
    // five energy and entropy columns, 13 for kappa and the two rate constants.
    out << padded("T (K)", 9) << padded("dG_act", 10) << padded("dH_act", 10)
        << padded("dS_act", 10) << padded("dG_rxn", 10) << padded("dH_rxn", 10)
        << padded("kappa", 13) << padded("k_tst", 13) << padded("k", 13) << "\n";
    for (const ScanPoint& p : scan.points)
        out << padded(shown(p.temperatureK, 2), 9) << padded(shown(p.dgActKcalPerMol, 3), 10)
            << padded(shown(p.dhActKcalPerMol, 3), 10) << padded(shown(p.dsActCalPerMolK, 3), 10)
            << padded(shown(p.dgRxnKcalPerMol, 3), 10) << padded(shown(p.dhRxnKcalPerMol, 3), 10)
            << padded(shownScientific(p.kappa), 13) << padded(shownScientific(p.kTst), 13)
            << padded(shownScientific(p.k), 13) << "\n";
    out << "\n";
    out << arrheniusLine(scan.arrhenius, kUnit) << "\n"
        << modifiedArrheniusLine(scan.modifiedArrhenius, kUnit) << "\n";
    return out.str();
}

// ---- the options ---------------------------------------------------------------------------

// --react1 ... --prod2, each with its --energy-ROLE.
void addSpeciesOptions(CLI::App& command, ScanOptions& o) {
    for (const SpeciesName& s : kSpecies) {
        const std::string label(roleLabel(s.role));
        // TakeAll gathers repeated options into the role's vector; under CLI11's default policy a
        // second --react1 would exceed expected(1) and fail the parse.
        command
            .add_option(s.option, o.species[roleIndex(s.role)],
                        label +
                            "'s output file (FILE or FILE:N); given again, or as a quoted "
                            "glob, its conformers")
            ->type_name("FILE[:N]")
            ->expected(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->check(givenPath())
            ->group("Species");
        // The target is a single string, so CLI11 rejects a second --energy-ROLE for the same
        // role.
        command
            .add_option(s.energyOption, o.energies[roleIndex(s.role)],
                        label + "'s electronic energy from this job instead")
            ->type_name("FILE[:N]")
            ->check(givenPath())
            ->group("Species");
    }
    command
        .add_option("--energy-method", o.energyMethod,
                    "The --energy-ROLE jobs' energy of this method, e.g. ccsd(t)-f12a, mp2 "
                    "(default: the highest each printed, F12b before F12a)")
        ->type_name("METHOD")
        ->group("Species");
    addWordOption<EnsembleRule>(command, "--ensemble", o.ensemble, kEnsembleWords,
                                "A role of several files: boltzmann (default, the ensemble's G) "
                                "or lowest (its lowest conformer at each temperature)")
        ->group("Species");
}

// The temperatures and what k is computed with there.
void addRateOptions(CLI::App& command, ScanOptions& o) {
    const std::string group = "Scan";
    // Kept as text here; scanRequest parses it through temperaturesOption, and an empty list is
    // filled from a job in takeJobDefaults.
    command
        .add_option("--temperatures", o.temperatures,
                    "FROM:TO:STEP (TO included when reached) or T1,T2,... in K "
                    "(default: the transition state's temperature)")
        ->type_name("LIST")
        ->group(group);
    command.add_option("--degeneracy", o.degeneracy, "Reaction path degeneracy (default 1)")
        ->type_name("X")
        ->group(group);
    addWordOption<TunnellingModel>(command, "--tunnelling", o.tunnelling, kTunnellingWords,
                                   "eckart (default, exact), eckart40 (40 points), wigner or none")
        ->group(group);
    addWordOption<LowModeEntropy>(command, "--qrrho", o.qrrho, kEntropyWords,
                                  "Low-mode entropy: harmonic (default), grimme or truhlar")
        ->group(group);
    addWordOption<LowModeEnthalpy>(command, "--qh-enthalpy", o.qhEnthalpy, kEnthalpyWords,
                                   "Low-mode enthalpy: harmonic (default), head-gordon or truhlar")
        ->group(group);
    command
        .add_option("--cutoff", o.cutoffPerCm,
                    "Low-mode cutoff in cm-1 (default 100), compared with the scaled "
                    "frequencies: for a cutoff meant for unscaled frequencies, give it times "
                    "the scale (100 at scale 0.97 is 97)")
        ->type_name("CM")
        ->check(inRange(PhysicalQuantity::LowModeCutoff))
        ->group(group);
    // The target is an optional because "not given" differs from 1: only without a given factor
    // does takeJobDefaults look at the transition state's job.
    command.add_option("--scale", o.scale, "Frequency scale factor (default: each job's, else 1)")
        ->type_name("F")
        ->check(inRange(PhysicalQuantity::FrequencyScale))
        ->group(group);
    addWordOption<ScanStandardState>(command, "--standard-state", o.standardState,
                                     kStandardStateWords, "1M (default) or 1atm")
        ->group(group);
}

void addDiffusionOptions(CLI::App& command, ScanOptions& o) {
    const std::string diffusion = "Diffusion";
    command
        .add_flag("--diffusion", o.diffusion,
                  "Limit k by diffusion (needs --solvent or --viscosity)")
        ->group(diffusion);
    command.add_option("--solvent", o.solvent, "The solvent of the run's viscosity table")
        ->type_name("NAME")
        ->group(diffusion);
    // Also an optional, so scanDiffusion can tell a given viscosity from none.
    command.add_option("--viscosity", o.viscosityPaS, "Viscosity in Pa s at every temperature")
        ->type_name("PA_S")
        ->check(inRange(PhysicalQuantity::Viscosity))
        ->group(diffusion);
    command.add_option("--radius1", o.radius1, "React-1's radius in Angstrom")
        ->type_name("X")
        ->group(diffusion);
    command.add_option("--radius2", o.radius2, "React-2's radius in Angstrom")
        ->type_name("X")
        ->group(diffusion);
    command.add_option("--distance", o.distance, "Reaction distance in Angstrom")
        ->type_name("X")
        ->group(diffusion);
}

// --strict, and --csv or --json in place of the table.
void addOutputOptions(CLI::App& command, ScanOptions& o) {
    const std::string output = "Output";
    command.add_flag("--strict", o.strict, "Count any warning as an error: exit 1, no result")
        ->group(output);
    // The callback holds a reference to `o`, which must therefore outlive the parse. Without
    // either flag the output stays as `o` had it, the table by default.
    auto* csv = command
                    .add_flag_callback(
                        "--csv", [&o] { o.output = ScanOutput::Csv; },
                        "A header row and a row per temperature")
                    ->group(output);
    auto* json = command
                     .add_flag_callback(
                         "--json", [&o] { o.output = ScanOutput::Json; },
                         "The points, both fits and the findings as one JSON object")
                     ->group(output);
    // Works in both directions, so a single call keeps the two formats apart.
    csv->excludes(json);
}

// ---- the request ---------------------------------------------------------------------------

// --diffusion's inputs; a solvent that is needed and missing, or unknown, is a UsageError.
std::optional<ScanDiffusion> scanDiffusion(const ScanOptions& o) {
    // With neither --diffusion nor --viscosity a solvent is not looked up at all.
    if (!o.diffusion && !o.viscosityPaS) return std::nullopt;
    // A viscosity stands in for the solvent, so only the lack of both is an error. Past the first
    // test, a missing viscosity means --diffusion was given.
    if (!o.viscosityPaS && o.solvent.empty())
        throw UsageError{"--diffusion needs --solvent or --viscosity"};
    // NaN from solventViscosity is taken as "not in the table". A named solvent is tested even
    // when --viscosity is given as well.
    if (!o.solvent.empty() && std::isnan(solventViscosity(o.solvent)))
        throw UsageError{"--solvent: '" + o.solvent +
                         "' is not in the viscosity table; give one of " + solventList() +
                         ", or --viscosity"};
    // A viscosity without --diffusion gets this far to have its solvent name checked, but it does
    // not limit the rate.
    if (!o.diffusion) return std::nullopt;
    return ScanDiffusion{o.solvent, o.viscosityPaS, o.radius1, o.radius2, o.distance};
}

// The settings the options give, before any file is read; the species come from the jobs.
ScanRequest scanRequest(const ScanOptions& o) {
    ScanRequest request;
    request.degeneracy = o.degeneracy;
    request.tunnelling = o.tunnelling;
    request.standardState = o.standardState;
    request.thermoOptions.entropy = o.qrrho;
    request.thermoOptions.enthalpy = o.qhEnthalpy;
    request.thermoOptions.cutoffPerCm = o.cutoffPerCm;
    // Without --scale the field keeps its default for now; takeJobDefaults may still replace it.
    if (o.scale) request.thermoOptions.frequencyScale = *o.scale;
    request.temperaturesK = temperaturesOption(o.temperatures);
    // Done with the other settings, so a missing or unknown solvent is reported before time is
    // spent on reading files.
    request.diffusion = scanDiffusion(o);
    return request;
}

// One file's job for a scan, with its index in the file.
struct LoadedJob {
    ScanSpeciesJob species;
    // Kept beside the path because the path alone does not tell which of the file's jobs was
    // chosen; addEnsembles passes it on to the conformer.
    std::size_t index = 0;
};

LoadedJob loadJob(const std::string& given) {
    const JobSource source = parseJobSource(given);
    const std::vector<EstructuraPtr> jobs = readJobs(source.path);
    // thermoJob gets the whole list and the optional job number and settles on one position in
    // `jobs`.
    const std::size_t index = thermoJob(jobs, source.path, source.job);
    return {{jobs[index], source.path, std::nullopt, nullptr, {}}, index};
}

// Each species given, with the energy of its --energy-ROLE; a role given several files keeps
// all of them in `conformers`, the first also in the jobs. An --energy-ROLE without its species
// or with several is a UsageError; the readers' errors pass out.
ScanSpeciesJobs loadScanJobs(const ScanOptions& o,
                             std::array<std::vector<LoadedJob>, 5>& conformers) {
    ScanSpeciesJobs jobs;
    for (Role role : kRoles) {
        const SpeciesName& name = kSpecies[roleIndex(role)];
        // Globs are expanded first, so one quoted argument can stand for several files; the counts
        // below are of files, not of options.
        const std::vector<std::string> given = expandFileArguments(o.species[roleIndex(role)]);
        const std::string& energy = o.energies[roleIndex(role)];
        if (given.empty()) {
            // An energy replaces that of a species, so it means nothing for a role without one.
            if (!energy.empty())
                throw UsageError{std::string(name.energyOption) + " needs " + name.option};
            continue;
        }
        // One energy cannot serve several conformers. The test also catches a glob that matched
        // two files.
        if (given.size() > 1 && !energy.empty())
            throw UsageError{std::string(name.energyOption) +
                             " takes one job's energy and cannot be used with several " +
                             name.option +
                             " files; give each conformer its energy in a project "
                             "(conformers = [{file = ..., energy = ...}]) and run it with batch"};
        std::vector<LoadedJob> loaded;
        loaded.reserve(given.size());
        for (const std::string& file : given) loaded.push_back(loadJob(file));
        // A copy, not a move: `loaded` may become the role's conformers below and must keep its
        // first member whole.
        ScanSpeciesJob job = loaded.front().species;
        if (!energy.empty()) {
            const JobSource e = parseJobSource(energy);
            // Changes only the copy in `job`. With an energy given there is exactly one file, so
            // no conformer list can miss the change.
            takeEnergyFrom(job, readJobs(e.path), e.path, e.job, o.energyMethod);
        }
        jobs[roleIndex(role)] = std::move(job);
        // Only two or more files make an ensemble. A glob that matches a single file is treated
        // like a plain path, and its entry here stays empty, which addEnsembles reads as "no
        // ensemble".
        if (loaded.size() > 1) conformers[roleIndex(role)] = std::move(loaded);
    }
    return jobs;
}

// The roles given as conformers, each set on the request as an ensemble (setScanEnsemble).
void addEnsembles(ScanRequest& request, const std::array<std::vector<LoadedJob>, 5>& conformers,
                  EnsembleRule rule, std::vector<Finding>& notes) {
    for (Role role : kRoles) {
        const auto& loaded = conformers[roleIndex(role)];
        if (loaded.empty()) continue;
        std::vector<ScanConformer> members;
        for (const LoadedJob& l : loaded) {
            // The reference is valid only until the next emplace_back, which may move the members;
            // it is used within this pass alone.
            ScanConformer& m = members.emplace_back();
            m.job = l.species.job;
            m.file = l.species.file;
            m.index = l.index;
            try {
                m.thermo = jobThermo(*l.species.job);
            } catch (const ThermoError& e) {
                // The role and file are put in front because the message by itself would not say
                // which of several conformers failed.
                throw ThermoError(std::string(roleLabel(role)) + " (" + l.species.file +
                                  "): " + e.what());
            }
        }
        setScanEnsemble(request, role, members, rule, notes);
    }
}

// What the options left to the jobs: the transition state job's own scale factor, when it used
// one and none is given, and the temperature of the first job with a thermochemistry block.
void takeJobDefaults(ScanRequest& request, const ScanOptions& o, const ScanSpeciesJobs& jobs) {
    // A factor from --scale wins over the job's. When neither exists, the default already in the
    // request stays.
    if (!o.scale)
        if (const auto scale = transitionStateScale(jobs))
            request.thermoOptions.frequencyScale = *scale;
    if (!request.temperaturesK.empty()) return;
    // The transition state is asked first, then the reactants; products are not asked. If its
    // block is at 298.15 K, the scan has that one temperature. When none of the three has a block,
    // the list stays empty.
    for (Role role : {Role::TransitionState, Role::React1, Role::React2})
        if (const auto& j = jobs[roleIndex(role)]; j && hasThermochemistry(*j->job)) {
            request.temperaturesK = {j->job->thermochemistry.block->temperatureK};
            return;
        }
}

// The request completed from the step's jobs, and the step's checks.
struct ScanStep {
    ScanRequest request;
    ScanSpeciesJobs jobs;
    std::vector<Finding> notes;
};

// Empty after a file that cannot be read, written on `err`; a UsageError passes out.
std::optional<ScanStep> loadScanStep(const ScanOptions& o, ScanRequest request, std::ostream& err) {
    ScanStep step{std::move(request), {}, {}};
    try {
        std::array<std::vector<LoadedJob>, 5> conformers;
        // The order of these four steps counts. The defaults come from the loaded jobs, and
        // addEnsembles gets step.notes to add to, so it must follow the assignment from
        // fillScanSpecies, which would overwrite its findings.
        step.jobs = loadScanJobs(o, conformers);
        takeJobDefaults(step.request, o, step.jobs);
        step.notes = fillScanSpecies(step.request, step.jobs);
        addEnsembles(step.request, conformers, o.ensemble, step.notes);
    } catch (const UsageError&) {
        // Caught ahead of the general handler, so a mistake on the command line reaches the caller
        // instead of being written as a loading error.
        throw;
    } catch (const std::exception& e) {
        err << "error: " << e.what() << "\n";
        return std::nullopt;
    }
    return step;
}

// ---- the result ----------------------------------------------------------------------------

// Every finding on `err`; false when there is no result to print (an error, no point, or a
// warning under --strict).
bool reportScanFindings(const RateScan& scan, bool strict, std::ostream& err) {
    // Written before anything is decided, so the warnings of a successful scan appear too.
    for (const Finding& f : scan.findings) err << findingLine(f) << "\n";
    if (hasErrors(scan.findings) || scan.points.empty()) {
        // When errors were found they already explain the missing result; this line covers a scan
        // that has neither errors nor points.
        if (!hasErrors(scan.findings)) err << "error: no temperature to compute\n";
        return false;
    }
    if (strict && hasWarnings(scan.findings)) {
        err << "error: --strict counts the warnings above as errors; nothing was printed\n";
        return false;
    }
    return true;
}

std::string scanText(const RateScan& scan, const ScanRequest& request, ScanOutput output) {
    switch (output) {
    case ScanOutput::Json:
        // Indented by 2, with characters outside ASCII written as they are. File names may hold
        // bytes that are not UTF-8; the replace handler turns these into U+FFFD where the default
        // would throw.
        return scanJson(scan).dump(2, ' ', false,
                                   nlohmann::ordered_json::error_handler_t::replace) +
               "\n";
    case ScanOutput::Csv: return scanCsv(scan);
    // Leaves the switch for the return below, so every path yields a text.
    case ScanOutput::Table: break;
    }
    return tableText(scan, request);
}

}  // namespace

nlohmann::ordered_json ensemblesJson(const RateScan& scan) {
    auto all = nlohmann::ordered_json::array();
    for (const RoleEnsemble& e : scan.ensembles) {
        auto points = nlohmann::ordered_json::array();
        // nlohmann::json reads a braced list of pairs that each begin with a string as an object,
        // so each push_back adds one object. `lowest` indexes both `files` and `jobs`, which must
        // therefore run in parallel.
        for (const EnsemblePoint& p : e.points)
            points.push_back({{"T", jsonNumber(p.temperatureK)},
                              {"lowest_file", e.files[p.lowest]},
                              {"lowest_job", e.jobs[p.lowest]},
                              {"lowest_weight", jsonNumber(p.lowestWeight)}});
        all.push_back({{"role", std::string(roleLabel(e.role))},
                       {"members", e.files},
                       {"points", std::move(points)}});
    }
    return all;
}

nlohmann::ordered_json scanJson(const RateScan& scan) {
    nlohmann::ordered_json j;
    auto points = nlohmann::ordered_json::array();
    for (const ScanPoint& p : scan.points) {
        nlohmann::ordered_json point;
        // Names and member pointers come from kScanPointFields, which scanCsv walks as well, so
        // both outputs have the same fields in the same order. The ordered JSON type keeps that
        // order.
        for (const ScanPointField& field : kScanPointFields)
            point[field.name] = jsonNumber(p.*field.value);
        points.push_back(std::move(point));
    }
    j["points"] = std::move(points);
    // The key is left out when no role is an ensemble, unlike the two fits, whose keys are written
    // with null when there is no fit.
    if (!scan.ensembles.empty()) j["ensembles"] = ensemblesJson(scan);
    if (const auto& f = scan.arrhenius)
        j["arrhenius"] = {{"A", jsonNumber(f->a)},
                          {"Ea_kcal", jsonNumber(f->eaKcalPerMol)},
                          {"Ea_kJ", jsonNumber(f->eaKjPerMol)},
                          {"max_rel_error", jsonNumber(f->maxRelativeError)}};
    else
        j["arrhenius"] = nullptr;
    if (const auto& f = scan.modifiedArrhenius)
        j["modified_arrhenius"] = {{"A", jsonNumber(f->a)},
                                   {"n", jsonNumber(f->n)},
                                   {"Ea_kcal", jsonNumber(f->eaKcalPerMol)},
                                   {"Ea_kJ", jsonNumber(f->eaKjPerMol)},
                                   {"max_rel_error", jsonNumber(f->maxRelativeError)}};
    else
        j["modified_arrhenius"] = nullptr;
    j["diagnostics"] = findingsJson(scan.findings);
    return j;
}

std::string scanCsv(const RateScan& scan) {
    std::string out;
    for (const ScanPointField& field : kScanPointFields)
        out += (out.empty() ? "" : ",") + std::string(field.name);
    out += "\n";
    for (const ScanPoint& p : scan.points) {
        // `out` already holds the header and a value may itself be empty, so only a flag can tell
        // the first column here. An unknown value in the middle of a row leaves two commas side by
        // side.
        bool first = true;
        for (const ScanPointField& field : kScanPointFields) {
            out += (first ? "" : ",") + csvNumber(p.*field.value);
            first = false;
        }
        out += "\n";
    }
    return out;
}

void addScanOptions(CLI::App& command, ScanOptions& o) {
    addSpeciesOptions(command, o);
    addRateOptions(command, o);
    addDiffusionOptions(command, o);
    addOutputOptions(command, o);
}

CommandResult scanCommand(const ScanOptions& o, std::ostream& err) {
    // scanRequest runs before loadScanStep is entered, so a bad option throws before a file is
    // opened.
    std::optional<ScanStep> step = loadScanStep(o, scanRequest(o), err);
    // The reason is already on `err`, so the result only carries the exit code.
    if (!step) return {kExitFailure, {}, {}};
    // An error among the step's checks stops the scan before anything is computed.
    RateScan scan = hasErrors(step->notes) ? RateScan{} : scanRates(step->request);
    // The notes go in front, so they come first on `err` and in the JSON diagnostics. This also
    // carries them into the empty scan used when they hold an error.
    scan.findings.insert(scan.findings.begin(), step->notes.begin(), step->notes.end());
    // The scan knows roles, not files: each finding about a row names that row's file.
    nameFindingFiles(scan.findings, step->jobs);
    if (!reportScanFindings(scan, o.strict, err)) return {kExitFailure, {}, {}};
    return {kExitOk, scanText(scan, step->request, o.output), {}};
}

}  // namespace kinetra::cli
