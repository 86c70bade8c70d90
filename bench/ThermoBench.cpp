// SPDX-License-Identifier: MIT
// The thermochemistry of one species over 1,000 temperatures, as a temperature scan asks for it:
// harmonic, and with Grimme's entropy and Head-Gordon's enthalpy on top.

#include <benchmark/benchmark.h>

#include "thermo/Thermochemistry.h"

namespace kinetra {
namespace {

// The transition state of s2_ts2_freq.out (C2H6 + NH2): 26 real modes, one imaginary.
ThermoInput transitionState() {
    ThermoInput input;
    input.frequenciesPerCm = {-1711.7079, 16.5919,   145.1855,  166.8345,  413.9835,  497.3500,
                              760.2698,   769.3872,  886.6211,  945.1929,  1053.1742, 1212.6658,
                              1242.1463,  1316.7350, 1419.8504, 1477.1085, 1479.3953, 1502.9738,
                              1506.8828,  1563.4860, 3036.9678, 3090.1060, 3104.2030, 3125.9976,
                              3166.1402,  3398.3955, 3494.8150};
    input.massAmu = 46.06567;
    input.rotationalTemperaturesK = {1.21269, 0.23122, 0.20926};
    input.spinMultiplicity = 2;
    input.electronicEnergyHartree = -135.60727917616;
    return input;
}

void scan(benchmark::State& state, const ThermoOptions& options) {
    const ThermoInput input = transitionState();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const ThermoConditions at{100.0 + 2.0 * i, 1.0};
            benchmark::DoNotOptimize(computeThermochemistry(input, at, options));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void thermoScanHarmonic(benchmark::State& state) { scan(state, {}); }
BENCHMARK(thermoScanHarmonic)->Unit(benchmark::kMicrosecond);

void thermoScanQuasiHarmonic(benchmark::State& state) {
    ThermoOptions options;
    options.entropy = LowModeEntropy::Grimme;
    options.enthalpy = LowModeEnthalpy::HeadGordon;
    scan(state, options);
}
BENCHMARK(thermoScanQuasiHarmonic)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kinetra

BENCHMARK_MAIN();
