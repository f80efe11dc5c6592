// The DXF export of 1000 ellipses at DivideEd 4 (64000 arcs): the arc search
// that finds the nearest candidate directly, beside the search over all 1999
// candidates of every arc as the baseline. Both must give the same bytes; the
// direct benchmark reports its speed-up over the baseline measured in the
// same run.
#include "files/dxf_arc_writer.h"

#include "tests/support/arc_brute_force.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

constexpr std::int32_t kDivide = 4;

// Ellipses of 50 to 1000 pixels across, spread over a 20000-pixel drawing.
void Fill(TDocument& document) {
    for (int i = 0; i < 1000; ++i) {
        Telemente* e = document.AppendElement();
        e->typ = elCircle;
        e->x1 = (i % 40) * 500 + (i % 7) * 3.25;
        e->y1 = (i / 40) * 800 + (i % 11) * 1.5;
        e->x2 = e->x1 + 50 + (i * 37) % 950;
        e->y2 = e->y1 + 40 + (i * 53) % 700;
    }
}

// Processor time of this thread: other work on a shared machine does not count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(ArcCandidateSearch search, const TDocument& document, QByteArray& text) {
    const double start = ThreadSeconds();
    text = DxfArcText(document, kDivide, search);
    return ThreadSeconds() - start;
}

void BM_DxfArcText_Direct(benchmark::State& state) {
    TDocument document;
    Fill(document);
    QByteArray reference, text;
    // The baseline's runs alternate with some of the direct ones, so that
    // both see the machine alike; the fastest run of each counts.
    double baseline = 1e9, best = 1e9;
    for (int i = 0; i < 3; ++i) {
        baseline = std::min(baseline, Seconds(BruteForceCandidate, document, reference));
        best = std::min(best, Seconds(NearestCandidate, document, text));
    }
    for (auto _ : state) {
        best = std::min(best, Seconds(NearestCandidate, document, text));
        benchmark::DoNotOptimize(text.data());
    }
    if (text != reference)
        state.SkipWithError("the direct search wrote other bytes than the search over all");
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["speedup"] = baseline / best;
    state.counters["baseline_ms"] = baseline * 1e3;
}
BENCHMARK(BM_DxfArcText_Direct)->Unit(benchmark::kMillisecond);

void BM_DxfArcText_AllCandidatesBaseline(benchmark::State& state) {
    TDocument document;
    Fill(document);
    for (auto _ : state)
        benchmark::DoNotOptimize(DxfArcText(document, kDivide, BruteForceCandidate).size());
}
BENCHMARK(BM_DxfArcText_AllCandidatesBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
