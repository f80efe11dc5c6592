/*
 * Builds the open-dialog filter from the formats Qt reports, creates blank pictures whose header,
 * colour table and rows share one block, and reads or writes single pixels. getpixel and setpixel
 * share PixelAddress, which checks bounds and finds the pixel's byte from bytew; each then handles
 * the bits by depth.
 */
#include "image_library.h"

#include "memory_budget.h"

#include <QImageReader>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// German names of the formats the open dialog lists; a format Qt reads that
// is not named here is listed under its upper-case suffix.
QString FormatDescription(const QString& suffix, const TextTranslation& translate) {
    static const struct {
        const char* suffix;
        const char* description;
    } names[] = {
        {"bmp", "Windows-Bitmap"},   {"png", "PNG-Bild"},        {"jpg", "JPEG-Bild"},
        {"jpeg", "JPEG-Bild"},       {"gif", "GIF-Bild"},        {"tif", "TIFF-Bild"},
        {"tiff", "TIFF-Bild"},       {"webp", "WebP-Bild"},      {"pbm", "Portable Bitmap"},
        {"pgm", "Portable Graymap"}, {"ppm", "Portable Pixmap"}, {"xpm", "X-Pixmap"},
        {"xbm", "X-Bitmap"},         {"ico", "Windows-Symbol"},  {"cur", "Windows-Mauszeiger"},
        {"tga", "Targa-Bild"},       {"svg", "SVG-Grafik"},      {"svgz", "SVG-Grafik (gepackt)"},
        {"icns", "Apple-Symbol"},    {"wbmp", "WAP-Bitmap"},     {"mng", "MNG-Animation"},
    };
    for (const auto& n : names) {
        if (suffix == QLatin1String(n.suffix))
            return translate(QString::fromUtf8(n.description));
    }
    // An unnamed suffix such as heic becomes "HEIC-Datei"; the template is translated before the
    // suffix goes in, so a translation has to keep %1.
    return translate(QStringLiteral("%1-Datei")).arg(suffix.toUpper());
}

} // namespace

QString GetDIBOpenFilter(const TextTranslation& translate) {
    QStringList suffixes;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        suffixes << QString::fromLatin1(format).toLower();
    // Lower-casing before removeDuplicates leaves each suffix once, even where Qt lists it in
    // several cases.
    suffixes.removeDuplicates();
    suffixes.sort();

    QStringList patterns;
    for (const QString& s : suffixes)
        patterns << QStringLiteral("*.") + s;

    QStringList parts;
    // The first pair shows its patterns separated by spaces and hands them to the filter separated
    // by semicolons.
    parts << QStringLiteral("%1 (%2)").arg(translate(QStringLiteral("Alle Bilddateien")),
                                           patterns.join(QLatin1Char(' ')))
          << patterns.join(QLatin1Char(';'));
    for (const QString& s : suffixes) {
        parts << QStringLiteral("%1 (*.%2)").arg(FormatDescription(s, translate), s)
              << QStringLiteral("*.") + s;
    }
    parts << translate(QStringLiteral("Alle Dateien")) + QStringLiteral(" (*.*)")
          << QStringLiteral("*.*");
    // With two formats and translate left as the identity: "Alle Bilddateien (*.bmp
    // *.png)|*.bmp;*.png|Windows-Bitmap (*.bmp)|*.bmp|PNG-Bild (*.png)|*.png|Alle Dateien
    // (*.*)|*.*".
    return parts.join(QLatin1Char('|'));
}

