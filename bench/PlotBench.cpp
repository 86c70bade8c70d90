// SPDX-License-Identifier: MIT
// What drawing costs: a window repaint of each picture, the 300 dpi image of both with and
// without its PNG encoding, and their SVG, for the CH4 + NH2 step. A repaint has to stay well
// under a frame for resizing to feel smooth.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <string>

#include "PlotPictures.h"
#include "kinetics/Diagnostics.h"

namespace kinetra {
namespace {

const PlotRun& s1() {
    static const PlotRun run = [] {
        RunRequest request;
        const auto load = [&request](Role role, const char* name) {
            request[role] = loadSpecies(std::string(KINETRA_TEST_DATA "/") + name);
        };
        load(Role::React1, "s1_ch4_freq.out");
        load(Role::React2, "s1_nh2_freq.out");
        load(Role::TransitionState, "s1_ts1_freq.out");
        load(Role::Product1, "s1_ch3_freq.out");
        load(Role::Product2, "s1_nh3_freq.out");
        request.settings.title = "CH4 + NH2 -> CH3 + NH3";
        const RunOutcome outcome = computeRun(request);
        return plotRun(*outcome.run, speciesNames(displayNames(request)));
    }();
    return run;
}

void repaint(benchmark::State& state, Picture picture) {
    QImage image(940, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPicture(painter, QRectF(0, 0, 940, 600), s1(), picture, {});
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK_CAPTURE(repaint, profile, Picture::Profile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repaint, eckart, Picture::Eckart)->Unit(benchmark::kMillisecond);

void image300Dpi(benchmark::State& state) {
    for (auto _ : state) {
        const QImage image = renderImage(s1(), Picture::Both, {}, exportSize(Picture::Both));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(image300Dpi)->Unit(benchmark::kMillisecond);

void png300Dpi(benchmark::State& state) {
    for (auto _ : state) {
        const QImage image = renderImage(s1(), Picture::Both, {}, exportSize(Picture::Both));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(png300Dpi)->Unit(benchmark::kMillisecond);

void svg(benchmark::State& state) {
    for (auto _ : state) {
        const QByteArray bytes = renderSvg(s1(), Picture::Both, {}, exportSize(Picture::Both));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(svg)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinetra

int main(int argc, char** argv) {
    // Text needs a QGuiApplication; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
