// A scan of one gigapixel: an uncompressed 31623 × 31623 RGB TIFF (3 GB of
// rows, as an A0 plan scanned at 600 dpi) opened once by OpenDib, beside a
// plain read of the whole file into memory in the same run (goal: at most
// 2 ×), with the peak resident memory of the open beside the picture rows
// (goal: at most 1.05 × plus a few MB). The file is written to a temporary
// folder first and removed at the end. Heavy: it needs about 7 GB of memory
// and 3 GB of disk, so it is not among the benchmarks `make bench` runs.
#include "core/dib.h"
#include "core/image_library.h"
#include "plain_read.h"
#include "resident_memory.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kSide = 31623;

// Rows of a scanned plan: white paper with dark lines, in strips of 64 rows
// as scanners write them.
struct ScanFile {
    QTemporaryDir folder;
    QString path;
    bool written = false;
    ScanFile() : path(folder.filePath(QStringLiteral("scan.tif"))) {
        TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
        if (!tiff)
            return;
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kSide);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kSide);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64u);
        std::vector<std::uint8_t> row(std::size_t(kSide) * 3);
        written = true;
        for (std::uint32_t y = 0; y < kSide && written; ++y) {
            for (std::uint32_t x = 0; x < kSide; ++x) {
                const bool line = x % 1000 < 3 || y % 700 < 2;
                const std::uint8_t v = line ? std::uint8_t(20 + (x + y) % 30) : 250;
                row[3 * x] = v, row[3 * x + 1] = v, row[3 * x + 2] = std::uint8_t(v - 5);
            }
            written = TIFFWriteScanline(tiff, row.data(), y, 0) >= 0;
        }
        TIFFClose(tiff);
    }
};

ScanFile& TheScan() {
    static ScanFile scan;
    return scan;
}

void BM_Baseline_ReadFile_Gigapixel(benchmark::State& state) {
    if (!TheScan().written) {
        state.SkipWithError("the scan could not be written");
        return;
    }
    for (auto _ : state) {
        const std::int64_t done = ReadWholeFile(TheScan().path);
        state.counters["file_MB"] = double(done) / (1 << 20);
    }
}

void BM_OpenDib_Gigapixel(benchmark::State& state) {
    if (!TheScan().written) {
        state.SkipWithError("the scan could not be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeak();
        const std::int64_t before = StatusBytes("VmRSS:");
        state.ResumeTiming();
        dib picture = OpenDib(TheScan().path);
        state.PauseTiming();
        const std::int64_t peak = StatusBytes("VmHWM:") - before;
        const std::int64_t rows = std::int64_t(picture.bytew) * DibHeight(picture);
        if (!picture.poi)
            state.SkipWithError("the scan did not open");
        FreeDib(picture);
        state.counters["rows_MB"] = double(rows) / (1 << 20);
        state.counters["peak_MB"] = double(peak) / (1 << 20);
        state.counters["peak_per_rows"] = rows > 0 ? double(peak) / double(rows) : 0;
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_Baseline_ReadFile_Gigapixel)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenDib_Gigapixel)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Baseline_ReadFile_Gigapixel)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
