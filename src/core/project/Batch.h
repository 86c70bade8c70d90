// SPDX-License-Identifier: MIT
#pragma once
// Every step of a project, or a chosen few, run on a pool of threads: each output file read
// once however many steps use it, and let go when no step left needs it. A step without
// temperatures is the classic run (as `kinetra-cli run`), one with them a rate scan.

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error/KinetraError.h"
#include "kinetics/Diagnostics.h"
#include "kinetics/RateScan.h"
#include "project/Project.h"

namespace kinetra {

/// A --steps name the project does not have.
class BatchSelectionError : public KinetraError {
public:
    using KinetraError::KinetraError;
};

/// The steps whose position in the project, counted from 0, leaves `index` when divided by
/// `count`.
struct BatchShard {
    std::size_t index = 0;
    std::size_t count = 1;
};

/// "I/N" with 0 <= I < N; empty for any other text.
std::optional<BatchShard> parseShard(std::string_view text);

/// Where a batch spent its time, summed over the threads.
struct BatchTiming {
    double readSeconds = 0.0;  // inside readJobs
    double stepSeconds = 0.0;  // inside whole steps, reading included
    double wallSeconds = 0.0;
    std::size_t filesRead = 0;
    std::size_t peakFilesHeld = 0;  // the most files whose jobs were held at once
};

/// The classic run's numbers, as `run --json` gives them under results (kcal/mol; k in s^-1 or
/// M^-1 s^-1). NaN where the run had none.
struct RunValues {
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    double temperatureK = kNaN;  // the species' temperature the run took
    double dgRxn = kNaN;         // Greact
    double dgAct = kNaN;         // Gact
    double dhRxn = kNaN;         // dH_react
    double dhAct = kNaN;         // dHact
    double dzpeRxn = kNaN;       // Zreact
    double dzpeAct = kNaN;       // Zact
    double kappa = kNaN;         // CalcularTunel.G
    double k = kNaN;             // rateCte
};

struct StepResult {
    std::string step;               // its name
    std::size_t index = 0;          // its position in the project
    bool scanned = false;           // the step has temperatures
    std::string error;              // empty when the step produced its result
    std::vector<Finding> findings;  // warnings, and errors of a failed step
    std::optional<RunValues> run;   // a classic run that produced its result
    std::optional<RateScan> scan;   // a scan that produced its points

    bool ok() const { return error.empty(); }
};

/// Called on a worker thread once a classic run is done, while its structures are still held:
/// `run` is null unless the step succeeded. Calls for different steps may overlap.
using StepObserver = std::function<void(const StepResult& result, const Ejecucion* run)>;

struct BatchOptions {
    /// Each a step's whole name, or else names separated by commas; empty: every step.
    std::vector<std::string> steps;
    std::optional<BatchShard> shard;
    unsigned threads = 0;           // 0: std::thread::hardware_concurrency()
    BatchTiming* timing = nullptr;  // filled when given
    StepObserver observer;
};

/// The positions of the steps the options choose, in project order; a text of `steps` that is
/// not a step's name is split at its commas. Throws BatchSelectionError for a name the project
/// does not have.
std::vector<std::size_t> selectSteps(const Project& project, const BatchOptions& options);

/// One result per chosen step, in project order whatever the threads. Never throws for what a
/// step does: a read error, a missing job or an error finding fails that step alone.
std::vector<StepResult> runBatch(const Project& project, const BatchOptions& options = {});

}  // namespace kinetra
