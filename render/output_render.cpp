/*
 * Turns an OutputWork into pixels through the shared paint pass. RenderRegion paints one rectangle
 * of the surface into a QImage. RenderInBands repeats that band by band over the whole surface,
 * and RenderToDib copies those bands into a bottom-up 24-bit record, retrying at smaller zooms
 * when memory is short. RenderOnto draws the surface stretched into a rectangle of any painter.
 * Each call builds its own PaintContext, whose view offsets and settings copy decide which part of
 * the surface lands where and whether the picture is shown.
 */
#include "output_render.h"

#include "back_buffer.h"
#include "dib_device.h"
#include "paint_context.h"

#include "core/image_library.h"
#include "core/memory_budget.h"

#include <QPainter>

#include <algorithm>

namespace {

DrawingSettings SettingsFor(const OutputWork& work, bool withPicture) {
    // Works on a copy, so the work's own settings keep their showPicture value.
    DrawingSettings settings = work.settings;
    settings.showPicture = withPicture;
    return settings;
}

// Bands of the preview picture record: small enough beside the record itself.
constexpr std::int64_t kRecordBandBytes = std::int64_t(8) << 20;

} // namespace

QSize OutputWork::Surface() const {
    const ViewTransform view{zoom, 0, 0};
    return QSize(view.Scaled(DibWidth(picture)), view.Scaled(DibHeight(picture)));
}

void RenderRegion(OutputWork& work, Backdrop backdrop, QImage& target, QPoint origin) {
    // The pass paints no paper, so the target is cleared first: white, or fully transparent for a
    // transparent backdrop.
    target.fill(backdrop == Backdrop::Transparent ? Qt::transparent : Qt::white);
    const DrawingSettings settings = SettingsFor(work, backdrop == Backdrop::Picture);
    // Negative offsets shift the surface so that origin lands on the target's (0, 0).
    PaintContext ctx{work.document, work.scale, ViewTransform{work.zoom, -origin.x(), -origin.y()},
                     settings, work.calc};
    // Culls to the band's own rectangle, so elements outside the band are not drawn.
    ctx.cullArea = target.rect();
    QPainter painter(&target);
    DibDevice device(target, &painter);
    PaintSurface(painter, device, target.size(), ctx, work.picture);
}

std::int32_t BandRows(QSize surface, std::int64_t bandBytes) {
    // The band formats use 4 bytes per pixel; the minimum of 1 avoids dividing by zero for a zero
    // width.
    const std::int64_t rowBytes = std::max<std::int64_t>(1, std::int64_t(surface.width()) * 4);
    // Example: width 1000 gives 4000 bytes per row and 8 MiB ÷ 4000 = 2097 rows, which is then
    // capped at the surface height.
    return std::int32_t(
        std::clamp<std::int64_t>(bandBytes / rowBytes, 1, std::max(1, surface.height())));
}

bool RenderInBands(OutputWork& work, Backdrop backdrop, std::int32_t bandRows, BandOrder order,
                   const BandTaker& take) {
    const QSize surface = work.Surface();
    if (surface.isEmpty() || bandRows <= 0)
        return false;
    const QImage::Format format = backdrop == Backdrop::Transparent
                                      ? QImage::Format_ARGB32_Premultiplied
                                      : QImage::Format_RGB32;
    // Rounds up: a height of 5000 with 2097 rows gives 3 bands, the last one 806 rows high.
    const std::int32_t bands = (surface.height() + bandRows - 1) / bandRows;
    QImage band;
    for (std::int32_t k = 0; k < bands; ++k) {
        const std::int32_t index = order == BandOrder::TopDown ? k : bands - 1 - k;
        const std::int32_t top = index * bandRows;
        const std::int32_t rows = std::min(bandRows, surface.height() - top);
        // A new image is allocated only when the height changes, which happens only at the short
        // last band (top-down) or after the short first band (bottom-up).
        if (band.height() != rows) {
            band = QImage(surface.width(), rows, format);
            if (band.isNull())
                return false;
        }
        RenderRegion(work, backdrop, band, QPoint(0, top));
        if (!take(band, top))
            return false;
    }
    return true;
}

namespace {

// The record at the work's zoom, or empty when memory does not hold it.
dib RenderRecord(OutputWork& work, Backdrop backdrop) {
    const QSize surface = work.Surface();
    // The memory check covers the padded 24-bit rows plus the working bands.
    const std::int64_t rowBytes = DibRowBytes(surface.width(), 24);
    if (surface.isEmpty() || !FitsAvailableMemory(rowBytes * surface.height() + kRecordBandBytes))
        return {};
    dib record = newdib(surface.width(), surface.height(), 24, {}, 0);
    if (!record.poi)
        return {};
    const std::int32_t height = surface.height();
    const bool done =
        RenderInBands(work, backdrop, BandRows(surface, kRecordBandBytes), BandOrder::TopDown,
                      [&record, height](const QImage& band, std::int32_t top) {
                          for (std::int32_t r = 0; r < band.height(); ++r) {
                              // Rows are kept bottom-up, pixels blue, green, red.
                              std::uint8_t* out =
                                  record.poi + std::int64_t(height - 1 - (top + r)) * record.bytew;
                              const auto* in = reinterpret_cast<const QRgb*>(band.constScanLine(r));
                              // Each 32-bit band pixel becomes three bytes in the record.
                              for (std::int32_t x = 0; x < band.width(); ++x, out += 3) {
                                  out[0] = std::uint8_t(qBlue(in[x]));
                                  out[1] = std::uint8_t(qGreen(in[x]));
                                  out[2] = std::uint8_t(qRed(in[x]));
                              }
                          }
                          return true;
                      });
    // A stopped render releases the record before it is returned.
    if (!done)
        FreeDib(record);
    return record;
}

} // namespace

dib RenderToDib(OutputWork& work, Backdrop backdrop) {
    // The 24-bit record has no transparency, so a transparent backdrop gives an empty result.
    if (backdrop == Backdrop::Transparent)
        return {};
    const std::int32_t zoom = work.zoom;
    dib record;
    // Halves the zoom after each failed attempt: 100, 50, 25, 12, 6, 3, 1, then it stops at 0. The
    // loop also halves once after a success.
    for (; work.zoom >= 1 && !record.poi; work.zoom /= 2)
        record = RenderRecord(work, backdrop);
    // Restores the caller's zoom, which the loop changed.
    work.zoom = zoom;
    return record;
}

void RenderOnto(QPainter& painter, const QRectF& target, OutputWork& work, bool withPicture) {
    const QSize surface = work.Surface();
    if (surface.isEmpty() || target.isEmpty())
        return;
    painter.save();
    // IntersectClip keeps any clip the caller has already set.
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    // Maps surface pixels onto target; the two axes can be scaled differently.
    painter.scale(target.width() / surface.width(), target.height() / surface.height());
    const DrawingSettings settings = SettingsFor(work, withPicture);
    // No offsets: the painter's transform already positions the surface.
    PaintContext ctx{work.document, work.scale, ViewTransform{work.zoom, 0, 0}, settings,
                     work.calc};
    DibDevice device(painter);
    // What the page shows of the surface: elements wholly outside it (on the
    // other pages of a large plan) need not be drawn.
    const QRect shown = device.DrawingArea();
    // A drawing area of 2^29 pixels or more wide is not used, so culling stays off and every
    // element is drawn.
    if (shown.width() < (1 << 29))
        ctx.cullArea = shown.adjusted(-1, -1, 1, 1);
    PaintSurface(painter, device, surface, ctx, work.picture);
    painter.restore();
}
