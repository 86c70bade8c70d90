// SPDX-License-Identifier: MIT
#include "project/Batch.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "kinetics/ScanInputs.h"
#include "read/ReadJobs.h"
#include "thermo/JobThermo.h"

namespace kinetra {
namespace {

using Jobs = std::vector<EstructuraPtr>;
using JobsPtr = std::shared_ptr<const Jobs>;
using Clock = std::chrono::steady_clock;

// Clock is steady_clock, so a change of the system time cannot make a duration negative.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The species of a step by role, null for an empty role.
std::array<const ProjectSpecies*, 5> stepSpecies(const Project& project, const ProjectStep& step) {
    // Value-initialised to null pointers, so a role that gets no name below stays null and callers
    // skip it.
    std::array<const ProjectSpecies*, 5> out{};
    // A name list shorter than the role's place leaves that role null: one reactant fills React1
    // and leaves React2 empty.
    auto put = [&](Role role, const std::vector<std::string>& names, std::size_t i) {
        if (i < names.size()) out[roleIndex(role)] = project.findSpecies(names[i]);
    };
    put(Role::React1, step.reactants, 0);
    put(Role::React2, step.reactants, 1);
    out[roleIndex(Role::TransitionState)] = project.findSpecies(step.ts);
    put(Role::Product1, step.products, 0);
    put(Role::Product2, step.products, 1);
    return out;
}

// The project's default temperatures count too, so setting them turns a step without temperatures
// of its own into a scan.
bool isScan(const Project& project, const ProjectStep& step) {
    return step.options.temperaturesK || project.defaults.temperaturesK;
}

// The files a step reads, each once. A classic run takes no energy file (it refuses one).
std::set<std::string> stepFiles(const Project& project, const ProjectStep& step) {
    // Has to hold each path the step will ask FileCache for. runBatch counts one use per step and
    // path, and runStep gives back one per step and path, so a file shared by two roles of one
    // step must count once; the set sees to that.
    std::set<std::string> files;
    const bool scan = isScan(project, step);
    for (const ProjectSpecies* s : stepSpecies(project, step)) {
        if (s == nullptr) continue;
        files.insert(s->file.string());
        if (scan && s->energyFile) files.insert(s->energyFile->string());
        // The conformers' files are read by addEnsemble, in addition to the species' own file,
        // which runScan reads for an ensemble too.
        if (!scan || !s->isEnsemble()) continue;
        for (const ProjectConformer& c : s->conformers) {
            files.insert(c.file.string());
            if (c.energyFile) files.insert(c.energyFile->string());
        }
    }
    return files;
}

// Each file read once, by the first step that asks; the others wait for that read. A file's
// jobs are let go when the last step that needs it is done.
class FileCache {
public:
    // Entries with their use counts exist before the first worker starts; get and release then
    // change them under the mutex.
    FileCache(const std::map<std::string, std::size_t>& uses) {
        for (const auto& [path, count] : uses) entries_[path].uses = count;
    }

