// SPDX-License-Identifier: MIT
// kinetra-cli: the core's log reader and rate run from the command line, writing the same bytes
// as the desktop program. The command line is declared on CLI11; this file holds the commands'
// help, turns every bad command line into exit 2 and checks that standard output was written.

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BatchCommand.h"
#include "Commands.h"
#include "ScanCommand.h"
#include "Suggestion.h"
#include "ThermoCommand.h"

namespace kinetra::cli {
namespace {

// Ends the program's own footer and that of each of the six commands, so the wording has to hold
// for all of them; batch adds a sentence of its own about failed steps.
const char* const kExitStatusText =
    "Exit status: 0 the result was produced (warnings allowed), 1 it could not be (an error\n"
    "finding, a failed read or write; the reasons on standard error), 2 a bad command line.\n";

// Shared by the footers of `run` and `plot`, which both declare their options through
// addRunOptions. checkValues enforces the two rules on options stated here: no repeats, and the =
// form for a value that starts with --.
const char* const kRunText =
    "FILE takes the file's only job, or its last one; FILE:N takes job N, counted from 0 as\n"
    "`structures` numbers them. Lengths are in Angstrom. Solvent names are matched exactly,\n"
    "case included. Each option is given at most once; a value that starts with -- is\n"
    "written --title=--VALUE.\n"
    "Each finding about the inputs and the results goes to standard error on a line of its\n"
    "own, starting \"error: \" or \"warning: \" and naming the row it concerns. An error\n"
    "means no result; with --strict a warning does too.\n";

// CLI11 2.1's help layout with one blank line between groups (not two), and beside an option
// only its value's name: "--out FILE.svg|FILE.png|FILE.pdf", without the "REQUIRED" and "Excludes:"
// badges, which the descriptions say in words.
class HelpFormatter : public CLI::Formatter {
public:
    // The extra newline separates the usage from what follows in the help. usageFailure calls the
    // base version by its qualified name to do without it.
    std::string make_usage(const CLI::App* app, std::string name) const override {
        return Formatter::make_usage(app, std::move(name)) + "\n";
    }
    // The text starts directly with the heading, and only the positional group ends in a blank
    // line of its own.
    std::string make_group(std::string group, bool is_positional,
                           std::vector<const CLI::Option*> opts) const override {
        std::string text = group + ":\n";
        for (const CLI::Option* opt : opts) text += make_option(opt, is_positional);
        return is_positional ? text + "\n" : text;
    }
    // Empty for a flag, which takes no value, and for an option whose type name was blanked, as
    // FILE of `structures` is.
    std::string make_option_opts(const CLI::Option* opt) const override {
        if (opt->get_expected_max() == 0 || opt->get_type_name().empty()) return {};
        return " " + opt->get_type_name();
    }
    std::string make_footer(const CLI::App* app) const override {
        // CLI11 ends the footer with a blank line; the version takes its place.
        std::string footer = Formatter::make_footer(app);
        // A footer ending in two newlines loses one, and the newline put before the version then
        // leaves exactly one blank line. A footer with another ending is kept as it is.
        if (footer.ends_with("\n\n")) footer.pop_back();
        return footer + "\nkinetra-cli " KINETRA_VERSION "\n";
    }
};

// The parser together with the storage its options write into. The options are bound to these
// members by reference, so the object must stay where it was built and outlive the parse and the
// dispatch.
struct CommandLine {
    CLI::App app{
        "kinetra-cli: Kinetra's log reader and rate run from the command line, writing\n"
        "the same texts and pictures as the desktop program.",
        "kinetra-cli"};
    // The subcommands belong to `app`; these pointers are filled by the constructor and stay valid
    // as long as `app` does. After the parse, dispatch asks them which command was given.
    CLI::App* structures = nullptr;
    CLI::App* run = nullptr;
    CLI::App* plot = nullptr;
    CLI::App* thermo = nullptr;
    CLI::App* scan = nullptr;
    CLI::App* batch = nullptr;
    CLI::App* help = nullptr;
    // Also held here, beside the app's share, because usageFailure and dispatch call it directly.
    std::shared_ptr<HelpFormatter> formatter = std::make_shared<HelpFormatter>();
    std::string file;
    // Written by `run` and by `plot` alike. The two cannot clash, since one command line holds a
    // single command.
    RunOptions runOptions;
    PlotOptions plotOptions;
    ThermoOptionsLine thermoOptions;
    ScanOptions scanOptions;
    BatchOptionsLine batchOptions;

