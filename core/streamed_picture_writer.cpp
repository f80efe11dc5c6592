/*
 * Writes a picture band by band to a ByteSink as PNG or JPEG. The constructor picks an encoder by
 * format, and WriteRows and Finish simply forward to it. Each encoder starts its library in its
 * own constructor and takes RGB32 scanlines without conversion. It counts the rows, so End fails
 * unless exactly the declared height was written. A library error or a refused sink write clears
 * the encoder's ok_ flag, after which every call returns false.
 */
#include "streamed_picture_writer.h"

#include "byte_stream.h"

#include <QFileInfo>

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

// One encoder per format. Every call into the C libraries runs in a frame
// of plain data only, where their error jumps land.
class StreamedPictureWriter::Encoder {
public:
    virtual ~Encoder() = default;
    virtual bool Rows(const QImage& band, std::int32_t rows) = 0;
    virtual bool End() = 0;
};

namespace {

class PngEncoder final : public StreamedPictureWriter::Encoder {
public:
    PngEncoder(ByteSink& sink, std::int32_t width, std::int32_t height, double dotsPerMetre)
        : sink_(sink), height_(height) {
        // With either struct missing, or Start failing, ok_ stays false, and every later call
        // returns false.
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, Error, Warning);
        if (png_)
            info_ = png_create_info_struct(png_);
        ok_ = info_ && Start(width, height, dotsPerMetre);
    }
    // Passes nullptr for the info pointer when it was never created.
    ~PngEncoder() override { png_destroy_write_struct(&png_, info_ ? &info_ : nullptr); }

    bool Rows(const QImage& band, std::int32_t rows) override {
        // A band of zero or fewer rows returns the current state without calling libpng.
        if (!ok_ || rows <= 0)
            return ok_;
        // The pointer table is reused across bands; resize keeps its storage.
        rowPointers_.resize(static_cast<std::size_t>(rows));
        for (std::int32_t r = 0; r < rows; ++r)
            rowPointers_[static_cast<std::size_t>(r)] =
                const_cast<png_bytep>(band.constScanLine(r));
        ok_ = WriteRowsGuarded(rows);
        // End requires the total to equal the height: 100 rows written as bands of 64 and 36 reach
        // exactly 100.
        written_ += rows;
        return ok_;
    }

    bool End() override {
        if (!ok_ || written_ != height_)
            return false;
        ok_ = EndGuarded();
        return ok_;
    }

private:
    static void Error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void Warning(png_structp, png_const_charp) {}
    static void Write(png_structp png, png_bytep data, png_size_t n) {
        auto* self = static_cast<PngEncoder*>(png_get_io_ptr(png));
        // A refused sink write becomes a libpng error, which jumps to the guarded method currently
        // running and makes it return false.
        if (!self->sink_.Write(data, n))
            png_error(png, "write");
    }
    static void Flush(png_structp) {}

    bool Start(std::int32_t width, std::int32_t height, double dotsPerMetre) {
        // Each libpng call gets its own small guarded method, so the jump buffer always points
        // into a frame that is still live.
        if (setjmp(png_jmpbuf(png_)))
            return false;
        png_set_write_fn(png_, this, Write, Flush);
        png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (dotsPerMetre > 0) {
            // Rounds to the nearest whole number, for example 3779.5 becomes 3780 dots per metre.
            const auto dpm = static_cast<png_uint_32>(dotsPerMetre + 0.5);
            png_set_pHYs(png_, info_, dpm, dpm, PNG_RESOLUTION_METER);
        }
        png_write_info(png_, info_);
        // Scanlines of 32 bits hold blue, green, red and a byte to drop.
        png_set_bgr(png_);
        // Together with png_set_bgr, this tells libpng each input pixel is 4 bytes, blue, green,
        // red and filler, and to drop the filler. The file thus stays the 3-channel RGB the header
        // declares.
        png_set_filler(png_, 0, PNG_FILLER_AFTER);
        return true;
    }
    bool WriteRowsGuarded(std::int32_t rows) {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        png_write_rows(png_, rowPointers_.data(), static_cast<png_uint_32>(rows));
        return true;
    }
    bool EndGuarded() {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        png_write_end(png_, info_);
        return true;
    }

    ByteSink& sink_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::vector<png_bytep> rowPointers_;
    std::int32_t height_;
    std::int32_t written_ = 0;
    bool ok_ = false;
};

class JpegEncoder final : public StreamedPictureWriter::Encoder {
public:
    JpegEncoder(ByteSink& sink, std::int32_t width, std::int32_t height, double dotsPerMetre)
        : sink_(sink), height_(height), buffer_(1 << 16) {
        jpeg_.err = jpeg_std_error(&errors_.base);
        errors_.base.error_exit = Error;
        errors_.base.output_message = [](j_common_ptr) {};
        // Nothing to prepare here, because Start already points the destination at the buffer.
        destination_.init_destination = [](j_compress_ptr) {};
        destination_.empty_output_buffer = Empty;
        destination_.term_destination = Term;
        ok_ = Start(width, height, dotsPerMetre);
    }
    ~JpegEncoder() override { jpeg_destroy_compress(&jpeg_); }

