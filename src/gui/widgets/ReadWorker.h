// SPDX-License-Identifier: MIT
#pragma once
// The read of one Gaussian output file on a worker thread. The worker runs the reader and
// nothing else; it hands over one result, the reader or the exception, into state it shares
// with the UI thread. The thread is detached and never touches a widget, so a row or window
// that goes away during a long read is never touched, and nobody waits for the read to stop.

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "read_log_gaussian/read_log_gaussian.h"

namespace kinetra {

using ReaderFactory = std::function<std::unique_ptr<read_log_gaussian>(const std::string&)>;

/// The real reader: reads the whole file, or throws ReadError.
std::unique_ptr<read_log_gaussian> readLogGaussian(const std::string& filename);

/// The one result of a read, written once by the worker and taken by the UI thread.
class ReadHandOver {
public:
    /// True once the result is complete.
    bool ready() const;
    /// Waits up to `grace` for the result; true when it is there.
    bool waitFor(std::chrono::milliseconds grace) const;
    /// The reader, or rethrows what ended the read. Only after ready(); takes the reader.
    std::unique_ptr<read_log_gaussian> take();

    void handOver(std::unique_ptr<read_log_gaussian> reader, std::exception_ptr error);

    /// The UI thread has given the read up: what the worker hands over later is dropped at
    /// once, on the worker's thread. The worker itself cannot be stopped (a FIFO may block it
    /// for ever); it holds nothing but this state, so nobody waits for it.
    void abandon();

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable handed_;
    bool ready_ = false;
    bool abandoned_ = false;
    std::unique_ptr<read_log_gaussian> reader_;
    std::exception_ptr error_;
};

/// Starts the worker: a detached thread that runs `factory(filename)` and hands over what it
/// gives or throws. Throws std::system_error when no thread can be started.
std::shared_ptr<ReadHandOver> readfile(std::string filename, ReaderFactory factory);

}  // namespace kinetra
