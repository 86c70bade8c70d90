// SPDX-License-Identifier: MIT
#include "BatchCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>

#include "FitText.h"
#include "RunJson.h"
#include "RunOptions.h"
#include "ScanCommand.h"
#include "project/Batch.h"
#include "text/NumberText.h"
#include "text/SafeText.h"

namespace kinetra::cli {
namespace {

using Json = nlohmann::ordered_json;

// ---- rows of the table and the CSV ---------------------------------------------------------

constexpr const char* kRunColumns[] = {"dG_rxn",   "dG_act",   "dH_rxn", "dH_act",
                                       "dZPE_rxn", "dZPE_act", "kappa",  "k"};
// Runs and scans in one project: the run's T is its species' temperature.
constexpr const char* kMixedColumns[] = {"T",      "dG_rxn",   "dG_act",   "dH_rxn",
                                         "dH_act", "dZPE_rxn", "dZPE_act", "dS_act",
                                         "kappa",  "k_tst",    "k"};

// The fits of a scanned step, after the point fields of the CSV and repeated on each of its
// rows: A in the unit of the step's k, Ea in kcal/mol.
constexpr const char* kFitColumns[] = {"arrhenius_A", "arrhenius_Ea_kcal", "modified_A",
                                       "modified_n", "modified_Ea_kcal"};

// One line of output: a step's values by column name; a column it lacks stays empty.
struct Row {
    std::string step;
    // Keyed by the column names of the tables above: a value stored under a name that is in no
    // list is simply not printed. The transparent comparator lets a lookup use other string types
    // without building a std::string.
    std::map<std::string, double, std::less<>> values;
    // Empty for a step that succeeded; a failed step's row has this and no values.
    std::string error;
};

// Looks at `scanned`, not at whether a scan result exists, so a scan that failed still gets the
// scan columns. With no results at all, both flags are false and the run columns are returned.
std::vector<std::string> columnsFor(const std::vector<StepResult>& results) {
    const bool scans =
        std::any_of(results.begin(), results.end(), [](const StepResult& r) { return r.scanned; });
    const bool runs =
        std::any_of(results.begin(), results.end(), [](const StepResult& r) { return !r.scanned; });
    if (scans && runs) return {std::begin(kMixedColumns), std::end(kMixedColumns)};
    if (scans) {
        std::vector<std::string> columns;
        for (const ScanPointField& field : kScanPointFields) columns.emplace_back(field.name);
        return columns;
    }
    return {std::begin(kRunColumns), std::end(kRunColumns)};
}

// The table's columns, then the fits' wherever a step is a scan.
std::vector<std::string> csvColumnsFor(const std::vector<StepResult>& results) {
    // The fits go last and only into the CSV; the table prints them below itself through fitsText.
    std::vector<std::string> columns = columnsFor(results);
    if (std::any_of(results.begin(), results.end(), [](const StepResult& r) { return r.scanned; }))
        columns.insert(columns.end(), std::begin(kFitColumns), std::end(kFitColumns));
    return columns;
}

// A fit that could not be made leaves its columns out of the row, hence empty.
void addFits(const RateScan& scan, Row& row) {
    // Each fit is optional on its own, so a row may hold the Arrhenius values and lack the
    // modified ones. The keys must match kFitColumns letter for letter, since csvText finds values
    // by name.
    if (const auto& f = scan.arrhenius) {
        row.values.emplace("arrhenius_A", f->a);
        row.values.emplace("arrhenius_Ea_kcal", f->eaKcalPerMol);
    }
    if (const auto& f = scan.modifiedArrhenius) {
        row.values.emplace("modified_A", f->a);
        row.values.emplace("modified_n", f->n);
        row.values.emplace("modified_Ea_kcal", f->eaKcalPerMol);
    }
}

// Turns one step into rows: one for a run, one per temperature for a scan, and one with just the
// error for a step that has neither result.
void addRows(const StepResult& r, std::vector<Row>& rows) {
    if (r.run) {
        const RunValues& v = *r.run;
        // T is stored even when the project has runs alone; kRunColumns doesn't name it, so it
        // shows up only in the mixed layout.
        rows.push_back({r.step,
                        {{"T", v.temperatureK},
                         {"dG_rxn", v.dgRxn},
                         {"dG_act", v.dgAct},
                         {"dH_rxn", v.dhRxn},
                         {"dH_act", v.dhAct},
                         {"dZPE_rxn", v.dzpeRxn},
                         {"dZPE_act", v.dzpeAct},
                         {"kappa", v.kappa},
                         {"k", v.k}},
                        {}});
    } else if (r.scan) {
        for (const ScanPoint& p : r.scan->points) {
            // The reference is used only until the next emplace_back, which may move the rows.
            Row& row = rows.emplace_back(Row{r.step, {}, {}});
            // Each field pairs a column name with a pointer to a ScanPoint member, so the values
            // follow the same list that columnsFor takes its names from.
            for (const ScanPointField& field : kScanPointFields)
                row.values.emplace(field.name, p.*field.value);
            addFits(*r.scan, row);
        }
    } else {
        rows.push_back({r.step, {}, r.error});
    }
}

// Step names and errors are free text and go through csvTextField; column names come from the
// fixed lists and are written as they are.
std::string csvText(const std::vector<std::string>& columns, const std::vector<Row>& rows) {
    std::string out = "step";
    for (const auto& c : columns) out += "," + c;
    out += ",error\n";
    for (const Row& row : rows) {
        out += csvTextField(row.step);
        for (const auto& c : columns) {
            const auto it = row.values.find(c);
            // NaN and infinities are left empty, as JSON writes them null.
            out += ",";
            // The comma is already out, so a missing value still takes its place and every row has
            // as many fields as the header. With columns T and k, a step `a` lacking T and having
            // k = 2 gives `a,,2,`.
            if (it != row.values.end() && std::isfinite(it->second)) out += numberText(it->second);
        }
        out += "," + csvTextField(row.error) + "\n";
    }
    return out;
}

std::string shownValue(const std::string& column, double value) {
    if (!std::isfinite(value)) return "-";
    if (column == "T") return numberText(value);
    if (column == "k" || column == "k_tst") return scientificText(value);
    if (column == "kappa") return fixedText(value, 3);
    return fixedText(value, 2);
}

// Sizes are unsigned, so the comparison comes before the subtraction; a text wider than the column
// gets no fill and is not cut.
std::string padded(const std::string& text, std::size_t width, bool left) {
    const std::string fill(width > text.size() ? width - text.size() : 0, ' ');
    return left ? text + fill : fill + text;
}

// The units of the columns shown, wrapped as the help is.
std::string unitsText(const std::vector<std::string>& columns) {
    const auto has = [&](const char* name) {
        return std::find(columns.begin(), columns.end(), name) != columns.end();
    };
    // Units are named just for the columns present, then the sentence is split at blanks and
    // refilled into lines.
    std::string text = "Energies in kcal/mol";
    if (has("dS_act")) text += ", dS_act in cal/(mol K)";
    if (has("T")) text += ", T in K";
    text += has("k_tst") ? "; k and k_tst" : "; k";
    text += " in s^-1 (one reactant) or M^-1 s^-1 (two).";
    constexpr std::size_t kWidth = 80;
    std::string out;
    std::size_t lineStart = 0;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // Counts the blank that would precede the word: after 75 characters a word of 4 still
        // fits, at exactly 80, while one of 5 would make 81 and starts a new line. A word at the
        // start of a line is placed whatever its length.
        if (out.size() > lineStart && out.size() - lineStart + 1 + word.size() > kWidth) {
            out += "\n";
            lineStart = out.size();
        } else if (out.size() > lineStart) {
            out += " ";
        }
        out += word;
    }
    return out + "\n";
}

// Works in two passes, because a column's width is known only once all its cells, the header
// included, have been turned into text.
std::string tableText(const std::vector<std::string>& columns, const std::vector<Row>& rows) {
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> header{"step"};
    header.insert(header.end(), columns.begin(), columns.end());
    cells.push_back(header);
    for (const Row& row : rows) {
        // Escaped before the widths are measured, so the padding matches what is really printed.
        std::vector<std::string> line{escapeControl(row.step)};
        for (const auto& c : columns) {
            const auto it = row.values.find(c);
            // A value the row lacks and one that is not finite both appear as a dash.
            line.push_back(it == row.values.end() ? "-" : shownValue(c, it->second));
        }
        cells.push_back(std::move(line));
    }
    std::vector<std::size_t> widths(header.size(), 0);
    for (const auto& line : cells)
        for (std::size_t i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], line[i].size());
    std::string out;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        std::string line;
        // Only the first column, the step name, is left-aligned; numbers line up on the right.
        for (std::size_t i = 0; i < cells[r].size(); ++i)
            line += (i ? "  " : "") + padded(cells[r][i], widths[i], i == 0);
        // Row 0 of the cells is the header, so cell row r belongs to rows[r - 1]. The error is
        // added after the padded cells and takes no part in the widths, which keeps a long message
        // from widening the table.
        if (r > 0 && !rows[r - 1].error.empty())
            line += "  error: " + escapeControl(rows[r - 1].error);
        // Removes trailing blanks. If nothing else were on the line, npos + 1 wraps to 0 and the
        // whole line is emptied.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out + "\n" + unitsText(columns);
}