    CommandLine();
    // A copy's parser would still write into the original's members. Declaring these also rules
    // out an implicit move.
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;
};

// ---- each command's declaration and footer ------------------------------------------------

CLI::App* addStructuresCommand(CLI::App& app, std::string& file) {
    CLI::App* structures = app.add_subcommand(
        "structures", "Print every job of an output file (Gaussian or ORCA), numbered from 0");
    // A missing FILE is refused by the parser itself, which throws and ends in usageFailure. The
    // blank type name keeps CLI11's own type word out of the help.
    structures->add_option("FILE", file, "A Gaussian or ORCA output file")
        ->required()
        ->type_name("");
    structures->footer("Prints the jobs as the desktop program's structure viewer shows them.\n" +
                       std::string(kExitStatusText));
    return structures;
}

CLI::App* addRunCommand(CLI::App& app, RunOptions& options) {
    CLI::App* run =
        app.add_subcommand("run", "Compute one run and print its report, panels or JSON");
    addRunOptions(*run, options, true);
    // The command's own text comes first, then the rules shared with `plot`, then the exit
    // statuses. One operand has to be a std::string, as two character pointers cannot be added.
    run->footer(
        "Prints the run's report block (what File > Save writes for it), with --panels the two\n"
        "results panel blocks, or with --json every input, result and finding as one JSON\n"
        "object.\n" +
        std::string(kRunText) + kExitStatusText);
    return run;
}

// Binds the same RunOptions object as `run`, so both commands go through checkRunOptions in
// dispatch; only the drawing options are separate.
CLI::App* addPlotCommand(CLI::App& app, RunOptions& options, PlotOptions& plotOptions) {
    CLI::App* plot =
        app.add_subcommand("plot", "Compute one run and draw its pictures as SVG, PNG or PDF");
    addRunOptions(*plot, options, false);
    addPlotOptions(*plot, plotOptions);
    plot->footer(
        "Computes the run as `run` does, with the same options, draws it and prints nothing.\n"
        "The species are named by their files (by the shortest distinct ends of their paths\n"
        "when two share a name). The file is replaced only when the whole picture is written.\n" +
        std::string(kRunText) + kExitStatusText);
    return plot;
}

CLI::App* addThermoCommand(CLI::App& app, ThermoOptionsLine& options) {
    CLI::App* thermo = app.add_subcommand(
        "thermo", "Compute one job's thermochemistry at any temperature and pressure");
    addThermoOptions(*thermo, options);
    thermo->footer(
        "Rigid rotor and harmonic oscillator from the frequencies, mass, rotation and symmetry\n"
        "the job printed, as Gaussian computes them (constants CODATA 2018); the qh columns\n"
        "treat the modes below the cutoff as --qrrho (entropy) and --qh-enthalpy say. Without\n"
        "a scale the job's own. Without :N the file's only job, or its last job with a\n"
        "thermochemistry block. Energies in hartree, T.S included. With --energy the job of\n"
        "the energy is checked against the frequency job (formula, charge, multiplicity,\n"
        "geometry); findings go to standard error as `run` writes them.\n" +
        std::string(kExitStatusText));
    return thermo;
}

CLI::App* addScanCommand(CLI::App& app, ScanOptions& options) {
    CLI::App* scan =
        app.add_subcommand("scan", "Compute k(T) over temperatures, with Arrhenius fits");
    addScanOptions(*scan, options);
    scan->footer(
        "At each temperature the species' own thermochemistry (rigid rotor, harmonic or with\n"
        "--qrrho and --qh-enthalpy, CODATA 2018) gives the activation and reaction energies,\n"
        "the tunnelling model kappa and transition-state theory k_tst; k = kappa k_tst, limited\n"
        "by diffusion with --diffusion. Both Arrhenius forms are fitted to ln k. Without :N a\n"
        "file gives its only job, or its last job with a thermochemistry block. The species are\n"
        "checked as `run` checks them, and the step's balance of atoms, charges and spin, and\n"
        "each energy job against its frequency job; an error finding stops the scan. Findings\n"
        "go to standard error as `run` writes them; a model that cannot be applied leaves\n"
        "kappa and k empty.\n" +
        std::string(kExitStatusText));
    return scan;
}

CLI::App* addBatchCommand(CLI::App& app, BatchOptionsLine& options) {
    CLI::App* batch = app.add_subcommand("batch", "Run every step of a project file, on all cores");
    addBatchOptions(*batch, options);
    batch->footer(
        "Steps without temperatures are run as `run` runs them, at the species' temperature;\n"
        "steps with temperatures are rate scans. Each output file is read once. Prints a table,\n"
        "with --csv one row per step (per temperature of a scan) with an `error` column, or\n"
        "with --json an array of one object per step, in the project's order. Warnings and the\n"
        "failed steps go to standard error; exit 1 when a step failed, the other steps still\n"
        "printed. A project with mistakes is listed as FILE:LINE:COLUMN and nothing is run.\n" +
        std::string(kExitStatusText));
    return batch;
}

CommandLine::CommandLine() {
    formatter->label("SUBCOMMAND", "COMMAND");
    formatter->column_width(32);
    // Has to come before the commands are added: a CLI11 subcommand takes over its parent's
    // formatter when it is created, and later changes to the parent do not reach it.
    app.formatter(formatter);
    // Exactly one command must be given. With none the parser throws RequiredError, which
    // parseErrorMessage rewords, and dispatch relies on the rule when it falls through to `plot`.
    app.require_subcommand(1);
    app.set_version_flag("--version", "kinetra-cli " KINETRA_VERSION, "Print the version");
    app.footer(std::string("Run 'kinetra-cli COMMAND --help' for a command's options.\n") +
               kExitStatusText);
    structures = addStructuresCommand(app, file);
    run = addRunCommand(app, runOptions);
    plot = addPlotCommand(app, runOptions, plotOptions);
    thermo = addThermoCommand(app, thermoOptions);
    scan = addScanCommand(app, scanOptions);
    batch = addBatchCommand(app, batchOptions);
    // The empty group hides it from the list of commands. Further words are accepted, so `help
    // scan` prints the general help and is not a usage error.
    help = app.add_subcommand("help", "Print this help")->group("")->allow_extras();
    for (CLI::App* command : {structures, run, plot, thermo, scan, batch})
        command->group("Commands");
}

// The long names of a command's options, "--react1", as they are declared.
std::vector<std::string> longOptionNames(const CLI::App& command) {
    // CLI11 keeps long names without their dashes, so they are put back here to compare with what
    // was typed. An option with several long names gives several entries; one with none, such as a
    // positional, gives nothing.
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options())
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    return names;
}

// CLI11 2.1 gives a value option the next argument even when it reads as an option
// ("--title --cage" takes "--cage" as the title), words a repeated option "At Most 1
// required" and an unknown one "not expected"; all are refused here, before parsing, with a
// plainer message.
void checkValues(const CLI::App& command, const std::vector<std::string>& args) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After a bare -- the rest are positional arguments, even those that look like options.
        if (arg == "--") return;
        // File names and single-dash arguments are left to CLI11.
        if (arg.rfind("--", 0) != 0) continue;
        // Without an = find gives npos and the whole argument is the name; "--title=a=b" is cut at
        // the first =, giving "--title".
        const std::string name = arg.substr(0, arg.find('='));
        const CLI::Option* option = command.get_option_no_throw(name);
        if (option == nullptr)
            throw UsageError{"unknown option '" + name + "'" +
                             suggestionText(name, longOptionNames(command))};
        if (option->get_expected_max() == 0) continue;  // a flag
        // An option that gathers its values (batch --steps) may be repeated.
        if (option->get_multi_option_policy() != CLI::MultiOptionPolicy::TakeAll &&
            !seen.insert(name).second)
            throw UsageError{name + " is given more than once"};
        if (name.size() != arg.size()) continue;  // --title=VALUE
        // A single dash passes, so a negative number such as -5 can be a value. An option that
        // ends the line without its value is left for the parser to refuse.
        if (i + 1 < args.size() && args[i + 1].rfind("--", 0) == 0) {
            std::string message = name;
            message += " needs a value, not the option ";
            message += args[i + 1];
            message += "; a value that starts with -- is written ";
            message += name;
            message += '=';
            message += args[i + 1];
            throw UsageError{message};
        }
        ++i;
    }
}

