// Saving the drawing as a picture. A 6000 × 4000 picture with 1000
// dimensions and rectangles as PNG, beside Qt's own PNG writer on a picture
// of the same size (the rendering should cost little next to the encoding).
// A 12000 × 8000 picture, too large for one buffer, as BMP in bands: its peak
// memory beyond the picture itself, beside the one 32-bit buffer the bands
// avoid.
#include "resident_memory.h"

#include "core/byte_stream.h"
#include "core/image_library.h"
#include "render/picture_export.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Counts the bytes written and keeps none, so that the file costs no memory.
class CountingSink final : public ByteSink {
public:
    bool Write(const void*, std::size_t n) override {
        bytes += n;
        return true;
    }
    std::size_t bytes = 0;
};

// A light grey picture of width × height with 1000 dimensions and
// rectangles spread over it.
struct BenchWork {
    TDocument document;
    dib picture{};
    Scale scale{100.0, 1.0, QStringLiteral("m")};
    VertexTotals calc;

    BenchWork(int width, int height) {
        picture = newdib(width, height, 24, {}, 0);
        std::memset(picture.poi, 0xE0, std::size_t(picture.bytew) * std::size_t(height));
        for (int i = 0; i < 500; ++i) {
            const double x = (i % 25) * (width / 25.0), y = (i / 25) * (height / 20.0);
            for (const std::int32_t kind : {elDimension, elRect}) {
                Telemente* e = document.AppendElement();
                e->typ = kind;
                e->x1 = x + 10, e->y1 = y + 10;
                e->x2 = x + width / 30.0, e->y2 = y + height / 25.0;
            }
        }
    }
    ~BenchWork() { FreeDib(picture); }

    OutputWork Output() { return OutputWork{document, picture, scale, DrawingSettings{}, calc}; }
};

void BM_SavePng6000x4000(benchmark::State& state) {
    BenchWork work(6000, 4000);
    OutputWork output = work.Output();
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        if (SavePicture(output, true, PictureFormat{"png", true}, sink) != PictureSaved::Saved)
            state.SkipWithError("not saved");
        bytes = sink.bytes;
    }
    state.counters["MB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_SavePng6000x4000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QtPngBaseline6000x4000(benchmark::State& state) {
    QImage image(6000, 4000, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(image))
            state.SkipWithError("not written");
        bytes = buffer.size();
    }
    state.counters["MB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_QtPngBaseline6000x4000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveBandedBmp12000x8000(benchmark::State& state) {
    BenchWork work(12000, 8000);
    OutputWork output = work.Output();
    const double oneBuffer = 12000.0 * 8000.0 * 4;
    double extra = 0;
    for (auto _ : state) {
        ResetPeak();
        const std::int64_t before = StatusBytes("VmRSS:");
        CountingSink sink;
        int bands = 0;
        const SaveProgress progress = [&bands](std::int32_t, std::int32_t) {
            ++bands;
            return true;
        };
        if (SavePicture(output, true, PictureFormat{"bmp", false}, sink, progress) !=
            PictureSaved::Saved)
            state.SkipWithError("not saved");
        extra = double(StatusBytes("VmHWM:") - before);
        state.counters["bands"] = bands;
    }
    state.counters["peak_extra_MB"] = extra / (1 << 20);
    state.counters["one_buffer_MB"] = oneBuffer / (1 << 20);
}
BENCHMARK(BM_SaveBandedBmp12000x8000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // fonts for the value texts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