dib newdib(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
           std::span<const std::uint8_t> colorSource, std::int32_t colorCount) {
    dib picture;
    // Every refusal returns the default record, whose poi is null.
    if (width <= 0 || height <= 0 || !DibDepthSupported(bitsPerPixel))
        return picture;
    const std::int64_t rowBytes = DibRowBytes(width, bitsPerPixel);
    if (rowBytes > std::numeric_limits<std::int32_t>::max())
        return picture;
    const std::int32_t entries = DibTableEntriesFor(bitsPerPixel);
    const std::int64_t infoBytes = kDibHeaderSize + 4 * entries;
    const std::int64_t imageBytes = rowBytes * height;
    if (!FitsAvailableMemory(infoBytes + imageBytes))
        return picture;

    // Header, colour table and rows in one block, as the library hands out its
    // own pictures: both handles are the same block.
    DibHandle block = AllocateDibBlock(infoBytes + imageBytes);
    if (!block)
        return picture;
    picture.pmih = picture.poih = block;
    picture.pmi = static_cast<std::uint8_t*>(block);
    picture.poi = picture.pmi + infoBytes;
    picture.bytew = static_cast<std::int32_t>(rowBytes);
    picture.ispal = entries > 0 ? 1 : 0;
    WriteDibHeader(picture.pmi, width, height, bitsPerPixel, imageBytes);

    // Only whole four-byte entries after the header count: a source with 10 bytes beyond the
    // header offers 2, so colorCount 16 at 4 bits copies two entries.
    if (colorSource.size() > std::size_t(kDibHeaderSize)) {
        const std::int64_t available = std::int64_t(colorSource.size() - kDibHeaderSize) / 4;
        const std::int64_t copied = std::min<std::int64_t>({colorCount, entries, available});
        if (copied > 0)
            std::memcpy(picture.pmi + kDibHeaderSize, colorSource.data() + kDibHeaderSize,
                        std::size_t(copied) * 4);
    }
    return picture;
}

dib PlaceholderDib() {
    dib picture = newdib(320, 320, 24, {}, 0);
    // Every byte 255, padding included, is white in blue-green-red rows.
    if (picture.poi)
        std::memset(picture.poi, 255,
                    static_cast<std::size_t>(DibHeight(picture)) * std::size_t(picture.bytew));
    return picture;
}

void deldib(dib& picture) {
    FreeDib(picture);
}

namespace {

// Address and bit position of pixel (x, y), or null outside the picture.
std::uint8_t* PixelAddress(const dib& picture, std::int32_t x, std::int32_t y) {
    if (!picture.poi || x < 0 || y < 0 || x >= DibWidth(picture) || y >= DibHeight(picture))
        return nullptr;
    // Bit offset within the row: at 4 bits, x = 5 starts at bit 20, in byte 2, and being odd it is
    // the low nibble.
    const std::int64_t bit = std::int64_t(x) * DibBitCount(picture);
    return picture.poi + std::int64_t(y) * picture.bytew + bit / 8;
}

} // namespace

std::int32_t getpixel(const dib& picture, std::int32_t x, std::int32_t y) {
    const std::uint8_t* p = PixelAddress(picture, x, y);
    if (!p)
        return -1;
    switch (DibBitCount(picture)) {
    case 1:
        // The leftmost pixel of a byte is its high bit: x = 0 reads bit 7, x = 7 bit 0.
        return (*p >> (7 - x % 8)) & 1;
    case 4:
        return x % 2 == 0 ? *p >> 4 : *p & 0x0F;
    case 8:
        return *p;
    case 16:
        return p[0] | p[1] << 8;
    case 24:
        return p[0] | p[1] << 8 | p[2] << 16;
    case 32:
        // Assembled unsigned so byte 3 can reach the top bit; values of 0x80000000 or more come
        // back negative.
        return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                         std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
    default:
        return -1;
    }
}

void setpixel(const dib& picture, std::int32_t x, std::int32_t y, std::int32_t value) {
    std::uint8_t* p = PixelAddress(picture, x, y);
    if (!p)
        return;
    const auto v = static_cast<std::uint32_t>(value);
    switch (DibBitCount(picture)) {
    case 1: {
        // Same bit as getpixel: 0x80 for x = 0, 0x01 for x = 7; the byte's other pixels are kept.
        const std::uint8_t mask = std::uint8_t(0x80 >> (x % 8));
        *p = (v & 1) ? (*p | mask) : (*p & ~mask);
        break;
    }
    // Even x in the high nibble, odd x in the low, as getpixel reads them.
    case 4:
        *p = x % 2 == 0 ? std::uint8_t((*p & 0x0F) | (v & 0x0F) << 4)
                        : std::uint8_t((*p & 0xF0) | (v & 0x0F));
        break;
    // Each case writes its top byte and falls through, so a depth of n bytes stores the low n
    // bytes of value, lowest first.
    case 32:
        p[3] = std::uint8_t(v >> 24);
        [[fallthrough]];
    case 24:
        p[2] = std::uint8_t(v >> 16);
        [[fallthrough]];
    case 16:
        p[1] = std::uint8_t(v >> 8);
        [[fallthrough]];
    case 8:
        p[0] = std::uint8_t(v);
        break;
    default:
        break;
    }
}
