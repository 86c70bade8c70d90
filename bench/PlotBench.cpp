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
#include "kinetics/Ejecucion.h"
#include "read_log_gaussian/read_log_gaussian.h"

namespace kinetra {
namespace {

EstructuraPtr lastJob(const char* name) {
    return read_log_gaussian(std::string(KINETRA_TEST_DATA "/") + name).Estructuras.back();
}

const PlotRun& s1() {
    static const PlotRun run = [] {
        Ejecucion step("CH4 + NH2 -> CH3 + NH3", lastJob("s1_ch4_freq.out"),
                       lastJob("s1_nh2_freq.out"), lastJob("s1_ts1_freq.out"),
                       lastJob("s1_ch3_freq.out"), lastJob("s1_nh3_freq.out"), false, false, "",
                       0.0, 0.0, 0.0, 1.0);
        step.run();
        return plotRun(step, {"s1_ch4_freq.out", "s1_nh2_freq.out", "s1_ts1_freq.out",
                              "s1_ch3_freq.out", "s1_nh3_freq.out"});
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
