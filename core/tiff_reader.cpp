// TIFF through libtiff, strips row by row and tiles a band of tiles at a
// time, straight into the picture: two-colour, grey, palette and RGB files
// with 8 bits a sample, and 16-bit grey and RGB through Qt's converters.
// Other layouts (planes apart, floating point, YCbCr, CMYK, alpha) are left to
// Qt's reader. The file is read, not mapped, so the rows are the only large
// memory the open takes.
#include "picture_readers.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <tiffio.h>
#include <unistd.h>

namespace {

constexpr int kBandRows = 64;

int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1; // handled: nothing is printed
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using OwnedTiff = std::unique_ptr<TIFF, TiffCloser>;

OwnedTiff OpenQuietly(const QString& fileName) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    OwnedTiff tiff(TIFFOpenExt(QFile::encodeName(fileName).constData(), "rm", options));
    TIFFOpenOptionsFree(options);
    return tiff;
}

// The rows as Qt's reader names them; Invalid for layouts left to it.
QImage::Format RowFormat(TIFF* tiff, QList<QRgb>& colors) {
    std::uint16_t photometric = 0, bits = 1, samples = 1, sampleFormat = SAMPLEFORMAT_UINT,
                  planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE;
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return QImage::Format_Invalid;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (sampleFormat != SAMPLEFORMAT_UINT || (samples > 1 && planar != PLANARCONFIG_CONTIG) ||
        !TIFFIsCODECConfigured(compression))
        return QImage::Format_Invalid;
    const bool minIsWhite = photometric == PHOTOMETRIC_MINISWHITE;
    const bool minIsBlack = photometric == PHOTOMETRIC_MINISBLACK;
    if (samples == 1 && bits == 1 && (minIsWhite || minIsBlack)) {
        colors = minIsBlack ? QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}
                            : QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)};
        return QImage::Format_Mono;
    }
    if (samples == 1 && minIsBlack && bits == 8)
        return QImage::Format_Grayscale8;
    if (samples == 1 && minIsBlack && bits == 16)
        return QImage::Format_Grayscale16;
    if (samples == 1 && bits == 8 && minIsWhite) {
        for (int i = 0; i < 256; ++i)
            colors << qRgb(255 - i, 255 - i, 255 - i);
        return QImage::Format_Indexed8;
    }
    if (samples == 1 && bits == 8 && photometric == PHOTOMETRIC_PALETTE) {
        std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
            return QImage::Format_Invalid;
        for (int i = 0; i < 256; ++i)
            colors << qRgb(red[i] >> 8, green[i] >> 8, blue[i] >> 8);
        return QImage::Format_Indexed8;
    }
    if (samples == 3 && photometric == PHOTOMETRIC_RGB && bits == 8)
        return QImage::Format_BGR888;
    if (samples == 3 && photometric == PHOTOMETRIC_RGB && bits == 16)
        return QImage::Format_RGBX64;
    return QImage::Format_Invalid;
}

// Qt's reader converts the resolution the same way.
// Dots per metre of a resolution of perUnit dots per unit; 0 (none recorded)
// for a value no picture header can hold, as a damaged file may give.
std::int32_t DotsPerMeter(double perUnit, double unitsPerMeter) {
    const double dots = perUnit * unitsPerMeter;
    return std::isfinite(dots) && std::abs(dots) < std::numeric_limits<std::int32_t>::max()
               ? qRound(dots)
               : 0;
}

void ResolutionOf(TIFF* tiff, PictureLayout& layout) {
    float x = 0, y = 0;
    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (!TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) ||
        !TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y))
        return;
    if (unit == RESUNIT_CENTIMETER || unit == RESUNIT_INCH) {
        const double unitsPerMeter = unit == RESUNIT_CENTIMETER ? 100 : 100 / 2.54;
        layout.dotsPerMeterX = DotsPerMeter(x, unitsPerMeter);
        layout.dotsPerMeterY = DotsPerMeter(y, unitsPerMeter);
    }
}

// A row as the file stores it turned into the layout's row: red and blue
// swapped for 8-bit RGB, 16-bit RGB spread to four channels.
void FinishRow(std::uint8_t* row, std::int32_t width, QImage::Format format) {
    if (format == QImage::Format_BGR888) {
        for (std::int64_t x = 0; x < width; ++x)
            std::swap(row[3 * x], row[3 * x + 2]);
    } else if (format == QImage::Format_RGBX64) {
        auto* channels = reinterpret_cast<std::uint16_t*>(row);
        for (std::int64_t x = width - 1; x >= 0; --x) {
            const std::uint16_t r = channels[3 * x], g = channels[3 * x + 1],
                                b = channels[3 * x + 2];
            channels[4 * x] = r, channels[4 * x + 1] = g, channels[4 * x + 2] = b;
            channels[4 * x + 3] = 0xFFFF;
        }
    }
}

ReadOutcome Finish(bool ok, const DibBuilder& builder) {
    if (ok)
        return ReadOutcome::Done;
    return builder.Cancelled() ? ReadOutcome::Cancelled : ReadOutcome::Refused;
}

