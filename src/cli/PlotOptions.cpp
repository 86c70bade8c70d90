#include "PlotOptions.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "Commands.h"
#include "RunOptions.h"

namespace kinetra::cli {
namespace {

std::string lowerSuffix(const std::string& path) {
    std::string suffix = std::filesystem::path(path).extension().string();
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return suffix;
}

PictureChoice pictureChoice(const std::string& name) {
    if (name == "profile") return PictureChoice::Profile;
    if (name == "eckart") return PictureChoice::Eckart;
    if (name == "both") return PictureChoice::Both;
    throw UsageError{"--picture takes profile, eckart or both, not '" + name + "'"};
}

std::string baseName(const std::optional<JobSource>& source) {
    return source ? std::filesystem::path(source->path).filename().string() : std::string();
}

}  // namespace

PlotOptions parsePlotOptions(const std::vector<std::string>& args) {
    PlotOptions options;
    bool outGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool plotValue = arg == "--out" || arg == "--picture";
        if (plotValue || isRunValueOption(arg)) {
            if (i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
            const std::string& value = args[++i];
            if (arg == "--out") {
                options.out = value;
                outGiven = true;
            } else if (arg == "--picture") {
                options.picture = pictureChoice(value);
            } else {
                options.runArgs.insert(options.runArgs.end(), {arg, value});
            }
        } else if (arg == "--no-enthalpy") {
            options.enthalpy = false;
        } else if (arg == "--no-zpe") {
            options.zpe = false;
        } else if (arg == "--panels" || arg == "--json") {
            throw UsageError{arg + " chooses a text output; plot writes a picture"};
        } else {
            options.runArgs.push_back(arg);
        }
    }
    if (!outGiven) throw UsageError{"plot needs --out FILE.svg or --out FILE.png"};
    const std::string suffix = lowerSuffix(options.out);
    if (suffix != ".svg" && suffix != ".png")
        throw UsageError{"--out: '" + options.out + "' does not end in .svg or .png"};
    return options;
}

SpeciesNames speciesNames(const RunOptions& options) {
    return {baseName(options.react1), baseName(options.react2), baseName(options.ts),
            baseName(options.prod1), baseName(options.prod2)};
}

}  // namespace kinetra::cli