// Everything goes to standard error, so a refused command line leaves standard output empty. With
// a null command the usage and the hint are the whole program's.
int usageFailure(const CommandLine& line, const CLI::App* command, const std::string& message) {
    const CLI::App& shown = command ? *command : line.app;
    const std::string name = command ? "kinetra-cli " + command->get_name() : "kinetra-cli";
    std::cerr << "error: " << message << "\n"
              << line.formatter->Formatter::make_usage(&shown, name) << "Run '" << name
              << " --help' for more information.\n";
    return kExitUsage;
}

// The command CLI11 got to, or null before any.
const CLI::App* chosenCommand(const CLI::App& app) {
    // Without a filter CLI11 returns the subcommands met while parsing, and it has them even when
    // the parse then failed, so an error can still be tied to its command.
    const auto chosen = app.get_subcommands();
    return chosen.empty() ? nullptr : chosen.front();
}

// Candidates for the suggestion after a mistyped command. The list is kept by hand, so a command
// added to the constructor needs its name here and in the messages of parseErrorMessage.
const std::vector<std::string> kCommandNames = {"structures", "run",  "plot",
                                                "thermo",     "scan", "batch"};

std::string parseErrorMessage(const CLI::ParseError& e, const CLI::App& app,
                              const std::vector<std::string>& args) {
    // Only the lack of any command is reworded; an error inside a command, such as a missing FILE,
    // keeps CLI11's text.
    if (chosenCommand(app) != nullptr || dynamic_cast<const CLI::RequiredError*>(&e) == nullptr)
        return e.what();
    // Has to precede the tests below, which read the first argument.
    if (args.empty()) return "a command is required: structures, run, plot, thermo, scan or batch";
    if (args.front().rfind('-', 0) == 0)
        return "unknown option '" + args.front() +
               "'; the command comes first: structures, run, plot, thermo, scan or batch" +
               suggestionText(args.front(), longOptionNames(app));
    return "unknown command '" + args.front() +
           "' (the commands are structures, run, plot, thermo, scan and batch)" +
           suggestionText(args.front(), kCommandNames);
}

