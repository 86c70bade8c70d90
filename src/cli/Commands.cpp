// SPDX-License-Identifier: MIT
#include "Commands.h"

#include <glob.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "RunJson.h"
#include "kinetics/Diagnostics.h"
#include "numeric/PhysicalDomain.h"
#include "read/ReadJobs.h"
#include "read_log_gaussian/read_log_gaussian.h"
#include "report/RunText.h"
#include "text/TemperatureList.h"

namespace kinetra::cli {
namespace {

// A run that was computed and may be shown: what `run` prints and `plot` draws.
struct ShownRun {
    RunRequest request;
    RunOutcome outcome;
};

// Reads the species and runs; every finding, and the run's own error, goes to `err`. Empty when
// no result may be shown.
std::optional<ShownRun> computeShownRun(const RunOptions& options, const char* nothing,
                                        std::ostream& err) {
    ShownRun shown;
    try {
        shown.request = runRequest(options);
    } catch (const std::exception& e) {
        err << "error: " << e.what() << "\n";
        return std::nullopt;
    }
    // Outside the try on purpose: a throw while building the request becomes an error line,
    // whereas a failed computation is reported through outcome.error below.
    shown.outcome = computeRun(shown.request);
    // Findings are written before any of the returns below, so the reasons reach `err` even when
    // there is no result to show.
    for (const Finding& f : shown.outcome.findings) err << findingLine(f) << "\n";
    if (shown.outcome.error) err << "error: " << shown.outcome.errorMessage << "\n";
    if (!shown.outcome.produced()) return std::nullopt;
    // A result that was computed is still withheld here. `nothing` ends the sentence with what the
    // calling command did not do, such as "no picture was written".
    if (options.strict && hasWarnings(shown.outcome.findings)) {
        err << "error: --strict counts the warnings above as errors; " << nothing << "\n";
        return std::nullopt;
    }
    return shown;
}

// Dereferences outcome.run without a test, so `shown` must come from computeShownRun, which hands
// one out only after produced() holds.
std::string runOutput(const ShownRun& shown, const RunOptions& options) {
    const Ejecucion& run = *shown.outcome.run;
    switch (options.output) {
    case RunOutput::Panels: return firstPanelBlock(run) + secondPanelBlock(run);
    case RunOutput::Json: return runJsonText(run, options, shown.outcome.findings);
    // Leaves the switch instead of returning, so that the function ends in a return on every path;
    // with no default label, a compiler can warn about an unhandled enumerator.
    case RunOutput::Report: break;
    }
    return reportBlock(run);
}

}  // namespace

std::vector<double> temperaturesOption(const std::string& text) {
    // Returns before the parser sees the text, so leaving the option out is not a mistake.
    if (text.empty()) return {};
    std::vector<double> temperatures;
    try {
        temperatures = parseTemperatures(text);
    } catch (const TemperatureListError& e) {
        throw UsageError{std::string("--temperatures: ") + e.what()};
    }
    // Runs once the whole list has parsed, so a malformed entry anywhere is reported ahead of an
    // out-of-range one. The first value out of range ends the check.
    for (const double t : temperatures)
        if (const auto problem = outsideRange(PhysicalQuantity::Temperature, t))
            throw UsageError{"--temperatures: " + *problem};
    return temperatures;
}

std::vector<std::string> expandFileArguments(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        // An argument with none of these characters is passed on without looking at the disk; a
        // missing file shows up only when something opens it.
        if (arg.find_first_of("*?[") == std::string::npos) {
            files.push_back(arg);
            continue;
        }
        glob_t found{};
        // GLOB_ERR stops at a directory that cannot be read instead of skipping it, so a partial
        // list is never taken for the full one; the non-zero status then throws below.
        const int status = ::glob(arg.c_str(), GLOB_ERR, nullptr, &found);
        // Copies the names while glob still owns them, since globfree releases gl_pathv. The
        // zeroed `found` makes this an empty range when nothing was stored.
        std::vector<std::string> matched(found.gl_pathv, found.gl_pathv + found.gl_pathc);
        ::globfree(&found);
        if (status != 0 || matched.empty()) throw NoFileMatches("no file matches " + arg);
        // glob orders by the locale's collation; comparing std::string gives byte order on every
        // machine. Only the matches of one argument are sorted: the arguments keep their order,
        // and a file matched by two of them is listed twice.
        std::sort(matched.begin(), matched.end());
        files.insert(files.end(), matched.begin(), matched.end());
    }
    return files;
}

CommandResult structuresCommand(const std::string& file, std::ostream& err) {
    // Shared because the stream callback outlives this function, and std::function needs a
    // callable it can copy, which a captured unique_ptr would prevent.
    std::shared_ptr<const read_log_gaussian> reader;
    try {
        // A Gaussian file is read straight from its path; any other goes through readJobs first,
        // and the same class is built from those jobs, so the output below has one path.
        if (detectProgram(file) == SourceProgram::Gaussian)
            reader = std::make_shared<const read_log_gaussian>(file);
        else
            reader = std::make_shared<const read_log_gaussian>(readJobs(file), file);
    } catch (const std::exception& e) {
        err << "error: " << e.what() << "\n";
        return {kExitFailure, {}, {}};
    }
    // Structure by structure: a file of thousands of jobs never becomes one string.
    return {kExitOk, {}, [reader](std::ostream& out) { reader->writeText(out); }};
}

CommandResult runCommand(const RunOptions& options, std::ostream& err) {
    const auto shown = computeShownRun(options, "nothing was printed", err);
    if (!shown) return {kExitFailure, {}, {}};
    return {kExitOk, runOutput(*shown, options), {}};
}

#ifdef KINETRA_WITH_PLOT
CommandResult plotCommand(const RunOptions& options, const PlotOptions& plot, std::ostream& err) {
    const auto shown = computeShownRun(options, "no picture was written", err);
    if (!shown) return {kExitFailure, {}, {}};
    std::string error;
    // The names come from the request and the numbers from the outcome, which is why ShownRun
    // keeps both.
    if (!writePlot(*shown->outcome.run, speciesNames(displayNames(shown->request)), plot, &error)) {
        err << "error: " << error << "\n";
        return {kExitFailure, {}, {}};
    }
    return {kExitOk, {}, {}};
}
#else
// Same signature as the Qt version, so callers compile in either build. It answers with the usage
// status, not the failure one, before looking at any option.
CommandResult plotCommand(const RunOptions&, const PlotOptions&, std::ostream& err) {
    err << "error: plot needs the build with Qt\n";
    return {kExitUsage, {}, {}};
}
#endif

}  // namespace kinetra::cli
