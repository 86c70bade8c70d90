// SPDX-License-Identifier: MIT
#include "project/Project.h"

#include <glob.h>

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>
#include <sstream>
#include <system_error>
#include <tuple>

#include "job/LineSource.h"
#include "kinetics/Ejecucion.h"
#include "kinetics/OptionVocabulary.h"
#include "project/ProjectText.h"
#include "text/TemperatureList.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;

// Turns the TOML text of a project into a Project value and a Project value back into TOML.
// Reading parses the text, then walks the document with one Checker that gathers mistakes, so a
// single ProjectError can report many at once. The walk has a fixed order: defaults, then species,
// then the species name index, then steps, because a step is checked against both the defaults and
// the species names. Writing takes paths relative to the project's folder, the same base the
// reader joins them to. stepSettings merges a step's own options with the defaults, for the
// reader's diffusion check as well as for callers.
constexpr std::string_view kTopKeys[] = {"defaults", "species", "step"};
// A species may use these keys as far as spelling goes; which of them may stand together is
// decided later, in checkSpeciesSource and readSpecies.
constexpr std::string_view kSpeciesKeys[] = {"file",          "job",        "energy",  "energy_job",
                                             "energy_method", "conformers", "ensemble"};
constexpr std::string_view kConformerKeys[] = {"file", "job", "energy", "energy_job", "degeneracy"};
// The keys of a step proper. readStep passes kOptionKeys beside them, since a step may also set
// any option in its own table.
constexpr std::string_view kStepKeys[] = {"name", "reactants", "ts", "products"};
// Shared by [defaults] and [[step]]. A new option needs its key here, a line in readOptions and
// writeOptions, and a merge in stepSettings; a key missing here is refused by checkKeys even if
// readOptions knows it.
constexpr std::string_view kOptionKeys[] = {
    "temperatures",   "tunnelling",        "qrrho",    "qh_enthalpy", "cutoff",  "scale",
    "standard_state", "degeneracy",        "cage",     "diffusion",   "solvent", "radius1",
    "radius2",        "reaction_distance", "viscosity"};
// All three are required: temperatureRange walks this same array to find the missing ones.
constexpr std::string_view kRangeKeys[] = {"from", "to", "step"};

std::string inQuotes(std::string_view text) { return "'" + std::string(text) + "'"; }

// "'a', 'b' or 'c'"
template <class Range, class Name>
std::string choiceList(const Range& items, Name name) {
    // The separator goes before an item, chosen by its place: nothing before the first, " or "
    // before the last, a comma otherwise. With two items, i = 1 gives i + 1 == count, so the
    // result is "'a' or 'b'"; a single item stands alone.
    std::string text;
    const std::size_t count = std::size(items);
    std::size_t i = 0;
    for (const auto& item : items) {
        text += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + inQuotes(name(item));
        ++i;
    }
    return text;
}

std::string tomlString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below
        // 0x20; the unsigned value keeps it out of the control branch.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string tomlKey(std::string_view key) {
    // TOML allows an unquoted key of letters, digits, '_' and '-' only, and not an empty one.
    // "H2O-ts" stays bare, while "H2O ts" or an empty name goes through tomlString.
    const bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
    });
    return bare ? std::string(key) : tomlString(key);
}

// The article is part of the text because callers put it straight after "not " in their messages.
std::string_view typeName(toml::node_type type) {
    switch (type) {
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a floating-point number";
    case toml::node_type::boolean: return "a boolean";
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "an array";
    case toml::node_type::date: return "a date";
    case toml::node_type::time: return "a time";
    case toml::node_type::date_time: return "a date-time";
    case toml::node_type::none: break;
    }
    return "nothing";
}

std::string numberText(double value) {
    // The shortest form of a double that reads back to the same value takes at most 24 characters,
    // as in -2.2250738585072014e-308, so 32 are enough and the error code is not looked at.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Filled by position in Checker::problem, so the order of the fields matters. The message holds no
// file name; messages() adds it with the position.
struct Problem {
    std::uint32_t line;
    std::uint32_t column;
    std::string message;
};

// Collects the mistakes of one file as it is walked; nothing stops at the first.
class Checker {
public:
    Checker(std::string file, fs::path folder)
        : file_(std::move(file)), folder_(std::move(folder)) {}

    // Past kMaxProjectProblems a mistake is only counted: a large file of mistakes would
    // otherwise hold a message for each.
    void problem(const toml::source_region& where, std::string message) {
        if (problems_.size() < kMaxProjectProblems)
            problems_.push_back({where.begin.line, where.begin.column, std::move(message)});
        else
            ++unlisted_;
    }
    // Looking at problems_ is enough, since unlisted_ starts to grow only when problems_ is full.
    bool failed() const { return !problems_.empty(); }
    std::vector<std::string> messages();

    void checkKeys(const toml::table& table, std::span<const std::string_view> allowed,
                   std::span<const std::string_view> more, std::string_view where);
    // The readers that take a table and a key return nullopt both for an absent key, silently, and
    // for a wrong value, after recording a problem. A caller that requires the key must test
    // contains() itself.
    std::optional<std::string> string(const toml::table& table, std::string_view key);
    // Takes the node, not the table, so that items of an array can be read the same way as values
    // of keys.
    std::optional<double> number(const toml::node& node, std::string_view key);
    std::optional<double> positive(const toml::node& node, std::string_view key,
                                   bool zeroAllowed = false);
    std::optional<double> positive(const toml::table& table, std::string_view key,
                                   bool zeroAllowed = false);
    std::optional<std::size_t> count(const toml::table& table, std::string_view key);
    std::optional<bool> boolean(const toml::table& table, std::string_view key);
    template <class E>
    std::optional<E> choice(const toml::table& table, std::string_view key,
                            std::span<const OptionWord<E>> names);
    std::optional<fs::path> existingFile(const toml::table& table, std::string_view key);
    // The region is passed in because a path may be an item of an array, where there is no key to
    // look the position up by.
    std::optional<fs::path> existingPath(const toml::source_region& where, std::string_view key,
                                         const std::string& written);
    std::vector<fs::path> globbed(const toml::source_region& where, const std::string& written);

private:
    // Put before each message, as the caller gave it.
    std::string file_;
    // The base that relative paths and globs are joined to.
    fs::path folder_;
    std::vector<Problem> problems_;
    // Mistakes past the cap, reported by messages() as one count.
    std::size_t unlisted_ = 0;
};

// The walk visits keys in the order of the code, not of the file, so the problems are sorted by
// position before they are joined as "file:line:column: message". The stable sort keeps two
// mistakes at one position in the order they were found.
std::vector<std::string> Checker::messages() {
    std::stable_sort(problems_.begin(), problems_.end(), [](const Problem& a, const Problem& b) {
        return std::tie(a.line, a.column) < std::tie(b.line, b.column);
    });
    std::vector<std::string> out;
    for (const auto& p : problems_)
        out.push_back(file_ + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " +
                      p.message);
    // This count has no position and comes after the sort, so it ends the list.
    if (unlisted_ > 0)
        out.push_back(file_ + ": " + std::to_string(unlisted_) +
                      " more mistakes, not listed; mend those above and read the file again");
    return out;
}

void Checker::checkKeys(const toml::table& table, std::span<const std::string_view> allowed,
                        std::span<const std::string_view> more, std::string_view where) {
    // Own keys and extra keys are joined first, so the search and the list in the message both
    // cover them.
    std::vector<std::string_view> all(allowed.begin(), allowed.end());
    all.insert(all.end(), more.begin(), more.end());
    for (const auto& [key, node] : table) {
        if (std::find(all.begin(), all.end(), key.str()) != all.end()) continue;
        // Millions of unknown keys fit in 64 MiB: the message is built only when listed.
        if (problems_.size() >= kMaxProjectProblems) {
            // Counts as problem() would have done, without composing a text that would be thrown
            // away.
            ++unlisted_;
            continue;
        }
        problem(key.source(), "unknown key " + inQuotes(key.str()) + " in " + std::string(where) +
                                  "; the keys are " +
                                  choiceList(all, [](std::string_view k) { return k; }));
    }
}

std::optional<std::string> Checker::string(const toml::table& table, std::string_view key) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return std::nullopt;
    // No conversion is tried: a number or a date without quotes is a mistake, not a string.
    if (const auto* text = node->as_string()) return text->get();
    problem(node->source(),
            inQuotes(key) + " must be a string, not " + std::string(typeName(node->type())));
    return std::nullopt;
}