// Runs after a successful parse and inside the try block of runCommandLine, so a UsageError thrown
// from here still becomes exit 2.
CommandResult dispatch(const CommandLine& line) {
    if (line.structures->parsed()) return structuresCommand(line.file, std::cerr);
    if (line.thermo->parsed()) return thermoCommand(line.thermoOptions, std::cerr);
    if (line.scan->parsed()) return scanCommand(line.scanOptions, std::cerr);
    if (line.batch->parsed()) return batchCommand(line.batchOptions, std::cerr);
    if (line.help->parsed())
        return {kExitOk, line.formatter->make_help(&line.app, "kinetra-cli", {}), {}};
    // Reached by `run` and `plot` alone, the two commands that fill runOptions; the others have
    // returned above. What is not `run` is therefore `plot`.
    checkRunOptions(line.runOptions);
    if (line.run->parsed()) return runCommand(line.runOptions, std::cerr);
    return plotCommand(line.runOptions, line.plotOptions, std::cerr);
}

// Standard output may be a full disk, a closed descriptor or a file that cannot grow: the result
// counts only when every byte was handed over and the flush and close succeeded.
int writeStandardOutput(const CommandResult& result) {
    const std::string& text = result.out;
    // With nothing to write, standard output is not touched, so a closed descriptor does not fail
    // a command that prints nothing.
    if (text.empty() && !result.stream) return kExitOk;
    // Cleared so that a code found below comes from this write and not from earlier work. If it is
    // still 0, the message says the output was cut short.
    errno = 0;
    bool written = true;
    if (result.stream) {
        // std::cout shares stdout's buffer, so the checks below see its errors too.
        result.stream(std::cout);
        written = static_cast<bool>(std::cout.flush());
    } else {
        written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    }
    // ferror also catches a write that failed earlier, when the buffer was emptied midway and the
    // last flush had nothing left to report.
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    // Some errors show up only on closing. Nothing can be written to standard output after this,
    // so it must be the last use of it.
    const bool closed = flushed && std::fclose(stdout) == 0;
    if (written && closed) return kExitOk;
    // Saved before the message is printed, as writing to standard error may change errno.
    const int code = errno;
    std::cerr << "error: cannot write the output: "
              << (code != 0 ? std::strerror(code) : "it was cut short") << "\n";
    return kExitFailure;
}

