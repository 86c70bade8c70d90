#include "RunOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>

#include "Commands.h"
#include "text/BoxNumber.h"

namespace kinetra::cli {
namespace {

double numberOption(const std::string& option, const std::string& text) {
    try {
        return parseBoxNumber(text);
    } catch (const BoxNumberError& e) {
        throw UsageError{option + ": " + e.what()};
    }
}

using ValueSetter = std::function<void(RunOptions&, const std::string& option, const std::string&)>;

const std::map<std::string, ValueSetter>& valueOptions() {
    static const std::map<std::string, ValueSetter> options = {
        {"--title", [](RunOptions& o, const std::string&, const std::string& v) { o.title = v; }},
        {"--react1", [](RunOptions& o, const std::string&, const std::string& v) { o.react1 = parseJobSource(v); }},
        {"--react2", [](RunOptions& o, const std::string&, const std::string& v) { o.react2 = parseJobSource(v); }},
        {"--ts", [](RunOptions& o, const std::string&, const std::string& v) { o.ts = parseJobSource(v); }},
        {"--prod1", [](RunOptions& o, const std::string&, const std::string& v) { o.prod1 = parseJobSource(v); }},
        {"--prod2", [](RunOptions& o, const std::string&, const std::string& v) { o.prod2 = parseJobSource(v); }},
        {"--solvent", [](RunOptions& o, const std::string&, const std::string& v) { o.solvent = v; }},
        {"--radius1", [](RunOptions& o, const std::string& n, const std::string& v) { o.radius1 = numberOption(n, v); }},
        {"--radius2", [](RunOptions& o, const std::string& n, const std::string& v) { o.radius2 = numberOption(n, v); }},
        {"--distance", [](RunOptions& o, const std::string& n, const std::string& v) { o.distance = numberOption(n, v); }},
        {"--degeneracy", [](RunOptions& o, const std::string& n, const std::string& v) { o.degeneracy = numberOption(n, v); }},
    };
    return options;
}

bool setFlag(RunOptions& options, const std::string& arg, bool& outputChosen) {
    if (arg == "--cage") options.cage = true;
    else if (arg == "--diffusion") options.diffusion = true;
    else if (arg == "--print-data") options.printData = true;
    else if (arg == "--panels" || arg == "--json") {
        if (outputChosen) throw UsageError{"--panels and --json exclude each other"};
        outputChosen = true;
        options.output = arg == "--panels" ? RunOutput::Panels : RunOutput::Json;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool isRunValueOption(const std::string& arg) { return valueOptions().count(arg) != 0; }

JobSource parseJobSource(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return {text, {}};
    const std::string suffix = text.substr(colon + 1);
    if (!std::all_of(suffix.begin(), suffix.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; }))
        return {text, {}};
    std::size_t job = 0;
    const auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), job);
    if (ec != std::errc() || end != suffix.data() + suffix.size())
        throw UsageError{"job number out of range in '" + text + "'"};
    return {text.substr(0, colon), job};
}

RunOptions parseRunOptions(const std::vector<std::string>& args) {
    RunOptions options;
    bool outputChosen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (setFlag(options, arg, outputChosen)) continue;
        const auto setter = valueOptions().find(arg);
        if (setter == valueOptions().end()) throw UsageError{"unknown argument '" + arg + "'"};
        if (i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
        setter->second(options, arg, args[++i]);
    }
    return options;
}

}  // namespace kinetra::cli