// A float as written; an integer exactly, or refused past 2^53, where doubles skip integers.
std::optional<double> Checker::number(const toml::node& node, std::string_view key) {
    if (const auto* real = node.as_floating_point()) return real->get();
    if (const auto* integer = node.as_integer()) {
        // The test is done on the integer, before the cast could round it: 9007199254740993 would
        // become 9007199254740992. Comparing with both bounds, instead of taking an absolute
        // value, also handles the smallest 64-bit integer, which has no positive counterpart.
        const std::int64_t value = integer->get();
        if (value <= kMaxExactInteger && value >= -kMaxExactInteger)
            return static_cast<double>(value);
        problem(node.source(), inQuotes(key) + " is the integer " + std::to_string(value) +
                                   ", past 2^53 = " + std::to_string(kMaxExactInteger) +
                                   ", beyond which a number is not held exactly; write a "
                                   "smaller one, or a floating-point number (with '.' or 'e')");
        return std::nullopt;
    }
    problem(node.source(),
            inQuotes(key) + " must be a number, not " + std::string(typeName(node.type())));
    return std::nullopt;
}

std::optional<double> Checker::positive(const toml::node& node, std::string_view key,
                                        bool zeroAllowed) {
    const auto read = number(node, key);
    // number() has already recorded why, so a second problem here would report one mistake twice.
    if (!read) return std::nullopt;
    const double value = *read;
    // Written so that NaN fails both ways.
    if (!(std::isfinite(value) && (value > 0.0 || (zeroAllowed && value == 0.0)))) {
        problem(node.source(), inQuotes(key) + " must be " +
                                   (zeroAllowed ? "zero or a positive" : "a positive") +
                                   " number, not " + numberText(value));
        return std::nullopt;
    }
    return value;
}

// The form for a key of a table. An absent key gives nullopt without a problem, which lets the
// option fall back to a default.
std::optional<double> Checker::positive(const toml::table& table, std::string_view key,
                                        bool zeroAllowed) {
    const toml::node* node = table.get(key);
    return node ? positive(*node, key, zeroAllowed) : std::nullopt;
}

std::optional<std::size_t> Checker::count(const toml::table& table, std::string_view key) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return std::nullopt;
    // Only a TOML integer counts: 2.0 is a float and is refused.
    const auto* integer = node->as_integer();
    if (integer == nullptr) {
        problem(node->source(), inQuotes(key) + " must be an integer counted from 0, not " +
                                    std::string(typeName(node->type())));
        return std::nullopt;
    }
    // Negative values must be gone before the cast to std::size_t at the end, which would turn -1
    // into a huge index.
    if (integer->get() < 0) {
        problem(node->source(), inQuotes(key) +
                                    " must be 0 or more (jobs are counted from 0), not " +
                                    std::to_string(integer->get()));
        return std::nullopt;
    }
    // Indexes start at 0, so kMaxJobs itself is the first one refused. The limit is cast to the
    // signed type so that the comparison is not between signed and unsigned.
    if (integer->get() >= static_cast<std::int64_t>(kMaxJobs)) {
        problem(node->source(), inQuotes(key) + " is " + std::to_string(integer->get()) +
                                    ", past the last job a file may hold (jobs are counted "
                                    "from 0, at most 100,000 in a file)");
        return std::nullopt;
    }
    return static_cast<std::size_t>(integer->get());
}

std::optional<bool> Checker::boolean(const toml::table& table, std::string_view key) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return std::nullopt;
    if (const auto* flag = node->as_boolean()) return flag->get();
    problem(node->source(),
            inQuotes(key) + " must be true or false, not " + std::string(typeName(node->type())));
    return std::nullopt;
}

template <class E>
std::optional<E> Checker::choice(const toml::table& table, std::string_view key,
                                 std::span<const OptionWord<E>> names) {
    // A wrong type is reported by string(); past this point the key is known to exist, which is
    // why table.get(key) can be dereferenced below.
    const auto text = string(table, key);
    if (!text) return std::nullopt;
    for (const auto& n : names)
        if (n.name == *text) return n.value;
    problem(table.get(key)->source(),
            "unknown " + std::string(key) + " " + inQuotes(*text) + "; give " +
                choiceList(names, [](const OptionWord<E>& n) { return n.name; }));
    return std::nullopt;
}

