#include "image_rows.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t kBandRows = 64;

bool Is32BitFormat(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

std::uint8_t OverWhite(std::uint32_t channel, std::uint32_t alpha) {
    return std::uint8_t((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

// One row of 32-bit pixels as blue-green-red bytes, laid over white where
// transparent. Pixels go eight at a time through a local buffer, so dst may be
// src itself: a chunk is read completely before its (shorter) output is
// written, and the output never reaches a later chunk's input.
template <QImage::Format F>
void Write24BitRowAs(const std::uint8_t* src, std::int64_t width, std::uint8_t* dst) {
    constexpr int kChunk = 8;
    std::uint32_t in[kChunk];
    std::uint8_t out[kChunk * 3];
    for (std::int64_t x0 = 0; x0 < width; x0 += kChunk) {
        const int n = int(std::min<std::int64_t>(kChunk, width - x0));
        std::memcpy(in, src + x0 * 4, std::size_t(n) * 4);
        for (int i = 0; i < n; ++i) {
            const std::uint32_t p = in[i];
            std::uint32_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
            const std::uint32_t a = p >> 24;
            if constexpr (F == QImage::Format_ARGB32) {
                b = OverWhite(b, a);
                g = OverWhite(g, a);
                r = OverWhite(r, a);
            } else if constexpr (F == QImage::Format_ARGB32_Premultiplied) {
                b = std::min<std::uint32_t>(255, b + 255 - a);
                g = std::min<std::uint32_t>(255, g + 255 - a);
                r = std::min<std::uint32_t>(255, r + 255 - a);
            }
            out[3 * i] = std::uint8_t(b);
            out[3 * i + 1] = std::uint8_t(g);
            out[3 * i + 2] = std::uint8_t(r);
        }
        std::memcpy(dst + x0 * 3, out, std::size_t(n) * 3);
    }
}

void Write24BitRow(const std::uint8_t* src, QImage::Format format, std::int64_t width,
                   std::uint8_t* dst) {
    switch (format) {
    case QImage::Format_ARGB32:
        Write24BitRowAs<QImage::Format_ARGB32>(src, width, dst);
        break;
    case QImage::Format_ARGB32_Premultiplied:
        Write24BitRowAs<QImage::Format_ARGB32_Premultiplied>(src, width, dst);
        break;
    default:
        Write24BitRowAs<QImage::Format_RGB32>(src, width, dst);
        break;
    }
}

std::uint8_t ReverseBits(std::uint8_t b) {
    b = std::uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = std::uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return std::uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// A row of 1- or 8-bit indices; Qt's least-significant-bit-first rows get
// their bits reversed, since picture rows keep the leftmost pixel in the high
// bit.
void WriteIndexRow(const QImage& image, std::int32_t y, std::int64_t bytew, std::uint8_t* dst) {
    const std::int64_t used = (std::int64_t(image.width()) * image.depth() + 7) / 8;
    const std::uint8_t* src = image.constScanLine(y);
    if (dst != src)
        std::memmove(dst, src, std::size_t(used));
    if (image.format() == QImage::Format_MonoLSB)
        std::transform(dst, dst + used, dst, ReverseBits);
    if (image.depth() == 1 && image.width() % 8 != 0)
        dst[used - 1] &= std::uint8_t(0xFF << (8 - image.width() % 8));
    std::fill(dst + used, dst + bytew, std::uint8_t(0));
}

} // namespace

std::int32_t DibDepthFor(QImage::Format format) {
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        return 8;
    default:
        return 24;
    }
}

bool RestorePaletteIndices(QImage& image, QList<QRgb> palette, int transparentIndex) {
    if (palette.isEmpty() || palette.size() > 256 || !Is32BitFormat(image.format()))
        return false;
    const bool hasTransparent = transparentIndex >= 0 && transparentIndex < palette.size();
    QHash<QRgb, uchar> indexOf;
    for (qsizetype i = palette.size() - 1; i >= 0; --i) // the first of equal entries wins
        indexOf.insert(palette[i] | 0xFF000000u, uchar(i));
    if (hasTransparent)
        palette[transparentIndex] &= 0x00FFFFFFu;

    QImage indexed(image.size(), QImage::Format_Indexed8);
    if (indexed.isNull())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* dst = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = src[x];
            if (qAlpha(p) == 0 && hasTransparent) {
                dst[x] = uchar(transparentIndex);
                continue;
            }
            const auto found = qAlpha(p) == 255 ? indexOf.constFind(p) : indexOf.constEnd();
            if (found == indexOf.constEnd())
                return false;
            dst[x] = found.value();
        }
    }
    indexed.setColorTable(palette);
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    image = indexed;
    return true;
}

void WriteDibColorTable(const QImage& image, std::uint8_t* table, std::int32_t entries) {
    QList<QRgb> colors = image.colorTable();
    if (image.format() == QImage::Format_Grayscale8) {
        colors.resize(256);
        for (int i = 0; i < 256; ++i)
            colors[i] = qRgb(i, i, i);
    } else if (colors.isEmpty() && image.depth() == 1) {
        colors = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    }
    std::fill(table, table + 4 * entries, std::uint8_t(0));
    for (std::int32_t i = 0; i < entries && i < colors.size(); ++i) {
        const QRgb c = colors[i];
        table[4 * i] = OverWhite(qBlue(c), qAlpha(c));
        table[4 * i + 1] = OverWhite(qGreen(c), qAlpha(c));
        table[4 * i + 2] = OverWhite(qRed(c), qAlpha(c));
    }
}

void WriteDibRows(const QImage& image, std::int32_t bitsPerPixel, std::int64_t bytew,
                  std::uint8_t* base, bool bottomUp) {
    const std::int32_t height = image.height();
    const auto rowAt = [&](std::int32_t y) {
        return base + (bottomUp ? std::int64_t(height - 1 - y) : std::int64_t(y)) * bytew;
    };
    const auto writeRow = [&](const std::uint8_t* src, QImage::Format format, std::int32_t y) {
        std::uint8_t* row = rowAt(y);
        Write24BitRow(src, format, image.width(), row);
        std::fill(row + std::int64_t(image.width()) * 3, row + bytew, std::uint8_t(0));
    };

    if (bitsPerPixel != 24) {
        for (std::int32_t y = 0; y < height; ++y)
            WriteIndexRow(image, y, bytew, rowAt(y));
    } else if (Is32BitFormat(image.format())) {
        for (std::int32_t y = 0; y < height; ++y)
            writeRow(image.constScanLine(y), image.format(), y);
    } else {
        // Other formats go through Qt's converters a band of rows at a time;
        // a band is converted before any of its rows is overwritten.
        for (std::int32_t y0 = 0; y0 < height; y0 += kBandRows) {
            const std::int32_t count = std::min(kBandRows, height - y0);
            const QImage band = image.copy(0, y0, image.width(), count)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            for (std::int32_t i = 0; i < count; ++i)
                writeRow(band.constScanLine(i), band.format(), y0 + i);
        }
    }
}

void FlipRowsInPlace(std::uint8_t* base, std::int64_t stride, std::int64_t rows) {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(stride));
    for (std::int64_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = base + top * stride;
        std::uint8_t* b = base + bottom * stride;
        std::memcpy(buffer.data(), a, std::size_t(stride));
        std::memcpy(a, b, std::size_t(stride));
        std::memcpy(b, buffer.data(), std::size_t(stride));
    }
}
