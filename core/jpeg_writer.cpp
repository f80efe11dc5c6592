// JPEG through libjpeg-turbo's scanline interface, a band of rows at a time,
// at the quality Qt's writer takes by default.
#include "picture_writers.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

constexpr int kQuality = 75;
// Each time this 64 KiB buffer fills, it goes to the sink in one Write.
constexpr std::size_t kBufferBytes = std::size_t(1) << 16;
// The largest side a JPEG file can describe.
constexpr std::int32_t kMaxSide = 65500;

// error_exit jumps here instead of running libjpeg's default, which ends the process.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Lands at the most recent setjmp on errors_.jump: the constructor, WriteBand or Finish. Each arms
// it again before calling into libjpeg.
void ErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Warnings and trace messages are dropped.
void EmitMessage(j_common_ptr, int) {}

// The destination: a buffer that is handed to the sink whenever it is full.
struct SinkDestination {
    jpeg_destination_mgr manager;
    ByteSink* sink;
    std::vector<JOCTET> buffer;
};

// Also called by EmptyBuffer after each flush to hand the whole buffer back to libjpeg.
void InitDestination(j_compress_ptr info) {
    auto* d = reinterpret_cast<SinkDestination*>(info->dest);
    d->manager.next_output_byte = d->buffer.data();
    d->manager.free_in_buffer = d->buffer.size();
}

// libjpeg calls this when the buffer is full, so all buffer.size() bytes go out. A failing sink
// becomes JERR_FILE_WRITE and jumps through ErrorExit. TRUE tells libjpeg the buffer is free
// again.
boolean EmptyBuffer(j_compress_ptr info) {
    auto* d = reinterpret_cast<SinkDestination*>(info->dest);
    if (!d->sink->Write(d->buffer.data(), d->buffer.size()))
        ERREXIT(info, JERR_FILE_WRITE);
    InitDestination(info);
    return TRUE;
}

void TermDestination(j_compress_ptr info) {
    auto* d = reinterpret_cast<SinkDestination*>(info->dest);
    // Only the filled part goes out. With 1000 bytes still free, 64536 of 65536 are written.
    const std::size_t used = d->buffer.size() - d->manager.free_in_buffer;
    if (!d->sink->Write(d->buffer.data(), used))
        ERREXIT(info, JERR_FILE_WRITE);
}

class JpegRowWriter final : public RowWriter {
public:
    JpegRowWriter(const RowPicture& picture, ByteSink& sink) {
        info_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = ErrorExit;
        errors_.manager.emit_message = EmitMessage;
        destination_.sink = &sink;
        destination_.buffer.resize(kBufferBytes);
        destination_.manager.init_destination = InitDestination;
        destination_.manager.empty_output_buffer = EmptyBuffer;
        destination_.manager.term_destination = TermDestination;
        // A jump during setup sets failed_. The constructor cannot report it, so WriteBand and
        // Finish then return false.
        if (setjmp(errors_.jump)) {
            failed_ = true;
            return;
        }
        jpeg_create_compress(&info_);
        // Set only once creation succeeded, so the destructor never destroys an uncreated struct.
        created_ = true;
        info_.dest = &destination_.manager;
        info_.image_width = JDIMENSION(picture.width);
        info_.image_height = JDIMENSION(picture.height);
        // Three red-green-blue components, matching the Format_RGB888 rows that WriteBand makes.
        info_.input_components = 3;
        info_.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info_);
        jpeg_set_quality(&info_, kQuality, TRUE);
        // Dots per centimetre, the finer of the two units the header has.
        info_.density_unit = 2;
        // Dots per metre divided by 100 and truncated; the default 2835 gives 28.
        info_.X_density = UINT16(
            (picture.dotsPerMeterX > 0 ? picture.dotsPerMeterX : kDefaultDotsPerMeter) / 100);
        info_.Y_density = UINT16(
            (picture.dotsPerMeterY > 0 ? picture.dotsPerMeterY : kDefaultDotsPerMeter) / 100);
        jpeg_start_compress(&info_, TRUE);
    }
    ~JpegRowWriter() override {
        if (created_)
            jpeg_destroy_compress(&info_);
    }

    bool WriteBand(const QImage& band) override {
        if (failed_)
            return false;
        // Converted before the jump point, so a jump back here returns with rows still alive and
        // destroyed normally.
        const QImage rows = band.convertToFormat(QImage::Format_RGB888);
        if (setjmp(errors_.jump)) {
            failed_ = true;
            return false;
        }
        for (int y = 0; y < rows.height(); ++y) {
            // libjpeg takes a non-const row pointer but only reads the row.
            JSAMPROW row = const_cast<JSAMPROW>(rows.constScanLine(y));
            jpeg_write_scanlines(&info_, &row, 1);
        }
        return true;
    }

    bool Finish() override {
        if (failed_)
            return false;
        if (setjmp(errors_.jump)) {
            failed_ = true;
            return false;
        }
        // Writes what remains and the end marker. TermDestination then flushes the rest, so a sink
        // failure there also returns false.
        jpeg_finish_compress(&info_);
        return true;
    }

private:
    jpeg_compress_struct info_{};
    JpegErrors errors_{};
    SinkDestination destination_{};
    bool created_ = false;
    bool failed_ = false;
};

} // namespace

std::unique_ptr<RowWriter> MakeJpegRowWriter(const RowPicture& picture, ByteSink& sink) {
    // Width and height are already known to be positive from MakeRowWriter.
    if (picture.width > kMaxSide || picture.height > kMaxSide)
        return nullptr;
    return std::make_unique<JpegRowWriter>(picture, sink);
}