// The path as written joined to the project's folder, or as written when absolute.
fs::path resolvedPath(const fs::path& folder, const std::string& written) {
    // The normal form is worked out from the text alone, without looking at the disk:
    // "../a/./b.out" in /p/q gives /p/a/b.out. Symbolic links are left as they are.
    const fs::path path(written);
    return (path.is_absolute() ? path : folder / path).lexically_normal();
}

std::optional<fs::path> Checker::existingFile(const toml::table& table, std::string_view key) {
    const auto written = string(table, key);
    if (!written) return std::nullopt;
    // string() returned a value, so the key exists and get() is not null here.
    return existingPath(table.get(key)->source(), key, *written);
}

// Reports a path that is not a usable file but still returns it, so the caller goes on with its
// other keys. The recorded problem makes parseProject throw, so such a path doesn't reach a
// project's user.
std::optional<fs::path> Checker::existingPath(const toml::source_region& where,
                                              std::string_view key, const std::string& written) {
    // Joined to the folder, an empty path would name the folder itself and be reported as not a
    // regular file, which would hide the real mistake.
    if (written.empty()) {
        problem(where, inQuotes(key) + " is empty; give the path of an output file");
        return std::nullopt;
    }
    // A NUL would cut the path short; the walk over every string has said so.
    if (written.find('\0') != std::string::npos) return std::nullopt;
    const fs::path path = resolvedPath(folder_, written);
    std::error_code error;
    // status() follows symbolic links, so a link to a regular file is accepted. The overload with
    // an error code reports instead of throwing, which lets the walk go on.
    const auto status = fs::status(path, error);
    // The tests go from the special to the general. A missing file may come with an error code
    // too, so that code is let past the second test and gets the plain "no file" message from the
    // third.
    if (error == std::errc::too_many_symbolic_link_levels)
        problem(where, inQuotes(written) + " is a loop of symbolic links (" + path.string() +
                           "); point the link at an output file");
    else if (error && error != std::errc::no_such_file_or_directory)
        problem(where, "cannot look at " + inQuotes(written) + " (" + path.string() +
                           "): " + error.message());
    else if (!fs::exists(status))
        problem(where, "no file " + inQuotes(written) + " (looked for " + path.string() + ")");
    else if (!fs::is_regular_file(status))
        problem(where, inQuotes(written) + " is not a regular file (" + path.string() + ")");
    return path;
}

