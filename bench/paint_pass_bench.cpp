// The paint pass over a 6000 × 4000 picture and 1000 mixed elements of every
// kind into a 1920 × 1080 back buffer at zoom 100 and 400, beside the same
// pass without elements (the goal is a median of at most 8 ms); the pass over
// 10,000 such elements, spread as densely over a field ten times as large,
// beside the 1000-element pass (goal: at most 6 ×); one
// movement of a drag in the 10,000-element document, the results list
// included (goal: at most 16 ms), beside the first movement that makes the
// drag's layer; and
// the pointer pick and the snapping search over those elements, beside loops
// that only walk the same elements and points.
#include "core/image_library.h"
#include "document/hit_testing.h"
#include "document/results_model.h"
#include "document/results_rows.h"
#include "i18n/program_folder.h"
#include "i18n/translateunit.h"
#include "render/back_buffer.h"
#include "render/drag_layer.h"
#include "render/font_mapping.h"
#include "render/paint_pass.h"
#include "render/primitives.h"
#include "render/qpainter_canvas.h"
#include "tests/support/gui_application.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int PictureWidth = 6000;
constexpr int PictureHeight = 4000;
constexpr int SurfaceWidth = 1920;
constexpr int SurfaceHeight = 1080;

// Elements cycling through every kind, each within a few hundred pixels of
// its start, every measured one labelled. 1000 of them are scattered over the
// picture; a larger document covers a field as many times larger, as
// measurements all over a large scan do: the density, and so what one screen
// shows, stays the same.
void FillDocument(TDocument& document, std::uint32_t elements) {
    const std::int32_t kinds[] = {elRect,    elCircle, elPolygon, elDimension, elMassstab,  elAngle,
                                  elStrecke, elText,   elLine,    elQuadCurve, elCubicCurve};
    std::mt19937 random(7);
    const double side = std::sqrt(std::max(1.0, elements / 1000.0));
    std::uniform_real_distribution<double> x(0, PictureWidth * side - 400);
    std::uniform_real_distribution<double> y(0, PictureHeight * side - 400);
    std::uniform_real_distribution<double> step(20, 400);
    for (std::uint32_t i = 0; i < elements; ++i) {
        if (!document.AppendElement())
            return;
        Telemente& e = document[i];
        e.typ = kinds[i % std::size(kinds)];
        e.x1 = x(random), e.y1 = y(random);
        e.x2 = e.x1 + step(random), e.y2 = e.y1 + step(random);
        e.x3 = e.x1 + step(random) / 2, e.y3 = e.y1 - step(random) / 4;
        if (e.typ == elCubicCurve)
            e.x4 = e.x2 - 10, e.y4 = e.y2 + 10;
        e.selected = i % 17 == 0;
        const bool chain = e.typ == elLine || e.typ == elQuadCurve || e.typ == elCubicCurve;
        const bool vertices = e.typ == elAngle || e.typ == elPolygon || e.typ == elStrecke;
        const int count = e.typ == elAngle ? 3 : 6;
        const double x0 = e.x1, y0 = e.y1;
        for (int k = 0; vertices && k < count; ++k)
            document.AppendVertex(i, x0 + step(random), y0 + step(random));
        if (!chain)
            document.SetLabel(i, QStringLiteral("Raum %1").arg(i));
    }
}

struct Scene {
    QTemporaryDir folder; // the translation table grows by the texts drawn
    TDocument document;
    Scale scale;
    DrawingSettings settings;
    VertexTotals calc;

    explicit Scene(std::uint32_t elements) {
        GuiApplication();
        SetProgpath(folder.path());
        InitTranslation();
        scale.einh = QStringLiteral("Pixel");
        FillDocument(document, elements);
    }
    ~Scene() {
        DoneTranslation();
        SetProgpath(QString());
    }
};

// A grey ramp, so rows differ as in a photograph.
const dib& Picture() {
    static const dib picture = [] {
        dib d = newdib(PictureWidth, PictureHeight, 24, {}, 0);
        for (std::int32_t y = 0; y < PictureHeight && d.poi; ++y)
            std::memset(d.poi + std::int64_t(y) * d.bytew, y % 256, std::size_t(d.bytew));
        return d;
    }();
    return picture;
}

void Pass(benchmark::State& state, std::uint32_t elements) {
    Scene scene(elements);
    QImage bit;
    const ViewTransform view{static_cast<std::int32_t>(state.range(0)), -200, -100};
    PaintContext ctx{scene.document, scene.scale, view, scene.settings, scene.calc};
    for (auto _ : state) {
        RenderBackBuffer(bit, QSize(SurfaceWidth, SurfaceHeight), ctx, Picture());
        benchmark::DoNotOptimize(bit.constBits());
    }
}

