// OpenDib of large pictures beside a baseline of the same run: JPEG and PNG
// beside a bare QImageReader::read of the same file (goal: at most 1.0 ×),
// uncompressed TIFF and BMP beside a plain read of the whole file into memory
// (goal: at most 2 ×). Each open reports its peak resident memory beside the
// size of the finished picture rows (goal: at most 1.05 × plus a few MB): the
// decoders write the rows in place, nothing is held twice.
#include "core/dib.h"
#include "core/image_library.h"
#include "plain_read.h"
#include "resident_memory.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr double kMegabyte = 1 << 20;

// A photograph-like picture: smooth shading with grain, so that the files
// have realistic sizes and decoding times.
QImage MakeImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(3);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random() % 24);
            row[x] = qRgb((x * 200 / width + grain) & 0xFF, (y * 200 / height + grain) & 0xFF,
                          ((x + y) / 64 + grain) & 0xFF);
        }
    }
    return image;
}

struct Files {
    QTemporaryDir folder;
    QString png, jpeg, tiff, bmp;
    Files() {
        const QImage image = MakeImage(8000, 6000);
        png = folder.filePath(QStringLiteral("large.png"));
        QImageWriter pngWriter(png, "png");
        pngWriter.setQuality(90); // light compression: written fast, read at full cost
        pngWriter.write(image);
        jpeg = folder.filePath(QStringLiteral("large.jpg"));
        QImageWriter jpegWriter(jpeg, "jpeg");
        jpegWriter.setQuality(90);
        jpegWriter.write(image.copy(0, 0, 6000, 4000)); // 24 megapixels
        tiff = folder.filePath(QStringLiteral("large.tif"));
        QImageWriter tiffWriter(tiff, "tiff"); // uncompressed 8-bit RGB strips
        tiffWriter.write(image);
        bmp = folder.filePath(QStringLiteral("large.bmp"));
        image.save(bmp, "bmp");
    }
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

// Runs open once per iteration, measuring the highest peak above the resident
// memory before it.
template <typename Open> void MeasureOpen(benchmark::State& state, const QString& path, Open open) {
    QImageReader::setAllocationLimit(0); // the baseline reads without Qt's limit
    std::int64_t peak = 0, decoded = 0, rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeak();
        const std::int64_t before = StatusBytes("VmRSS:");
        state.ResumeTiming();
        const auto [decodedBytes, rowBytes] = open(path);
        state.PauseTiming();
        peak = std::max(peak, StatusBytes("VmHWM:") - before);
        decoded = decodedBytes;
        rows = rowBytes;
        state.ResumeTiming();
    }
    if (decoded == 0)
        state.SkipWithError("the picture did not open");
    state.counters["peak_MB"] = double(peak) / kMegabyte;
    if (rows > 0) {
        state.counters["rows_MB"] = double(rows) / kMegabyte;
        state.counters["peak_per_rows"] = double(peak) / double(rows);
    }
}

// Each open returns the bytes it produced and, for OpenDib, the size of the
// picture rows.
std::pair<std::int64_t, std::int64_t> OpenWithOpenDib(const QString& path) {
    dib picture = OpenDib(path);
    const std::int64_t rows = std::int64_t(picture.bytew) * DibHeight(picture);
    FreeDib(picture);
    return {rows, rows};
}

std::pair<std::int64_t, std::int64_t> OpenWithQImageReader(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    return {image.sizeInBytes(), 0};
}

std::pair<std::int64_t, std::int64_t> ReadFileOnly(const QString& path) {
    return {ReadWholeFile(path), 0};
}

void BM_OpenDib_Png8000x6000(benchmark::State& state) {
    MeasureOpen(state, TheFiles().png, OpenWithOpenDib);
}

void BM_Baseline_QImageReader_Png8000x6000(benchmark::State& state) {
    MeasureOpen(state, TheFiles().png, OpenWithQImageReader);
}

void BM_OpenDib_Jpeg6000x4000(benchmark::State& state) {
    MeasureOpen(state, TheFiles().jpeg, OpenWithOpenDib);
}

void BM_Baseline_QImageReader_Jpeg6000x4000(benchmark::State& state) {
    MeasureOpen(state, TheFiles().jpeg, OpenWithQImageReader);
}

void BM_OpenDib_UncompressedTiff8000x6000(benchmark::State& state) {
    MeasureOpen(state, TheFiles().tiff, OpenWithOpenDib);
}

void BM_Baseline_ReadFile_Tiff8000x6000(benchmark::State& state) {
    MeasureOpen(state, TheFiles().tiff, ReadFileOnly);
}

void BM_OpenDib_Bmp8000x6000(benchmark::State& state) {
    MeasureOpen(state, TheFiles().bmp, OpenWithOpenDib);
}

void BM_Baseline_ReadFile_Bmp8000x6000(benchmark::State& state) {
    MeasureOpen(state, TheFiles().bmp, ReadFileOnly);
}

} // namespace

BENCHMARK(BM_OpenDib_Png8000x6000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Baseline_QImageReader_Png8000x6000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenDib_Jpeg6000x4000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Baseline_QImageReader_Jpeg6000x4000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenDib_UncompressedTiff8000x6000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Baseline_ReadFile_Tiff8000x6000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenDib_Bmp8000x6000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Baseline_ReadFile_Bmp8000x6000)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