// A glob's metacharacters in the project's folder taken as they are.
std::string globEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // A folder named run[1] becomes run\[1]; unescaped, the pattern would look in run1
        // instead. This relies on glob() being called without GLOB_NOESCAPE.
        if (c == '*' || c == '?' || c == '[' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::vector<fs::path> Checker::globbed(const toml::source_region& where,
                                       const std::string& written) {
    if (written.find('\0') != std::string::npos) return {};
    const fs::path given(written);
    // An absolute pattern is used as written. For a relative one the folder is escaped and the
    // written part is not, so metacharacters work only where the project's author typed them.
    const std::string pattern =
        given.is_absolute() ? written : globEscaped(folder_.string()) + "/" + written;
    // Zeroed so that globfree() has a valid structure to work on whatever glob() returns.
    glob_t found{};
    const int status = ::glob(pattern.c_str(), 0, nullptr, &found);
    std::vector<std::string> matched;
    // The strings belong to the glob_t and go with globfree(), so they are copied before it. Any
    // failure, no match included, leaves the list empty and ends in the problem below.
    if (status == 0) matched.assign(found.gl_pathv, found.gl_pathv + found.gl_pathc);
    ::globfree(&found);
    std::vector<fs::path> files;
    for (const std::string& m : matched) {
        std::error_code error;
        // Directories and other non-files that match are dropped without a message: "*.out" skips
        // a folder called old.out. A match that can't be looked at counts as not a regular file.
        if (fs::is_regular_file(m, error)) files.push_back(fs::path(m).lexically_normal());
    }
    // Byte order, whatever the locale's collation.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
    if (files.empty())
        problem(where, "no output file matches " + inQuotes(written) + " (looked for " + pattern +
                           "); mend the pattern or name the files one by one");
    return files;
}

// Resolved paths no longer show how they were written, so this is kept beside them for tomlPath.
// An absent key or a value of another type gives false.
bool writtenAbsolute(const toml::table& table, std::string_view key) {
    const auto* text = table.get_as<std::string>(key);
    return text != nullptr && fs::path(text->get()).is_absolute();
}

// All or nothing: a bad item is reported at its own position and the rest are still checked, but
// the list is dropped. For [298.15, -5, 310] there is one problem and out holds 2 of 3 values, so
// the sizes differ and nullopt is returned.
std::optional<std::vector<double>> temperatureList(Checker& check, const toml::array& list) {
    if (list.empty()) {
        check.problem(list.source(), "'temperatures' is empty; give at least one or leave it out");
        return std::nullopt;
    }
    // The command line's cap and words, checked before any value is.
    if (list.size() > kMaxTemperatures) {
        check.problem(list.source(), "'temperatures': more than " +
                                         std::to_string(kMaxTemperatures) + " temperatures");
        return std::nullopt;
    }
    std::vector<double> out;
    for (const toml::node& item : list)
        if (const auto t = check.positive(item, "temperatures")) out.push_back(*t);
    if (out.size() != list.size()) return std::nullopt;
    return out;
}

std::optional<std::vector<double>> temperatureRange(Checker& check, const toml::table& range) {
    check.checkKeys(range, kRangeKeys, {}, "'temperatures'");
    // Missing keys are reported one by one and the present ones are still read, so a table with
    // one key missing and another negative yields both problems in one pass.
    bool complete = true;
    for (std::string_view key : kRangeKeys)
        if (!range.contains(key)) {
            check.problem(range.source(), "'temperatures' needs " + inQuotes(key));
            complete = false;
        }
    const auto from = check.positive(range, "from");
    const auto to = check.positive(range, "to");
    const auto step = check.positive(range, "step");
    if (!complete || !from || !to || !step) return std::nullopt;
    // Equal ends pass this test and go on to the range reader.
    if (*to < *from) {
        check.problem(range.get("to")->source(),
                      "'to' (" + numberText(*to) + ") is below 'from' (" + numberText(*from) + ")");
        return std::nullopt;
    }
    // The command line's and the windows' reader, so that one range gives one list everywhere.
    try {
        // The qualifier is needed: inside the unnamed namespace the bare name finds this helper
        // first and hides the one in kinetra.
        return kinetra::temperatureRange(*from, *to, *step);
    } catch (const TemperatureListError& e) {
        // The refusal becomes a problem at the table's position, so the rest of the project is
        // still walked.
        check.problem(range.source(), "'temperatures': " + std::string(e.what()));
        return std::nullopt;
    }
}

std::optional<std::vector<double>> temperatures(Checker& check, const toml::table& table) {
    const toml::node* node = table.get("temperatures");
    if (node == nullptr) return std::nullopt;
    if (const auto* list = node->as_array()) return temperatureList(check, *list);
    if (const auto* range = node->as_table()) return temperatureRange(check, *range);
    check.problem(node->source(),
                  "'temperatures' must be an array of kelvins or a table {from, to, step}, not " +
                      std::string(typeName(node->type())));
    return std::nullopt;
}

// Follows the same rules as Checker::choice, with the word looked up by optionValue.
std::optional<TunnellingModel> tunnelling(Checker& check, const toml::table& table) {
    const auto text = check.string(table, "tunnelling");
    if (!text) return std::nullopt;
    if (const auto model = optionValue<TunnellingModel>(kTunnellingWords, *text)) return model;
    check.problem(table.get("tunnelling")->source(),
                  "unknown tunnelling " + inQuotes(*text) + "; give " +
                      choiceList(kTunnellingWords,
                                 [](const OptionWord<TunnellingModel>& n) { return n.name; }));
    return std::nullopt;
}

// The name itself is the value kept; it has no enum, so this test against kSolventNames is what
// limits it to known solvents.
std::optional<std::string> solvent(Checker& check, const toml::table& table) {
    auto text = check.string(table, "solvent");
    if (!text) return std::nullopt;
    if (std::find(kSolventNames.begin(), kSolventNames.end(), *text) != kSolventNames.end())
        return text;
    check.problem(table.get("solvent")->source(),
                  "unknown solvent " + inQuotes(*text) + "; give " +
                      choiceList(kSolventNames, [](std::string_view s) { return s; }) +
                      " (matched exactly, case included)");
    return std::nullopt;
}

// Serves [defaults] and each [[step]]. Options that are absent or wrong stay unset, which is how
// stepSettings tells "not given" from a given value. The allowed keys differ between the two
// tables, so the callers run checkKeys themselves.
ProjectOptions readOptions(Checker& check, const toml::table& table) {
    ProjectOptions o;
    o.temperaturesK = temperatures(check, table);
    o.tunnelling = tunnelling(check, table);
    o.qrrho = check.choice<LowModeEntropy>(table, "qrrho", kEntropyWords);
    o.qhEnthalpy = check.choice<LowModeEnthalpy>(table, "qh_enthalpy", kEnthalpyWords);
    o.cutoffPerCm = check.positive(table, "cutoff");
    o.frequencyScale = check.positive(table, "scale");
    o.standardState = check.choice<ScanStandardState>(table, "standard_state", kStandardStateWords);
    o.degeneracy = check.positive(table, "degeneracy");
    o.cage = check.boolean(table, "cage");
    o.diffusion = check.boolean(table, "diffusion");
    o.solvent = solvent(check, table);
    // The two radii and the reaction distance may be 0; cutoff, scale, degeneracy and viscosity
    // must be above it.
    o.radius1Angstrom = check.positive(table, "radius1", true);
    o.radius2Angstrom = check.positive(table, "radius2", true);
    o.reactionDistanceAngstrom = check.positive(table, "reaction_distance", true);
    o.viscosityPaS = check.positive(table, "viscosity");
    return o;
}

// A member's degeneracy: a finite number of 1 or more.
double conformerDegeneracy(Checker& check, const toml::table& table) {
    const toml::node* node = table.get("degeneracy");
    // 1.0 stands both for an absent key and, below, for a refused value whose problem is already
    // recorded. writeConformers leaves a 1.0 out again.
    if (node == nullptr) return 1.0;
    const auto value = check.number(*node, "degeneracy");
    if (!value) return 1.0;
    // Fractions are accepted from 1 up: 1.5 passes, 0.5 does not. The negated form catches NaN
    // too.
    if (!(std::isfinite(*value) && *value >= 1.0)) {
        check.problem(node->source(),
                      "a conformer's 'degeneracy' must be a number of 1 or more "
                      "(2 counts its mirror image), not " +
                          numberText(*value));
        return 1.0;
    }
    return *value;
}

// Builds a member even from a faulty table, so that mistakes in its other keys are reported in the
// same pass.
ProjectConformer conformerTable(Checker& check, const toml::table& table,
                                const std::string& species) {
    check.checkKeys(table, kConformerKeys, {}, "a conformer of species " + inQuotes(species));
    ProjectConformer c;
    // existingFile says nothing of an absent key, so the required one is tested here.
    if (!table.contains("file"))
        check.problem(table.source(),
                      "a conformer of species " + inQuotes(species) + " needs 'file'");
    if (const auto file = check.existingFile(table, "file")) c.file = *file;
    c.job = check.count(table, "job");
    c.energyFile = check.existingFile(table, "energy");
    c.energyJob = check.count(table, "energy_job");
    // Tested on the keys, not on the values read, so an 'energy' that is present but wrong gives
    // its own problem and not this one as well.
    if (table.contains("energy_job") && !table.contains("energy"))
        check.problem(table.get("energy_job")->source(),
                      "'energy_job' needs 'energy', the file it counts in");
    c.degeneracy = conformerDegeneracy(check, table);
    c.fileAbsolute = writtenAbsolute(table, "file");
    c.energyFileAbsolute = writtenAbsolute(table, "energy");
    return c;
}

// One item of 'conformers': a path, a glob of paths, or a table; appended to `out`.
void readConformer(Checker& check, const toml::node& item, const std::string& species,
                   std::vector<ProjectConformer>& out) {
    if (const auto* table = item.as_table()) {
        out.push_back(conformerTable(check, *table, species));
        return;
    }
    const auto* text = item.as_string();
    if (text == nullptr) {
        check.problem(item.source(), "a conformer of species " + inQuotes(species) +
                                         " is a path or a table {file, job, energy, energy_job, "
                                         "degeneracy}, not " +
                                         std::string(typeName(item.type())));
        return;
    }
    const std::string& written = text->get();
    // Taken from the text as written, before it is joined to the folder, and for a glob shared by
    // the files it matches.
    const bool absolute = fs::path(written).is_absolute();
    // Any of these three characters makes the string a pattern. A file whose real name contains
    // one can be given in the table form, where 'file' is not treated as a glob.
    if (written.find_first_of("*?[") == std::string::npos) {
        // The braces fill ProjectConformer by position: file, three unset values for job, energy
        // and energy job, degeneracy 1, then the two absolute flags. A change in the order of its
        // fields must be made here and in the glob case below.
        if (const auto file = check.existingPath(item.source(), "conformers", written))
            out.push_back({*file, std::nullopt, std::nullopt, std::nullopt, 1.0, absolute, false});
        return;
    }
    for (fs::path& file : check.globbed(item.source(), written))
        out.push_back(
            {std::move(file), std::nullopt, std::nullopt, std::nullopt, 1.0, absolute, false});
}

// Reads the members in the order of the list, with a glob's files in the glob's place.
std::vector<ProjectConformer> readConformers(Checker& check, const toml::node& node,
                                             const std::string& species) {
    std::vector<ProjectConformer> out;
    const auto* list = node.as_array();
    if (list == nullptr) {
        check.problem(node.source(), "'conformers' must be an array of paths or tables, not " +
                                         std::string(typeName(node.type())));
        return out;
    }
    if (list->empty()) check.problem(node.source(), "'conformers' is empty; give at least one");
    // Shared by the two size checks. Both return at once, so the message is recorded at most once
    // for a species.
    const auto tooMany = [&] {
        check.problem(node.source(), "species " + inQuotes(species) + " has more than " +
                                         std::to_string(kMaxProjectConformers) +
                                         " conformers; keep the lowest few");
    };
    // Before any item is read, and again as globs add theirs.
    if (list->size() > kMaxProjectConformers) {
        tooMany();
        return out;
    }
    for (const toml::node& item : *list) {
        readConformer(check, item, species, out);
        // Tested after each item, since one glob can add many files. The empty result drops the
        // members read so far, and readSpecies then copies no first member.
        if (out.size() > kMaxProjectConformers) {
            tooMany();
            return {};
        }
    }
    return out;
}

// 'file' or 'conformers', one of them; with conformers the species-level job and energy belong
// to each member.
void checkSpeciesSource(Checker& check, const toml::table& table, const std::string& name) {
    const toml::node* conformers = table.get("conformers");
    // Without 'conformers' the only questions are whether 'file' is there and whether 'ensemble'
    // has members to combine.
    if (conformers == nullptr) {
        if (!table.contains("file"))
            check.problem(table.source(),
                          "species " + inQuotes(name) + " needs 'file' (one job) or 'conformers'");
        if (const toml::node* rule = table.get("ensemble"))
            check.problem(rule->source(), "'ensemble' needs 'conformers', the members it combines");
        return;
    }
    if (table.contains("file"))
        check.problem(conformers->source(), "species " + inQuotes(name) +
                                                " gives both 'file' and 'conformers'; give one "
                                                "job by 'file' or the members by 'conformers'");
    for (std::string_view key : {"job", "energy", "energy_job", "energy_method"})
        if (const toml::node* node = table.get(key))
            check.problem(node->source(), inQuotes(key) + " of species " + inQuotes(name) +
                                              " goes in each conformer's table {file, " +
                                              std::string(key) + "} when it gives 'conformers'");
}

// Fills as much of the species as can be read. It returns a value even after mistakes, so the name
// is known when steps refer to it.
ProjectSpecies readSpecies(Checker& check, std::string name, const toml::node& node) {
    ProjectSpecies s;
    s.name = std::move(name);
    // A species that is not a table still holds its name, so that steps naming it add nothing.
    const auto* table = node.as_table();
    if (table == nullptr) {
        check.problem(node.source(), "species " + inQuotes(s.name) +
                                         " must be a table with 'file', not " +
                                         std::string(typeName(node.type())));
        return s;
    }
    check.checkKeys(*table, kSpeciesKeys, {}, "species " + inQuotes(s.name));
    checkSpeciesSource(check, *table, s.name);
    if (const toml::node* conformers = table->get("conformers")) {
        s.conformers = readConformers(check, *conformers, s.name);
        s.ensemble = check.choice<EnsembleRule>(*table, "ensemble", kEnsembleWords);
        // The first member is copied into the species' own fields, so they name a job in both
        // forms: for members a.out and b.out, s.file is a.out. writeProject tests conformers first
        // and does not write these copies.
        if (!s.conformers.empty()) {
            const ProjectConformer& first = s.conformers.front();
            s.file = first.file;
            s.job = first.job;
            s.energyFile = first.energyFile;
            s.energyJob = first.energyJob;
            s.fileAbsolute = first.fileAbsolute;
            s.energyFileAbsolute = first.energyFileAbsolute;
        }
        return s;
    }
    if (const auto file = check.existingFile(*table, "file")) s.file = *file;
    s.job = check.count(*table, "job");
    s.energyFile = check.existingFile(*table, "energy");
    s.fileAbsolute = writtenAbsolute(*table, "file");
    s.energyFileAbsolute = writtenAbsolute(*table, "energy");
    s.energyJob = check.count(*table, "energy_job");
    if (table->contains("energy_job") && !table->contains("energy"))
        check.problem(table->get("energy_job")->source(),
                      "'energy_job' needs 'energy', the file it counts in");
    // Any string is accepted here; no list of method names is consulted.
    s.energyMethod = check.string(*table, "energy_method");
    if (table->contains("energy_method") && !table->contains("energy"))
        check.problem(table->get("energy_method")->source(),
                      "'energy_method' needs 'energy', the file whose energy it chooses");
    return s;
}

// Species in the file's order: a TOML table keeps its keys sorted.
std::vector<ProjectSpecies> readAllSpecies(Checker& check, const toml::node* node) {
    std::vector<ProjectSpecies> out;
    if (node == nullptr) return out;
    const auto* table = node->as_table();
    if (table == nullptr) {
        check.problem(node->source(), "'species' must be a table of species, not " +
                                          std::string(typeName(node->type())));
        return out;
    }
    // Tested before any species is read, so an oversized project costs one message and no look at
    // the disk.
    if (table->size() > kMaxProjectSpecies) {
        check.problem(node->source(), "more than " + std::to_string(kMaxProjectSpecies) +
                                          " species; split the project");
        return out;
    }
    // Holds pointers into the document's table, which stays unchanged for as long as they are
    // used.
    std::vector<std::pair<const toml::key*, const toml::node*>> entries;
    for (const auto& [key, value] : *table) entries.emplace_back(&key, &value);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const auto& x = a.first->source().begin;
        const auto& y = b.first->source().begin;
        return std::tie(x.line, x.column) < std::tie(y.line, y.column);
    });
    for (const auto& [key, value] : entries)
        out.push_back(readSpecies(check, std::string(key->str()), *value));
    return out;
}