// "Transition state: ensemble of 2 (lowest: ts_b.log, weight 0.53 at 298.15 K)", and where
// another member becomes the lowest, as `scan` writes it above its table.
std::string ensembleLine(const RoleEnsemble& e) {
    std::string out =
        std::string(roleLabel(e.role)) + ": ensemble of " + std::to_string(e.files.size());
    // Starts at an index no file has, so the first point is written whichever member is lowest
    // there. After that only a change is written: lowest members 0, 0, 1 give two entries, at the
    // first and the third temperature.
    std::size_t shownLowest = e.files.size();
    const char* lead = " (lowest: ";
    for (const EnsemblePoint& p : e.points) {
        if (p.lowest == shownLowest) continue;
        out += lead + escapeControl(e.files[p.lowest]) + ", weight " +
               fixedText(p.lowestWeight, 2) + " at " + numberText(p.temperatureK) + " K";
        shownLowest = p.lowest;
        lead = "; then ";
    }
    // The parenthesis is opened by the first point's text, so without points there is none to
    // close.
    return out + (e.points.empty() ? "" : ")");
}

// Each scanned step's fits under the table, in `scan`'s words: a project's steps may differ in
// their k's unit, and the fits' long lines would widen every row as columns.
std::string fitsText(const Project& project, const std::vector<StepResult>& results) {
    // Stays empty when no step is a scan, and then the heading is left out as well.
    std::string out;
    for (const StepResult& r : results) {
        if (!r.scanned) continue;
        out += "\n" + escapeControl(r.step) + "\n";
        // Scanned but without a result means the step failed; it is still listed, so that its
        // absence is not mistaken for a run.
        if (!r.scan) {
            out += "  no fit: the step failed\n";
            continue;
        }
        // Looked up through r.index, the step's place in the project, because --steps and --shard
        // can make the results fewer than the project's steps.
        const std::string_view unit =
            project.steps[r.index].reactants.size() > 1 ? "M-1 s-1" : "s-1";
        out += "  " + arrheniusLine(r.scan->arrhenius, unit) + "\n";
        out += "  " + modifiedArrheniusLine(r.scan->modifiedArrhenius, unit) + "\n";
        for (const RoleEnsemble& e : r.scan->ensembles) out += "  " + ensembleLine(e) + "\n";
    }
    return out.empty() ? out : "\nFits of k over T, step by step:\n" + out;
}

