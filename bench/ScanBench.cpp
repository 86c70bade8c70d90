// SPDX-License-Identifier: MIT
// The run over 1,000 temperatures on the real step CH4 + NH2 -> CH3 + NH3 (the s1_* files),
// with the exact Eckart coefficient, and the tunnelling models alone over the same range.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "CK/Tunnelling.h"
#include "kinetics/RateScan.h"

namespace kinetra {
namespace {

ThermoInput species(std::vector<double> frequencies, double mass, std::vector<double> theta,
                    int symmetry, int multiplicity, double energy) {
    return {std::move(frequencies), mass,   std::move(theta),       symmetry,
            multiplicity,           energy, MoleculeKind::Nonlinear};
}

// Copied from the files' "Frequencies --", "Molecular mass", "Rotational temperatures",
// "Rotational symmetry number", "Multiplicity" and E(B2PLYPD3) lines.
ScanRequest stepS1(TunnellingModel model) {
    ScanRequest request;
    request[Role::React1] = species({1354.8464, 1354.8464, 1354.8464, 1573.8876, 1573.8876,
                                     3054.0104, 3167.0898, 3167.0898, 3167.0898},
                                    16.03130, {7.62896, 7.62896, 7.62896}, 12, 1, -40.483440787156);
    request[Role::React2] = species({1543.1799, 3377.0186, 3473.4366}, 16.01872,
                                    {34.08083, 18.57706, 12.02330}, 2, 2, -55.853861570394);
    request[Role::TransitionState] =
        species({-1791.1825, 41.1174, 378.7952, 383.5046, 573.7342, 795.4561, 870.5356, 1183.1625,
                 1353.9480, 1427.3515, 1454.7255, 1497.5642, 1571.9055, 3084.9731, 3214.2690,
                 3218.6151, 3403.4795, 3499.7712},
                32.05002, {4.57738, 0.42574, 0.42103}, 1, 2, -96.317425359078);
    request[Role::Product1] =
        species({523.8716, 1427.1749, 1427.1759, 3142.0354, 3323.2745, 3323.2773}, 15.02348,
                {13.83128, 13.83128, 6.91564}, 6, 2, -39.808995872481);
    request[Role::Product2] =
        species({1042.0896, 1683.6896, 1683.6900, 3484.7895, 3613.8934, 3613.8939}, 17.02655,
                {14.39999, 14.39999, 9.05792}, 3, 1, -56.531362466463);
    request.imaginaryFrequencyPerCm = -1791.1825;
    for (int i = 0; i < 1000; ++i) request.temperaturesK.push_back(200.0 + 1.8 * i);
    request.tunnelling = model;
    return request;
}

void scan(benchmark::State& state, TunnellingModel model) {
    const ScanRequest request = stepS1(model);
    for (auto _ : state) benchmark::DoNotOptimize(scanRates(request));
    state.SetItemsProcessed(state.iterations() * 1000);
}

void rateScanEckart(benchmark::State& state) { scan(state, TunnellingModel::Eckart); }
BENCHMARK(rateScanEckart)->Unit(benchmark::kMillisecond);

void rateScanEckart40(benchmark::State& state) { scan(state, TunnellingModel::Eckart40); }
BENCHMARK(rateScanEckart40)->Unit(benchmark::kMillisecond);

void rateScanWigner(benchmark::State& state) { scan(state, TunnellingModel::Wigner); }
BENCHMARK(rateScanWigner)->Unit(benchmark::kMillisecond);

// S1's ZPE-corrected barriers, kcal/mol.
void eckartKappaAlone(benchmark::State& state) {
    const EckartBarrier barrier{12.175, 13.911, 1791.1825};
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(eckartKappa(barrier, 200.0 + 1.8 * i));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(eckartKappaAlone)->Unit(benchmark::kMillisecond);

// The slowest point of the exact coefficient over the inputs the ranges let through: barriers
// from 1e-12 to 1e5 kcal/mol either side, |nu| from 1e-6 to 1e6 cm^-1, T from 1 K to 100,000 K.
// `worst_ms` is the time of the slowest single point; the benchmark's own time is the whole grid.
void eckartWorstCaseInsideTheRanges(benchmark::State& state) {
    const double barriers[] = {1e-12, 1e-9, 1e-6, 1e-3, 0.1, 10.0, 1e3, 1e5};
    const double frequencies[] = {1e-6, 1e-3, 1.0, 100.0, 3000.0, 1e5, 1e6};
    const double temperatures[] = {1.0, 10.0, 300.0, 1e4, 1e5};
    double worstSeconds = 0.0;
    for (auto _ : state)
        for (double forward : barriers)
            for (double reverse : barriers)
                for (double nu : frequencies)
                    for (double T : temperatures) {
                        const auto start = std::chrono::steady_clock::now();
                        benchmark::DoNotOptimize(eckartKappa({forward, reverse, nu}, T));
                        const std::chrono::duration<double> took =
                            std::chrono::steady_clock::now() - start;
                        worstSeconds = std::max(worstSeconds, took.count());
                    }
    state.counters["worst_ms"] = 1e3 * worstSeconds;
}
BENCHMARK(eckartWorstCaseInsideTheRanges)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kinetra

BENCHMARK_MAIN();
