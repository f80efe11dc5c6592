/*
 * Builds a bottom-up picture record from decoded rows while the decoder runs. Begin checks the
 * layout, sizes the record for the viewed (possibly turned) dimensions and allocates the header
 * and row blocks. Rows then arrive in one of two ways: written straight into record memory through
 * DirectRow and DirectRowsWritten, or handed over as QImage bands through PutRows, which places
 * pixels by Turn except for orientations 1 and 4. Both paths end in CountRows, and Finish hands
 * the record over only when exactly the layout's height in rows was counted.
 */
#include "dib_builder.h"

#include "image_rows.h"
#include "memory_budget.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Orientations 5 to 8 swap rows and columns, so the viewed picture is height wide and width tall.
bool Transposes(int orientation) {
    return orientation >= 5;
}

// Viewed position (u, v) of stored pixel (x, y) of a w × h picture: the
// orientations of EXIF and TIFF, 1 … 8.
void Turn(int orientation, std::int64_t w, std::int64_t h, std::int64_t x, std::int64_t y,
          std::int64_t& u, std::int64_t& v) {
    // Example, orientation 6 on a 4 × 3 picture: stored (0, 0) gives u = 3 - 1 - 0 = 2 and v = 0,
    // so the stored top-left pixel lands at the right end of the top viewed row; values outside 2
    // … 8 leave pixels in place.
    switch (orientation) {
    case 2:
        u = w - 1 - x, v = y;
        break;
    case 3:
        u = w - 1 - x, v = h - 1 - y;
        break;
    case 4:
        u = x, v = h - 1 - y;
        break;
    case 5:
        u = y, v = x;
        break;
    case 6:
        u = h - 1 - y, v = x;
        break;
    case 7:
        u = h - 1 - y, v = w - 1 - x;
        break;
    case 8:
        u = y, v = w - 1 - x;
        break;
    default:
        u = x, v = y;
        break;
    }
}

void CopyPixel(const std::uint8_t* src, std::int64_t sx, std::uint8_t* dst, std::int64_t dx,
               std::int32_t depth) {
    switch (depth) {
    case 24:
        std::memcpy(dst + 3 * dx, src + 3 * sx, 3);
        break;
    case 8:
        dst[dx] = src[sx];
        break;
    // Only the destination bit changes, under its mask, so bits already written to the same byte
    // survive; for dx = 10 the byte is 1 and the mask 0x20.
    default: { // 1 bit, leftmost pixel highest
        const bool set = (src[sx >> 3] >> (7 - (sx & 7))) & 1;
        const auto mask = std::uint8_t(0x80 >> (dx & 7));
        dst[dx >> 3] = set ? std::uint8_t(dst[dx >> 3] | mask) : std::uint8_t(dst[dx >> 3] & ~mask);
        break;
    }
    }
}

// Formats whose rows are already picture rows of their depth.
bool WritesPictureRows(QImage::Format format) {
    return format == QImage::Format_BGR888 || format == QImage::Format_Indexed8 ||
           format == QImage::Format_Grayscale8 || format == QImage::Format_Mono;
}

} // namespace

DibBuilder::~DibBuilder() {
    FreeDib(picture_);
}

bool DibBuilder::Begin(const PictureLayout& layout, std::int64_t fileBytes) {
    // An earlier record is released first so a builder can be reused; when the checks below fail
    // picture_ stays empty, so DirectRow gives null and PutRows refuses.
    FreeDib(picture_);
    layout_ = layout;
    if (layout.width <= 0 || layout.height <= 0 || layout.orientation < 1 || layout.orientation > 8)
        return false;
    depth_ = DibDepthFor(layout.format);
    const bool transposed = Transposes(layout.orientation);
    viewedWidth_ = transposed ? layout.height : layout.width;
    viewedHeight_ = transposed ? layout.width : layout.height;
    // Record rows use the viewed width, scratch rows the stored width, and both must fit a 32-bit
    // bytew; e.g. 3 × 2 at 24 bits, orientation 6: viewed width 2, so 6 bytes pad to 8 and rows
    // take 8 × 3 = 24 bytes.
    const std::int64_t bytew = DibRowBytes(viewedWidth_, depth_);
    const std::int64_t storedBytew = DibRowBytes(layout.width, depth_);
    if (bytew > std::numeric_limits<std::int32_t>::max() ||
        storedBytew > std::numeric_limits<std::int32_t>::max())
        return false;
    const std::int64_t rowBytes = bytew * viewedHeight_;
    const std::int32_t entries = DibTableEntriesFor(depth_);
    const std::int64_t infoBytes = kDibHeaderSize + 4 * entries;
    if (!FileCanHoldPicture(rowBytes, fileBytes) || !FitsAvailableMemory(rowBytes + infoBytes))
        return false;

    // Header and rows take separate blocks; failure of either releases both through FreeDib.
    picture_.pmih = AllocateDibBlock(infoBytes);
    picture_.poih = AllocateDibBlock(rowBytes);
    picture_.pmi = static_cast<std::uint8_t*>(picture_.pmih);
    picture_.poi = static_cast<std::uint8_t*>(picture_.poih);
    if (!picture_.pmi || !picture_.poi) {
        FreeDib(picture_);
        return false;
    }
    picture_.bytew = std::int32_t(bytew);
    picture_.ispal = entries > 0 ? 1 : 0;
    const QImage fresh(1, 1, QImage::Format_Mono); // the resolution Qt's readers leave
    WriteDibHeader(picture_.pmi, viewedWidth_, viewedHeight_, depth_, rowBytes,
                   layout.dotsPerMeterX > 0 ? layout.dotsPerMeterX : fresh.dotsPerMeterX(),
                   layout.dotsPerMeterY > 0 ? layout.dotsPerMeterY : fresh.dotsPerMeterY());
    if (entries > 0)
        WriteDibColorTable(layout.format, layout.colors, picture_.pmi + kDibHeaderSize, entries);
    // Direct writing needs rows already in the record's depth and an orientation that only changes
    // vertical order.
    direct_ =
        WritesPictureRows(layout.format) && (layout.orientation == 1 || layout.orientation == 4);
    rowsDone_ = 0;
    cancelled_ = false;
    return true;
}