// A species name, checked against the project's species.
std::optional<std::string> speciesName(Checker& check, const toml::node& node, std::string_view key,
                                       const Project& project) {
    const auto* text = node.as_string();
    if (text == nullptr) {
        check.problem(node.source(), inQuotes(key) + " must name species by strings, not " +
                                         std::string(typeName(node.type())));
        return std::nullopt;
    }
    // Needs the index that readDocument builds before the steps. An unknown name is reported but
    // still returned, so the step's lists keep their length and no further problem follows from
    // it.
    if (project.findSpecies(text->get()) == nullptr)
        check.problem(node.source(), "unknown species " + inQuotes(text->get()) + " in " +
                                         inQuotes(key) + "; add a [species." +
                                         tomlKey(text->get()) + "] table");
    return text->get();
}

std::vector<std::string> speciesList(Checker& check, const toml::table& table, std::string_view key,
                                     const Project& project) {
    std::vector<std::string> out;
    const toml::node* node = table.get(key);
    if (node == nullptr) return out;
    const auto* list = node->as_array();
    if (list == nullptr) {
        check.problem(node->source(), inQuotes(key) + " must be an array of species names, not " +
                                          std::string(typeName(node->type())));
        return out;
    }
    // A list that is too long is refused whole, before its names are looked up, so it gives one
    // problem.
    if (list->size() > 2) {
        check.problem(node->source(), inQuotes(key) + " names " + std::to_string(list->size()) +
                                          " species; a step takes at most 2");
        return out;
    }
    // Items that are not strings are reported and left out; the others are kept in order.
    for (const toml::node& item : *list)
        if (auto name = speciesName(check, item, key, project)) out.push_back(*name);
    return out;
}

