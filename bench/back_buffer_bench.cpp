// A whole paint pass as the window runs it after a pointer movement: a
// 6000 × 4000 picture and 1000 text labels and line elements rendered into a
// 1920 × 1080 back buffer, at zoom 100 and 400, beside the same pass without
// elements. The goal is a median of at most 8 ms per pass.
#include "core/image_library.h"
#include "render/back_buffer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int Elements = 1000;

struct Scene {
    Scene() : picture(newdib(6000, 4000, 24, {}, 0)) {
        // A gradient, so the rows differ as in a photograph.
        for (std::int32_t y = 0; y < DibHeight(picture); ++y) {
            std::uint8_t* row = picture.poi + std::int64_t(y) * picture.bytew;
            for (std::int32_t x = 0; x < DibWidth(picture); ++x) {
                row[3 * x] = std::uint8_t(x);
                row[3 * x + 1] = std::uint8_t(y);
                row[3 * x + 2] = std::uint8_t(x + y);
            }
        }
        for (int i = 0; i < Elements; ++i) {
            Telemente* e = document.AppendElement();
            const double x = (i * 37) % 1800;
            const double y = (i * 53) % 1000;
            if (i % 2 == 0) {
                e->typ = elText;
                e->x1 = e->x2 = x;
                e->y1 = e->y2 = y;
                document.SetLabel(static_cast<std::uint32_t>(i), u"Wand 2.40 m");
            } else {
                e->typ = elLine;
                e->x1 = x, e->y1 = y, e->x2 = x + 60, e->y2 = y + 25;
            }
        }
        scale.mas1 = scale.mas2 = 1;
    }
    ~Scene() { FreeDib(picture); }

    dib picture;
    TDocument document;
    TDocument empty;
    Scale scale;
    DrawingSettings settings;
    VertexTotals calc;
    QImage bit;
};

void Pass(benchmark::State& state, bool withElements) {
    static Scene scene;
    const ViewTransform view{static_cast<std::int32_t>(state.range(0)), 0, 0};
    PaintContext ctx{withElements ? scene.document : scene.empty, scene.scale, view, scene.settings,
                     scene.calc};
    for (auto _ : state) {
        RenderBackBuffer(scene.bit, QSize(1920, 1080), ctx, scene.picture);
        benchmark::DoNotOptimize(scene.bit.constBits());
    }
}

void BM_PassWithElements(benchmark::State& state) {
    Pass(state, true);
}
void BM_PassPictureOnlyBaseline(benchmark::State& state) {
    Pass(state, false);
}

BENCHMARK(BM_PassWithElements)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_PassPictureOnlyBaseline)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    // Text needs fonts, and fonts need an application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
