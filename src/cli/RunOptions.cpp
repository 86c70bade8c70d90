// SPDX-License-Identifier: MIT
#include "RunOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>

#include "Commands.h"
#include "kinetics/Ejecucion.h"
#include "text/BoxNumber.h"

namespace kinetra::cli {
namespace {

// Declares a run's options on a CLI11 command, checks the parsed values and turns them into a run
// request. The option callbacks write through references into the caller's RunOptions, so that
// object must stay alive and in place until parsing is over. After the parse, checkRunOptions
// applies the rules that need the solvent table or two options at once, and runRequest then reads
// the files. A malformed number leaves as CLI::ValidationError, an unknown solvent or an oversized
// job number as UsageError.
struct SpeciesOption {
    Role role;
    const char* name;
    const char* description;
};

// The slot an option fills comes from roleIndex(role), not from the row's place, so the order here
// only sets the order of declaration.
constexpr SpeciesOption kSpeciesOptions[] = {
    {Role::React1, "--react1", "React-1's output file"},
    {Role::React2, "--react2", "React-2's output file"},
    {Role::TransitionState, "--ts", "The transition state's output file (a run needs it)"},
    {Role::Product1, "--prod1", "Product-1's output file"},
    {Role::Product2, "--prod2", "Product-2's output file (only with --prod1)"},
};

// A number as the window's boxes read it; CLI11 reports the error as "--radius1: Not a number".
CLI::Option* addNumberOption(CLI::App& command, const std::string& name, double& value,
                             const std::string& description) {
    // The callback runs during the parse, after this function has returned: it keeps its own copy
    // of `name`, while `value` must outlive the parse.
    return command
        .add_option_function<std::string>(
            name,
            [name, &value](const std::string& text) {
                try {
                    value = parseBoxNumber(text);
                } catch (const BoxNumberError& e) {
                    // Rethrown as CLI11's own error type, so the code that handles parse errors
                    // handles this one too.
                    throw CLI::ValidationError(name, e.what());
                }
            },
            description)
        ->type_name("X");
}

void addSpeciesOptions(CLI::App& command, RunOptions& options) {
    for (const auto& s : kSpeciesOptions) {
        // A reference to the array slot, so the callback still points at the right slot once the
        // loop has moved on.
        auto& source = options.sources[roleIndex(s.role)];
        command
            .add_option_function<std::string>(
                s.name, [&source](const std::string& text) { source = parseJobSource(text); },
                s.description)
            ->type_name("FILE[:N]")
            ->group("Species");
    }
}

void addSettingOptions(CLI::App& command, RunSettings& settings) {
    const std::string group = "Run";
    command.add_option("--title", settings.title, "The run's title (default \"Title\")")
        ->type_name("TEXT")
        ->group(group);
    command.add_flag("--cage", settings.cage, "Apply the solvent-cage correction")->group(group);
    command
        .add_flag("--diffusion", settings.diffusion,
                  "Limit the rate constant by diffusion (needs --solvent)")
        ->group(group);
    command.add_option("--solvent", settings.solvent, "One of " + solventList() + ", exactly")
        ->type_name("NAME")
        ->group(group);
    addNumberOption(command, "--radius1", settings.radius1,
                    "React-1's radius in Angstrom (default 0)")
        ->group(group);
    addNumberOption(command, "--radius2", settings.radius2,
                    "React-2's radius in Angstrom (default 0)")
        ->group(group);
    addNumberOption(command, "--distance", settings.distance,
                    "Reaction distance in Angstrom (default 0)")
        ->group(group);
    addNumberOption(command, "--degeneracy", settings.degeneracy,
                    "Reaction path degeneracy (default 1)")
        ->group(group);
    command.add_flag("--print-data", settings.printData, "The report prints the run's input data")
        ->group(group);
}

bool knownSolvent(const std::string& name) {
    // Whole names are compared, case included: "water" does not match "Water".
    return std::find(kSolventNames.begin(), kSolventNames.end(), name) != kSolventNames.end();
}

}  // namespace

std::string solventList() {
    std::string text;
    // The first name opens with a quote alone, later ones with a comma, a space and a quote, so no
    // separator is left over at either end.
    for (std::size_t i = 0; i < kSolventNames.size(); ++i)
        text += (i == 0 ? "\"" : ", \"") + std::string(kSolventNames[i]) + "\"";
    return text;
}

void addRunOptions(CLI::App& command, RunOptions& options, bool outputs) {
    addSpeciesOptions(command, options);
    addSettingOptions(command, options.settings);
    const std::string group = "Output";
    command
        .add_flag("--strict", options.strict,
                  "Count any warning as an error: exit 1 and leave no result")
        ->group(group);
    // Without the output options `options.output` keeps the value it came with, RunOutput::Report
    // by default.
    if (!outputs) return;
    auto* panels = command
                       .add_flag_callback(
                           "--panels", [&options] { options.output = RunOutput::Panels; },
                           "Print the two results panel blocks instead of the report block")
                       ->group(group);
    auto* json = command
                     .add_flag_callback(
                         "--json", [&options] { options.output = RunOutput::Json; },
                         "Print every input, result and finding as one JSON object")
                     ->group(group);
    // CLI11 makes the exclusion mutual, so one call covers both orders; without it the callback
    // that ran last would silently decide the output.
    panels->excludes(json);
}

void checkRunOptions(const RunOptions& options) {
    const std::string& solvent = options.settings.solvent;
    const std::string choose =
        "give one of " + solventList() + " (names are matched exactly, case included)";
    // An empty name means no solvent was given. A given one is checked even without --diffusion.
    if (!solvent.empty() && !knownSolvent(solvent))
        throw UsageError{"--solvent: '" + solvent + "' is not in the viscosity table; " + choose};
    if (options.settings.diffusion && solvent.empty())
        throw UsageError{"--diffusion needs --solvent, whose viscosity limits the rate; " + choose};
}

RunRequest runRequest(const RunOptions& options) {
    RunRequest request;
    request.settings = options.settings;
    // Files are read in the order of kRoles, and the first failure ends the call. A role without a
    // source is not touched in the request.
    for (Role role : kRoles)
        if (const auto& source = options[role])
            request[role] = loadSpecies(source->path, source->job);
    return request;
}

JobSource parseJobSource(const std::string& text) {
    // The last colon decides: "ts.log:1" gives job 1 of "ts.log", while "C:\runs\ts.log" stays a
    // plain path because its suffix is not all digits.
    const auto colon = text.rfind(':');
    // A colon at the very start or end leaves no path or no number, so ":1" and "ts.log:" are
    // plain paths.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return {text, {}};
    const std::string suffix = text.substr(colon + 1);
    // std::isdigit is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII; hence unsigned char.
    if (!std::all_of(suffix.begin(), suffix.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; }))
        return {text, {}};
    std::size_t job = 0;
    const auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), job);
    // The suffix is known to be digits only, so what can fail here is a number too large for
    // std::size_t.
    if (ec != std::errc() || end != suffix.data() + suffix.size())
        throw UsageError{"job number out of range in '" + text + "'"};
    return {text.substr(0, colon), job};
}

}  // namespace kinetra::cli
