// SPDX-License-Identifier: MIT
// A project of 10,000 steps over 2,000 species files (links to the real outputs of three steps
// in tests/data, in a temporary folder removed at the end), run as a batch on one thread and on
// every core: wall time, speed-up, peak memory and the share of the steps' time spent reading.
// Consecutive steps share their files, 25 steps to a set, as a study's steps share species.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "project/Batch.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 10000;
constexpr int kSets = 400;  // of 5 species files each: 2,000 files
constexpr const char* kRoles[] = {"r1", "r2", "ts", "p1", "p2"};

// The three real steps whose files every set links to, in the order of kRoles.
constexpr const char* kTemplates[3][5] = {
    {"s1_ch4_freq.out", "s1_nh2_freq.out", "s1_ts1_freq.out", "s1_ch3_freq.out", "s1_nh3_freq.out"},
    {"s2_c2h6_freq.out", "s1_nh2_freq.out", "s2_ts2_freq.out", "s2_c2h5_freq.out",
     "s1_nh3_freq.out"},
    {"s6_nh2_freq.out", "s6_n2h3_freq.out", "s6_ts_triplet_freq.out", "s6_nh_freq.out",
     "s6_n2h4_freq.out"},
};

const fs::path& folder() {
    static const fs::path path =
        fs::temp_directory_path() / ("kinetra-batch-bench-" + std::to_string(getpid()));
    return path;
}

// `temperatures` empty: classic runs.
Project makeProject(const std::string& temperatures) {
    std::string text;
    if (!temperatures.empty()) text += "[defaults]\ntemperatures = " + temperatures + "\n";
    for (int set = 0; set < kSets; ++set)
        for (int r = 0; r < 5; ++r) {
            const std::string name = "set" + std::to_string(set) + "_" + kRoles[r];
            const fs::path link = folder() / (name + ".out");
            if (!fs::exists(link))
                fs::create_symlink(fs::path(KINETRA_TEST_DATA) / kTemplates[set % 3][r], link);
            text += "[species." + name + "]\nfile = \"" + link.filename().string() + "\"\n";
        }
    for (int step = 0; step < kSteps; ++step) {
        const std::string set = "set" + std::to_string(step / (kSteps / kSets)) + "_";
        text += "[[step]]\nname = \"step " + std::to_string(step) + "\"\nreactants = [\"" + set +
                "r1\", \"" + set + "r2\"]\nts = \"" + set + "ts\"\nproducts = [\"" + set +
                "p1\", \"" + set + "p2\"]\n";
    }
    return parseProject(text, (folder() / "bench.toml").string());
}

double maxResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Best wall time by mode and thread count, for the summary.
std::map<std::pair<bool, unsigned>, double>& bestWall() {
    static std::map<std::pair<bool, unsigned>, double> times;
    return times;
}

void batch(benchmark::State& state, bool scan) {
    static const Project classic = makeProject("");
    static const Project scans = makeProject("[298.15, 400.0, 500.0, 1000.0]");
    const Project& project = scan ? scans : classic;
    BatchOptions options;
    options.threads = static_cast<unsigned>(state.range(0));
    BatchTiming timing;
    options.timing = &timing;
    std::size_t failed = 0;
    double best = 1e300;
    for (auto _ : state) {
        const auto results = runBatch(project, options);
        for (const auto& r : results) failed += r.ok() ? 0 : 1;
        best = std::min(best, timing.wallSeconds);
    }
    auto& wall = bestWall()[{scan, options.threads}];
    wall = wall == 0.0 ? best : std::min(wall, best);
    state.counters["steps_per_s"] = benchmark::Counter(kSteps / best);
    state.counters["read_share"] = timing.readSeconds / timing.stepSeconds;
    state.counters["files_read"] = static_cast<double>(timing.filesRead);
    state.counters["peak_files_held"] = static_cast<double>(timing.peakFilesHeld);
    state.counters["maxrss_MiB"] = maxResidentMiB();
    state.counters["failed"] = static_cast<double>(failed);
}

void classicRuns(benchmark::State& state) { batch(state, false); }
void rateScans(benchmark::State& state) { batch(state, true); }

unsigned cores() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace
}  // namespace kinetra

int main(int argc, char** argv) {
    using namespace kinetra;
    fs::create_directories(folder());
    for (auto* b : {benchmark::RegisterBenchmark("batchClassicRuns", classicRuns),
                    benchmark::RegisterBenchmark("batchRateScans", rateScans)}) {
        b->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
        if (cores() > 1) b->Arg(cores());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const bool scan : {false, true}) {
        const auto& times = bestWall();
        const auto one = times.find({scan, 1u});
        const auto all = times.find({scan, cores()});
        if (one == times.end() || all == times.end() || cores() == 1) continue;
        std::printf("%s: %u cores %.3f s, 1 thread %.3f s, speed-up %.2f\n",
                    scan ? "rate scans" : "classic runs", cores(), all->second, one->second,
                    one->second / all->second);
    }
    fs::remove_all(folder());
    return 0;
}