// The command named first on the command line, or null.
const CLI::App* namedCommand(const CommandLine& line, const std::vector<std::string>& args) {
    // Only the first argument counts: `--version run` gives null, and so does `help`, which is not
    // in the list; checkValues is then skipped.
    for (const CLI::App* command :
         {line.structures, line.run, line.plot, line.thermo, line.scan, line.batch})
        if (!args.empty() && command->check_name(args.front())) return command;
    return nullptr;
}

// `scan --tunneling` is `--tunnelling` as the window spells it, kept out of the help.
std::vector<std::string> withCommonSpellings(const CommandLine& line,
                                             std::vector<std::string> args) {
    // Must run before checkValues, which would refuse the other spelling as an unknown option.
    if (namedCommand(line, args) != line.scan) return args;
    const std::string american = "--tunneling";
    for (std::string& arg : args) {
        if (arg == "--") break;
        // The name must end there or be followed by =, so "--tunneling=X" becomes "--tunnelling=X"
        // while a longer name such as "--tunnelings" is left to be refused as typed.
        if (arg.rfind(american, 0) == 0 &&
            (arg.size() == american.size() || arg[american.size()] == '='))
            arg.replace(0, american.size(), "--tunnelling");
    }
    return args;
}

int runCommandLine(const std::vector<std::string>& givenArgs) {
    CommandLine line;
    CommandResult result;
    const std::vector<std::string> args = withCommonSpellings(line, givenArgs);
    try {
        if (const CLI::App* command = namedCommand(line, args)) {
            try {
                checkValues(*command, {args.begin() + 1, args.end()});
            } catch (const UsageError& e) {
                // The command is passed on directly, because nothing has been parsed yet and
                // chosenCommand would find none.
                return usageFailure(line, command, e.message);
            }
        }
        // CLI11's parse of a vector takes the arguments from the back, so it expects them in
        // reverse order.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        line.app.parse(reversed);
        result = dispatch(line);
    } catch (const CLI::CallForHelp&) {
        // CLI11's help and version requests derive from ParseError, so their handlers must stand
        // before the general one. After `run --help` the app's help is that of `run`.
        result = {kExitOk, line.app.help(), {}};
    } catch (const CLI::CallForVersion& e) {
        result = {kExitOk, std::string(e.what()) + "\n", {}};
    } catch (const CLI::ParseError& e) {
        return usageFailure(line, chosenCommand(line.app), parseErrorMessage(e, line.app, args));
    } catch (const UsageError& e) {
        return usageFailure(line, chosenCommand(line.app), e.message);
    }
    // The output is written whatever the status, so a batch with a failed step still prints the
    // others. The command's own failure then takes precedence over a write error.
    const int written = writeStandardOutput(result);
    return result.status != kExitOk ? result.status : written;
}

}  // namespace
}  // namespace kinetra::cli

// Skips the program's name. A standard exception not handled below, such as running out of memory,
// ends in one error line and exit 1, not in an abort.
int main(int argc, char** argv) {
    try {
        return kinetra::cli::runCommandLine({argv + 1, argv + argc});
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return kinetra::cli::kExitFailure;
    }
}