    bool Rows(const QImage& band, std::int32_t rows) override {
        if (!ok_)
            return false;
        for (std::int32_t r = 0; r < rows && ok_; ++r)
            ok_ = Line(const_cast<JSAMPROW>(band.constScanLine(r)));
        written_ += rows;
        return ok_;
    }

    bool End() override {
        if (!ok_ || written_ != height_)
            return false;
        // Finishing flushes the buffer through Term, which only records a sink failure, so that
        // flag is checked afterwards.
        ok_ = Finish() && !sinkFailed_;
        return ok_;
    }

private:
    struct Errors {
        jpeg_error_mgr base;
        std::jmp_buf jump;
    };
    static void Error(j_common_ptr jpeg) {
        // Valid because jpeg->err points at errors_.base, the first member of Errors.
        std::longjmp(reinterpret_cast<Errors*>(jpeg->err)->jump, 1);
    }
    static JpegEncoder& Of(j_compress_ptr jpeg) {
        return *static_cast<JpegEncoder*>(jpeg->client_data);
    }
    // Called when the buffer is full: the whole buffer goes to the sink and is reset, and TRUE
    // tells libjpeg to continue without suspending.
    static boolean Empty(j_compress_ptr jpeg) {
        JpegEncoder& self = Of(jpeg);
        self.Put(self.buffer_.size());
        return TRUE;
    }
    static void Term(j_compress_ptr jpeg) {
        JpegEncoder& self = Of(jpeg);
        // Writes only the used part: with 1000 bytes still free, 65536 - 1000 = 64536 bytes go
        // out.
        self.Put(self.buffer_.size() - self.destination_.free_in_buffer);
    }
    void Put(std::size_t n) {
        // After a failure, further output is discarded, but the buffer is still reset so libjpeg
        // can carry on; Line and End report the failure.
        if (!sinkFailed_ && !sink_.Write(buffer_.data(), n))
            sinkFailed_ = true;
        destination_.next_output_byte = buffer_.data();
        destination_.free_in_buffer = buffer_.size();
    }

    bool Start(std::int32_t width, std::int32_t height, double dotsPerMetre) {
        if (setjmp(errors_.jump))
            return false;
        jpeg_create_compress(&jpeg_);
        jpeg_.client_data = this;
        destination_.next_output_byte = buffer_.data();
        destination_.free_in_buffer = buffer_.size();
        jpeg_.dest = &destination_;
        jpeg_.image_width = static_cast<JDIMENSION>(width);
        jpeg_.image_height = static_cast<JDIMENSION>(height);
        // Four bytes a pixel in blue, green, red and filler order, matching RGB32 scanlines, so no
        // conversion is needed.
        jpeg_.input_components = 4;
        jpeg_.in_color_space = JCS_EXT_BGRX;
        jpeg_set_defaults(&jpeg_);
        // TRUE limits the quantisation tables to baseline values.
        jpeg_set_quality(&jpeg_, 92, TRUE);
        if (dotsPerMetre > 0) {
            jpeg_.density_unit = 2; // dots per centimetre
            // Dots per metre over 100, rounded: 3780 gives 37.8 + 0.5, which is 38 dots per
            // centimetre.
            jpeg_.X_density = jpeg_.Y_density = static_cast<UINT16>(dotsPerMetre / 100 + 0.5);
        }
        jpeg_start_compress(&jpeg_, TRUE);
        return true;
    }
    bool Line(JSAMPROW row) {
        if (setjmp(errors_.jump))
            return false;
        jpeg_write_scanlines(&jpeg_, &row, 1);
        // A sink refusal during this scanline is seen here, because Put does not raise a libjpeg
        // error.
        return !sinkFailed_;
    }
    bool Finish() {
        if (setjmp(errors_.jump))
            return false;
        jpeg_finish_compress(&jpeg_);
        return true;
    }

    ByteSink& sink_;
    std::int32_t height_;
    std::int32_t written_ = 0;
    std::vector<JOCTET> buffer_;
    jpeg_compress_struct jpeg_{};
    Errors errors_{};
    jpeg_destination_mgr destination_{};
    bool ok_ = false;
    bool sinkFailed_ = false;
};

} // namespace

PictureFormat PictureFormatFor(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Only the part after the last dot counts: "scan.tar.JPG" gives "jpg" and therefore JPEG.
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? PictureFormat::Jpeg
                                                                             : PictureFormat::Png;
}

StreamedPictureWriter::StreamedPictureWriter(ByteSink& sink, PictureFormat format,
                                             std::int32_t width, std::int32_t height,
                                             double dotsPerMetre) {
    // Every format other than Jpeg is written as PNG.
    if (format == PictureFormat::Jpeg)
        encoder_ = std::make_unique<JpegEncoder>(sink, width, height, dotsPerMetre);
    else
        encoder_ = std::make_unique<PngEncoder>(sink, width, height, dotsPerMetre);
}

StreamedPictureWriter::~StreamedPictureWriter() = default;

bool StreamedPictureWriter::WriteRows(const QImage& band, std::int32_t rows) {
    return encoder_->Rows(band, rows);
}

bool StreamedPictureWriter::Finish() {
    return encoder_->End();
}