// ---- JSON ----------------------------------------------------------------------------------

// The sources and options `run --json` would have been given for the step.
RunOptions runOptionsOf(const Project& project, const ProjectStep& step) {
    RunOptions o;
    o.settings = stepSettings(project, step).run;
    auto put = [&](Role role, const std::string& name) {
        // A name the project doesn't know leaves that role's source unset instead of failing here.
        const ProjectSpecies* s = project.findSpecies(name);
        if (s != nullptr) o.sources[roleIndex(role)] = JobSource{s->file.string(), s->job};
    };
    // The first two reactants and products have roles to fill; a missing one leaves its role
    // without a source.
    if (!step.reactants.empty()) put(Role::React1, step.reactants[0]);
    if (step.reactants.size() > 1) put(Role::React2, step.reactants[1]);
    put(Role::TransitionState, step.ts);
    if (!step.products.empty()) put(Role::Product1, step.products[0]);
    if (step.products.size() > 1) put(Role::Product2, step.products[1]);
    return o;
}

// Takes `run` by value so that the caller can hand over its object; it is used only for a
// successful step that has no scan result.
Json stepJson(const StepResult& r, Json run) {
    Json j;
    j["step"] = r.step;
    // Present in both cases, null on success, so a reader can test one key. A failed step has no
    // result fields at all.
    j["error"] = r.ok() ? Json(nullptr) : Json(r.error);
    // The fields of `scan --json` or `run --json`, then the step's findings.
    if (r.ok()) {
        const Json body = r.scan ? scanJson(*r.scan) : std::move(run);
        for (const auto& [key, value] : body.items()) j[key] = value;
    }
    // Assigned after the copied fields, so a key of this name among them would give way to the
    // step's own findings.
    j["diagnostics"] = findingsJson(r.findings);
    return j;
}