void checkDiffusion(Checker& check, const Project& project, const ProjectStep& step,
                    const toml::table& table) {
    // The merged settings are tested, not the step's table: a step that sets 'diffusion' passes
    // when [defaults] gives the solvent, and one that sets nothing is reported when [defaults]
    // sets 'diffusion' alone.
    const StepSettings s = stepSettings(project, step);
    if (s.run.diffusion && s.run.solvent.empty() && !s.viscosityPaS)
        check.problem(table.source(), "step " + inQuotes(step.name) +
                                          " sets 'diffusion' without a 'solvent' or 'viscosity' "
                                          "to limit the rate by");
}

ProjectStep readStep(Checker& check, const toml::table& table, const Project& project) {
    check.checkKeys(table, kStepKeys, kOptionKeys, "[[step]]");
    ProjectStep step;
    // 'products' is not in this list: a step may leave it out.
    for (std::string_view key : {"name", "ts", "reactants"})
        if (!table.contains(key)) check.problem(table.source(), "the step needs " + inQuotes(key));
    if (const auto name = check.string(table, "name")) {
        step.name = *name;
        if (name->empty()) check.problem(table.get("name")->source(), "the step's 'name' is empty");
    }
    step.reactants = speciesList(check, table, "reactants", project);
    // The array in the file is tested, not step.reactants, which is also empty after a wrong type
    // or too many names; those have their own message.
    if (const auto* list = table.get_as<toml::array>("reactants"); list && list->empty())
        check.problem(table.get("reactants")->source(), "'reactants' is empty; name 1 or 2");
    if (const toml::node* ts = table.get("ts"))
        if (auto name = speciesName(check, *ts, "ts", project)) step.ts = *name;
    step.products = speciesList(check, table, "products", project);
    // Must come before checkDiffusion, which reads step.options through stepSettings.
    step.options = readOptions(check, table);
    checkDiffusion(check, project, step, table);
    return step;
}

void readSteps(Checker& check, const toml::node* node, Project& project) {
    if (node == nullptr) return;
    const auto* list = node->as_array();
    if (list == nullptr || !list->is_array_of_tables()) {
        check.problem(node->source(),
                      "'step' must be an array of tables, each begun by [[step]]; found " +
                          std::string(typeName(node->type())));
        return;
    }
    if (list->size() > kMaxProjectSteps) {
        check.problem(node->source(), "more than " + std::to_string(kMaxProjectSteps) +
                                          " steps; split the project");
        return;
    }
    // The line on which the first step of each name begins, for the message about a second one.
    std::map<std::string, std::uint32_t, std::less<>> lines;
    for (const toml::node& item : *list) {
        // is_array_of_tables() held above, so each item is a table and as_table() is not null.
        const toml::table& table = *item.as_table();
        ProjectStep step = readStep(check, table, project);
        const auto line = table.source().begin.line;
        // An empty name is left out of the comparison: it was reported in readStep as missing,
        // mistyped or empty, and several nameless steps should not also be called duplicates.
        if (const auto seen = lines.find(step.name); seen != lines.end() && !step.name.empty())
            check.problem(table.get("name")->source(),
                          "a second step named " + inQuotes(step.name) +
                              " (the first begins on line " + std::to_string(seen->second) + ")");
        else
            lines.emplace(step.name, line);
        project.steps.push_back(std::move(step));
    }
}

// A NUL in a key or a string, which would cut a path or a name short wherever it is passed on.
// Nesting is bounded by the parser (256 values deep), so the walk's recursion is too.
void checkNul(Checker& check, const toml::node& node, std::string_view key) {
    // The length is given because a string_view made from "\0" alone would stop at the NUL and be
    // empty, and an empty text is found in every string.
    constexpr std::string_view kNul("\0", 1);
    if (const auto* text = node.as_string()) {
        if (text->get().find(kNul) != std::string::npos)
            check.problem(node.source(), inQuotes(key) +
                                             " holds a NUL character (\\u0000), which would cut "
                                             "it short; remove it");
    } else if (const auto* table = node.as_table()) {
        for (const auto& [name, value] : *table) {
            if (name.str().find(kNul) != std::string_view::npos)
                check.problem(name.source(), "a key holds a NUL character (\\u0000); remove it");
            // The key goes down with the value, and items of an array are reported under the
            // array's key.
            checkNul(check, value, name.str());
        }
    } else if (const auto* list = node.as_array()) {
        for (const toml::node& item : *list) checkNul(check, item, key);
    }
}

