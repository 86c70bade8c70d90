// Reading a large multi-job log, against `grep -c "Initial command:"` over the same file.
//
//   read_log_bench [--size_mb=N] [benchmark flags]   builds an N MB log (default 200) from the
//                                                    real outputs in tests/data in a temporary
//                                                    folder, times both, prints the ratio and
//                                                    removes the log
//   read_log_bench --make FILE N                     writes such a log of at least N MB
//   read_log_bench --read FILE                       reads FILE once (for /usr/bin/time -v)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "read_log_gaussian/read_log_gaussian.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;

// Real outputs from tests/data, LF and CR LF, one or two jobs each.
std::string sampleRound() {
    const char* files[] = {
        "s1_ch4_freq.out", "s1_nh2_freq.out", "s1_ts1_freq.out", "s1_ch3_freq.out",
        "s1_nh3_freq.out", "scf_one_space_h_cbsqb3.log", "windows_build_b2plyp.log",
        "two_jobs_second_single_point.log", "crlf_two_jobs_second_single_point.log",
    };
    std::string round;
    for (const char* file : files) {
        std::ifstream in(fs::path(KINETRA_TEST_DATA) / file, std::ios::binary);
        if (!in) throw std::runtime_error(std::string("missing sample output ") + file);
        round.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return round;
}

std::uintmax_t makeLog(const fs::path& path, std::uintmax_t megabytes) {
    const std::string round = sampleRound();
    std::ofstream out(path, std::ios::binary);
    std::uintmax_t written = 0;
    while (written < megabytes * 1024 * 1024) {
        out.write(round.data(), static_cast<std::streamsize>(round.size()));
        written += round.size();
    }
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
    return written;
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Shared {
    fs::path log;
    std::uintmax_t bytes = 0;
    double bestGrepSeconds = std::numeric_limits<double>::infinity();
    double bestReadSeconds = std::numeric_limits<double>::infinity();
};
Shared shared;

// Its output goes through a pipe: GNU grep stops at the first match when it writes to /dev/null.
std::string grepCommand() { return "grep -c \"Initial command:\" \"" + shared.log.string() + "\""; }

// The count grep prints, or -1 when it fails.
long long runGrep(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char line[64] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = pclose(pipe);
    return got && status == 0 ? std::atoll(line) : -1;
}

void grepCount(benchmark::State& state) {
    const std::string command = grepCommand();
    long long jobs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        jobs = runGrep(command);
        shared.bestGrepSeconds =
            std::min(shared.bestGrepSeconds, seconds(std::chrono::steady_clock::now() - start));
        if (jobs < 0) state.SkipWithError("grep failed");
    }
    state.counters["matches"] = static_cast<double>(jobs);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * shared.bytes));
}
BENCHMARK(grepCount)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void readLogGaussian(benchmark::State& state) {
    std::size_t structures = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const read_log_gaussian reader(shared.log.string());
        shared.bestReadSeconds =
            std::min(shared.bestReadSeconds, seconds(std::chrono::steady_clock::now() - start));
        structures = reader.Estructuras.size();
        benchmark::DoNotOptimize(structures);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * shared.bytes));
    state.counters["structures"] = static_cast<double>(structures);
    state.counters["x_grep"] = shared.bestReadSeconds / shared.bestGrepSeconds;
}
BENCHMARK(readLogGaussian)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int readOnce(const std::string& file) {
    const read_log_gaussian reader(file);
    std::cout << file << ": " << reader.lineCounter << " lines, " << reader.Estructuras.size()
              << " structures\n";
    return 0;
}

int runBenchmarks(int argc, char** argv) {
    std::uintmax_t megabytes = 200;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--size_mb=", 0) == 0) megabytes = std::stoull(arg.substr(10));
        else rest.push_back(argv[i]);
    }
    shared.log = fs::temp_directory_path() /
                 ("kinetra-read-log-bench-" + std::to_string(std::random_device{}()) + ".log");
    shared.bytes = makeLog(shared.log, megabytes);
    std::cout << "log: " << shared.log << ", " << shared.bytes / (1024 * 1024) << " MiB\n";
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove(shared.log);
    const double mib = static_cast<double>(shared.bytes) / (1024.0 * 1024.0);
    std::printf("best of 5: reader %.3f s (%.0f MiB/s), %s %.3f s; reader/grep = %.1f\n",
                shared.bestReadSeconds, mib / shared.bestReadSeconds, grepCommand().c_str(),
                shared.bestGrepSeconds, shared.bestReadSeconds / shared.bestGrepSeconds);
    return 0;
}

}  // namespace
}  // namespace kinetra

int main(int argc, char** argv) {
    try {
        const std::string first = argc > 1 ? argv[1] : "";
        if (first == "--read" && argc == 3) return kinetra::readOnce(argv[2]);
        if (first == "--make" && argc == 4) {
            kinetra::makeLog(argv[2], std::stoull(argv[3]));
            return 0;
        }
        return kinetra::runBenchmarks(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
