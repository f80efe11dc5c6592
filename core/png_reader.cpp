// PNG through libpng, row by row into the picture. The colour types map to
// the rows Qt's reader would make: palettes stay indices, grey stays grey,
// colour becomes blue-green-red, transparency goes over white and 16-bit
// channels go through Qt's own converters. Interlaced files and the rarer
// grey variants are left to Qt's reader.
#include "picture_readers.h"

#include <QFile>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <png.h>

namespace {

// Rows per band when the builder offers no direct row.
constexpr int kBandRows = 64;

// All decoding state lives here, outside Decode, so a png_longjmp skips no destructor. png and
// info stay null until created.
struct PngJob {
    std::FILE* file = nullptr;
    std::int64_t fileBytes = 0;
    DibBuilder* builder = nullptr;
    PictureLayout layout;
    QImage band;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

// Nothing is printed; an error ends the decoding at its jump point.
void Warning(png_structp, png_const_charp) {}
[[noreturn]] void Error(png_structp png, png_const_charp) {
    // libpng requires an error handler that does not return. This jumps to the setjmp in Decode.
    png_longjmp(png, 1);
}

// The rows as Qt's reader names them, with the transformations that make
// libpng write them; Invalid for the variants left to Qt.
QImage::Format SetUpRows(PngJob& job, int colorType, int bitDepth) {
    png_structp png = job.png;
    png_infop info = job.info;
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int count = 0;
        // More than 256 entries cannot be 8-bit indices.
        if (!png_get_PLTE(png, info, &palette, &count) || count <= 0 || count > 256)
            return QImage::Format_Invalid;
        png_bytep alpha = nullptr;
        int alphas = 0;
        // The tRNS chunk may hold fewer alphas than the palette has entries; the rest are opaque.
        // With 16 entries and 3 alphas, entries 3 to 15 get 255.
        if (trns)
            png_get_tRNS(png, info, &alpha, &alphas, nullptr);
        for (int i = 0; i < count; ++i)
            job.layout.colors << qRgba(palette[i].red, palette[i].green, palette[i].blue,
                                       i < alphas ? alpha[i] : 255);
        if (bitDepth == 1)
            return QImage::Format_Mono;
        // Widens 2- and 4-bit indices to one byte per pixel for Format_Indexed8. 1-bit rows stay
        // packed for Format_Mono.
        png_set_packing(png);
        return QImage::Format_Indexed8;
    }
    if (colorType == PNG_COLOR_TYPE_GRAY) {
        // Grey with a transparent value, and grey below 8 bits, go to Qt.
        if (trns || bitDepth < 8)
            return QImage::Format_Invalid;
        if (bitDepth == 16) {
            // PNG stores 16-bit samples high byte first; png_set_swap makes libpng write them low
            // byte first.
            png_set_swap(png);
            return QImage::Format_Grayscale16;
        }
        return QImage::Format_Grayscale8;
    }
    // Colour with a transparent colour goes to Qt.
    if (trns)
        return QImage::Format_Invalid;
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        if (bitDepth != 8)
            return QImage::Format_Invalid;
        // 8-bit grey with alpha is widened to red-green-blue plus alpha and ends as Format_ARGB32.
        // 16-bit grey with alpha goes to Qt.
        png_set_gray_to_rgb(png);
    }
    if (bitDepth == 16) {
        png_set_swap(png);
        // Adds an opaque 0xFFFF fourth channel so 16-bit colour rows fit Format_RGBX64.
        if (!alpha)
            png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);
        return alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64;
    }
    // Puts blue before red, with any alpha last.
    png_set_bgr(png);
    return alpha ? QImage::Format_ARGB32 : QImage::Format_BGR888;
}

// Direct rows go one at a time. Otherwise a band of up to kBandRows rows is filled, and a short
// last band is copied to its height: a height of 150 gives bands of 64, 64, then a copy of 22.
bool ReadRows(PngJob& job) {
    const std::int32_t height = job.layout.height;
    for (std::int32_t y0 = 0; y0 < height;) {
        if (std::uint8_t* row = job.builder->DirectRow(y0)) {
            png_read_row(job.png, row, nullptr);
            if (!job.builder->DirectRowsWritten(y0, 1))
                return false;
            ++y0;
            continue;
        }
        const std::int32_t count = std::min(kBandRows, height - y0);
        for (std::int32_t k = 0; k < count; ++k)
            png_read_row(job.png, job.band.scanLine(k), nullptr);
        const QImage rows =
            count == kBandRows ? job.band : job.band.copy(0, 0, job.layout.width, count);
        if (!job.builder->PutRows(rows, y0))
            return false;
        y0 += count;
    }
    return true;
}

// The one function with a jump point; its own locals are plain values.
ReadOutcome Decode(PngJob& job) {
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Error, Warning);
    if (!job.png)
        return ReadOutcome::Refused;
    job.info = png_create_info_struct(job.png);
    // Later libpng errors resume here. Destroying accepts a null info, and the builder tells a
    // cancel from a refusal.
    if (!job.info || setjmp(png_jmpbuf(job.png))) {
        png_destroy_read_struct(&job.png, &job.info, nullptr);
        return job.builder->Cancelled() ? ReadOutcome::Cancelled : ReadOutcome::Refused;
    }
    png_init_io(job.png, job.file);
    png_read_info(job.png, job.info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(job.png, job.info, &width, &height, &bitDepth, &colorType, &interlace, nullptr,
                 nullptr);
    // Interlaced files are marked Invalid and so go to Qt.
    job.layout.format = interlace == PNG_INTERLACE_NONE ? SetUpRows(job, colorType, bitDepth)
                                                        : QImage::Format_Invalid;
    if (job.layout.format == QImage::Format_Invalid || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        png_longjmp(job.png, 1);
    // Applies the transformations chosen in SetUpRows, so each row libpng writes matches the
    // layout's format.
    png_read_update_info(job.png, job.info);
    job.layout.width = std::int32_t(width);
    job.layout.height = std::int32_t(height);
    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    // Only a resolution in metres is taken; otherwise the layout keeps its own values.
    if (png_get_pHYs(job.png, job.info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER &&
        resX <= 0x7FFFFFFF && resY <= 0x7FFFFFFF) {
        job.layout.dotsPerMeterX = std::int32_t(resX);
        job.layout.dotsPerMeterY = std::int32_t(resY);
    }
    if (!job.builder->Begin(job.layout, job.fileBytes))
        png_longjmp(job.png, 1);
    // The band is made only when the builder gives no direct row.
    if (!job.builder->DirectRow(0)) {
        job.band = QImage(job.layout.width, kBandRows, job.layout.format);
        if (job.band.isNull())
            png_longjmp(job.png, 1);
    }
    if (!ReadRows(job))
        png_longjmp(job.png, 1);
    // Reads past the image data to the end of the file; a read error there jumps back and refuses
    // the file.
    png_read_end(job.png, nullptr);
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    return ReadOutcome::Done;
}

} // namespace

ReadOutcome ReadPngFile(const QString& fileName, std::int64_t fileBytes, DibBuilder& builder) {
    // DecodeFromStdio opens the file and hands Decode a fresh job.
    return DecodeFromStdio<PngJob>(fileName, fileBytes, builder, Decode);
}