void BM_PaintPass(benchmark::State& state) {
    Pass(state, 1000);
}
void BM_PaintPassWithoutElements(benchmark::State& state) {
    Pass(state, 0);
}
void BM_PaintPass10000(benchmark::State& state) {
    Pass(state, 10000);
}

// Moves a visible rectangle by a few pixels per movement, as the editor does
// (displaced, drawn, put back), and rebuilds the results list as the window
// does after each movement.
void DragMovements(benchmark::State& state, bool layerEachTime) {
    Scene scene(10000);
    QImage bit;
    const ViewTransform view{100, -200, -100};
    PaintContext ctx{scene.document, scene.scale, view, scene.settings, scene.calc};
    RenderBackBuffer(bit, QSize(SurfaceWidth, SurfaceHeight), ctx, Picture());
    std::uint32_t moved = 0;
    for (std::uint32_t i = 0; i < scene.document.count(); ++i) {
        const Telemente& e = scene.document[i];
        if (e.typ == elRect && e.x1 > 400 && e.x1 < 1600 && e.y1 > 300 && e.y1 < 900) {
            moved = i;
            break;
        }
    }
    const std::uint32_t moving[] = {moved};
    DragLayer layer;
    ResultsModel results;
    int step = 0;
    for (auto _ : state) {
        if (layerEachTime)
            layer.Drop();
        Telemente& e = scene.document[moved];
        const double dx = (step++ % 20) * 3.0;
        e.x1 += dx, e.x2 += dx, e.x3 += dx;
        layer.Render(bit, QSize(SurfaceWidth, SurfaceHeight), ctx, Picture(), moving);
        e.x1 -= dx, e.x2 -= dx, e.x3 -= dx;
        results.SetRows(BuildResultRows(scene.document), ResultTypeNames::Current(), 4);
        benchmark::DoNotOptimize(bit.constBits());
    }
}

void BM_DragMovement10000(benchmark::State& state) {
    DragMovements(state, false);
}
void BM_DragFirstMovement10000(benchmark::State& state) {
    DragMovements(state, true);
}

// Pointer positions spread over the visible part of the picture.
std::vector<std::pair<std::int32_t, std::int32_t>> Presses() {
    std::mt19937 random(11);
    std::vector<std::pair<std::int32_t, std::int32_t>> presses(1024);
    for (auto& p : presses)
        p = {static_cast<std::int32_t>(random() % SurfaceWidth),
             static_cast<std::int32_t>(random() % SurfaceHeight)};
    return presses;
}

LabelMeasure Measure(const DrawingSettings& settings, const ViewTransform& view) {
    const QFontMetrics metrics(ToQFont(ScaledLabelFont(settings, view)));
    return [metrics](QStringView text) {
        return QSize(metrics.horizontalAdvance(text.toString()), metrics.height());
    };
}

void BM_PickAtPress(benchmark::State& state) {
    Scene scene(1000);
    const ViewTransform view{100, 0, 0};
    const LabelMeasure measure = Measure(scene.settings, view);
    const auto presses = Presses();
    PointerPick pick;
    std::size_t k = 0;
    for (auto _ : state) {
        const auto [X, Y] = presses[k++ % presses.size()];
        benchmark::DoNotOptimize(PickAtPress(scene.document, view, X, Y, measure, pick));
    }
    state.SetItemsProcessed(state.iterations());
}

// Baseline: the same walk over the elements that reads each one's kind and
// clears its flags, without testing anything.
void BM_WalkElements(benchmark::State& state) {
    Scene scene(1000);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::uint32_t i = 0; i < scene.document.count(); ++i) {
            Telemente& e = scene.document[i];
            e.dragit1 = false;
            sum += e.typ;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Fangpunkt(benchmark::State& state) {
    Scene scene(1000);
    const ViewTransform view{100, 0, 0};
    const auto presses = Presses();
    std::size_t k = 0;
    for (auto _ : state) {
        const auto [X, Y] = presses[k++ % presses.size()];
        benchmark::DoNotOptimize(fangpunkt(scene.document, view, X, Y));
    }
    state.SetItemsProcessed(state.iterations());
}

// Baseline: reads the same four points of every element and sums them.
void BM_WalkStoredPoints(benchmark::State& state) {
    Scene scene(1000);
    for (auto _ : state) {
        double sum = 0;
        for (std::uint32_t i = 0; i < scene.document.count(); ++i) {
            const Telemente& e = scene.document[i];
            sum += e.x1 + e.y1 + e.x2 + e.y2 + e.x3 + e.y3 + e.x4 + e.y4;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_PaintPassWithoutElements)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPass)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPass10000)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragMovement10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFirstMovement10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkElements)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickAtPress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkStoredPoints)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fangpunkt)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
