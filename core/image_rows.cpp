/*
 * Turns a decoded QImage into picture rows. Index rows of 1 or 8 bits are copied, with
 * least-significant-bit-first rows bit-reversed. 32-bit rows become blue-green-red bytes laid over
 * white, BGR888 rows are moved unchanged, and other formats pass through Qt's converter a band at
 * a time. WriteDibRows picks the path and writes top-down or bottom-up into base. Top-down, each
 * output row starts no later than its input when bytew is at most the image's stride, so base may
 * be the image's own memory.
 */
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

// Rounded blend with white: alpha 255 returns the channel, alpha 0 returns 255, and channel 0 at
// alpha 128 gives 127.
std::uint8_t OverWhite(std::uint32_t channel, std::uint32_t alpha) {
    return std::uint8_t((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

// A 32-bit pixel (0xAARRGGBB) made opaque: laid over white by its alpha.
template <QImage::Format F> std::uint32_t OverWhitePixel(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    // RGB32's top byte is not alpha, so the pixel is returned untouched; only its low three bytes
    // reach the output.
    if (F == QImage::Format_RGB32 || a == 255)
        return p;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t c = (p >> shift) & 0xFF;
        // Premultiplied channels already carry alpha, so only white's share 255 − a is added: 64
        // at alpha 128 becomes 191, capped at 255.
        const std::uint32_t v = F == QImage::Format_ARGB32
                                    ? OverWhite(c, a)
                                    : std::min<std::uint32_t>(255, c + 255 - a);
        out |= v << shift;
    }
    return out;
}

// One row of 32-bit pixels as blue-green-red bytes (the memory order of a
// pixel on this little-endian machine), laid over white where transparent.
// Eight pixels at a time, as four 64-bit pairs packed into three words: their
// 32 bytes are read before the 24 they become are written, and the output
// never reaches input not yet read, so dst may be src itself.
template <QImage::Format F>
void Write24BitRowAs(const std::uint8_t* src, std::int64_t width, std::uint8_t* dst) {
    constexpr std::uint64_t kOpaquePair = 0xFF000000FF000000u;
    const auto overWhite = [](std::uint64_t pair) {
        return std::uint64_t(OverWhitePixel<F>(std::uint32_t(pair))) |
               std::uint64_t(OverWhitePixel<F>(std::uint32_t(pair >> 32))) << 32;
    };
    // Two pixels as their six colour bytes.
    const auto six = [](std::uint64_t pair) {
        // Pixel one's bytes stay in bits 0..23; pixel two's colour bytes move from bits 32..55
        // down to 24..47.
        return (pair & 0xFFFFFF) | (pair >> 8 & 0xFFFFFF000000u);
    };
    const auto load = [&](std::int64_t offset) {
        std::uint64_t pair;
        std::memcpy(&pair, src + offset, sizeof pair);
        // The blend is skipped when both alpha bytes are 0xFF.
        if (F != QImage::Format_RGB32 && (pair & kOpaquePair) != kOpaquePair)
            pair = overWhite(pair);
        return six(pair);
    };
    const auto store = [&](std::int64_t offset, std::uint64_t word) {
        std::memcpy(dst + offset, &word, sizeof word);
    };
    std::int64_t x = 0;
    for (; x + 8 <= width; x += 8) {
        // Scalars rather than arrays keep the words in registers.
        const std::uint64_t a = load(4 * x), b = load(4 * x + 8), c = load(4 * x + 16),
                            d = load(4 * x + 24);
        // Three eight-byte stores hold the 48 colour bits of a, b, c and d: a plus b's low 16
        // bits, b's other 32 plus c's low 32, then c's last 16 plus d's 48.
        store(3 * x, a | b << 48);
        store(3 * x + 8, b >> 16 | c << 32);
        store(3 * x + 16, c >> 32 | d << 16);
    }
    // Fewer than eight pixels left: one at a time, low byte first.
    for (; x < width; ++x) {
        std::uint32_t v;
        std::memcpy(&v, src + 4 * x, sizeof v);
        v = OverWhitePixel<F>(v);
        dst[3 * x] = std::uint8_t(v);
        dst[3 * x + 1] = std::uint8_t(v >> 8);
        dst[3 * x + 2] = std::uint8_t(v >> 16);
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
        // Within this file only RGB32 reaches the default, since every caller passes one of the
        // three 32-bit formats or the premultiplied band.
        Write24BitRowAs<QImage::Format_RGB32>(src, width, dst);
        break;
    }
}

// Swaps nibbles, then bit pairs, then single bits: 0x01 becomes 0x80, 0x0E becomes 0x70.
std::uint8_t ReverseBits(std::uint8_t b) {
    b = std::uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = std::uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return std::uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// A row of 1- or 8-bit indices; Qt's least-significant-bit-first rows get
// their bits reversed, since picture rows keep the leftmost pixel in the high
// bit.
void WriteIndexRow(const QImage& image, std::int32_t y, std::int64_t bytew, std::uint8_t* dst) {
    // Bytes holding pixels: 10 pixels at 1 bit use 2 bytes.
    const std::int64_t used = (std::int64_t(image.width()) * image.depth() + 7) / 8;
    const std::uint8_t* src = image.constScanLine(y);
    // memmove, because dst may be or overlap the image's own row when converting in place.
    if (dst != src)
        std::memmove(dst, src, std::size_t(used));
    if (image.format() == QImage::Format_MonoLSB)
        std::transform(dst, dst + used, dst, ReverseBits);
    // Clears the unused low bits of the last byte and the bytes up to bytew, so padding keeps no
    // decoder data.
    ClearRowPadding(dst, image.width(), image.depth(), bytew);
}

} // namespace

// Every format other than these four becomes 24 bits, the 32-bit ones with alpha included.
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
    // Fails with image unchanged for an empty or over-long palette or a non-32-bit image; image is
    // replaced only after every pixel is found.
    if (palette.isEmpty() || palette.size() > 256 || !Is32BitFormat(image.format()))
        return false;
    const bool hasTransparent = transparentIndex >= 0 && transparentIndex < palette.size();
    QHash<QRgb, uchar> indexOf;
    // Keys carry full alpha so they match opaque pixels whatever alpha the palette entry has.
    for (qsizetype i = palette.size() - 1; i >= 0; --i) // the first of equal entries wins
        indexOf.insert(palette[i] | 0xFF000000u, uchar(i));
    // palette is this function's own copy, so clearing the entry's alpha touches only the new
    // table, which WriteDibColorTable turns into white.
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
            // Fully transparent pixels take the transparent index; without one they fall to the
            // lookup below and fail.
            if (qAlpha(p) == 0 && hasTransparent) {
                dst[x] = uchar(transparentIndex);
                continue;
            }
            // Only opaque pixels are looked up; a partly transparent pixel or a colour missing
            // from the palette makes the whole restore fail.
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
    WriteDibColorTable(image.format(), image.colorTable(), table, entries);
}

void WriteDibColorTable(QImage::Format format, QList<QRgb> colors, std::uint8_t* table,
                        std::int32_t entries) {
    if (format == QImage::Format_Grayscale8) {
        // Grey images get a ramp of 256 entries, entry i being (i, i, i), whatever table they
        // carried.
        colors.resize(256);
        for (int i = 0; i < 256; ++i)
            colors[i] = qRgb(i, i, i);
    } else if (colors.isEmpty() &&
               (format == QImage::Format_Mono || format == QImage::Format_MonoLSB)) {
        // A mono image without a table gets white for index 0 and black for 1.
        colors = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    }
    std::fill(table, table + 4 * entries, std::uint8_t(0));
    for (std::int32_t i = 0; i < entries && i < colors.size(); ++i) {
        const QRgb c = colors[i];
        // Stored blue, green, red and blended over white by alpha, so an entry with alpha 0
        // becomes white; entries beyond the colours given stay zero.
        table[4 * i] = OverWhite(qBlue(c), qAlpha(c));
        table[4 * i + 1] = OverWhite(qGreen(c), qAlpha(c));
        table[4 * i + 2] = OverWhite(qRed(c), qAlpha(c));
    }
}

void ClearRowPadding(std::uint8_t* row, std::int64_t width, std::int32_t bitsPerPixel,
                     std::int64_t bytew) {
    const std::int64_t used = (width * bitsPerPixel + 7) / 8;
    // For width 10, 10 % 8 = 2 and the mask is 0xC0: only the two real pixels of the last byte
    // survive.
    if (bitsPerPixel == 1 && width % 8 != 0)
        row[used - 1] &= std::uint8_t(0xFF << (8 - width % 8));
    std::fill(row + used, row + bytew, std::uint8_t(0));
}

void WriteDibRows(const QImage& image, std::int32_t bitsPerPixel, std::int64_t bytew,
                  std::uint8_t* base, bool bottomUp) {
    const std::int32_t height = image.height();
    const auto rowAt = [&](std::int32_t y) {
        // Bottom-up puts image row 0 in the last memory row: with height 3, y = 0 goes to row 2.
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
    } else if (image.format() == QImage::Format_BGR888) {
        for (std::int32_t y = 0; y < height; ++y) {
            std::uint8_t* row = rowAt(y);
            // BGR888 is already blue-green-red in memory, so rows are moved unchanged; memmove
            // allows the in-place overlap.
            std::memmove(row, image.constScanLine(y), std::size_t(image.width()) * 3);
            ClearRowPadding(row, image.width(), 24, bytew);
        }
    } else {
        // Other formats go through Qt's converters a band of rows at a time;
        // a band is converted before any of its rows is overwritten.
        for (std::int32_t y0 = 0; y0 < height; y0 += kBandRows) {
            const std::int32_t count = std::min(kBandRows, height - y0);
            // Converted to premultiplied ARGB so writeRow takes the premultiplied path.
            const QImage band = image.copy(0, y0, image.width(), count)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            for (std::int32_t i = 0; i < count; ++i)
                writeRow(band.constScanLine(i), band.format(), y0 + i);
        }
    }
}

void FlipRowsInPlace(std::uint8_t* base, std::int64_t stride, std::int64_t rows) {
    // One row of scratch; an odd middle row stays put, and zero or one row leaves memory
    // unchanged.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(stride));
    for (std::int64_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = base + top * stride;
        std::uint8_t* b = base + bottom * stride;
        std::memcpy(buffer.data(), a, std::size_t(stride));
        std::memcpy(a, b, std::size_t(stride));
        std::memcpy(b, buffer.data(), std::size_t(stride));
    }
}
