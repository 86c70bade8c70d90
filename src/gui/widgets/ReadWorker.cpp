// SPDX-License-Identifier: MIT
#include "widgets/ReadWorker.h"

#include <thread>

#include "job/ReadError.h"
#include "read/ReadJobs.h"
#include "read_orca/ReadOrca.h"

namespace kinetra {

// Runs a blocking read on a detached thread and passes its one outcome, a reader or an exception,
// through a mutex-guarded state that thread and caller own jointly. readfile returns that state at
// once; the caller polls or waits on it, then takes the result or abandons it.
std::unique_ptr<read_log_gaussian> readLogGaussian(const std::string& filename) {
    const SourceProgram program = detectProgram(filename);
    if (!rowsTake(program)) throw ReadError(rowsRefusal(filename, program));
    if (program == SourceProgram::Orca)
        return std::make_unique<read_log_gaussian>(readOrca(filename), filename);
    return std::make_unique<read_log_gaussian>(filename);
}

bool ReadHandOver::ready() const {
    const std::lock_guard lock(mutex_);
    return ready_;
}

bool ReadHandOver::waitFor(std::chrono::milliseconds grace) const {
    std::unique_lock lock(mutex_);
    // The predicate is checked under the lock, so a result handed over before the wait returns at
    // once.
    return handed_.wait_for(lock, grace, [this] { return ready_; });
}

std::unique_ptr<read_log_gaussian> ReadHandOver::take() {
    const std::lock_guard lock(mutex_);
    // The error stays stored, so a further call rethrows it; the reader is moved out, so a second
    // call gives null.
    if (error_) std::rethrow_exception(error_);
    return std::move(reader_);
}

void ReadHandOver::handOver(std::unique_ptr<read_log_gaussian> reader, std::exception_ptr error) {
    {
        const std::lock_guard lock(mutex_);
        if (!abandoned_) {
            reader_ = std::move(reader);
            error_ = std::move(error);
        }
        ready_ = true;
    }
    handed_.notify_all();
    // An abandoned result (`reader` still holds it) is freed here, off the UI thread.
}

void ReadHandOver::abandon() {
    std::unique_ptr<read_log_gaussian> dropped;  // a result already there, freed after unlocking
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
    dropped = std::move(reader_);
    error_ = nullptr;
}

std::shared_ptr<ReadHandOver> readfile(std::string filename, ReaderFactory factory) {
    auto state = std::make_shared<ReadHandOver>();
    // The captured pointer keeps the state alive even after the caller drops its own.
    std::thread([state, filename = std::move(filename), factory = std::move(factory)] {
        std::unique_ptr<read_log_gaussian> reader;
        std::exception_ptr error;
        // An exception leaving a thread's function would end the program.
        try {
            reader = factory(filename);
        } catch (...) {
            error = std::current_exception();
        }
        state->handOver(std::move(reader), std::move(error));
    }).detach();
    return state;
}

}  // namespace kinetra