Project readDocument(Checker& check, const toml::table& document) {
    // Runs first because existingPath and globbed reject a NUL without a message and count on this
    // walk to have given one.
    checkNul(check, document, "");
    check.checkKeys(document, kTopKeys, {}, "the project");
    Project project;
    if (const toml::node* defaults = document.get("defaults")) {
        if (const auto* table = defaults->as_table()) {
            check.checkKeys(*table, kOptionKeys, {}, "[defaults]");
            project.defaults = readOptions(check, *table);
        } else {
            check.problem(defaults->source(), "'defaults' must be a table, not " +
                                                  std::string(typeName(defaults->type())));
        }
    }
    project.species = readAllSpecies(check, document.get("species"));
    // readSteps looks species up by name, so they are indexed before it; without this, findSpecies
    // would call every species unknown.
    project.indexNames();
    readSteps(check, document.get("step"), project);
    // Covers the absent key; a 'step' of the wrong type is reported by readSteps.
    if (!document.contains("step"))
        check.problem(document.source(), "the project has no step; add one under [[step]]");
    // Indexed again now that the steps are in place, so that findStep works on the returned
    // project.
    project.indexNames();
    return project;
}

// ---- writing -------------------------------------------------------------------------------

// A float as TOML reads it back to the same double: the shortest digits, never an integer.
std::string tomlNumber(double value) {
    std::string text = numberText(value);
    // Digits alone would read back as a TOML integer, so 300 becomes 300.0. A text with a point,
    // an exponent or letters, such as 298.15, 1e+20 or inf, is a float already.
    if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
    return text;
}

// Undoes resolvedPath: with the folder /p, /p/out/a.log is written out/a.log and /q/a.log is
// written ../q/a.log. A path the user wrote as absolute stays absolute.
std::string tomlPath(const fs::path& path, const fs::path& folder, bool absolute) {
    if (absolute) return tomlString(path.generic_string());
    const fs::path relative = path.lexically_relative(folder);
    // lexically_relative gives an empty path when no relative form exists, for instance between an
    // absolute and a relative path; the path itself is then written.
    return tomlString((relative.empty() ? path : relative).generic_string());
}

std::string tomlNames(const std::vector<std::string>& names) {
    std::string text = "[";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + tomlString(names[i]);
    return text + "]";
}

// The counterpart of readOptions. Unset options are not written, so a step that relies on
// [defaults] still does so after a round trip, instead of having today's values fixed in it.
void writeOptions(std::ostringstream& out, const ProjectOptions& o) {
    auto number = [&out](const char* key, const std::optional<double>& v) {
        if (v) out << key << " = " << tomlNumber(*v) << "\n";
    };
    auto name = [&out](const char* key, std::optional<std::string_view> v) {
        if (v) out << key << " = " << tomlString(*v) << "\n";
    };
    // A {from, to, step} table was expanded when it was read, so it comes back as the plain list
    // of its temperatures.
    if (o.temperaturesK) {
        out << "temperatures = [";
        for (std::size_t i = 0; i < o.temperaturesK->size(); ++i)
            out << (i ? ", " : "") << tomlNumber((*o.temperaturesK)[i]);
        out << "]\n";
    }
    if (o.tunnelling)
        name("tunnelling", optionName<TunnellingModel>(kTunnellingWords, *o.tunnelling));
    if (o.qrrho) name("qrrho", optionName<LowModeEntropy>(kEntropyWords, *o.qrrho));
    if (o.qhEnthalpy)
        name("qh_enthalpy", optionName<LowModeEnthalpy>(kEnthalpyWords, *o.qhEnthalpy));
    number("cutoff", o.cutoffPerCm);
    number("scale", o.frequencyScale);
    if (o.standardState)
        name("standard_state",
             optionName<ScanStandardState>(kStandardStateWords, *o.standardState));
    number("degeneracy", o.degeneracy);
    if (o.cage) out << "cage = " << (*o.cage ? "true" : "false") << "\n";
    if (o.diffusion) out << "diffusion = " << (*o.diffusion ? "true" : "false") << "\n";
    if (o.solvent) name("solvent", *o.solvent);
    number("radius1", o.radius1Angstrom);
    number("radius2", o.radius2Angstrom);
    number("reaction_distance", o.reactionDistanceAngstrom);
    number("viscosity", o.viscosityPaS);
}

// Each member as an inline table on its own line, globs written out as the files they matched.
void writeConformers(std::ostringstream& out, const ProjectSpecies& s, const fs::path& folder) {
    out << "conformers = [\n";
    for (const ProjectConformer& c : s.conformers) {
        out << "    { file = " << tomlPath(c.file, folder, c.fileAbsolute);
        if (c.job) out << ", job = " << *c.job;
        if (c.energyFile)
            out << ", energy = " << tomlPath(*c.energyFile, folder, c.energyFileAbsolute);
        if (c.energyJob) out << ", energy_job = " << *c.energyJob;
        // 1 is what conformerDegeneracy gives for an absent key, so leaving it out changes nothing
        // on reading.
        if (c.degeneracy != 1.0) out << ", degeneracy = " << tomlNumber(c.degeneracy);
        out << " },\n";
    }
    out << "]\n";
    if (s.ensemble)
        out << "ensemble = " << tomlString(optionName<EnsembleRule>(kEnsembleWords, *s.ensemble))
            << "\n";
}

fs::path folderOf(const std::string& projectPath) {
    return linkTarget(fs::absolute(fs::path(projectPath))).lexically_normal().parent_path();
}

}  // namespace

// The base class is initialised before the members, so the lambda reads the list through its
// reference before the last line moves it into problems_. The text is the problems joined by
// newlines, with none at the end.
ProjectError::ProjectError(std::vector<std::string> problems)
    : KinetraError([&problems] {
          std::string text;
          for (const auto& p : problems) text += (text.empty() ? "" : "\n") + p;
          return text;
      }()),
      problems_(std::move(problems)) {}

