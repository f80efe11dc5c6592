/*
 * Stretches a dib region onto a QImage by nearest pixel. BlitRowMap turns each destination row
 * into the byte offset of its bottom-up source row. RowBlit clips the destination to the target
 * and builds a column map once when the widths differ. It then reads each source row through
 * DibPixelReader, and copies the previous output row when consecutive destination rows share a
 * source row.
 */
#include "row_blit.h"

#include "dib_pixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

BlitRowMap::BlitRowMap(const dib& picture, const DibBlit& blit)
    : lastRow_(std::int64_t(DibHeight(picture)) - 1),
      ytop_(std::int64_t(DibHeight(picture)) - blit.ysrc - blit.srcheight),
      srcheight_(blit.srcheight), destheight_(blit.destheight), bytew_(picture.bytew) {}

std::int64_t BlitRowMap::Offset(std::int64_t r) const {
    // Integer division picks the source row at or below the proportional position: with srcheight
    // 3 and destheight 6, rows r = 0..5 map to 0, 0, 1, 1, 2, 2 past ytop_.
    const std::int64_t s = ytop_ + srcheight_ * r / destheight_;
    return (lastRow_ - s) * bytew_;
}

bool RowBlit(QImage& target, const dib& picture, const DibBlit& blit) {
    const DibPixelReader reader(picture);
    if (!reader.Supported())
        return false;

    // Destination columns [i0, i1) and rows [r0, r1) that land on the target.
    const std::int64_t i0 = std::max<std::int64_t>(0, -std::int64_t(blit.xdest));
    const std::int64_t i1 =
        std::min<std::int64_t>(blit.destwidth, std::int64_t(target.width()) - blit.xdest);
    const std::int64_t r0 = std::max<std::int64_t>(0, -std::int64_t(blit.ydest));
    const std::int64_t r1 =
        std::min<std::int64_t>(blit.destheight, std::int64_t(target.height()) - blit.ydest);
    // Nothing lands on the target; this counts as success, not failure.
    if (i0 >= i1 || r0 >= r1)
        return true;
    const auto count = std::int32_t(i1 - i0);

    // Column map, once per call; source and destination of equal width need
    // none, their columns run side by side.
    const bool unscaled = blit.srcwidth == blit.destwidth;
    std::vector<std::int32_t> columns;
    if (!unscaled) {
        columns.resize(std::size_t(count));
        // Columns use the same floor rule as rows, each converted once into the reader's column
        // key.
        for (std::int64_t i = i0; i < i1; ++i)
            columns[std::size_t(i - i0)] = reader.ColumnKey(
                std::int32_t(blit.xsrc + std::int64_t(blit.srcwidth) * i / blit.destwidth));
    }

    const BlitRowMap rows(picture, blit);
    const std::size_t rowBytes = std::size_t(count) * 4;
    std::int64_t previousOffset = -1;
    const std::uint8_t* previousOut = nullptr;
    for (std::int64_t r = r0; r < r1; ++r) {
        auto* out = reinterpret_cast<std::uint32_t*>(target.scanLine(int(blit.ydest + r))) +
                    (blit.xdest + i0);
        const std::int64_t offset = rows.Offset(r);
        // Same source row as the previous destination row: that row's converted pixels are copied
        // instead of being read again.
        if (offset == previousOffset) {
            std::memcpy(out, previousOut, rowBytes);
            continue;
        }
        const std::uint8_t* source = picture.poi + offset;
        if (unscaled)
            reader.ReadRun(source, std::int32_t(blit.xsrc + i0), count, out);
        else
            reader.Read(source, columns, out);
        previousOffset = offset;
        previousOut = reinterpret_cast<const std::uint8_t*>(out);
    }
    return true;
}
