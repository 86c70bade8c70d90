// SPDX-License-Identifier: MIT
// Reading large multi-job logs, against grep and wc on the same files.
//
//   read_log_bench [FOLDER] [--real_mb=N] [--generated_mb=N] [--orca_mb=N] [benchmark flags]
//       builds three logs in a temporary folder and times, pair by pair, `grep -c MARKER` (its
//       output to a file; "Initial command:" for Gaussian, "THERMOCHEMISTRY AT" for ORCA),
//       `wc -l` (likewise) and the reader on each:
//       - the real-file log: the real outputs of tests/data end to end, repeated to N MB (300);
//         with FOLDER, every file over 200 kB in it (and its subfolders, by path), end to end
//         until 30 MB, then that ten times;
//       - the generated log: N MB (200) of jobs written here, each an optimisation with
//         orientation tables, SCF cycles, forces and convergence tables at every geometry,
//         population analyses at the first and last, then frequencies and thermochemistry;
//       - the ORCA log: the real ORCA outputs of ../shared/data/orca (beside the checkout), by
//         path, end to end, repeated to N MB (200); left out when that folder is absent.
//       It prints each figure's median and the medians of the ratios, then removes the logs.
//   read_log_bench --make FILE N     writes the tests/data log of at least N MB to FILE
//   read_log_bench --generate FILE N writes the generated log of at least N MB to FILE
//   read_log_bench --make-orca FILE N writes the ORCA log of at least N MB to FILE
//   read_log_bench --read FILE       reads FILE once (either program) and tells its jobs and
//                                    heap per job (for /usr/bin/time -v)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "read/ReadJobs.h"
#include "read_log_gaussian/read_log_gaussian.h"
#include "read_orca/ReadOrca.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMB = 1000 * 1000;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeRepeated(const fs::path& path, const std::string& round, std::uintmax_t bytes) {
    std::ofstream out(path, std::ios::binary);
    for (std::uintmax_t written = 0; written < bytes; written += round.size())
        out.write(round.data(), static_cast<std::streamsize>(round.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Real outputs from tests/data, LF and CR LF, one or two jobs each.
std::string testDataRound() {
    const char* files[] = {
        "s1_ch4_freq.out",
        "s1_nh2_freq.out",
        "s1_ts1_freq.out",
        "s1_ch3_freq.out",
        "s1_nh3_freq.out",
        "scf_one_space_h_cbsqb3.log",
        "windows_build_b2plyp.log",
        "two_jobs_second_single_point.log",
        "crlf_two_jobs_second_single_point.log",
    };
    std::string round;
    for (const char* file : files) round += slurp(fs::path(KINETRA_TEST_DATA) / file);
    return round;
}

// Every file over 200 kB under `folder`, by path, end to end until 30 MB.
std::string folderRound(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.file_size() > 200 * 1000)
            files.push_back(entry.path());
    if (files.empty()) throw std::runtime_error("no file over 200 kB in " + folder.string());
    std::sort(files.begin(), files.end());
    std::string round;
    for (std::size_t i = 0; round.size() < 30 * kMB; ++i) round += slurp(files[i % files.size()]);
    return round;
}

// The ORCA outputs under `folder` (.out and .log), by path, end to end; empty when the folder
// is absent.
std::string orcaRound(const fs::path& folder) {
    std::error_code absent;
    if (!fs::is_directory(folder, absent)) return {};
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() &&
            (entry.path().extension() == ".out" || entry.path().extension() == ".log"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string round;
    for (const fs::path& file : files) round += slurp(file);
    return round;
}

// --- The generated log ------------------------------------------------------------------------

class JobWriter {
public:
    explicit JobWriter(std::string& out) : out_(out) {}

    void job(int atoms, int steps) {
        line(" Entering Gaussian System, Link 0=g16");
        line(" Initial command:");
        line(" /opt/g16/l1.exe \"/scratch/Gau-" + std::to_string(random_() % 90000) + ".inp\"");
        line(" %chk=job" + std::to_string(random_() % 1000) + ".chk");
        frame(" #p opt freq b3lyp/6-31g(d) scf=tight");
        frame(" ts search " + std::to_string(atoms) + " atoms");
        line(" Symbolic Z-matrix:");
        line(" Charge =  0 Multiplicity = 1");
        for (int step = 0; step < steps; ++step) {
            orientation("Input", atoms);
            orientation("Standard", atoms);
            line(" Rotational constants (GHZ):" + number(10, 7) + number(10, 7) + number(10, 7));
            scfCycles();
            // As Gaussian does by default: the full analysis at the first and last geometry.
            if (step == 0 || step == steps - 1) population(atoms);
            forces(atoms);
            convergence();
        }
        frequencies(atoms);
        thermochemistry();
        line(" Normal termination of Gaussian 16 at Mon Dec 14 10:00:00 2026.");
    }

private:
    void line(const std::string& text) {
        out_ += text;
        out_ += '\n';
    }
    void frame(const std::string& text) {
        const std::string rule = " " + std::string(text.size() - 1, '-');
        line(rule);
        line(text);
        line(rule);
    }
    // A number in [-scale, scale] with `decimals` decimals, right-aligned in twelve columns.
    std::string number(double scale, int decimals) {
        char buffer[64];
        const double value = (static_cast<double>(random_() % 2000001) - 1e6) / 1e6 * scale;
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals)
                .ptr;
        const std::string text(buffer, end);
        return text.size() < 12 ? std::string(12 - text.size(), ' ') + text : text;
    }
    void orientation(const std::string& kind, int atoms) {
        line("                         " + kind + " orientation:");
        line(" ---------------------------------------------------------------------");
        line(" Center     Atomic      Atomic             Coordinates (Angstroms)");
        line(" Number     Number       Type             X           Y           Z");
        line(" ---------------------------------------------------------------------");
        for (int a = 1; a <= atoms; ++a)
            line("    " + std::to_string(a) + "          6           0    " + number(4, 6) +
                 number(4, 6) + number(4, 6));
        line(" ---------------------------------------------------------------------");
    }
    void scfCycles() {
        for (int cycle = 1; cycle <= 12; ++cycle) {
            line(" Cycle   " + std::to_string(cycle) + "  Pass 1  IDiag  1:");
            line(" E= " + number(300, 12) + " Delta-E=" + number(0.01, 12) + " Rises=F Damp=F");
            line(" DIIS: error= 1.23D-04 at cycle   " + std::to_string(cycle) + " NSaved=  4.");
        }
        line(" SCF Done:  E(RB3LYP) = " + number(300, 10) + "     A.U. after   12 cycles");
    }
    void population(int atoms) {
        line(" **********************************************************************");
        line("            Population analysis using the SCF density.");
        line(" **********************************************************************");
        const int occupied = atoms * 3;
        for (int i = 0; i < occupied; i += 5) {
            std::string text = " Alpha  occ. eigenvalues --";
            for (int k = i; k < std::min(i + 5, occupied); ++k) text += number(10, 5).substr(2);
            line(text);
        }
        for (int i = 0; i < occupied; i += 5) {
            std::string text = " Alpha virt. eigenvalues --";
            for (int k = i; k < std::min(i + 5, occupied); ++k) text += number(10, 5).substr(2);
            line(text);
        }
        line(" Mulliken charges:");
        for (int a = 1; a <= atoms; ++a) line("     " + std::to_string(a) + "  C" + number(1, 6));
    }
    void forces(int atoms) {
        line(" Center     Atomic                   Forces (Hartrees/Bohr)");
        line(" -------------------------------------------------------------------");
        for (int a = 1; a <= atoms; ++a)
            line("      " + std::to_string(a) + "        6        " + number(0.1, 9) +
                 number(0.1, 9) + number(0.1, 9));
    }
    void convergence() {
        line("         Item               Value     Threshold  Converged?");
        line(" Maximum Force            0.000338     0.000450     YES");
        line(" RMS     Force            0.000094     0.000300     YES");
        line(" Maximum Displacement     0.001839     0.001800     NO ");
        line(" RMS     Displacement     0.000516     0.001200     YES");
        line(" Predicted change in Energy=-1.234567D-07");
        line(" GradGradGradGradGradGradGradGradGradGradGradGradGradGradGradGradGradGrad");
        line(" Leave Link  103 at Mon Dec 14 10:00:00 2026, MaxMem=   268435456 cpu:  0.1");
    }
    void frequencies(int atoms) {
        line(" ******    1 imaginary frequencies (negative Signs) ******");
        for (int mode = 0; mode < 3 * atoms - 6; mode += 3) {
            line(" Frequencies --" + number(3000, 4) + number(3000, 4) + number(3000, 4));
            line(" Red. masses --" + number(10, 4) + number(10, 4) + number(10, 4));
            for (int a = 1; a <= atoms; ++a)
                line("     " + std::to_string(a) + "   6" + number(1, 2) + number(1, 2) +
                     number(1, 2) + number(1, 2) + number(1, 2) + number(1, 2));
        }
    }
    void thermochemistry() {
        line(" -------------------");
        line(" - Thermochemistry -");
        line(" -------------------");
        line(" Temperature   298.150 Kelvin.  Pressure   1.00000 Atm.");
        line(" Zero-point correction=                           0.045678 (Hartree/Particle)");
        line(" Thermal correction to Energy=                    0.049012");
        line(" Thermal correction to Enthalpy=                  0.049956");
        line(" Thermal correction to Gibbs Free Energy=         0.021000");
        line(" Sum of electronic and zero-point Energies=           -116.090000");
        line(" Sum of electronic and thermal Energies=              -116.086956");
        line(" Sum of electronic and thermal Enthalpies=            -116.086000");
        line(" Sum of electronic and thermal Free Energies=         -116.115000");
    }

    std::string& out_;
    std::minstd_rand random_{20261216};
};

void writeGenerated(const fs::path& path, std::uintmax_t bytes) {
    std::ofstream out(path, std::ios::binary);
    std::string text;
    JobWriter writer(text);
    for (std::uintmax_t written = 0, n = 0; written < bytes; ++n) {
        writer.job(6 + static_cast<int>(n % 25), 3 + static_cast<int>(n % 7));
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        written += text.size();
        text.clear();
    }
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// --- Timing -----------------------------------------------------------------------------------

// The temporary folder and what is in it; removed at exit whichever way the program ends.
struct TempFolder {
    fs::path path = fs::temp_directory_path() /
                    ("kinetra-read-log-bench-" + std::to_string(std::random_device{}()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { removeAll(); }
    void removeAll() noexcept {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};
TempFolder* temp = nullptr;

struct Log {
    std::string name;
    fs::path path;
    bool orca = false;
    std::uintmax_t bytes = 0;
    std::vector<double> grep, wc, reader;  // seconds, run by run
};
std::vector<Log> logs;

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Runs `command` through the shell with its output to a file (GNU grep stops at the first
// match when it writes to /dev/null), and gives the seconds and what it printed. The shell
// adds about a millisecond.
double timeShell(const std::string& command, std::string& printed) {
    const fs::path output = temp->path / "output.txt";
    const std::string line = command + " > \"" + output.string() + "\"";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(line.c_str());
    const double elapsed = seconds(std::chrono::steady_clock::now() - start);
    if (status != 0) throw std::runtime_error("failed: " + line);
    printed = slurp(output);
    return elapsed;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<double> ratios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) r.push_back(a[i] / b[i]);
    return r;
}

// One iteration: grep, wc -l and the reader in turn, so that each ratio pairs runs that saw
// the machine alike.
void pairedRuns(benchmark::State& state, Log* log) {
    const std::string file = "\"" + log->path.string() + "\"";
    const std::string marker = log->orca ? "THERMOCHEMISTRY AT" : "Initial command:";
    std::size_t structures = 0;
    std::string printed;
    for (auto _ : state) {
        log->grep.push_back(timeShell("grep -c \"" + marker + "\" " + file, printed));
        const long long matches = std::atoll(printed.c_str());
        log->wc.push_back(timeShell("wc -l < " + file, printed));
        const auto start = std::chrono::steady_clock::now();
        const std::vector<EstructuraPtr> jobs =
            log->orca ? readOrca(log->path.string())
                      : read_log_gaussian(log->path.string()).Estructuras;
        log->reader.push_back(seconds(std::chrono::steady_clock::now() - start));
        structures = jobs.size();
        // Every Gaussian job starts at the marker; an ORCA job may hold several blocks.
        if (!log->orca && matches > static_cast<long long>(structures))
            state.SkipWithError("grep finds more job starts than the reader");
        if (log->orca && matches == 0) state.SkipWithError("no thermochemistry in the ORCA log");
    }
    state.counters["structures"] = static_cast<double>(structures);
    state.counters["reader_x_grep"] = median(ratios(log->reader, log->grep));
    state.counters["wc_x_grep"] = median(ratios(log->wc, log->grep));
}

void printSummary() {
    std::printf("\nmedians (s) and medians of the paired ratios:\n");
    std::printf("%-10s %8s %8s %8s %8s %12s %10s\n", "log", "MB", "grep", "wc -l", "reader",
                "reader/grep", "wc/grep");
    for (const Log& log : logs) {
        const double mb = static_cast<double>(log.bytes) / kMB;
        std::printf("%-10s %8.0f %8.3f %8.3f %8.3f %12.2f %10.2f\n", log.name.c_str(), mb,
                    median(log.grep), median(log.wc), median(log.reader),
                    median(ratios(log.reader, log.grep)), median(ratios(log.wc, log.grep)));
    }
}

constexpr const char* kUsage =
    "read_log_bench [FOLDER] [--real_mb=N] [--generated_mb=N] [--orca_mb=N] [benchmark flags]\n"
    "read_log_bench --make FILE N\n"
    "read_log_bench --generate FILE N\n"
    "read_log_bench --make-orca FILE N\n"
    "read_log_bench --read FILE\n";

int runBenchmarks(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help") std::cout << kUsage << '\n';
    // Flags first: --help ends the program here, before any log is written.
    benchmark::Initialize(&argc, argv);
    std::uintmax_t realMB = 300;
    std::uintmax_t generatedMB = 200;
    std::uintmax_t orcaMB = 200;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--real_mb=", 0) == 0)
            realMB = std::stoull(arg.substr(10));
        else if (arg.rfind("--generated_mb=", 0) == 0)
            generatedMB = std::stoull(arg.substr(15));
        else if (arg.rfind("--orca_mb=", 0) == 0)
            orcaMB = std::stoull(arg.substr(10));
        else if (arg.rfind("--", 0) != 0 && folder.empty())
            folder = arg;
        else
            throw std::runtime_error("unknown argument " + arg + " (see --help)");
    }
    static TempFolder folderOwner;
    temp = &folderOwner;
    std::atexit([] { temp->removeAll(); });

    Log real;
    real.name = folder.empty() ? "tests-data" : "folder";
    real.path = temp->path / "real.log";
    if (folder.empty()) {
        writeRepeated(real.path, testDataRound(), realMB * kMB);
    } else {
        const std::string round = folderRound(folder);
        writeRepeated(real.path, round, 10 * round.size());
    }
    Log generated;
    generated.name = "generated";
    generated.path = temp->path / "generated.log";
    writeGenerated(generated.path, generatedMB * kMB);
    logs = {real, generated};
    if (const std::string round = orcaRound(KINETRA_SHARED_ORCA); !round.empty()) {
        Log orca;
        orca.name = "orca";
        orca.path = temp->path / "orca.out";
        orca.orca = true;
        writeRepeated(orca.path, round, orcaMB * kMB);
        logs.push_back(orca);
    } else {
        std::cout << "no ORCA outputs in " << KINETRA_SHARED_ORCA << ": the ORCA log is left out\n";
    }
    for (Log& log : logs) {
        log.bytes = fs::file_size(log.path);
        std::cout << log.name << " log: " << log.path << ", " << log.bytes / kMB << " MB\n";
        benchmark::RegisterBenchmark(("paired/" + log.name).c_str(), pairedRuns, &log)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
    }
    // One ORCA output and one Gaussian output of similar size, each read whole from the page
    // cache: the two readers' speeds side by side.
    for (const char* name :
         {"orca/orca5.0_optts_two_blocks_two_imaginary.out", "s1_ts1_freq.out"}) {
        const std::string path = std::string(KINETRA_TEST_DATA) + "/" + name;
        benchmark::RegisterBenchmark((std::string("file/") + name).c_str(), [path](benchmark::State&
                                                                                       state) {
            std::size_t jobs = 0;
            for (auto _ : state) jobs = readJobs(path).size();
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                    static_cast<std::int64_t>(fs::file_size(path)));
            state.counters["jobs"] = static_cast<double>(jobs);
        })->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}

int readOnce(const std::string& file) {
#if defined(__GLIBC__)
    const auto heapBefore = mallinfo2().uordblks;
#endif
    const std::vector<EstructuraPtr> jobs = readJobs(file);
    std::cout << file << ": " << jobs.size() << " structures";
#if defined(__GLIBC__)
    if (!jobs.empty())
        std::cout << ", " << (mallinfo2().uordblks - heapBefore) / jobs.size()
                  << " heap bytes per structure";
#endif
    std::cout << '\n';
    return 0;
}

}  // namespace
}  // namespace kinetra

int main(int argc, char** argv) {
    try {
        const std::string first = argc > 1 ? argv[1] : "";
        if (first == "--read" && argc == 3) return kinetra::readOnce(argv[2]);
        if (first == "--make" && argc == 4) {
            kinetra::writeRepeated(argv[2], kinetra::testDataRound(),
                                   std::stoull(argv[3]) * kinetra::kMB);
            return 0;
        }
        if (first == "--make-orca" && argc == 4) {
            const std::string round = kinetra::orcaRound(KINETRA_SHARED_ORCA);
            if (round.empty()) throw std::runtime_error("no ORCA outputs in " KINETRA_SHARED_ORCA);
            kinetra::writeRepeated(argv[2], round, std::stoull(argv[3]) * kinetra::kMB);
            return 0;
        }
        if (first == "--generate" && argc == 4) {
            kinetra::writeGenerated(argv[2], std::stoull(argv[3]) * kinetra::kMB);
            return 0;
        }
        return kinetra::runBenchmarks(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