// Must be called again after species or steps change, or the lookups give stale answers. Positions
// are stored instead of pointers, so a copied Project has a valid index of its own. emplace keeps
// the first of two equal names.
void Project::indexNames() {
    speciesIndex.clear();
    stepIndex.clear();
    for (std::size_t i = 0; i < species.size(); ++i) speciesIndex.emplace(species[i].name, i);
    for (std::size_t i = 0; i < steps.size(); ++i) stepIndex.emplace(steps[i].name, i);
}

// Returns nullptr for an unknown name. The pointer goes into the species vector and lasts until
// that vector changes.
const ProjectSpecies* Project::findSpecies(std::string_view name) const {
    const auto it = speciesIndex.find(name);
    return it == speciesIndex.end() ? nullptr : &species[it->second];
}

const ProjectStep* Project::findStep(std::string_view name) const {
    const auto it = stepIndex.find(name);
    return it == stepIndex.end() ? nullptr : &steps[it->second];
}

StepSettings stepSettings(const Project& project, const ProjectStep& step) {
    const ProjectOptions& d = project.defaults;
    const ProjectOptions& o = step.options;
    // Tests whether the option is present, not its value, so cage = false in a step overrides cage
    // = true in [defaults].
    auto pick = [](const auto& own, const auto& fallback) { return own ? own : fallback; };
    StepSettings s;
    s.run.title = step.name;
    s.run.cage = pick(o.cage, d.cage).value_or(s.run.cage);
    s.run.diffusion = pick(o.diffusion, d.diffusion).value_or(s.run.diffusion);
    s.run.solvent = pick(o.solvent, d.solvent).value_or(s.run.solvent);
    s.run.radius1 = pick(o.radius1Angstrom, d.radius1Angstrom).value_or(s.run.radius1);
    s.run.radius2 = pick(o.radius2Angstrom, d.radius2Angstrom).value_or(s.run.radius2);
    s.run.distance =
        pick(o.reactionDistanceAngstrom, d.reactionDistanceAngstrom).value_or(s.run.distance);
    s.run.degeneracy = pick(o.degeneracy, d.degeneracy).value_or(s.run.degeneracy);
    // An empty list means that no temperatures were given; the reader refuses an empty array, so
    // the two can't be confused.
    s.temperaturesK = pick(o.temperaturesK, d.temperaturesK).value_or(std::vector<double>{});
    // Tunnelling, and viscosity below, stay optional: unset tells the caller that neither the step
    // nor [defaults] gave one.
    s.tunnelling = pick(o.tunnelling, d.tunnelling);
    s.thermo.entropy = pick(o.qrrho, d.qrrho).value_or(s.thermo.entropy);
    s.thermo.enthalpy = pick(o.qhEnthalpy, d.qhEnthalpy).value_or(s.thermo.enthalpy);
    s.thermo.cutoffPerCm = pick(o.cutoffPerCm, d.cutoffPerCm).value_or(s.thermo.cutoffPerCm);
    s.thermo.frequencyScale =
        pick(o.frequencyScale, d.frequencyScale).value_or(s.thermo.frequencyScale);
    s.standardState = pick(o.standardState, d.standardState).value_or(s.standardState);
    s.viscosityPaS = pick(o.viscosityPaS, d.viscosityPaS);
    return s;
}

// Returns a project without recorded mistakes or throws ProjectError. The path is used for
// messages and for the base folder; the text itself comes from the caller.
Project parseProject(std::string_view text, const std::string& path) {
    Checker check(path, folderOf(path));
    // Checked on the raw text and refused before the parser sees it. The position is made into a
    // region by hand, with the same begin and end, as problem() reads only the beginning.
    if (const auto where = tooLongDottedKey(text)) {
        const toml::source_position at{where->line, where->column};
        check.problem({at, at, nullptr}, "a dotted key of more than " +
                                             std::to_string(kMaxKeyParts) +
                                             " parts; no key of a project has more than 3");
        throw ProjectError(check.messages());
    }
    toml::table document;
    try {
        document = toml::parse(text, path);
    } catch (const toml::parse_error& e) {
        // After a syntax error there is no document to walk, so this one problem is reported
        // alone.
        check.problem(e.source(), std::string(e.description()));
        throw ProjectError(check.messages());
    }
    Project project = readDocument(check, document);
    // Tested once the whole document has been walked; the partly filled project is dropped here.
    if (check.failed()) throw ProjectError(check.messages());
    return project;
}

Project readProject(const std::string& path) { return parseProject(readProjectText(path), path); }

// Returns the text and leaves the saving to the caller. projectPath is the place the text is meant
// for, since relative paths are worked out from its folder.
std::string writeProject(const Project& project, const std::string& projectPath) {
    const fs::path folder = folderOf(projectPath);
    std::ostringstream out;
    // Left out when no default is set, so a project without defaults doesn't gain an empty table.
    if (project.defaults != ProjectOptions{}) {
        out << "[defaults]\n";
        writeOptions(out, project.defaults);
    }
    for (const auto& s : project.species) {
        // The blank line goes between tables: at position 0 nothing is written yet, so the text
        // doesn't begin with one.
        out << (out.tellp() > 0 ? "\n" : "") << "[species." << tomlKey(s.name) << "]\n";
        // The species' own file and job repeat the first member here; writing them too would give
        // both 'file' and 'conformers', which the reader refuses.
        if (!s.conformers.empty()) {
            writeConformers(out, s, folder);
            continue;
        }
        out << "file = " << tomlPath(s.file, folder, s.fileAbsolute) << "\n";
        if (s.job) out << "job = " << *s.job << "\n";
        if (s.energyFile)
            out << "energy = " << tomlPath(*s.energyFile, folder, s.energyFileAbsolute) << "\n";
        if (s.energyJob) out << "energy_job = " << *s.energyJob << "\n";
        if (s.energyMethod) out << "energy_method = " << tomlString(*s.energyMethod) << "\n";
    }
    for (const auto& step : project.steps) {
        out << (out.tellp() > 0 ? "\n" : "") << "[[step]]\n";
        out << "name = " << tomlString(step.name) << "\n";
        out << "reactants = " << tomlNames(step.reactants) << "\n";
        out << "ts = " << tomlString(step.ts) << "\n";
        // 'products' may be absent, so an empty list is left out; name, reactants and ts are
        // required on reading and are written in any case.
        if (!step.products.empty()) out << "products = " << tomlNames(step.products) << "\n";
        writeOptions(out, step.options);
    }
    return out.str();
}

}  // namespace kinetra