// ---- the command ---------------------------------------------------------------------------

void writeFindings(const std::vector<StepResult>& results, std::ostream& err) {
    // Prints warnings and errors alone; findings of other severities reach the user through the
    // JSON output.
    std::size_t failed = 0;
    for (const StepResult& r : results) {
        for (const Finding& f : r.findings)
            if (f.severity == Severity::Warning)
                err << "step '" << escapeControl(r.step) << "': " << escapeControl(findingLine(f))
                    << "\n";
        if (!r.ok()) {
            err << "step '" << escapeControl(r.step) << "': error: " << escapeControl(r.error)
                << "\n";
            ++failed;
        }
    }
    // The total is that of the steps in the results, not of the whole project when a selection was
    // made.
    if (failed > 0) err << "error: " << failed << " of " << results.size() << " steps failed\n";
}

// --shard (a UsageError when it cannot be read), --steps and --jobs.
BatchOptions batchOptions(const BatchOptionsLine& o) {
    BatchOptions options;
    // An empty text means the option was not given, and options.shard is left as it was.
    if (!o.shard.empty()) {
        options.shard = parseShard(o.shard);
        if (!options.shard)
            throw UsageError{
                "--shard takes I/N, whole numbers with I below N (0/4 to 3/4), "
                "not '" +
                o.shard + "'"};
    }
    // Copied unchecked: a bad selection is reported by runBatch, and batchCommand turns that into
    // a UsageError.
    options.steps = o.steps;
    options.threads = o.jobs;
    return options;
}

