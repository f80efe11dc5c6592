// The rebuild of the results list after a pointer movement: rows of 1000
// measured elements put into the list's model (one reset; cells are formatted
// only when the view asks for them), beside a pass that only walks the same
// elements and reads their values.
#include "document/results_model.h"
#include "document/results_rows.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Elements = 1000;

void Fill(TDocument& document) {
    const std::int32_t kinds[] = {elDimension, elPolygon, elStrecke, elRect, elCircle, elAngle};
    for (int i = 0; i < Elements; ++i) {
        Telemente* e = document.AppendElement();
        e->typ = kinds[i % 6];
        e->lang = i * 1.25;
        e->flaeche = i * 3.5;
        e->winkel = i % 360;
        if (i % 2 == 0)
            document.SetLabel(static_cast<std::uint32_t>(i), u"Wand");
    }
}

void BM_ListObjekte(benchmark::State& state) {
    TDocument document;
    Fill(document);
    ResultsModel model;
    const ResultTypeNames names = ResultTypeNames::Current();
    for (auto _ : state) {
        model.SetRows(BuildResultRows(document), names, 4);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ListObjekte)->Unit(benchmark::kMicrosecond);

void BM_WalkElementsBaseline(benchmark::State& state) {
    TDocument document;
    Fill(document);
    for (auto _ : state) {
        double sum = 0;
        for (std::uint32_t i = 0; i < document.count(); ++i)
            sum += document[i].lang + document[i].flaeche + document[i].winkel;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WalkElementsBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