// Uncompressed strips whose rows are picture rows: each row read from its
// place in the file straight into its place in the picture, no copy between.
// False when the file is not laid out so (then the general path reads it).
std::optional<bool> ReadUncompressedStrips(TIFF* tiff, const PictureLayout& layout,
                                           DibBuilder& builder) {
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    std::uint32_t rowsPerStrip = 0;
    std::uint64_t *offsets = nullptr, *counts = nullptr;
    const std::int64_t rowBytes = TIFFScanlineSize64(tiff);
    if (compression != COMPRESSION_NONE || !builder.DirectRow(0) ||
        !TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip) || rowsPerStrip == 0 ||
        !TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets) ||
        !TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts) || rowBytes <= 0)
        return std::nullopt;
    const int fd = TIFFFileno(tiff);
    const std::uint32_t strips = TIFFNumberOfStrips(tiff);
    for (std::uint32_t k = 0; k < strips; ++k) {
        const std::int64_t first = std::int64_t(k) * rowsPerStrip;
        const std::int64_t rows = std::min<std::int64_t>(rowsPerStrip, layout.height - first);
        if (rows > 0 && counts[k] < std::uint64_t(rows * rowBytes))
            return std::nullopt;
    }
    for (std::int32_t y = 0; y < layout.height; ++y) {
        const std::uint32_t strip = std::uint32_t(y / rowsPerStrip);
        const auto at = off_t(offsets[strip] + std::uint64_t(y % rowsPerStrip) * rowBytes);
        std::uint8_t* row = builder.DirectRow(y);
        for (std::int64_t done = 0; done < rowBytes;) {
            const ssize_t n = pread(fd, row + done, std::size_t(rowBytes - done), at + done);
            if (n <= 0)
                return false;
            done += n;
        }
        FinishRow(row, layout.width, layout.format);
        if (!builder.DirectRowsWritten(y, 1))
            return false;
    }
    return true;
}

bool ReadStrips(TIFF* tiff, const PictureLayout& layout, DibBuilder& builder) {
    if (const std::optional<bool> read = ReadUncompressedStrips(tiff, layout, builder))
        return *read;
    QImage band;
    for (std::int32_t y0 = 0; y0 < layout.height;) {
        if (std::uint8_t* row = builder.DirectRow(y0)) {
            if (TIFFReadScanline(tiff, row, std::uint32_t(y0), 0) < 0)
                return false;
            FinishRow(row, layout.width, layout.format);
            if (!builder.DirectRowsWritten(y0, 1))
                return false;
            ++y0;
            continue;
        }
        const std::int32_t count = std::min(kBandRows, layout.height - y0);
        if (band.height() != count)
            band = QImage(layout.width, count, layout.format);
        if (band.isNull() || std::uint64_t(band.bytesPerLine()) < TIFFScanlineSize64(tiff))
            return false;
        for (std::int32_t k = 0; k < count; ++k) {
            if (TIFFReadScanline(tiff, band.scanLine(k), std::uint32_t(y0 + k), 0) < 0)
                return false;
            FinishRow(band.scanLine(k), layout.width, layout.format);
        }
        if (!builder.PutRows(band, y0))
            return false;
        y0 += count;
    }
    return true;
}

bool ReadTiles(TIFF* tiff, const PictureLayout& layout, DibBuilder& builder) {
    std::uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
    const tmsize_t tileBytes = TIFFTileSize(tiff);
    const tmsize_t tileRowBytes = TIFFTileRowSize(tiff);
    if (tileWidth == 0 || tileHeight == 0 || tileBytes <= 0 || tileRowBytes <= 0 ||
        tileHeight > 0x10000 || tileWidth % 16 != 0)
        return false;
    // Bytes of one stored pixel in the file (bits for one-bit rows).
    const std::int64_t pixelBits = tileRowBytes * 8 / tileWidth;
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(tileBytes));
    QImage band;
    for (std::int64_t ty = 0; ty < layout.height; ty += tileHeight) {
        const auto rows = std::int32_t(std::min<std::int64_t>(tileHeight, layout.height - ty));
        if (band.height() != rows)
            band = QImage(layout.width, rows, layout.format);
        if (band.isNull())
            return false;
        for (std::int64_t tx = 0; tx < layout.width; tx += tileWidth) {
            if (TIFFReadTile(tiff, tile.data(), std::uint32_t(tx), std::uint32_t(ty), 0, 0) < 0)
                return false;
            const std::int64_t columns = std::min<std::int64_t>(tileWidth, layout.width - tx);
            const std::int64_t bytes = (columns * pixelBits + 7) / 8;
            for (std::int32_t k = 0; k < rows; ++k)
                std::memcpy(band.scanLine(k) + tx * pixelBits / 8,
                            tile.data() + std::int64_t(k) * tileRowBytes, std::size_t(bytes));
        }
        // 16-bit RGB spreads from the end of each row, where the file's
        // three channels are packed.
        for (std::int32_t k = 0; k < rows; ++k)
            FinishRow(band.scanLine(k), layout.width, layout.format);
        if (!builder.PutRows(band, std::int32_t(ty)))
            return false;
    }
    return true;
}

} // namespace

ReadOutcome ReadTiffFile(const QString& fileName, std::int64_t fileBytes, DibBuilder& builder) {
    const OwnedTiff tiff = OpenQuietly(fileName);
    if (!tiff)
        return ReadOutcome::Refused;
    PictureLayout layout;
    std::uint32_t width = 0, height = 0;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    layout.format = RowFormat(tiff.get(), layout.colors);
    if (layout.format == QImage::Format_Invalid || width == 0 || height == 0 ||
        width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return ReadOutcome::Refused;
    layout.width = std::int32_t(width);
    layout.height = std::int32_t(height);
    layout.orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
    ResolutionOf(tiff.get(), layout);
    if (!builder.Begin(layout, fileBytes))
        return ReadOutcome::Refused;
    const bool ok = TIFFIsTiled(tiff.get()) ? ReadTiles(tiff.get(), layout, builder)
                                            : ReadStrips(tiff.get(), layout, builder);
    return Finish(ok, builder);
}
