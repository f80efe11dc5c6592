#include "draw_dib.h"

#include "dib_pixels.h"
#include "row_blit.h"

#include "core/image_library.h"
#include "core/memory_budget.h"
#include "core/prompts.h"
#include "core/rounding.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace {

void ShowFailure(const char* text) {
    CurrentPrompts().ShowMessage(QString::fromLatin1(text), QString(), MessageIcon::None,
                                 MessageButtons::Ok);
}

// size × part ÷ whole, rounded half to even.
std::int32_t Proportion(std::int32_t size, std::int64_t part, std::int32_t whole) {
    return RoundHalfEven(static_cast<long double>(size) * part / whole);
}

// Clips the source rectangle to the picture, in this order: right, bottom
// (destination top stays), top (destination moves down), left (destination
// moves right). False when nothing is left to draw.
bool ClipToPicture(DibBlit& b, std::int32_t width, std::int32_t height) {
    if (b.srcwidth <= 0 || b.srcheight <= 0)
        return false;
    if (std::int64_t(b.xsrc) + b.srcwidth > width) {
        const std::int64_t n = std::int64_t(width) - b.xsrc;
        if (n <= 0)
            return false;
        b.destwidth = Proportion(b.destwidth, n, b.srcwidth);
        b.srcwidth = std::int32_t(n);
    }
    if (b.ysrc < 0) {
        const std::int64_t n = std::int64_t(b.srcheight) + b.ysrc;
        if (n <= 0)
            return false;
        b.destheight = Proportion(b.destheight, n, b.srcheight);
        b.srcheight = std::int32_t(n);
        b.ysrc = 0;
    }
    if (std::int64_t(b.ysrc) + b.srcheight > height) {
        const std::int64_t n = std::int64_t(height) - b.ysrc;
        if (n <= 0)
            return false;
        const std::int32_t t = Proportion(b.destheight, n, b.srcheight);
        b.ydest += b.destheight - t;
        b.destheight = t;
        b.srcheight = std::int32_t(n);
    }
    if (b.xsrc < 0) {
        const std::int64_t n = std::int64_t(b.srcwidth) + b.xsrc;
        if (n <= 0)
            return false;
        const std::int32_t t = Proportion(b.destwidth, n, b.srcwidth);
        b.xdest += b.destwidth - t;
        b.destwidth = t;
        b.srcwidth = std::int32_t(n);
        b.xsrc = 0;
    }
    return b.destwidth > 0 && b.destheight > 0;
}

// The part of the source whose stretch lands in the drawing area, and where
// that part goes: the same mapping as the whole blit, so it draws the same
// pixels.
struct VisiblePart {
    QRect region;  // source columns, rows from the bottom
    QRectF target; // destination of region
};

std::optional<VisiblePart> VisibleSource(const DibBlit& b, const QRect& area) {
    const std::int64_t x0 = std::max<std::int64_t>(b.xdest, area.left());
    const std::int64_t x1 =
        std::min<std::int64_t>(std::int64_t(b.xdest) + b.destwidth, std::int64_t(area.right()) + 1);
    const std::int64_t y0 = std::max<std::int64_t>(b.ydest, area.top());
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(b.ydest) + b.destheight,
                                                   std::int64_t(area.bottom()) + 1);
    if (x0 >= x1 || y0 >= y1)
        return std::nullopt;
    const std::int64_t sw = b.srcwidth, sh = b.srcheight, dw = b.destwidth, dh = b.destheight;
    const std::int64_t u0 = (x0 - b.xdest) * sw / dw;
    const std::int64_t u1 = std::min(sw, ((x1 - b.xdest) * sw + dw - 1) / dw);
    const std::int64_t t0 = (y0 - b.ydest) * sh / dh; // rows from the top of the source
    const std::int64_t t1 = std::min(sh, ((y1 - b.ydest) * sh + dh - 1) / dh);
    VisiblePart part;
    part.region = QRect(int(b.xsrc + u0), int(b.ysrc + sh - t1), int(u1 - u0), int(t1 - t0));
    const double xScale = double(dw) / double(sw), yScale = double(dh) / double(sh);
    part.target = QRectF(b.xdest + double(u0) * xScale, b.ydest + double(t0) * yScale,
                         double(u1 - u0) * xScale, double(t1 - t0) * yScale);
    return part;
}

