// SPDX-License-Identifier: MIT
#include "kinetics/RunRequest.h"

#include <algorithm>
#include <filesystem>

#include "job/ReadError.h"
#include "kinetics/Diagnostics.h"
#include "read/ReadJobs.h"
#include "read_log_gaussian/read_log_gaussian.h"

namespace kinetra {
namespace {

// Turns the file and job chosen for each role into a species, and a filled request into a finished
// run with its findings. Loading goes from the program check through readJobs to chooseSpecies,
// which throws JobNotFound when the wanted job does not exist. computeRun then checks the request,
// builds and runs it, and ends with either an explained failure or checked results. Exceptions
// from building and running are kept in the outcome, while those from loading pass out to the
// caller.
std::string jobCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " job" : " jobs");
}

// Path components, file name first.
std::vector<std::string> componentsFromEnd(const std::string& file) {
    std::vector<std::string> parts;
    for (const auto& part : std::filesystem::path(file).lexically_normal())
        if (!part.empty() && part != "/") parts.push_back(part.string());
    std::reverse(parts.begin(), parts.end());
    return parts;
}

// Joins the last `count` components back in path order. The parts are stored file name first, so
// the index runs downwards: {"a.log", "x", "home"} with count 2 gives "x/a.log". A count beyond
// the path gives the whole path.
std::string tail(const std::vector<std::string>& parts, std::size_t count) {
    std::string text;
    for (std::size_t i = std::min(count, parts.size()); i-- > 0;)
        text += parts[i] + (i > 0 ? "/" : "");
    return text;
}

}  // namespace

std::string_view roleLabel(Role role) {
    switch (role) {
    case Role::React1: return "React-1";
    case Role::React2: return "React-2";
    case Role::TransitionState: return "Transition state";
    case Role::Product1: return "Product-1";
    case Role::Product2: return "Product-2";
    }
    // Reached only by a value outside the five enumerators.
    return "";
}

EstructuraPtr RunRequest::structure(Role role) const {
    const auto& s = (*this)[role];
    return s ? s->structure : nullptr;
}

std::size_t defaultJob(const std::vector<EstructuraPtr>& jobs, const std::string& file) {
    if (jobs.empty()) throw JobNotFound(file + ": no job found (no \"Initial command:\" line)");
    return jobs.size() - 1;
}

Species chooseSpecies(const std::vector<EstructuraPtr>& jobs, const std::string& file,
                      std::optional<std::size_t> job) {
    // A job given by number skips defaultJob, so for a file without jobs the range check below is
    // what refuses it: job 0 of 0 jobs throws.
    const std::size_t chosen = job ? *job : defaultJob(jobs, file);
    if (chosen >= jobs.size()) {
        throw JobNotFound(file + ": no job " + std::to_string(chosen) + " (the file holds " +
                          jobCount(jobs.size()) + ", counted from 0)");
    }
    return {jobs[chosen], file, chosen};
}

Species loadSpecies(const std::string& file, std::optional<std::size_t> job) {
    // The classic run reads the printed thermochemistry lines of Gaussian and ORCA jobs alone.
    if (const SourceProgram program = detectProgram(file); !rowsTake(program))
        throw ReadError(rowsRefusal(file, program));
    return chooseSpecies(readJobs(file), file, job);
}

std::array<std::string, 5> displayNames(const RunRequest& request) {
    // An empty role keeps an empty component list, and both loops below skip it.
    std::array<std::vector<std::string>, 5> parts;
    for (Role role : kRoles)
        if (request[role]) parts[roleIndex(role)] = componentsFromEnd(request[role]->file);
    std::array<std::string, 5> names;
    for (Role role : kRoles) {
        const std::size_t i = roleIndex(role);
        if (!request[role]) continue;
        // Grow the tail until no species of another path shares it.
        std::size_t count = 1;
        for (Role other : kRoles) {
            const std::size_t j = roleIndex(other);
            if (!request[other] || parts[j] == parts[i]) continue;
            // The count only grows, and two tails that differ still differ when lengthened, so
            // roles compared earlier stay told apart. For "a/x.log" and "b/x.log" the tails match
            // at 1 and differ at 2. The size limit ends the loop when this path is itself the tail
            // of the other.
            while (count < parts[i].size() && tail(parts[i], count) == tail(parts[j], count))
                ++count;
        }
        names[i] = tail(parts[i], count);
        for (Role other : kRoles) {
            if (request[other] && parts[roleIndex(other)] == parts[i] &&
                request[other]->job != request[role]->job) {
                // Two roles with the same path and the same job get no suffix and share one name.
                names[i] += ":" + std::to_string(request[role]->job);
                break;
            }
        }
    }
    return names;
}

std::unique_ptr<Ejecucion> makeRun(const RunRequest& request) {
    const RunSettings& o = request.settings;
    return std::make_unique<Ejecucion>(
        o.title, request.structure(Role::React1), request.structure(Role::React2),
        request.structure(Role::TransitionState), request.structure(Role::Product1),
        request.structure(Role::Product2), o.cage, o.diffusion, o.solvent, o.radius1, o.radius2,
        o.distance, o.degeneracy, o.printData);
}

RunOutcome computeRun(const RunRequest& request) {
    RunOutcome outcome;
    // Errors found here do not stop the run from being tried, but they make produced() false even
    // when it completes.
    outcome.findings = checkRequest(request);
    try {
        outcome.run = makeRun(request);
        // Inside the same try as the construction: if makeRun threw, outcome.run is still null,
        // and explainFailure receives that null.
        outcome.run->run();
    } catch (const std::exception& e) {
        outcome.error = std::current_exception();
        outcome.errorMessage = e.what();
        auto why = explainFailure(request, outcome.run.get(), e);
        outcome.findings.insert(outcome.findings.end(), why.begin(), why.end());
        return outcome;
    }
    // The results are checked only when the request itself raised no error.
    if (!hasErrors(outcome.findings)) {
        auto bad = checkResults(request, *outcome.run);
        outcome.findings.insert(outcome.findings.end(), bad.begin(), bad.end());
    }
    return outcome;
}

}  // namespace kinetra
