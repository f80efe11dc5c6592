// Saving and opening a project of a 100-megapixel 24-bit picture and 1000
// elements, beside a plain copy of the saved file (read in large blocks,
// written to a new file) in the same run, and beside that copy made durable:
// a save waits until the new file is on the disk before it replaces the old
// one, a plain copy leaves the writing to the system. The peak resident memory of each
// open and save is shown beside the picture rows: an open holds the new
// picture once, a save writes it without a copy.
#include "core/dib.h"
#include "core/image_library.h"
#include "files/project_file.h"
#include "resident_memory.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

constexpr double kMegabyte = 1 << 20;
constexpr std::int32_t kWidth = 12000;
constexpr std::int32_t kHeight = 8334; // 100 megapixels
constexpr int kElements = 1000;

struct Work {
    QTemporaryDir folder;
    TDocument document;
    dib picture{};
    ProjectSettings settings;
    Scale scale{100, 2.5, QStringLiteral("m")};
    QString saved; // the project as saveprojekt wrote it, the copy's source

    Work() {
        picture = newdib(kWidth, kHeight, 24, {}, 0);
        const std::int64_t rows = std::int64_t(picture.bytew) * kHeight;
        for (std::int64_t i = 0; i < rows; ++i)
            picture.poi[i] = std::uint8_t(i * 7 + i / 9973);
        const std::int32_t kinds[] = {elDimension, elRect,  elCircle, elPolygon,
                                      elStrecke,   elAngle, elText,   elMassstab};
        for (int k = 0; k < kElements; ++k) {
            Telemente* e = document.AppendElement();
            e->typ = kinds[k % 8];
            e->x1 = k, e->y1 = k * 2, e->x2 = k + 50, e->y2 = k * 2 + 30, e->x3 = k, e->y3 = 5;
            const std::uint32_t i = document.count() - 1;
            for (int v = 0; v < 6; ++v)
                document.AppendVertex(i, k + v * 10, v * 20);
            document.SetLabel(i, QStringLiteral("Raum %1").arg(k));
        }
        saved = folder.filePath(QStringLiteral("work.ver"));
        saveprojekt(saved, document, picture, settings, scale);
    }
    ~Work() { FreeDib(picture); }

    std::int64_t RowBytes() const { return std::int64_t(picture.bytew) * kHeight; }
};

Work& TheWork() {
    static Work work;
    return work;
}

// Times one operation per iteration and keeps the highest rise of resident
// memory above the level before it.
template <typename Operation> void Measure(benchmark::State& state, Operation operation) {
    Work& work = TheWork();
    std::int64_t peak = 0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Each operation starts with the disk idle, not writing back what
        // the one before left in the page cache.
        sync();
        ResetPeak();
        const std::int64_t before = StatusBytes("VmRSS:");
        state.ResumeTiming();
        ok = operation(work) && ok;
        state.PauseTiming();
        peak = std::max(peak, StatusBytes("VmHWM:") - before);
        state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError("the operation failed");
    const qint64 fileBytes = QFile(work.saved).size();
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["file_MB"] = double(fileBytes) / kMegabyte;
    state.counters["peak_MB"] = double(peak) / kMegabyte;
    state.counters["peak_per_rows"] = double(peak) / double(work.RowBytes());
}

// Reads the saved project in large blocks and writes them to a new file; the
// durable copy also waits until the copy is on the disk, as a save does.
bool Copy(Work& work, bool durable) {
    QFile source(work.saved);
    QFile target(work.folder.filePath(QStringLiteral("copy.ver")));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !target.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    std::vector<char> block(8 << 20);
    for (;;) {
        const qint64 n = source.read(block.data(), qint64(block.size()));
        if (n < 0)
            return false;
        if (n == 0)
            return !durable || fdatasync(target.handle()) == 0;
        if (target.write(block.data(), n) != n)
            return false;
    }
}

bool Save(Work& work) {
    return saveprojekt(work.folder.filePath(QStringLiteral("again.ver")), work.document,
                       work.picture, work.settings, work.scale)
        .Ok();
}

bool Open(Work& work) {
    ProjectData read;
    return openprojekt(work.saved, read).Ok() && read.document.count() == kElements;
}

void BM_Baseline_PlainCopy(benchmark::State& state) {
    Measure(state, [](Work& work) { return Copy(work, false); });
}

void BM_Baseline_DurableCopy(benchmark::State& state) {
    Measure(state, [](Work& work) { return Copy(work, true); });
}

void BM_SaveProject(benchmark::State& state) {
    Measure(state, Save);
}

void BM_OpenProject(benchmark::State& state) {
    Measure(state, Open);
}

} // namespace

BENCHMARK(BM_Baseline_PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Baseline_DurableCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