// Draws an upside-down view (its top row is the bottom picture row) the right
// way up, nearest pixel, as the eliminated pixels of a stretch are dropped.
void DrawUpsideDown(QPainter& painter, const QRectF& target, const QImage& view,
                    const QRectF& source) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.translate(0, 2 * target.top() + target.height());
    painter.scale(1, -1);
    painter.drawImage(target, view, source);
    painter.restore();
}

// Stretch of the picture region onto the device. A raster buffer takes the
// row blit; a painter takes a view of the rows, which Qt has for every depth
// but 4 bits.
bool StretchDibBits(DibDevice& device, const dib& picture, const DibBlit& b) {
    if (QImage* raster = device.RasterBuffer())
        return RowBlit(*raster, picture, b);
    QPainter* painter = device.Painter();
    if (!painter || !painter->isActive() || DibRowsView(picture, 0, 1).isNull())
        return false;
    const std::optional<VisiblePart> part = VisibleSource(b, device.DrawingArea());
    if (!part)
        return true;
    const QImage view = DibRowsView(picture, part->region.y(), part->region.height());
    DrawUpsideDown(*painter, part->target, view,
                   QRectF(part->region.x(), 0, part->region.width(), part->region.height()));
    return true;
}

bool CanSetDibBits(const DibDevice& device) {
    return device.RasterBuffer() || (device.Painter() && device.Painter()->isActive());
}

// Sets a picture on the device one to one, its top-left corner at (x, y).
bool SetDibBitsToDevice(DibDevice& device, std::int32_t x, std::int32_t y, const dib& picture) {
    const std::int32_t w = DibWidth(picture), h = DibHeight(picture);
    if (QImage* raster = device.RasterBuffer())
        return RowBlit(*raster, picture, DibBlit{x, y, w, h, 0, 0, w, h});
    QPainter* painter = device.Painter();
    if (!painter || !painter->isActive())
        return false;
    QImage bitmap(w, h, QImage::Format_RGB32);
    if (bitmap.isNull() || !CopyDibRegion(picture, QRect(0, 0, w, h), bitmap))
        return false;
    painter->drawImage(QPoint(x, y), bitmap);
    return true;
}

// Scales the picture region into a new picture of the destination size and
// sets that one to one. Only the part of the destination inside the drawing
// area is made.
bool SetScaledCopy(DibDevice& device, const dib& picture, const DibBlit& b) {
    const QRect area = device.DrawingArea();
    // Destination columns [x0, x1); memory rows [y0, y1) counted from the
    // bottom of the destination.
    const std::int64_t x0 = std::max<std::int64_t>(0, std::int64_t(area.left()) - b.xdest);
    const std::int64_t x1 =
        std::min<std::int64_t>(b.destwidth, std::int64_t(area.right()) + 1 - b.xdest);
    const std::int64_t bottom = std::int64_t(b.ydest) + b.destheight - 1;
    const std::int64_t y0 = std::max<std::int64_t>(0, bottom - area.bottom());
    const std::int64_t y1 = std::min<std::int64_t>(b.destheight, bottom - area.top() + 1);
    if (x0 >= x1 || y0 >= y1)
        return true;

    dib copy = newdib(std::int32_t(x1 - x0), std::int32_t(y1 - y0), DibBitCount(picture),
                      DibInfoBytes(picture), DibTableEntries(picture));
    if (!copy.poi)
        return false;
    // A destination one pixel wide or high shows the first source column or
    // row; the general formula would divide by zero.
    const auto sourceIndex = [](std::int64_t i, std::int32_t src, std::int32_t dest) {
        return dest > 1 ? (std::int64_t(src) - 1) * i / (dest - 1) : 0;
    };
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t sy = b.ysrc + sourceIndex(y, b.srcheight, b.destheight);
        for (std::int64_t x = x0; x < x1; ++x)
            setpixel(copy, std::int32_t(x - x0), std::int32_t(y - y0),
                     getpixel(picture,
                              std::int32_t(b.xsrc + sourceIndex(x, b.srcwidth, b.destwidth)),
                              std::int32_t(sy)));
    }
    const bool set = SetDibBitsToDevice(device, std::int32_t(b.xdest + x0),
                                        std::int32_t(bottom - (y1 - 1)), copy);
    deldib(copy);
    return set;
}

