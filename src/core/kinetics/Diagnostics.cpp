// SPDX-License-Identifier: MIT
#include "kinetics/Diagnostics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "CK/EckartExact.h"
#include "CK/tst.h"
#include "kinetics/StepChecks.h"
#include "numeric/Checked.h"
#include "text/ListText.h"
#include "text/NumberText.h"
#include "thermo/JobThermo.h"

namespace kinetra {
namespace {

// Turns the jobs of a reaction step, and the run made from them, into findings a user can act on.
// checkRequest judges the input before a run, checkResults looks for results that are not finite
// after one, and explainFailure words an exception that stopped one. The helpers append to a
// shared list and stay silent when they have nothing to say, so an empty list means no finding. A
// NaN value or an empty optional stands for something the job did not print, which is why many
// tests ask for NaN before they compare. Severity separates errors from warnings; no check here
// stops the others.
std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string kcal(double value) { return fixedText(value, 2) + " kcal/mol"; }

// A null `species` leaves the file name empty, as for findings about the settings or an empty row.
Finding finding(Severity severity, std::string code, std::optional<Role> role,
                const Species* species, std::string message) {
    return {severity, std::move(code), role, species ? species->file : std::string(),
            std::move(message)};
}

// "a, b and c"
std::string joined(const std::vector<std::string>& items) { return listText(items, " and "); }

// Either sign is enough: the thermochemistry flag, where unset counts as false, or a finite
// ZPE-corrected energy. It lets transitionStateFrequencies tell a frequency job without an
// imaginary mode from a job that computed no frequencies.
bool hasFrequencyAnalysis(const Estructura& s) {
    return s.iSThermo.getValue().value_or(false) || std::isfinite(s.zpe.getValue());
}

// Gathers what is absent into one finding, so a plain optimisation gives one message that lists
// the lines it lacks and not one message per line. Each item quotes the text to look for in the
// output.
void missingValues(Role role, const Species& species, std::vector<Finding>& out) {
    const Estructura& s = *species.structure;
    std::vector<std::string> missing;
    const auto need = [&](double value, const char* what, const char* line) {
        // Only NaN counts as missing; an infinite value was read from somewhere and passes here.
        if (std::isnan(value)) missing.push_back(std::string(what) + " (line \"" + line + "\")");
    };
    need(s.Thermal_Free_Enthalpies.getValue(), "the free energy",
         "Sum of electronic and thermal Free Energies=");
    need(s.eH_ts.getValue(), "the enthalpy", "Sum of electronic and thermal Enthalpies=");
    need(s.zpe.getValue(), "the ZPE-corrected energy",
         "Sum of electronic and zero-point Energies=");
    // Only Product-1's temperature is read: the run takes it as its own.
    if (role == Role::Product1)
        need(s.temp.getValue(), "the temperature", "Temperature ... Kelvin.");
    if (missing.empty()) return;
    out.push_back(finding(Severity::Error, "missing-value", role, &species,
                          fileName(species.file) + " lacks " + joined(missing) +
                              ": was it a frequency job? Load the output of a frequency "
                              "calculation (freq) for this species."));
}

// Gives at most one finding, from the first case that fits. A count of 2 or 0 is reported as that
// count; no count and no frequency reads as a minimum; a count of 1 with a first frequency of
// 35.20 is reported as not negative; a count of 1 with -512.30 is accepted.
void transitionStateFrequencies(const Species& species, std::vector<Finding>& out) {
    const Estructura& s = *species.structure;
    const double frequency = s.frecNeg.getValue();
    const auto count = s.multFreqs.getValue();
    // With no frequencies at all, "it looks like a minimum" would mislead: checkSpecies has
    // already run missingValues, which names the absent ZPE line.
    if (std::isnan(frequency) && !count && !hasFrequencyAnalysis(s)) return;  // missing-value
    const std::string name = fileName(species.file);
    std::string message;
    // The count is tested before the frequency because a second imaginary mode also leaves the
    // first frequency negative, which the later tests would accept. An absent count falls through
    // to them.
    if (count && *count != 1.0) {
        message = name + " has " + wholeNumberText(static_cast<long long>(*count)) +
                  " imaginary frequencies; a transition state has exactly one. Follow the extra "
                  "modes, reoptimise the saddle point and load its frequency job.";
    } else if (std::isnan(frequency)) {
        message = name +
                  " has no imaginary frequency (no \"1 imaginary frequencies\" line before "
                  "its frequencies): it looks like a minimum, not a transition state. Load the "
                  "frequency job of the transition state.";
    } else if (!(frequency < 0.0)) {
        message = name + " announces one imaginary frequency, but the first frequency is " +
                  fixedText(frequency, 2) +
                  " cm^-1, not negative: the mode is not a real "
                  "saddle point. Reoptimise the transition state.";
    } else {
        // Reached with a negative first frequency and a count of one or none printed: the saddle
        // point is accepted.
        return;
    }
    out.push_back(
        finding(Severity::Error, "ts-imaginary-count", Role::TransitionState, &species, message));
}

// The counterpart of transitionStateFrequencies for reactants and products. It only warns, so the
// finding does not rank with the missing values that are errors.
void minimumFrequencies(Role role, const Species& species, std::vector<Finding>& out) {
    const Estructura& s = *species.structure;
    const double frequency = s.frecNeg.getValue();
    const auto count = s.multFreqs.getValue();
    std::string what;
    // The printed count is preferred because it covers more than the first mode. With a count of 0
    // or none the sign of the first frequency decides, and a NaN frequency compares false and
    // gives no finding.
    if (count && *count > 0.0)
        what = wholeNumberText(static_cast<long long>(*count)) + " imaginary frequencies";
    else if (frequency < 0.0)
        what = "an imaginary frequency (" + fixedText(frequency, 2) + " cm^-1)";
    if (what.empty()) return;
    out.push_back(finding(Severity::Warning, "imaginary-in-minimum", role, &species,
                          fileName(species.file) + " has " + what +
                              ", but a reactant or product "
                              "is a minimum: reoptimise it, or check that it was loaded in the "
                              "right row."));
}

// The lambda takes unsigned char because std::tolower is undefined for a negative value, which a
// plain char holds for bytes above 127 where char is signed.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Names are in lower case because compositeMethod compares them with the words of routeWords,
// which are lowered. An entry in capitals would never match. The list is built once, at the first
// call.
const std::vector<std::string>& compositeMethods() {
    static const std::vector<std::string> names = {
        "cbs-qb3", "cbs-4m", "cbs-apno", "cbs-4", "cbs-q", "cbs-lq", "rocbs-qb3",
        "g1",      "g2",     "g2mp2",    "g3",    "g3mp2", "g3b3",   "g3mp2b3",
        "g4",      "g4mp2",  "w1u",      "w1bd",  "w1ro"};
    return names;
}

// The line each further program ends a finished job with.
std::string_view normalEndLine(SourceProgram program) {
    switch (program) {
    case SourceProgram::QChem: return "Thank you very much for using Q-Chem";
    case SourceProgram::Psi4: return "*** Psi4 exiting successfully";
    case SourceProgram::Molpro: return "Molpro calculation terminated";
    // These two give an empty text, which jobEnd takes as the sign to use its Gaussian wording;
    // ORCA has its own branch there and does not get this far.
    case SourceProgram::Gaussian:
    case SourceProgram::Orca: break;
    }
    return {};
}

// Adds at most one warning, worded for the program that wrote the file, so that the quoted end
// line is one the user can search for. The early returns keep a job from getting a second warning
// in another program's words.
void jobEnd(std::optional<Role> role, const Species& species, std::vector<Finding>& out) {
    if (species.structure->normalTerm.getValue()) return;
    if (species.structure->program == SourceProgram::Orca) {
        out.push_back(finding(Severity::Warning, "abnormal-termination", role, &species,
                              fileName(species.file) +
                                  " does not end with \"ORCA TERMINATED "
                                  "NORMALLY\": the job may have stopped early, so its values may "
                                  "not be final. Check the end of the file."));
        return;
    }
    // The if keeps the text only where it is not empty, so a program added to normalEndLine gets
    // this message without a change here.
    if (const std::string_view end = normalEndLine(species.structure->program); !end.empty()) {
        out.push_back(finding(Severity::Warning, "abnormal-termination", role, &species,
                              "the job in " + fileName(species.file) + " did not end with \"" +
                                  std::string(end) +
                                  "\" (or reported an error): it may have stopped early, so its "
                                  "values may not be final. Check the end of the file."));
        return;
    }
    out.push_back(finding(Severity::Warning, "abnormal-termination", role, &species,
                          "the job in " + fileName(species.file) +
                              " did not end with \"Normal "
                              "termination\": it may have stopped early, so its values may not be "
                              "final. Check the end of the file."));
}

// Warns because the values read are valid numbers but of a lower level than the method's name
// suggests. The name comes back in lower case and is raised for the message: "cbs-qb3" reads
// "CBS-QB3".
void composite(std::optional<Role> role, const Species& species, std::vector<Finding>& out) {
    std::string method = compositeMethod(*species.structure);
    if (method.empty()) return;
    std::transform(method.begin(), method.end(), method.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    out.push_back(finding(Severity::Warning, "composite-method", role, &species,
                          fileName(species.file) + " is a " + method +
                              " compound job: the free "
                              "energy, enthalpy and ZPE the run reads come from its low-level "
                              "frequency step, not from the " +
                              method + " energies."));
}

// Compares each finite temperature with the first one found, in the order of kRoles, and lists
// them all when one differs. Empty rows and jobs without a temperature are passed over, so they
// cannot cause a mismatch; a missing one in Product-1 is for missingValues to report.
void temperatures(const RunRequest& request, std::vector<Finding>& out) {
    std::vector<std::string> seen;
    double first = std::nan("");
    bool differ = false;
    for (Role role : kRoles) {
        const auto s = request.structure(role);
        if (!s || !std::isfinite(s->temp.getValue())) continue;
        const double T = s->temp.getValue();
        if (std::isnan(first)) first = T;
        // The tolerance is half of the last decimal shown: 298.150 and 298.154 differ by 0.004 and
        // count as equal, while 298.15 and 310.00 differ by 11.85 and do not. Once set, the flag
        // stays set.
        differ = differ || std::fabs(T - first) > 0.005;
        seen.push_back(std::string(roleLabel(role)) + " " + fixedText(T, 2) + " K");
    }
    if (!differ) return;
    const auto p1 = request.structure(Role::Product1);
    // The message has to name the temperature the run will really use, even when Product-1 has
    // none and the others disagree.
    const std::string used =
        p1 && std::isfinite(p1->temp.getValue()) ? fixedText(p1->temp.getValue(), 2) + " K" : "nan";
    // Points into the request, so it holds only as long as the request does; null when the row is
    // empty.
    const Species* product1 = request[Role::Product1] ? &*request[Role::Product1] : nullptr;
    out.push_back(finding(Severity::Warning, "temperature-mismatch", Role::Product1, product1,
                          "the species were computed at different temperatures (" + joined(seen) +
                              "); the run uses " + used +
                              ", Product-1's, as it always does, "
                              "while the temperature box shows React-1's. Recompute the "
                              "species at one temperature."));
}

// Product-1 is required, Product-2 is not. Product-2 alone is tested first, as its remedy is to
// move the file and not to load another. With no product and no transition state it says nothing,
// since checkRequest has already reported the missing transition state.
void products(const RunRequest& request, std::vector<Finding>& out) {
    if (request[Role::Product1]) return;
    if (request[Role::Product2]) {
        out.push_back(finding(Severity::Error, "product-2-without-product-1", Role::Product2,
                              &*request[Role::Product2],
                              "Product-2 is loaded but Product-1 is empty: the run takes its "
                              "temperature from Product-1, so every result would be nan. Load "
                              "a single product in the Product-1 row."));
    } else if (request[Role::TransitionState]) {
        out.push_back(finding(Severity::Error, "no-product", Role::Product1, nullptr,
                              "no Product-1: the run takes its temperature from Product-1, so "
                              "every Gibbs energy and the rate constant would be nan. Load the "
                              "product's frequency job in the Product-1 row."));
    }
}

void solvent(const RunRequest& request, std::vector<Finding>& out) {
    if (!request.settings.diffusion) return;
    // NaN is the table's answer for a name it does not hold. With diffusion off the solvent is not
    // looked at, so an odd name there does no harm.
    if (!std::isnan(solventViscosity(request.settings.solvent))) return;
    out.push_back(finding(Severity::Error, "unknown-solvent", std::nullopt, nullptr,
                          "diffusion is on, but the solvent \"" + request.settings.solvent +
                              "\" is not in the viscosity table: choose " + solventChoiceText() +
                              " (written exactly so)."));
}

// A negative length gives a negative diffusion coefficient and a rate that is plainly wrong
// with no fault to show it; 0 stays the empty box's value, which the run explains itself.
void diffusionLengths(const RunRequest& request, std::vector<Finding>& out) {
    if (!request.settings.diffusion) return;
    const std::pair<const char*, double> lengths[] = {
        {"the radius of React-1", request.settings.radius1},
        {"the radius of React-2", request.settings.radius2},
        {"the reaction distance", request.settings.distance}};
    // Each negative length gets its own finding. NaN compares false and passes here;
    // nonFiniteCause names it if it reaches the results.
    for (const auto& [name, value] : lengths)
        if (value < 0.0)
            out.push_back(finding(Severity::Error, "out-of-range", std::nullopt, nullptr,
                                  std::string("diffusion is on, but ") + name + " is " +
                                      numberText(value) +
                                      " Angstrom: a length is above 0. Give both radii and "
                                      "the reaction distance in Angstrom."));
}

// Why a completed run has results that are not numbers, when no input finding said so.
std::string nonFiniteCause(const RunRequest& request, const Ejecucion& run) {
    // Tests run in order and the first that fits is given, so one cause is named even when several
    // hold. The text has to read on from the colon in checkResults and carry no full stop of its
    // own.
    if (!std::isfinite(run.temp)) return "the run's temperature, Product-1's, is not a number";
    if (!std::isfinite(run.frequency_negative))
        return "the transition state's imaginary frequency is missing";
    if (request.settings.diffusion && std::isnan(run.visc()))
        return "the solvent is not in the viscosity table";
    // Lengths are judged only with diffusion on.
    for (double value : {run.radius_1, run.radius_2, run.reaction_distance})
        if (request.settings.diffusion && !std::isfinite(value))
            return "a radius or the reaction distance is not a finite number";
    if (!std::isfinite(run.degeneracy)) return "the degeneracy is not a finite number";
    // The fallback, for when the inputs tested above are all in order and a result is still not
    // finite.
    return "an input lies outside the range the formulas take; check the energies and options";
}

}  // namespace

// Cuts the route into lower-case words at white space and drops its leading mark. "#P
// B3LYP/6-31G(d) Opt Freq" gives "b3lyp/6-31g(d)", "opt" and "freq". An empty route gives no
// words.
std::vector<std::string> routeWords(const Estructura& s) {
    std::vector<std::string> words;
    std::string word;
    // The added space closes the last word, which would otherwise be lost because a word is stored
    // only when white space follows it.
    for (char c : lower(s.route.getValue()) + " ") {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // "#", "#p", "#n", "#t" lead the route; "#b3lyp/..." carries its method on.
    if (!words.empty() && words.front().front() == '#') {
        // "#cbs-qb3" becomes "cbs-qb3", so that compositeMethod can match it, while "#" and "#p"
        // are marks alone and go. Taking front() is sound here because empty words are never
        // stored.
        std::string rest = words.front().substr(1);
        if (rest == "p" || rest == "n" || rest == "t" || rest.empty())
            words.erase(words.begin());
        else
            words.front() = rest;
    }
    return words;
}

// A whole word has to match, so the order of the list does not matter: "g4mp2" is not taken for
// "g4", nor "cbs-qb3" for "cbs-q". The first word of the route that matches wins, and an empty
// text means no composite method.
std::string compositeMethod(const Estructura& s) {
    for (const std::string& word : routeWords(s))
        for (const std::string& name : compositeMethods())
            if (word == name) return name;
    return {};
}

// Labels are gathered before it is known whether the programs differ, because the odd one may come
// last; they are cleared at the end if all agree. An empty result therefore means one program or
// no jobs, and a full one names each loaded role with its program.
std::vector<std::string> mixedPrograms(const std::array<EstructuraPtr, 5>& jobs) {
    std::vector<std::string> seen;
    std::optional<SourceProgram> first;
    bool mixed = false;
    for (Role role : kRoles) {
        // `jobs` must be filled by roleIndex, not by the order of kRoles.
        const EstructuraPtr& job = jobs[roleIndex(role)];
        if (!job) continue;
        if (!first) first = job->program;
        mixed = mixed || job->program != *first;
        seen.push_back(std::string(roleLabel(role)) + " " + std::string(programName(job->program)));
    }
    if (!mixed) seen.clear();
    return seen;
}

// Meant for a job whose composite method compositeMethodOf recognises; otherwise the warning
// stays. It erases by code alone, so the same warning about another species in the list would go
// too.
void dropAnsweredCompositeWarning(std::vector<Finding>& findings, const Estructura& job) {
    if (!compositeMethodOf(job)) return;
    std::erase_if(findings, [](const Finding& f) { return f.code == "composite-method"; });
}

// The checks that need no role and no frequency values, so it also serves a file that stands in no
// row. A species without a structure gives no findings.
std::vector<Finding> checkJob(std::optional<Role> role, const Species& species) {
    std::vector<Finding> out;
    if (!species.structure) return out;
    jobEnd(role, species, out);
    composite(role, species, out);
    return out;
}

// Missing values come first because transitionStateFrequencies relies on them having been
// reported. The role picks one frequency rule: one imaginary mode for a transition state, none for
// the others.
std::vector<Finding> checkSpecies(Role role, const Species& species) {
    std::vector<Finding> out;
    if (!species.structure) return out;
    missingValues(role, species, out);
    if (role == Role::TransitionState)
        transitionStateFrequencies(species, out);
    else
        minimumFrequencies(role, species, out);
    auto job = checkJob(role, species);
    out.insert(out.end(), job.begin(), job.end());
    return out;
}

// Collects findings from all the checks and does not stop at the first error, so the user can mend
// everything in one pass. The order of the calls is the order of the list.
std::vector<Finding> checkRequest(const RunRequest& request) {
    std::vector<Finding> out;
    if (!request[Role::TransitionState]) {
        out.push_back(finding(Severity::Error, "no-transition-state", Role::TransitionState,
                              nullptr,
                              "no transition state is loaded: a run needs one. Load "
                              "the transition state's frequency job in its row."));
    }
    // A project may put a Q-Chem or Psi4 job in a row, for the analysis windows; the classic run
    // reads printed lines that only Gaussian and ORCA print as it wants them.
    for (Role role : kRoles) {
        const auto& species = request[role];
        // A row may be empty or hold a species without a structure; both are passed over before
        // the program is read.
        if (!species || !species->structure || rowsTake(species->structure->program)) continue;
        out.push_back(finding(
            Severity::Error, "classic-run-program", role, &*species,
            fileName(species->file) + " is " +
                std::string(anOutputOf(species->structure->program)) +
                ": the run reads the printed lines of Gaussian and ORCA jobs. Compute this step "
                "in View > Kinetics over temperature, or with kinetra-cli scan or batch with "
                "temperatures."));
    }
    // One set of jobs feeds both the checks of single species and those that compare species, so
    // the two judge the same input.
    const StepJobs jobs = stepJobs(request);
    const auto each = checkEachSpecies(jobs);
    out.insert(out.end(), each.begin(), each.end());
    products(request, out);
    temperatures(request, out);
    // ClassicRun tells the shared checks which path asks; the degeneracy check below gets the same
    // value.
    const auto together = checkSpeciesTogether(jobs, CheckPath::ClassicRun);
    out.insert(out.end(), together.begin(), together.end());
    solvent(request, out);
    diffusionLengths(request, out);
    const auto degeneracy = checkDegeneracy(request.settings.degeneracy, CheckPath::ClassicRun);
    out.insert(out.end(), degeneracy.begin(), degeneracy.end());
    return out;
}

// For a run that finished without an exception. Infinite results count as bad along with NaN. They
// share one finding, because a single bad input, such as the temperature, can spoil several
// results.
std::vector<Finding> checkResults(const RunRequest& request, const Ejecucion& run) {
    const std::pair<const char*, double> results[] = {{"dH reaction", run.dH_react},
                                                      {"dH activation", run.dHact},
                                                      {"dZPE reaction", run.Zreact},
                                                      {"dZPE activation", run.Zact},
                                                      {"G", run.CalcularTunel.G},
                                                      {"Gibbs energy of reaction", run.Greact},
                                                      {"Gibbs energy of activation", run.Gact},
                                                      {"rate constant", run.rateCte}};
    std::vector<std::string> bad;
    for (const auto& [name, value] : results)
        if (!std::isfinite(value)) bad.push_back(std::string(name) + " = " + numberText(value));
    if (bad.empty()) return {};
    return {finding(Severity::Error, "non-finite-result", std::nullopt, nullptr,
                    "the run gave results that are not finite numbers (" + joined(bad) +
                        "): " + nonFiniteCause(request, run) + ".")};
}

namespace {

// Wraps one error as a list, the form explainFailure returns. It has no species at hand, so the
// file name stays empty and the role alone points to the row.
std::vector<Finding> failure(std::string code, std::optional<Role> role, std::string message) {
    return {finding(Severity::Error, std::move(code), role, nullptr, std::move(message))};
}

// The tunnelling stage: the Eckart barrier and what it is built from, judged by the rule the
// exact coefficient and the picture use.
std::vector<Finding> tunnellingFailure(const Ejecucion& run, const std::exception& error) {
    const double forward = run.Zact;
    // The barrier seen from the products. With an activation of 20 and a reaction energy of -5
    // kcal/mol it is 25; with a reaction energy of 22 it is -2, and the Reverse case below
    // applies.
    const double reverse = run.Zact - run.Zreact;
    // The run keeps the imaginary frequency as a negative number; the barrier takes its size.
    const double frequency = std::fabs(run.frequency_negative);
    const std::string levels =
        "(ZPE-corrected energies relative to the reactants: transition state " + kcal(run.Zact) +
        ", products " + kcal(run.Zreact) + ")";
    using Part = BarrierProblem::Part;
    const auto problem = eckartBarrierProblem({forward, reverse, frequency}, run.temp);
    // With no problem found the switch still needs a value. Forward stands in for it, and the test
    // inside that case leaves for the general message at the end.
    switch (problem ? problem->part : Part::Forward) {
    case Part::Frequency:
        return failure("numeric-fault", Role::TransitionState,
                       "the transition state's imaginary frequency is " + numberText(frequency) +
                           " cm^-1: the Eckart barrier needs its curvature. Load a transition "
                           "state with a real imaginary mode.");
    case Part::Temperature:
        return failure("numeric-fault", Role::Product1,
                       "the run's temperature, Product-1's, is " + fixedText(run.temp, 2) +
                           " K: a rate needs a positive temperature.");
    case Part::Forward:
        if (!problem) break;
        return failure("eckart-barrier", Role::TransitionState,
                       "the forward barrier is not positive " + levels +
                           ": the Eckart model cannot be built. Check that the transition state "
                           "belongs to these reactants.");
    // The role is Product-1 here and the transition state for the forward barrier: each finding
    // points to the row whose file most likely does not belong.
    case Part::Reverse:
        return failure("eckart-barrier", Role::Product1,
                       "the reverse barrier is not positive " + levels +
                           ": the products lie at or above the transition state, so the Eckart "
                           "model cannot be built. Check that the products belong to this "
                           "transition state.");
    }
    // Reached when the barrier and the temperature pass the rule but the computation still failed.
    // The message gives the numbers used and the exception's own text, as no single input can be
    // blamed.
    return failure("eckart-barrier", Role::TransitionState,
                   "the Eckart tunnelling coefficient cannot be computed for a forward barrier "
                   "of " +
                       kcal(forward) + ", a reverse barrier of " + kcal(reverse) + ", " +
                       fixedText(frequency, 2) + " cm^-1 and " + numberText(run.temp) + " K (" +
                       error.what() + ").");
}

// Diffusion divides by each radius and by the sum of the two rates.
std::vector<Finding> diffusionFailure(const Ejecucion& run) {
    // An exact comparison is meant: the caller comes here after a division by zero, and a tiny
    // radius is not zero. With none of the three at 0 the message falls back to "an input".
    std::vector<std::string> zero;
    if (run.radius_1 == 0.0) zero.push_back("the radius of React-1");
    if (run.radius_2 == 0.0) zero.push_back("the radius of React-2");
    if (run.reaction_distance == 0.0) zero.push_back("the reaction distance");
    return failure("numeric-fault", std::nullopt,
                   "diffusion is on, but " +
                       (zero.empty() ? std::string("an input") : joined(zero)) +
                       " is 0: give both radii and the reaction distance in Angstrom.");
}

// The names are phrased to follow "in" or stand alone in the last message of explainFailure.
// NotRun and Done are no working stages and share the general name.
std::string_view stageName(Ejecucion::Stage stage) {
    switch (stage) {
    case Ejecucion::Stage::Energies: return "the reaction and activation energies";
    case Ejecucion::Stage::Tunnelling: return "the tunnelling coefficient";
    case Ejecucion::Stage::FreeEnergies: return "the Gibbs energies at 1 M";
    case Ejecucion::Stage::RateConstant: return "the rate constant";
    case Ejecucion::Stage::Diffusion: return "the diffusion limit";
    case Ejecucion::Stage::NotRun:
    case Ejecucion::Stage::Done: break;
    }
    return "the run";
}

}  // namespace

// Picks the message first by the stage the run had reached, then by the type of the exception.
// Stages without a message of their own, and exceptions that do not fit the stage, end in the
// general text at the bottom, so a run that exists always gets exactly one finding.
std::vector<Finding> explainFailure(const RunRequest& request, const Ejecucion* run,
                                    const std::exception& error) {
    if (!run) return {};  // construction fails only without a transition state
    // Null when the exception is of another type; the general message then names the stage without
    // an operation.
    const auto* fault = dynamic_cast<const NumericFault*>(&error);
    switch (run->reached) {
    case Ejecucion::Stage::Tunnelling: return tunnellingFailure(*run, error);
    case Ejecucion::Stage::RateConstant:
        // Only an overflow has this cause: the rate grows exponentially as the activation energy
        // falls, so a very negative one passes the largest double. Other faults here get the
        // general message.
        if (dynamic_cast<const Overflow*>(&error))
            return failure("numeric-fault", Role::TransitionState,
                           "the Gibbs energy of activation, " + kcal(run->Gact) +
                               ", is so far below the reactants that the rate constant "
                               "overflows: check the transition state file.");
        break;
    case Ejecucion::Stage::Diffusion:
        // Both conditions are needed, since diffusionFailure opens by saying that diffusion is on
        // and blames a zero.
        if (dynamic_cast<const DivisionByZero*>(&error) && request.settings.diffusion)
            return diffusionFailure(*run);
        break;
    default: break;
    }
    std::string where = std::string(stageName(run->reached));
    // The operation goes before the stage, so the text runs from the narrow place to the wide one:
    // the operation, then "in the rate constant".
    if (fault && !fault->operation().empty()) where = fault->operationText() + " in " + where;
    return failure("numeric-fault", std::nullopt,
                   std::string("the run failed on a numeric fault (") + error.what() + ": " +
                       where + "): check the energies and options.");
}

}  // namespace kinetra
