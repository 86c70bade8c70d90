// SPDX-License-Identifier: MIT
#include "PlotOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <map>

namespace kinetra::cli {
namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length is tested first: for a text shorter than the suffix the unsigned subtraction
    // would wrap round and compare would throw.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Empty when the name ends in .svg, .png or .pdf in any case (".svg" alone included).
std::string pictureFileProblem(const std::string& path) {
    // Only this copy is lowered; the message below quotes the path as it was typed.
    std::string lower = path;
    // Taken as unsigned char because std::tolower is undefined for negative values, which the
    // bytes of an accented name can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only the end counts: "Plot.SVG" passes and "plot.svg.gz" does not.
    if (endsWith(lower, ".svg") || endsWith(lower, ".png") || endsWith(lower, ".pdf")) return {};
    return "'" + path + "' does not end in .svg, .png or .pdf";
}

}  // namespace

// The options are bound by reference and filled during the parse, so `options` must outlive the
// parsing of `command`.
void addPlotOptions(CLI::App& command, PlotOptions& options) {
    const std::string group = "Picture";
    command.add_option("--out", options.out, "The picture file (required)")
        ->type_name("FILE.svg|FILE.png|FILE.pdf")
        ->required()
        ->check(CLI::Validator([](std::string& path) { return pictureFileProblem(path); }, ""))
        ->group(group);
    // Local, so the callback below captures it by copy; a reference would dangle by the time the
    // command line is parsed.
    const std::map<std::string, PictureChoice> pictures = {{"profile", PictureChoice::Profile},
                                                           {"eckart", PictureChoice::Eckart},
                                                           {"both", PictureChoice::Both}};
    command
        .add_option_function<std::string>(
            "--picture",
            [&options, pictures](const std::string& name) {
                const auto found = pictures.find(name);
                // The match is exact, so "Both" is refused. CLI11 treats this exception as a parse
                // error like any other.
                if (found == pictures.end())
                    throw CLI::ValidationError("--picture takes profile, eckart or both, not '" +
                                               name + "'");
                // Reached only when --picture is given; otherwise the field keeps its initial
                // value, Both.
                options.picture = found->second;
            },
            "The energy profile, the Eckart tunnelling picture, or both one above the other "
            "(the default)")
        ->type_name("profile|eckart|both")
        ->group(group);
    // The field starts as true and the flag can only clear it, so not giving the flag leaves the
    // levels in.
    command
        .add_flag_callback(
            "--no-enthalpy", [&options] { options.enthalpy = false; },
            "Leave the enthalpy levels out of the profile")
        ->group(group);
    command
        .add_flag_callback(
            "--no-zpe", [&options] { options.zpe = false; },
            "Leave the ZPE-corrected levels out of the profile")
        ->group(group);
}

}  // namespace kinetra::cli
