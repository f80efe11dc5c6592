// Undo and redo of a move in a document of 10,000 elements, beside one paint
// pass of that document into a 1920 × 1080 back buffer (goal: well under
// it); and the memory that 1000 history steps of moves hold, counted by the
// allocator (goal: under 1 MB), beside the memory of the document itself.
#include "editor/history.h"
#include "editor/work_changes.h"
#include "render/back_buffer.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

namespace {

std::atomic<std::int64_t> liveBytes{0};

} // namespace

// Every allocation of the program is counted with its size, kept in front of
// the block.
void* operator new(std::size_t size) {
    auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
    if (!block)
        throw std::bad_alloc();
    *block = size;
    liveBytes += static_cast<std::int64_t>(size);
    return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}
void operator delete(void* p) noexcept {
    if (!p)
        return;
    auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(p) - sizeof(std::max_align_t));
    liveBytes -= static_cast<std::int64_t>(*block);
    std::free(block);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "history_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// Rectangles and polygons of six vertices, scattered over a 6000 × 4000 plan.
struct Scene {
    TDocument document;
    Scale scale{1.0, 1.0, QStringLiteral("m")};
    dib picture{};
    DrawingSettings settings;
    VertexTotals calc;
    THistory history{Work{document, scale, picture, {}, {}}, {}};

    Scene() {
        App();
        std::mt19937 random(11);
        std::uniform_real_distribution<double> x(0, 5600), y(0, 3600), step(10, 300);
        for (std::uint32_t i = 0; i < 10000; ++i) {
            Telemente* e = document.AppendElement();
            e->typ = i % 2 ? elRect : elPolygon;
            e->x1 = x(random), e->y1 = y(random);
            e->x2 = e->x1 + step(random), e->y2 = e->y1 + step(random);
            e->x3 = e->x2, e->y3 = e->y2;
            for (int k = 0; e->typ == elPolygon && k < 6; ++k)
                document.AppendVertex(i, e->x1 + step(random), e->y1 + step(random));
        }
    }

    // A move of element i by a few pixels, recorded as the editor records it.
    void Move(std::uint32_t i) {
        auto before = ElementsPlaced::Before(document, {i});
        Telemente& e = document[i];
        e.x1 += 3, e.y1 += 2, e.x2 += 3, e.y2 += 2, e.x3 += 3, e.y3 += 2;
        for (std::uint32_t k = 0; k < VertexCount(e); ++k)
            e.vert->at(k).x += 3, e.vert->at(k).y += 2;
        Changes changes;
        changes.push_back(ElementsPlaced::Since(document, std::move(before)));
        history.Record(QStringLiteral("Verschieben"), std::move(changes));
        history.Seal();
    }
};

void BM_UndoRedoMoveIn10000(benchmark::State& state) {
    Scene scene;
    scene.Move(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        scene.history.Undo();
        scene.history.Redo();
    }
}
BENCHMARK(BM_UndoRedoMoveIn10000)->Arg(4000)->Arg(4001)->Unit(benchmark::kMicrosecond);

// Baseline: the paint pass the undo is followed by.
void BM_PaintPass10000(benchmark::State& state) {
    Scene scene;
    QImage bit;
    PaintContext ctx{scene.document, scene.scale, ViewTransform{100, 0, 0}, scene.settings,
                     scene.calc};
    for (auto _ : state) {
        RenderBackBuffer(bit, QSize(1920, 1080), ctx, scene.picture);
        benchmark::DoNotOptimize(bit.constBits());
    }
}
BENCHMARK(BM_PaintPass10000)->Unit(benchmark::kMillisecond);

// 1000 steps of moves of different elements, rectangles and polygons alike.
void BM_ThousandMoveSteps(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::int64_t empty = liveBytes;
        auto scene = std::make_unique<Scene>();
        const std::int64_t document = liveBytes - empty;
        const std::int64_t before = liveBytes;
        state.ResumeTiming();
        for (std::uint32_t k = 0; k < 1000; ++k)
            scene->Move(k * 7);
        state.PauseTiming();
        state.counters["history_bytes"] = static_cast<double>(liveBytes - before);
        state.counters["held_bytes_reported"] = static_cast<double>(scene->history.HeldBytes());
        state.counters["document_bytes"] = static_cast<double>(document);
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThousandMoveSteps)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
