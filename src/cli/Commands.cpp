#include "Commands.h"

#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "PlotOptions.h"
#include "RunJson.h"
#include "RunOptions.h"
#include "kinetics/Ejecucion.h"
#include "read_log_gaussian/read_log_gaussian.h"
#include "text/RunText.h"

namespace kinetra::cli {
namespace {

// The structure a row would take: the chosen job, or the only or last one as the desktop chooser
// gives when OK is pressed without a pick.
EstructuraPtr loadStructure(const JobSource& source) {
    const read_log_gaussian reader(source.path);
    const auto& jobs = reader.Estructuras;
    if (jobs.empty())
        throw std::runtime_error(source.path + ": no job found (no \"Initial command:\" line)");
    if (!source.job) return jobs.back();
    if (*source.job >= jobs.size()) {
        throw std::runtime_error(source.path + ": no job " + std::to_string(*source.job) +
                                 " (the file holds " + std::to_string(jobs.size()) +
                                 (jobs.size() == 1 ? " job" : " jobs") + ", counted from 0)");
    }
    return jobs[*source.job];
}

EstructuraPtr loadOptional(const std::optional<JobSource>& source) {
    return source ? loadStructure(*source) : nullptr;
}

std::unique_ptr<Ejecucion> computeRun(const RunOptions& o) {
    auto run = std::make_unique<Ejecucion>(
        o.title, loadOptional(o.react1), loadOptional(o.react2), loadOptional(o.ts),
        loadOptional(o.prod1), loadOptional(o.prod2), o.cage, o.diffusion, o.solvent, o.radius1,
        o.radius2, o.distance, o.degeneracy, o.printData);
    run->run();
    return run;
}

std::string runOutput(const Ejecucion& run, const RunOptions& options) {
    switch (options.output) {
        case RunOutput::Panels: return firstPanelBlock(run) + secondPanelBlock(run);
        case RunOutput::Json: return runJson(run, options).dump(2) + "\n";
        case RunOutput::Report: break;
    }
    return reportBlock(run);
}

int usageFailure(std::ostream& err, const std::string& message) {
    err << "error: " << message << "\n\n" << usageText();
    return kExitUsage;
}

}  // namespace

std::string usageText() {
    return "Usage:\n"
           "  kinetra-cli structures FILE\n"
           "      Reads a Gaussian output file and prints every job found in it, numbered\n"
           "      from 0, as the structure viewer shows it.\n"
           "  kinetra-cli run [--title TEXT] [--react1 FILE] [--react2 FILE] [--ts FILE]\n"
           "                  [--prod1 FILE] [--prod2 FILE] [--cage] [--diffusion]\n"
           "                  [--solvent NAME] [--radius1 X] [--radius2 X] [--distance X]\n"
           "                  [--degeneracy X] [--print-data] [--panels | --json]\n"
           "      Computes one run and prints its report block (what File > Save writes),\n"
           "      or with --panels the two results panel blocks, or with --json every input\n"
           "      and result as one JSON object. FILE takes the file's only job, or its last\n"
           "      one; FILE:N takes job N as `structures` numbers them. The transition state\n"
           "      is required. Defaults: title \"Title\", degeneracy 1, radii and distance 0,\n"
           "      no solvent, no cage effects, no diffusion, no print data. Solvents with a\n"
           "      known viscosity: \"Benzene\", \"Gas phase (Air)\", \"Pentyl ethanoate\",\n"
           "      \"Water\". Lengths in Angstrom.\n"
           "  kinetra-cli plot [run options] --out FILE.svg|FILE.png\n"
           "                   [--picture profile|eckart|both] [--no-enthalpy] [--no-zpe]\n"
           "      Computes the run as `run` does, with the same options, and draws it: the\n"
           "      energy profile, the Eckart tunnelling picture, or both, one above the other\n"
           "      (the default). The profile shows the enthalpy and ZPE-corrected levels\n"
           "      beside the Gibbs energies unless --no-enthalpy or --no-zpe leaves them out;\n"
           "      the species are named by their files. The file is replaced only when the\n"
           "      whole picture is written.\n"
           "  kinetra-cli --help\n"
           "\n"
           "Exit status: 0 done, 1 a file could not be read or the run failed, 2 a bad\n"
           "command line.\n";
}

int structuresCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 || args.front().rfind("--", 0) == 0)
        return usageFailure(err, "structures takes exactly one FILE");
    std::optional<read_log_gaussian> reader;
    try {
        reader.emplace(args.front());
    } catch (const std::exception& e) {
        err << "error: " << e.what() << "\n";
        return kExitFailure;
    }
    // Structure by structure: a file of thousands of jobs never becomes one string.
    reader->writeText(out);
    return kExitOk;
}

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    RunOptions options;
    try {
        options = parseRunOptions(args);
    } catch (const UsageError& e) {
        return usageFailure(err, e.message);
    }
    std::string text;
    try {
        const auto run = computeRun(options);
        text = runOutput(*run, options);
    } catch (const std::exception& e) {
        err << "error: " << e.what() << "\n";
        return kExitFailure;
    }
    out << text;
    return kExitOk;
}

#ifdef KINETRA_WITH_PLOT
int plotCommand(const std::vector<std::string>& args, std::ostream& err) {
    PlotOptions plot;
    RunOptions options;
    try {
        plot = parsePlotOptions(args);
        options = parseRunOptions(plot.runArgs);
    } catch (const UsageError& e) {
        return usageFailure(err, e.message);
    }
    try {
        const auto run = computeRun(options);
        std::string error;
        if (!writePlot(*run, speciesNames(options), plot, &error)) throw std::runtime_error(error);
    } catch (const std::exception& e) {
        err << "error: " << e.what() << "\n";
        return kExitFailure;
    }
    return kExitOk;
}
#else
int plotCommand(const std::vector<std::string>&, std::ostream& err) {
    return usageFailure(err, "plot needs the build with Qt");
}
#endif

}  // namespace kinetra::cli
