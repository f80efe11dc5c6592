#pragma once

#include "core/dib.h"

#include <QImage>

#include <cstdint>

// The stretch of a picture region onto a raster back buffer, one destination
// row at a time, nearest pixel. Source rows count from the bottom, as in the
// picture's memory.
struct DibBlit {
    std::int32_t xdest, ydest, destwidth, destheight;
    std::int32_t xsrc, ysrc, srcwidth, srcheight;
};

// Which source row each destination row shows: destination row r (from the
// top of the destination) shows source row s = ytop + srcheight × r div
// destheight counted from the top of the picture, ytop = H − ysrc − srcheight.
class BlitRowMap {
public:
    BlitRowMap(const dib& picture, const DibBlit& blit);
    // Byte offset of that source row in the pixel memory (rows are bottom-up).
    std::int64_t Offset(std::int64_t r) const;

private:
    std::int64_t lastRow_;
    std::int64_t ytop_;
    std::int64_t srcheight_;
    std::int64_t destheight_;
    std::int64_t bytew_;
};

// Draws the region; rows and columns outside target are skipped. A source row
// is read once for all the consecutive destination rows that show it: they are
// copies of the first. False when the picture's depth cannot be read. The
// region must lie inside the picture and both sizes must be positive.
bool RowBlit(QImage& target, const dib& picture, const DibBlit& blit);
