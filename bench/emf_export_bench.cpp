// The EMF export of 1000 ellipses and 1000 cubic curves (goal: well under
// 50 ms): drawn onto the metafile canvas and finished into the file's bytes,
// beside the same drawing onto the recording canvas as the baseline.
#include "render/emf_canvas.h"
#include "render/emf_export.h"
#include "render/recording_canvas.h"

#include <benchmark/benchmark.h>

namespace {

void Fill(TDocument& document) {
    for (int i = 0; i < 1000; ++i) {
        const double x = (i % 40) * 500 + (i % 7) * 3.25, y = (i / 40) * 800 + (i % 11) * 1.5;
        Telemente* e = document.AppendElement();
        e->typ = elCircle;
        e->x1 = x, e->y1 = y, e->x2 = x + 50 + (i * 37) % 950, e->y2 = y + 40 + (i * 53) % 700;
        Telemente* c = document.AppendElement();
        c->typ = elCubicCurve;
        c->nr = i % 5;
        c->closed = i % 5 == 4;
        c->x1 = x, c->y1 = y + 400, c->x2 = x + 300, c->y2 = y + 420;
        c->x3 = x + 80, c->y3 = y + 200, c->x4 = x + 220, c->y4 = y + 650;
    }
}

void BM_EmfExport(benchmark::State& state) {
    TDocument document;
    Fill(document);
    const DrawingSettings settings;
    qsizetype bytes = 0;
    for (auto _ : state) {
        EmfCanvas canvas;
        DrawToEMFCanvas(canvas, document, settings, 50);
        bytes = canvas.Finish().size();
        benchmark::DoNotOptimize(bytes);
    }
    if (bytes == 0)
        state.SkipWithError("no metafile");
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EmfExport)->Unit(benchmark::kMillisecond);

void BM_RecordingCanvasBaseline(benchmark::State& state) {
    TDocument document;
    Fill(document);
    const DrawingSettings settings;
    for (auto _ : state) {
        RecordingCanvas canvas;
        DrawToEMFCanvas(canvas, document, settings, 50);
        benchmark::DoNotOptimize(canvas.Calls().size());
    }
}
BENCHMARK(BM_RecordingCanvasBaseline)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
