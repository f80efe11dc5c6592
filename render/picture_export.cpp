/*
 * Writes the render surface to a picture file by one of two routes, chosen from its size and the
 * free memory. SavePicture picks the backdrop. SaveWhole then renders everything into one QImage
 * and encodes it through Qt into memory before one write to the sink. SaveInBands instead hands
 * row bands from RenderInBands to a row writer that streams them and reports progress after each
 * band. Both routes scale the picture's resolution by the work's zoom.
 */
#include "picture_export.h"

#include "core/byte_stream.h"
#include "core/memory_budget.h"
#include "core/picture_writers.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>

namespace {

// Bands take a small part of the memory there is, at most 32 MB.
std::int64_t BandBytes() {
    // Example: with 128 MB available a band gets 16 MB; with 1 GB it is capped at 32 MB.
    return std::min(std::int64_t(32) << 20, AvailableMemoryBytes() / 8);
}

bool KeepsAlpha(const QByteArray& format) {
    return format == "png" || format == "tif" || format == "tiff" || format == "webp";
}

Backdrop BackdropFor(bool withPicture, const PictureFormat& format) {
    if (withPicture)
        return Backdrop::Picture;
    // A picture backdrop wins; otherwise a format without alpha, such as "jpg", gets white.
    return format.alpha ? Backdrop::Transparent : Backdrop::White;
}

std::int32_t DotsPerMeter(std::int32_t pictureDots, std::int32_t zoom) {
    // Zoom is in percent: 3780 dots per metre at zoom 200 gives 7560. A picture without a
    // resolution stays at 0.
    return pictureDots > 0 ? std::int32_t(std::int64_t(pictureDots) * zoom / 100) : 0;
}

PictureSaved SaveWhole(OutputWork& work, Backdrop backdrop, const PictureFormat& format,
                       ByteSink& file) {
    QImage image(work.Surface(), backdrop == Backdrop::Transparent
                                     ? QImage::Format_ARGB32_Premultiplied
                                     : QImage::Format_RGB32);
    // A null image means the surface could not be allocated, reported as too large.
    if (image.isNull())
        return PictureSaved::TooLarge;
    RenderRegion(work, backdrop, image, QPoint(0, 0));
    const std::int32_t x = DotsPerMeter(DibDotsPerMeterX(work.picture), work.zoom);
    const std::int32_t y = DotsPerMeter(DibDotsPerMeterY(work.picture), work.zoom);
    image.setDotsPerMeterX(x > 0 ? x : kDefaultDotsPerMeter);
    image.setDotsPerMeterY(y > 0 ? y : kDefaultDotsPerMeter);
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format.name);
    // The whole file is encoded in memory first, so the sink gets a single write or none.
    if (!writer.write(image))
        return PictureSaved::WriteFailed;
    const QByteArray& bytes = encoded.data();
    return file.Write(bytes.constData(), std::size_t(bytes.size())) ? PictureSaved::Saved
                                                                    : PictureSaved::WriteFailed;
}

PictureSaved SaveInBands(OutputWork& work, Backdrop backdrop, const PictureFormat& format,
                         ByteSink& file, const SaveProgress& progress) {
    const QSize surface = work.Surface();
    RowPicture row{surface.width(), surface.height(), backdrop == Backdrop::Transparent,
                   DotsPerMeter(DibDotsPerMeterX(work.picture), work.zoom),
                   DotsPerMeter(DibDotsPerMeterY(work.picture), work.zoom)};
    const std::unique_ptr<RowWriter> writer = MakeRowWriter(format.name, row, file);
    if (!writer)
        return PictureSaved::TooLarge;
    const std::int32_t rows = BandRows(surface, BandBytes());
    // Band count rounded up: 1000 rows in bands of 300 give 4.
    const std::int32_t bands = (surface.height() + rows - 1) / rows;
    std::int32_t done = 0;
    bool stopped = false;
    const bool written = RenderInBands(
        work, backdrop, rows, writer->BottomUp() ? BandOrder::BottomUp : BandOrder::TopDown,
        [&](const QImage& band, std::int32_t) {
            if (!writer->WriteBand(band))
                return false;
            // done advances only when a progress callback is set; a false answer sets stopped and
            // makes the callback end the rendering.
            stopped = progress && !progress(++done, bands);
            return !stopped;
        });
    // Stopping is checked first because the stopping callback also returned false. Finish runs
    // only when every band went through.
    if (stopped)
        return PictureSaved::Stopped;
    return written && writer->Finish() ? PictureSaved::Saved : PictureSaved::WriteFailed;
}

} // namespace

std::optional<PictureFormat> PictureFormatOf(const QString& fileName) {
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix))
        return std::nullopt;
    // A missing or unknown suffix gives nothing; "PNG" matches as "png" after lowering.
    return PictureFormat{suffix, KeepsAlpha(suffix)};
}

PictureSaved SavePicture(OutputWork& work, bool withPicture, const PictureFormat& format,
                         ByteSink& file, const SaveProgress& progress) {
    const Backdrop backdrop = BackdropFor(withPicture, format);
    const QSize surface = work.Surface();
    const std::int64_t bytes = std::int64_t(surface.width()) * surface.height() * 4;
    // 64-bit product: 8000 × 8000 × 4 is 256,000,000 bytes, just under the 256 MB limit, so it
    // goes whole when twice that fits in memory; anything larger goes in bands.
    if (bytes <= kOneBufferBytes && FitsAvailableMemory(2 * bytes))
        return SaveWhole(work, backdrop, format, file);
    return SaveInBands(work, backdrop, format, file, progress);
}