// Stretch of a device bitmap (top row first) onto the device.
bool StretchBlt(DibDevice& device, const QRectF& target, const QImage& bitmap) {
    const auto draw = [&](QPainter& painter) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(target, bitmap, QRectF(bitmap.rect()));
        painter.restore();
    };
    if (QPainter* painter = device.Painter()) {
        if (!painter->isActive())
            return false;
        draw(*painter);
        return true;
    }
    if (QImage* raster = device.RasterBuffer()) {
        QPainter painter(raster);
        if (!painter.isActive())
            return false;
        draw(painter);
        return true;
    }
    return false;
}

// Last resort: the picture region as a bitmap of the device's own format,
// stretched from there.
void DrawThroughBitmap(DibDevice& device, const dib& picture, const DibBlit& b) {
    const std::optional<VisiblePart> part = VisibleSource(b, device.DrawingArea());
    if (!part)
        return;
    QImage bitmap;
    if (FitsAvailableMemory(std::int64_t(part->region.width()) * part->region.height() * 4))
        bitmap = QImage(part->region.size(), QImage::Format_RGB32);
    if (bitmap.isNull()) {
        ShowFailure("Could not create bitmap.");
        return;
    }
    if (!CopyDibRegion(picture, part->region, bitmap)) {
        ShowFailure("The device does not support the Funtkion setdibits!");
        return;
    }
    if (!StretchBlt(device, part->target, bitmap))
        ShowFailure("The device does not support the function StretchBlt!");
}

void DrawDirect(DibDevice& device, const dib& picture, const DibBlit& b) {
    const bool canSetBits = CanSetDibBits(device);
    if (StretchDibBits(device, picture, b))
        return;
    if (canSetBits && SetScaledCopy(device, picture, b))
        return;
    DrawThroughBitmap(device, picture, b);
}

// The ordered-dither copy for screens of at most 256 colours; false when no
// copy could be made.
bool DrawHalftoned(DibDevice& device, const dib& picture, const DibBlit& b) {
    const std::int32_t w = DibWidth(picture), h = DibHeight(picture);
    dib copy;
    DibBlit copyBlit = b;
    if (b.destwidth < b.srcwidth || b.destheight < b.srcheight) {
        copy = DIBHalftoneDIBXY(picture, Proportion(w, b.destwidth, b.srcwidth),
                                Proportion(h, b.destheight, b.srcheight));
        const std::int32_t w2 = DibWidth(copy), h2 = DibHeight(copy);
        copyBlit.xsrc = Proportion(b.xsrc, w2, w);
        copyBlit.ysrc = Proportion(b.ysrc, h2, h);
        copyBlit.srcwidth = b.destwidth;
        copyBlit.srcheight = b.destheight;
    } else {
        copy = DIBHalftoneDIB(picture);
    }
    if (!copy.poi)
        return false;
    // Rounding can put the one-to-one region a pixel past the reduced copy.
    if (ClipToPicture(copyBlit, DibWidth(copy), DibHeight(copy)))
        StretchDibBits(device, copy, copyBlit);
    deldib(copy);
    return true;
}

} // namespace

void DrawDib(DibDevice& device, std::int32_t xdest, std::int32_t ydest, std::int32_t destwidth,
             std::int32_t destheight, const dib& picture, std::int32_t xsrc, std::int32_t ysrc,
             std::int32_t srcwidth, std::int32_t srcheight, bool halftone) {
    if (!picture.pmi || !picture.poi)
        return;
    DibBlit b{xdest, ydest, destwidth, destheight, xsrc, ysrc, srcwidth, srcheight};
    if (!ClipToPicture(b, DibWidth(picture), DibHeight(picture)))
        return;

    const std::int32_t bpp = DibBitCount(picture);
    if (bpp == 24 && device.ScreenBits() <= 8 && halftone && DrawHalftoned(device, picture, b))
        return;
    // A raster buffer takes the row blit for every depth inside the stretch.
    DrawDirect(device, picture, b);
}
