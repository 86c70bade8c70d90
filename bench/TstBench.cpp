// SPDX-License-Identifier: MIT
// One Eckart evaluation, one whole run of the worked example with and without its diagnostics,
// and what its pictures compute.

#include <benchmark/benchmark.h>

#include <memory>

#include "CK/tst.h"
#include "kinetics/Diagnostics.h"
#include "report/EckartPicture.h"

namespace kinetra {
namespace {

// Stands in for reading a log: the value counts as read because _Found is set along with it, so a
// field left out of these helpers keeps whatever a new Estructura holds.
void setFound(AtributoGeneric& recogniser, double value) {
    recogniser._Value = value;
    recogniser._Found = true;
}

// Fills the three energies and nothing else; a temperature or imaginary frequency has to be set by
// the caller, as workedExampleRequest does for product1 and the transition state.
EstructuraPtr species(double zpe, double enthalpy, double freeEnergy) {
    auto structure = std::make_shared<Estructura>();
    setFound(structure->zpe, zpe);
    setFound(structure->eH_ts, enthalpy);
    setFound(structure->Thermal_Free_Enthalpies, freeEnergy);
    return structure;
}

void tstCalculate(benchmark::State& state) {
    tst calculator;
    for (auto _ : state) {
        calculator.calculate(-5.0, 10.0, 1500.0, 298.15);
        // Keeps the result observable, so the optimiser can't drop the calculation being timed.
        benchmark::DoNotOptimize(calculator.G);
    }
}
BENCHMARK(tstCalculate);

// Per energy, the reactants' sum is the zero of the profile. For zpe it is -40.4 - 75.7 = -116.1,
// so the transition state at -116.09 lies 0.01 above it and the products, -40.41 - 75.7005 =
// -116.1105, lie 0.0105 below.
RunRequest workedExampleRequest() {
    auto ts = std::make_shared<Estructura>();
    setFound(ts->zpe, -116.09);
    setFound(ts->eH_ts, -116.086);
    setFound(ts->Thermal_Free_Enthalpies, -116.115);
    setFound(ts->frecNeg, -1500.0);
    auto product1 = std::make_shared<Estructura>();
    setFound(product1->zpe, -40.41);
    setFound(product1->eH_ts, -40.405);
    setFound(product1->Thermal_Free_Enthalpies, -40.43);
    setFound(product1->temp, 298.15);
    RunRequest request;
    request[Role::React1] = Species{species(-40.4, -40.395, -40.42), "r1.log", 0};
    request[Role::React2] = Species{species(-75.7, -75.695, -75.715), "r2.log", 0};
    request[Role::TransitionState] = Species{ts, "ts.log", 0};
    request[Role::Product1] = Species{product1, "p1.log", 0};
    request[Role::Product2] = Species{species(-75.7005, -75.696, -75.716), "p2.log", 0};
    request.settings = {"Title", true, true, "Water", 2.0, 3.0, 5.0, 1.0, false};
    return request;
}

// Runs once before returning, so the callers start from an object that already holds results.
std::unique_ptr<Ejecucion> workedExample() {
    auto run = makeRun(workedExampleRequest());
    run->run();
    return run;
}

// Times repeated run() calls on one object; building it and its first run stay outside the loop.
void ejecucionRun(benchmark::State& state) {
    const auto run = workedExample();
    for (auto _ : state) {
        run->run();
        benchmark::DoNotOptimize(run->rateCte);
    }
}
BENCHMARK(ejecucionRun);

// What the run button and kinetra-cli do: check the inputs, build, run, check the results.
void computeRunWithDiagnostics(benchmark::State& state) {
    // Built once outside the loop, so the timing covers computeRun and the release of its outcome,
    // not the making of the inputs.
    const RunRequest request = workedExampleRequest();
    for (auto _ : state) {
        const RunOutcome outcome = computeRun(request);
        benchmark::DoNotOptimize(outcome.run->rateCte);
    }
}
BENCHMARK(computeRunWithDiagnostics);

// The Eckart picture of a run with the three curves at the points a window draws.
void eckartPictureCurves(benchmark::State& state) {
    // One finished run serves all iterations, while the picture is constructed anew in each, so
    // its construction is part of the time.
    const auto example = workedExample();
    const Ejecucion& run = *example;
    const int points = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const EckartPicture picture(run);
        benchmark::DoNotOptimize(picture.barrierCurve(points));
        benchmark::DoNotOptimize(picture.transmissionCurve(points));
        benchmark::DoNotOptimize(picture.integrandCurve(points));
    }
}
// Registers two benchmarks, which receive 400 and 4000 through state.range(0).
BENCHMARK(eckartPictureCurves)->Arg(400)->Arg(4000);

}  // namespace
}  // namespace kinetra
