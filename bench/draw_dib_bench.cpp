// DrawDib of a 6000 × 4000 24-bit picture into screen back buffers, each
// figure beside a baseline of the same run:
// - fitted into a 1600 × 1000 buffer, beside QPainter::drawImage of the same
//   picture held as a QImage, scaled the same way;
// - into a 1920 × 1080 buffer at zoom 25, 100, 250 and 3000, beside a plain
//   copy of a 1920 × 1080 buffer (what presenting the buffer costs);
// - at zoom 3000, a 1000 × 700 picture beside the large one: what lies
//   outside the buffer costs nothing, so both take the same time.
#include "core/image_library.h"
#include "core/rounding.h"
#include "render/dib_device.h"
#include "render/draw_dib.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

// A picture with some texture, so no stage can take shortcuts on flat rows.
dib MakePicture(int width, int height) {
    dib d = newdib(width, height, 24, {}, 0);
    std::mt19937 random(5);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = d.poi + std::int64_t(y) * d.bytew;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = std::uint8_t(x / 24 + (random() & 15));
            row[3 * x + 1] = std::uint8_t(y / 16);
            row[3 * x + 2] = std::uint8_t((x + y) / 40);
        }
    }
    return d;
}

const dib& LargePicture() {
    static const dib picture = MakePicture(6000, 4000);
    return picture;
}

const dib& SmallPicture() {
    static const dib picture = MakePicture(1000, 700);
    return picture;
}

// The large picture as Qt would hold it, top row first.
const QImage& LargeImage() {
    static const QImage image = [] {
        const dib& d = LargePicture();
        QImage top(DibWidth(d), DibHeight(d), QImage::Format_RGB32);
        for (int y = 0; y < top.height(); ++y) {
            const std::uint8_t* src = d.poi + std::int64_t(top.height() - 1 - y) * d.bytew;
            auto* dst = reinterpret_cast<QRgb*>(top.scanLine(y));
            for (int x = 0; x < top.width(); ++x)
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        }
        return top;
    }();
    return image;
}

// The fitted view: the picture width fills the buffer.
constexpr int kFitWidth = 1600, kFitHeight = 1000;
constexpr int kFitDestHeight = 4000 * kFitWidth / 6000;

void BM_DrawDib_Fit1600x1000(benchmark::State& state) {
    const dib& picture = LargePicture();
    QImage bit(kFitWidth, kFitHeight, QImage::Format_RGB32);
    DibDevice device(bit);
    for (auto _ : state) {
        DrawDib(device, 0, 0, kFitWidth, kFitDestHeight, picture, 0, 0, DibWidth(picture),
                DibHeight(picture), false);
        benchmark::DoNotOptimize(bit.constBits());
    }
}

void BM_Baseline_QPainterDrawImage_Fit1600x1000(benchmark::State& state) {
    const QImage& image = LargeImage();
    QImage bit(kFitWidth, kFitHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&bit);
        painter.drawImage(QRect(0, 0, kFitWidth, kFitDestHeight), image);
        painter.end();
        benchmark::DoNotOptimize(bit.constBits());
    }
}

// Zoom z draws the picture at z percent with its origin on the buffer's
// top-left corner, as the paint pass does with the scroll bars at 0.
void DrawAtZoom(benchmark::State& state, const dib& picture) {
    const int zoom = int(state.range(0));
    QImage bit(1920, 1080, QImage::Format_RGB32);
    DibDevice device(bit);
    const std::int32_t destw = RoundHalfEven((long double)zoom * DibWidth(picture) / 100);
    const std::int32_t desth = RoundHalfEven((long double)zoom * DibHeight(picture) / 100);
    for (auto _ : state) {
        DrawDib(device, 0, 0, destw, desth, picture, 0, 0, DibWidth(picture), DibHeight(picture),
                false);
        benchmark::DoNotOptimize(bit.constBits());
    }
}

void BM_DrawDib_1920x1080_Zoom(benchmark::State& state) {
    DrawAtZoom(state, LargePicture());
}

void BM_DrawDib_SmallPicture_1920x1080_Zoom(benchmark::State& state) {
    DrawAtZoom(state, SmallPicture());
}

void BM_Baseline_CopyBuffer_1920x1080(benchmark::State& state) {
    QImage from(1920, 1080, QImage::Format_RGB32);
    from.fill(Qt::white);
    QImage to(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), std::size_t(from.sizeInBytes()));
        benchmark::DoNotOptimize(to.constBits());
    }
}

} // namespace

BENCHMARK(BM_DrawDib_Fit1600x1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_QPainterDrawImage_Fit1600x1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawDib_1920x1080_Zoom)
    ->Arg(25)
    ->Arg(100)
    ->Arg(250)
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawDib_SmallPicture_1920x1080_Zoom)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_CopyBuffer_1920x1080)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