std::uint8_t* DibBuilder::DirectRow(std::int32_t y) const {
    if (!direct_ || !picture_.poi || y < 0 || y >= layout_.height)
        return nullptr;
    // Orientation 4 shows the stored rows upside down: the first stored row
    // is the bottom line, the first in memory.
    const std::int64_t memoryRow = layout_.orientation == 4 ? y : layout_.height - 1 - y;
    // With orientation 1 and height 5, stored row 0 is memory row 4.
    return picture_.poi + memoryRow * picture_.bytew;
}

bool DibBuilder::DirectRowsWritten(std::int32_t y0, std::int32_t count) {
    // Rows for which DirectRow gives null are skipped here but still counted.
    for (std::int32_t y = y0; y < y0 + count; ++y)
        if (std::uint8_t* row = DirectRow(y))
            ClearRowPadding(row, layout_.width, depth_, picture_.bytew);
    return CountRows(count);
}

bool DibBuilder::PutRows(const QImage& band, std::int32_t y0) {
    const std::int32_t count = band.height();
    if (!picture_.poi || band.width() != layout_.width || y0 < 0 || count <= 0 ||
        std::int64_t(y0) + count > layout_.height)
        return false;
    const int o = layout_.orientation;
    if (o == 1 || o == 4) {
        // Whole rows keep their order in memory reversed (1) or not (4).
        const std::int64_t first = o == 1 ? std::int64_t(layout_.height) - y0 - count : y0;
        WriteDibRows(band, depth_, picture_.bytew, picture_.poi + first * picture_.bytew, o == 1);
        return CountRows(count);
    }
    // Other orientations convert the band into scratch rows at the stored width, then move each
    // pixel.
    const std::int64_t stride = DibRowBytes(layout_.width, depth_);
    scratch_.resize(std::size_t(stride * count));
    WriteDibRows(band, depth_, stride, scratch_.data(), false);
    PlaceTurned(scratch_.data(), stride, y0, count);
    return CountRows(count);
}

// Each stored column of the band becomes a run of neighbouring pixels in one
// viewed row when the picture is turned by a quarter, so the writes stay
// close together.
void DibBuilder::PlaceTurned(const std::uint8_t* rows, std::int64_t stride, std::int32_t y0,
                             std::int32_t count) {
    const std::int64_t w = layout_.width, h = layout_.height;
    for (std::int64_t x = 0; x < w; ++x) {
        for (std::int32_t k = 0; k < count; ++k) {
            std::int64_t u = 0, v = 0;
            Turn(layout_.orientation, w, h, x, y0 + k, u, v);
            // Viewed row v is memory row viewedHeight_ - 1 - v because the record is bottom-up.
            std::uint8_t* dst = picture_.poi + (viewedHeight_ - 1 - v) * picture_.bytew;
            CopyPixel(rows + k * stride, x, dst, u, depth_);
        }
    }
}

bool DibBuilder::CountRows(std::int32_t count) {
    rowsDone_ += count;
    // Cancellation sticks: the progress is not asked again and every later count returns false.
    if (progress_ && !cancelled_ && !progress_->Advance(rowsDone_, layout_.height))
        cancelled_ = true;
    return !cancelled_;
}

dib DibBuilder::Finish() {
    // Missing rows, or extra rows from a band sent twice, yield an empty record.
    if (cancelled_ || rowsDone_ != layout_.height) {
        FreeDib(picture_);
        return {};
    }
    // Copying out and emptying picture_ passes ownership, so the destructor leaves the returned
    // blocks alone.
    dib done = picture_;
    picture_ = dib{};
    return done;
}
