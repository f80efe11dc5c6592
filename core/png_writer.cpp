// PNG through libpng, a band of rows at a time.
#include "picture_writers.h"

#include <csetjmp>

#include <png.h>

namespace {

// Ignores libpng warnings, so nothing is printed for them.
void Warning(png_structp, png_const_charp) {}
// Never returns: it jumps back to the setjmp of whichever method is calling into libpng at that
// moment, and that method then sets failed_.
[[noreturn]] void Error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Hands libpng's output to the ByteSink stored as the io pointer; a refused write becomes a libpng
// error, so it ends in the same jump as any other error.
void Write(png_structp png, png_bytep data, png_size_t n) {
    auto* sink = static_cast<ByteSink*>(png_get_io_ptr(png));
    if (!sink->Write(data, n))
        png_error(png, "write");
}

void Flush(png_structp) {}

class PngRowWriter final : public RowWriter {
public:
    // Any failure here only sets failed_, and WriteBand and Finish then return false. The sink is
    // kept only as libpng's io pointer, so it has to outlive the writer.
    PngRowWriter(const RowPicture& picture, ByteSink& sink) : picture_(picture) {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Error, Warning);
        if (png_)
            info_ = png_create_info_struct(png_);
        if (!png_ || !info_) {
            failed_ = true;
            return;
        }
        // Catches errors raised by the header calls below, for example a sink that refuses the
        // header bytes.
        if (setjmp(png_jmpbuf(png_))) {
            failed_ = true;
            return;
        }
        png_set_write_fn(png_, &sink, Write, Flush);
        png_set_IHDR(png_, info_, std::uint32_t(picture.width), std::uint32_t(picture.height), 8,
                     picture.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // A resolution of zero or less falls back to kDefaultDotsPerMeter on both axes.
        png_set_pHYs(
            png_, info_,
            std::uint32_t(picture.dotsPerMeterX > 0 ? picture.dotsPerMeterX : kDefaultDotsPerMeter),
            std::uint32_t(picture.dotsPerMeterY > 0 ? picture.dotsPerMeterY : kDefaultDotsPerMeter),
            PNG_RESOLUTION_METER);
        png_write_info(png_, info_);
    }
    ~PngRowWriter() override { png_destroy_write_struct(&png_, &info_); }

    bool WriteBand(const QImage& band) override {
        if (failed_)
            return false;
        // Converts to 3 or 4 bytes per pixel in R, G, B(, A) order, matching the colour type
        // declared in the header.
        const QImage rows =
            band.convertToFormat(picture_.alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        // The jump buffer is set again in each method, because the constructor's frame no longer
        // exists when libpng later jumps.
        if (setjmp(png_jmpbuf(png_))) {
            failed_ = true;
            return false;
        }
        for (int y = 0; y < rows.height(); ++y)
            png_write_row(png_, rows.constScanLine(y));
        return true;
    }

    bool Finish() override {
        if (failed_)
            return false;
        if (setjmp(png_jmpbuf(png_))) {
            failed_ = true;
            return false;
        }
        // Writes the closing chunks; this belongs after the last of the picture's rows.
        png_write_end(png_, info_);
        return true;
    }

private:
    RowPicture picture_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    // Sticky: once set, every later call returns false without touching libpng.
    bool failed_ = false;
};

} // namespace

std::unique_ptr<RowWriter> MakePngRowWriter(const RowPicture& picture, ByteSink& sink) {
    return std::make_unique<PngRowWriter>(picture, sink);
}