    // Throws what readJobs threw, for every step that asks.
    JobsPtr get(const std::string& path, double& readSeconds) {
        // The mutex guards the map and the counters but is not held during a read, so different
        // files can be read at the same time.
        std::unique_lock lock(mutex_);
        Entry& entry = entries_[path];
        // Another step is reading this file or has read it. The shared future is copied under the
        // lock, because the entry may be erased once the lock is gone, and the wait comes after
        // unlocking so that it blocks nobody else. This wait is not added to readSeconds.
        if (entry.started) {
            auto jobs = entry.jobs;
            lock.unlock();
            return jobs.get();
        }
        // Both the flag and the future must be set before unlocking: a second thread that sees
        // started takes the future at once.
        entry.started = true;
        std::promise<JobsPtr> promise;
        entry.jobs = promise.get_future().share();
        auto jobs = entry.jobs;
        // Counts from the start of the read, so files still being read, or whose read failed, are
        // part of the peak.
        peakHeld_ = std::max(peakHeld_, ++held_);
        ++filesRead_;
        lock.unlock();
        const auto start = Clock::now();
        try {
            // A failed read is stored like a result: nobody tries the file again, and get()
            // rethrows the same exception to the reader and to the steps that wait.
            promise.set_value(std::make_shared<const Jobs>(readJobs(path)));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
        // The reference points into the calling thread's own ThreadTiming, so it needs no lock. A
        // failed read counts as well.
        readSeconds += secondsSince(start);
        return jobs.get();
    }

    // Gives back one step's use and drops the entry at the last: with three steps the count goes
    // 3, 2, 1, 0 and the third call erases. A JobsPtr a caller still holds keeps its jobs alive
    // beyond that.
    void release(const std::string& path) {
        std::lock_guard lock(mutex_);
        const auto it = entries_.find(path);
        if (it == entries_.end() || --it->second.uses > 0) return;
        // A step that failed early may never have asked for the file, and then it was never added
        // to held_.
        if (it->second.started) --held_;
        entries_.erase(it);
    }

    // Read without the lock, so call these two after the workers have been joined, as runBatch
    // does.
    std::size_t filesRead() const { return filesRead_; }
    std::size_t peakHeld() const { return peakHeld_; }

private:
    struct Entry {
        // Not valid until started is true.
        std::shared_future<JobsPtr> jobs;
        std::size_t uses = 0;
        bool started = false;
    };
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
    std::size_t held_ = 0;
    std::size_t peakHeld_ = 0;
    std::size_t filesRead_ = 0;
};

// What one worker thread measured.
struct ThreadTiming {
    double readSeconds = 0.0;
    double stepSeconds = 0.0;
};

// Bundles what a step needs on its thread: the project and cache are shared by the workers, while
// timing belongs to one thread alone. All are references, so their owners in runBatch must outlive
// the work.
struct StepContext {
    const Project& project;
    FileCache& cache;
    ThreadTiming& timing;
};

// The error findings as "Role: message [code]", then the run's own error, on one line.
std::string errorText(const std::vector<Finding>& findings, const std::string& more) {
    // Stays empty when there is neither an error finding nor further text; callers test for that
    // and put in a fallback message.
    std::string text;
    for (const Finding& f : findings) {
        if (f.severity != Severity::Error) continue;
        text += text.empty() ? "" : "; ";
        if (f.role) text += std::string(roleLabel(*f.role)) + ": ";
        text += f.message + " [" + f.code + "]";
    }
    if (!more.empty()) text += (text.empty() ? "" : "; ") + more;
    return text;
}

// The refusals come before the first read, so a step that cannot run classically costs no file
// access. What is thrown here ends in runStep, which turns it into the step's error.
void runClassic(StepContext& c, const ProjectStep& step, StepResult& result,
                const StepObserver& observer) {
    const auto species = stepSpecies(c.project, step);
    // The classic run has no place for another job's energy; dropping it would change the
    // numbers behind the user's back.
    for (const ProjectSpecies* s : species)
        if (s != nullptr && s->energyFile)
            throw KinetraError("species '" + s->name +
                               "' gives 'energy', which only a rate scan uses; give the step "
                               "'temperatures' or leave 'energy' out");
    for (const ProjectSpecies* s : species)
        if (s != nullptr && s->isEnsemble())
            throw KinetraError("species '" + s->name + "' is an ensemble of " +
                               std::to_string(s->conformers.size()) +
                               " conformers: give the step temperatures; the classic run takes "
                               "one job per species");
    RunRequest request;
    request.settings = stepSettings(c.project, step).run;
    for (Role role : kRoles) {
        const ProjectSpecies* s = species[roleIndex(role)];
        if (s == nullptr) continue;
        const JobsPtr jobs = c.cache.get(s->file.string(), c.timing.readSeconds);
        request[role] = chooseSpecies(*jobs, s->file.string(), s->job);
        // The classic run reads Gaussian's and ORCA's printed lines; the engine computes the
        // others' (a rate scan), so no step gives numbers of lines another program lacks.
        const SourceProgram program = request[role]->structure->program;
        if (!rowsTake(program))
            throw KinetraError("species '" + s->name + "' is " + std::string(anOutputOf(program)) +
                               ", which only a rate scan computes: give the step 'temperatures' "
                               "(temperatures = [298.15], say)");
    }
    const RunOutcome outcome = computeRun(request);
    result.findings = outcome.findings;
    // StepResult::ok() looks at the error text alone, so a run without a result must leave a text
    // that is not empty.
    if (!outcome.produced()) {
        result.error = errorText(outcome.findings, outcome.error ? outcome.errorMessage : "");
        if (result.error.empty()) result.error = "the run did not complete";
    } else {
        // RunValues is filled by position: the values must follow the order of its fields, since
        // two swapped numbers would still compile.
        const Ejecucion& run = *outcome.run;
        result.run = RunValues{run.temp,     run.Greact,          run.Gact,
                               run.dH_react, run.dHact,           run.Zreact,
                               run.Zact,     run.CalcularTunel.G, run.rateCte};
    }
    // The pointer refers to the run held by the local outcome, so an observer must not keep it
    // after the call.
    if (observer) observer(result, result.ok() ? outcome.run.get() : nullptr);
}

// Does nothing for a species without an energy file. The file goes through the same cache, so one
// that also serves another step or role is not read again.
void takeEnergy(StepContext& c, const ProjectSpecies& s, ScanSpeciesJob& species) {
    if (!s.energyFile) return;
    const std::string file = s.energyFile->string();
    takeEnergyFrom(species, *c.cache.get(file, c.timing.readSeconds), file, s.energyJob,
                   s.energyMethod.value_or(""));
}

// One member's thermochemistry inputs, its energy from its own energy job when it gives one.
ScanConformer loadMember(StepContext& c, Role role, const ProjectConformer& member) {
    const std::string file = member.file.string();
    const JobsPtr held = c.cache.get(file, c.timing.readSeconds);
    ScanConformer out;
    out.file = file;
    out.degeneracy = member.degeneracy;
    out.index = thermoJob(*held, file, member.job);
    out.job = (*held)[out.index];
    // A ThermoError gets the role and the member's file put in front, since an ensemble has
    // several files and the bare message might not tell which one failed. Other exceptions pass
    // unchanged.
    try {
        out.thermo = jobThermo(*out.job);
        if (member.energyFile) {
            const std::string energyFile = member.energyFile->string();
            out.thermo.energy = electronicEnergyOf(*c.cache.get(energyFile, c.timing.readSeconds),
                                                   energyFile, member.energyJob);
            // The energy is kept in two places, so replacing just one would leave the
            // thermochemistry input with the energy of the member's own job.
            out.thermo.input.electronicEnergyHartree = out.thermo.energy.hartree;
        }
    } catch (const ThermoError& e) {
        throw ThermoError(std::string(roleLabel(role)) + " (" + file + "): " + e.what());
    }
    return out;
}

// A role given as conformers, as `scan` builds it.
void addEnsemble(StepContext& c, Role role, const ProjectSpecies& s, ScanRequest& request,
                 std::vector<Finding>& notes) {
    // Members are loaded in the project's order, and one that fails to load throws and so fails
    // the whole step.
    std::vector<ScanConformer> conformers;
    for (const ProjectConformer& member : s.conformers)
        conformers.push_back(loadMember(c, role, member));
    setScanEnsemble(request, role, conformers, s.ensemble.value_or(EnsembleRule::Boltzmann), notes);
}

// Collects one job per role, fills the request from them, lays ensembles over it, adds the
// settings and then scans. Errors arrive in two ways: as exceptions, caught in runStep, and as
// error findings, handled at the end here.
void runScan(StepContext& c, const ProjectStep& step, StepResult& result,
             const StepObserver& observer) {
    const StepSettings settings = stepSettings(c.project, step);
    const auto species = stepSpecies(c.project, step);
    ScanSpeciesJobs jobs;
    for (Role role : kRoles) {
        const ProjectSpecies* s = species[roleIndex(role)];
        if (s == nullptr) continue;
        const std::string file = s->file.string();
        const JobsPtr held = c.cache.get(file, c.timing.readSeconds);
        // Roles without a species keep an empty optional, which tells the later calls that the
        // role is absent.
        ScanSpeciesJob& given = jobs[roleIndex(role)].emplace();
        given.job = (*held)[thermoJob(*held, file, s->job)];
        given.file = file;
        takeEnergy(c, *s, given);
    }
    ScanRequest request;
    // Must come before addEnsemble, which works on the request already filled here and appends to
    // the same notes.
    std::vector<Finding> notes = fillScanSpecies(request, jobs);
    for (Role role : kRoles)
        if (const ProjectSpecies* s = species[roleIndex(role)]; s != nullptr && s->isEnsemble())
            addEnsemble(c, role, *s, request, notes);
    request.degeneracy = settings.run.degeneracy;
    request.temperaturesK = settings.temperaturesK;
    request.standardState = settings.standardState;
    // Has to precede the scale below, which overwrites one member of these options; the other way
    // round this assignment would undo it.
    request.thermoOptions = settings.thermo;
    // As `scan` does: without a scale of the project's, the transition state job's own.
    if (!step.options.frequencyScale && !c.project.defaults.frequencyScale)
        if (const auto scale = transitionStateScale(jobs))
            request.thermoOptions.frequencyScale = *scale;
    request.tunnelling = settings.tunnelling.value_or(TunnellingModel::Eckart);
    if (settings.run.diffusion)
        request.diffusion =
            ScanDiffusion{settings.run.solvent, settings.viscosityPaS, settings.run.radius1,
                          settings.run.radius2, settings.run.distance};
    // With errors in the notes nothing is computed; the empty RateScan has no points and so takes
    // the failure branch below.
    RateScan scan = hasErrors(notes) ? RateScan{} : scanRates(request);
    // As `scan` lists them: the reading's notes first, each finding about a row with its file.
    scan.findings.insert(scan.findings.begin(), notes.begin(), notes.end());
    // Runs after the merge, so that the notes and the scan's own findings both pass through it.
    nameFindingFiles(scan.findings, jobs);
    result.findings = scan.findings;
    // An error finding fails the step even when points were computed; result.scan then stays
    // empty.
    if (hasErrors(scan.findings) || scan.points.empty()) {
        result.error = errorText(scan.findings, "");
        if (result.error.empty()) result.error = "the scan gave no points";
    } else {
        result.scan = std::move(scan);
    }
    if (observer) observer(result, nullptr);
}

// Turns whatever std::exception a step throws into its error text, so that one failed step does
// not stop the others.
StepResult runStep(StepContext& c, std::size_t index, const StepObserver& observer) {
    const ProjectStep& step = c.project.steps[index];
    StepResult result;
    result.step = step.name;
    result.index = index;
    result.scanned = isScan(c.project, step);
    const auto start = Clock::now();
    try {
        if (result.scanned)
            runScan(c, step, result, observer);
        else
            runClassic(c, step, result, observer);
    } catch (const std::exception& e) {
        result.error = e.what();
        // The exception may come after a result was stored, from the observer for instance, and a
        // failed step must not carry one.
        result.run.reset();
        result.scan.reset();
        if (observer) observer(result, nullptr);
    }
    // Done after success and failure alike, and after the observer has run. Skipping it for a
    // failed step would keep the shared files in memory until the batch ends.
    for (const std::string& file : stepFiles(c.project, step)) c.cache.release(file);
    c.timing.stepSeconds += secondsSince(start);
    return result;
}

}  // namespace

// "1/4" gives index 1 and count 4. "4/4", "0/0", "-1/4" and "1/4/2" give nothing, the last because
// the number after the first slash does not reach the end of the text.
std::optional<BatchShard> parseShard(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    auto whole = [](std::string_view part, std::size_t& value) {
        const char* end = part.data() + part.size();
        const auto [ptr, error] = std::from_chars(part.data(), end, value);
        return !part.empty() && error == std::errc() && ptr == end;
    };
    BatchShard shard;
    if (!whole(text.substr(0, slash), shard.index) || !whole(text.substr(slash + 1), shard.count))
        return std::nullopt;
    // Also keeps a zero count away from the modulo in selectSteps.
    if (shard.count == 0 || shard.index >= shard.count) return std::nullopt;
    return shard;
}

std::vector<std::size_t> selectSteps(const Project& project, const BatchOptions& options) {
    // Without names every step starts as chosen. As flags, a step named twice is still run once,
    // and the order of the names does not matter.
    std::vector<bool> named(project.steps.size(), options.steps.empty());
    for (const std::string& given : options.steps) {
        // A step's whole name first, so that a name holding a comma can be chosen.
        if (const auto it = project.stepIndex.find(given); it != project.stepIndex.end()) {
            named[it->second] = true;
            continue;
        }
        // For "a,b" the names start at 0 and 2, then from becomes 4, past the size of 3, and the
        // loop ends. The <= lets a trailing comma yield an empty last name, which is looked up
        // like the others.
        for (std::size_t from = 0; from <= given.size();) {
            const std::size_t comma = std::min(given.find(',', from), given.size());
            const std::string name = given.substr(from, comma - from);
            const auto it = project.stepIndex.find(name);
            if (it == project.stepIndex.end())
                throw BatchSelectionError(
                    "no step named '" + name + "' in the project" +
                    (comma == given.size() && from == 0
                         ? ""
                         : " (read from '" + given +
                               "' split at its commas; a name that holds a comma is given alone)"));
            named[it->second] = true;
            from = comma + 1;
        }
    }
    std::vector<std::size_t> out;
    // The shard goes by the position in the project, not among the named steps. Of five steps, 0/2
    // takes 0, 2 and 4 and 1/2 takes 1 and 3, so the shards never overlap and together cover the
    // choice.
    for (std::size_t i = 0; i < project.steps.size(); ++i)
        if (named[i] && (!options.shard || i % options.shard->count == options.shard->index))
            out.push_back(i);
    return out;
}

// A wrong step name throws from selectSteps, before a thread is started or a file read.
std::vector<StepResult> runBatch(const Project& project, const BatchOptions& options) {
    const auto start = Clock::now();
    const std::vector<std::size_t> chosen = selectSteps(project, options);
    // Counts the chosen steps alone, one use per step and file, to match the releases in runStep;
    // a higher count would keep a file held to the end.
    std::map<std::string, std::size_t> uses;
    for (std::size_t i : chosen)
        for (const std::string& file : stepFiles(project, project.steps[i])) ++uses[file];
    FileCache cache(uses);

    // Sized in advance, so each step writes to its own slot without a lock and the results keep
    // project order whichever thread finishes first.
    std::vector<StepResult> results(chosen.size());
    // hardware_concurrency() may itself return 0, which the clamp raises to 1. Eight threads for
    // three steps become three; with no steps one remains, so that timings[0] exists for work(0).
    unsigned threads = options.threads ? options.threads : std::thread::hardware_concurrency();
    threads = static_cast<unsigned>(
        std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(chosen.size(), 1)));
    std::vector<ThreadTiming> timings(threads);
    // fetch_add hands out each position once, so no two threads run the same step.
    std::atomic<std::size_t> next{0};
    auto work = [&](unsigned t) {
        StepContext context{project, cache, timings[t]};
        // Steps are taken in project order, so files shared by neighbouring steps are let go
        // soon after they are read.
        for (std::size_t i; (i = next.fetch_add(1)) < chosen.size();)
            results[i] = runStep(context, chosen[i], options.observer);
    };
    {
        // The calling thread is worker 0, so one thread fewer is started. The jthreads join at the
        // end of this block, which must come before the timings, the cache counters and the
        // results are read.
        std::vector<std::jthread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, t);
        work(0);
    }
    if (options.timing != nullptr) {
        BatchTiming& timing = *options.timing;
        timing = {};
        // Sums over threads can exceed the wall time: four threads busy for 2 s each give 8 s of
        // steps in about 2 s.
        for (const ThreadTiming& t : timings) {
            timing.readSeconds += t.readSeconds;
            timing.stepSeconds += t.stepSeconds;
        }
        timing.filesRead = cache.filesRead();
        timing.peakFilesHeld = cache.peakHeld();
        timing.wallSeconds = secondsSince(start);
    }
    return results;
}

}  // namespace kinetra
