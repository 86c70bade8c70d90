// SPDX-License-Identifier: MIT
#pragma once
// A window's computation on worker threads, the latest request winning, as ReadWorker.h moves a
// file's read off the UI thread. Each start runs its work on a detached thread that never
// touches a widget; the outcome comes back to the UI thread as a queued call, and only the
// outcome of the latest start reaches the window: one that a newer edit superseded is dropped
// as it arrives. The core computations cannot be stopped halfway, so a superseded thread runs
// to its end; at most kMaxRunning threads run at once, and a start made while that many run
// waits, the newest one only, for one of them to end. When the window goes away the threads
// keep nothing of it but the shared channel, and what they hand over later is dropped.

#include <QObject>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "widgets/Guarded.h"

namespace kinetra {

template <class Result>
class LatestCompute {
public:
    using Work = std::function<Result()>;
    /// Called on the UI thread with the latest start's result, or with what its work threw
    /// (`result` is then default-constructed).
    using Done = std::function<void(Result result, const std::exception_ptr& error)>;

    static constexpr int kMaxRunning = 2;

    explicit LatestCompute(Done done) : done_(std::move(done)) {}
    LatestCompute(const LatestCompute&) = delete;
    LatestCompute& operator=(const LatestCompute&) = delete;
    ~LatestCompute() {
        const std::lock_guard lock(channel_->mutex);
        channel_->receiver = nullptr;
        // receiver_ goes after this body, and with it every hand-over queued to it.
    }

    /// Runs `work` on a worker thread; the results of earlier starts are dropped. Throws
    /// std::system_error when no thread can be started.
    void start(Work work) {
        ++latest_;
        awaited_ = true;
        if (running_ >= kMaxRunning) {
            waiting_ = std::move(work);
            return;
        }
        waiting_.reset();
        launch(std::move(work), latest_);
    }
    /// No result of any start so far reaches the window.
    void drop() {
        ++latest_;
        awaited_ = false;
        waiting_.reset();
    }
    /// The latest start's result has not arrived yet.
    bool busy() const { return awaited_; }
    /// Threads still running, superseded ones included.
    int running() const { return running_; }

private:
    struct Channel {
        std::mutex mutex;
        QObject* receiver = nullptr;  // null once the window has gone
    };
    struct Outcome {
        Result result{};
        std::exception_ptr error;
    };

    void launch(Work work, std::uint64_t generation) {
        std::thread thread([channel = channel_, work = std::move(work), generation, this] {
            auto outcome = std::make_shared<Outcome>();
            try {
                outcome->result = work();
            } catch (...) {
                outcome->error = std::current_exception();
            }
            const std::lock_guard lock(channel->mutex);
            if (channel->receiver)  // `this` lives as long as the receiver does
                QMetaObject::invokeMethod(
                    channel->receiver,
                    [this, generation, outcome] { arrive(generation, std::move(*outcome)); },
                    Qt::QueuedConnection);
        });
        thread.detach();
        ++running_;
    }

    void arrive(std::uint64_t generation, Outcome outcome) {
        --running_;
        if (waiting_ && running_ < kMaxRunning) {
            Work next = std::move(*waiting_);
            waiting_.reset();
            try {
                launch(std::move(next), latest_);
            } catch (...) {  // no thread for the waiting start: its outcome is that failure
                const std::exception_ptr error = std::current_exception();
                awaited_ = false;
                guarded([&] { done_(Result{}, error); });
            }
        }
        if (generation != latest_) return;  // superseded, or dropped
        awaited_ = false;
        guarded([&] { done_(std::move(outcome.result), outcome.error); });
    }

    Done done_;
    std::unique_ptr<QObject> receiver_ = std::make_unique<QObject>();
    std::shared_ptr<Channel> channel_ = [this] {
        auto channel = std::make_shared<Channel>();
        channel->receiver = receiver_.get();
        return channel;
    }();
    std::uint64_t latest_ = 0;
    bool awaited_ = false;
    int running_ = 0;
    std::optional<Work> waiting_;
};

}  // namespace kinetra