// The table with the fits under it, the CSV rows, or the JSON array; `runs` are the run steps'
// objects, taken.
std::string batchText(BatchOutput output, const Project& project,
                      const std::vector<StepResult>& results, std::vector<Json>& runs) {
    // JSON is built from the results directly, without rows. Each object is moved out of `runs`,
    // so this can be called once for a given vector.
    if (output == BatchOutput::Json) {
        Json list = Json::array();
        for (const StepResult& r : results) list.push_back(stepJson(r, std::move(runs[r.index])));
        // The replace handler puts a substitute character where a string is not valid UTF-8; the
        // default handler would throw and lose the whole output.
        return list.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    }
    // One set of rows feeds both remaining formats, which differ in columns and in how they write
    // a number.
    std::vector<Row> rows;
    for (const StepResult& r : results) addRows(r, rows);
    return output == BatchOutput::Csv
               ? csvText(csvColumnsFor(results), rows)
               : tableText(columnsFor(results), rows) + fitsText(project, results);
}

}  // namespace

// CLI11 keeps references to the members of `o` and fills them while parsing, so `o` must outlive
// the parse.
void addBatchOptions(CLI::App& command, BatchOptionsLine& o) {
    command.add_option("PROJECT", o.project, "A project file (TOML)")->required()->type_name("");
    auto* csv = command.add_flag("--csv", o.csv, "Comma-separated values, full precision");
    auto* json = command.add_flag("--json", o.json, "One JSON array, an object per step");
    csv->excludes(json);
    // The range check refuses 0, so a given count is at least one thread.
    command.add_option("--jobs", o.jobs, "Threads to run steps on (default: one per core)")
        ->type_name("N")
        ->check(CLI::Range(1u, 4096u));
    // Not split by CLI11: a name that holds a comma is chosen whole (selectSteps).
    command
        .add_option("--steps", o.steps,
                    "Only these steps: names separated by commas, or a name that holds a comma "
                    "given whole; may be repeated")
        ->type_name("NAME,...")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // Stored as text here and read later by batchOptions. For example, 1/3 picks positions 1, 4, 7
    // and so on, so shards 0/3, 1/3 and 2/3 together cover each step once.
    command
        .add_option("--shard", o.shard,
                    "Only the steps whose position (from 0) leaves I when divided by N")
        ->type_name("I/N");
}

// Options are read before the project, so a malformed --shard ends the command before the file is
// opened.
CommandResult batchCommand(const BatchOptionsLine& o, std::ostream& err) {
    BatchOptions options = batchOptions(o);
    Project project;
    try {
        project = readProject(o.project);
    } catch (const ProjectError& e) {
        // Shows every mistake found, not just the first, and returns with empty output text.
        for (const std::string& p : e.problems()) err << escapeControl(p) << "\n";
        err << "error: the project has mistakes; no step was run\n";
        return {kExitFailure, {}, {}};
    }
    const BatchOutput output = o.json  ? BatchOutput::Json
                               : o.csv ? BatchOutput::Csv
                                       : BatchOutput::Table;
    // Each step's object is written by the thread that ran it, while its structures are held.
    std::vector<Json> runs(project.steps.size());
    // `runs` has its full size before the threads start and each call writes only the slot of its
    // own step, so no element moves and different steps never share one. Text formats need no
    // objects, so no observer is set for them.
    if (output == BatchOutput::Json)
        options.observer = [&](const StepResult& r, const Ejecucion* run) {
            // Without a run the slot stays null; stepJson does not read it for a failed step or a
            // scan.
            if (run != nullptr)
                runs[r.index] = runJson(*run, runOptionsOf(project, project.steps[r.index]), {});
        };
    std::vector<StepResult> results;
    try {
        results = runBatch(project, options);
    } catch (const BatchSelectionError& e) {
        // The message may repeat a name typed on the command line, hence the escaping.
        throw UsageError{escapeControl(e.what()) + " (--steps)"};
    }
    // Goes to the error stream, which leaves the returned table, CSV or JSON free of messages.
    writeFindings(results, err);
    const bool allOk =
        std::all_of(results.begin(), results.end(), [](const StepResult& r) { return r.ok(); });
    // One failed step makes the exit code a failure, yet the text with the other steps' results is
    // still returned. An empty result list counts as success.
    return {allOk ? kExitOk : kExitFailure, batchText(output, project, results, runs), {}};
}

}  // namespace kinetra::cli
