// JPEG through libjpeg-turbo's scanline interface: rows are decoded straight
// into the picture in blue-green-red (or grey) order, a few at a time, while
// the file is read in small pieces; so neither the compressed file nor a
// 32-bit picture is ever held beside the rows.
#include "picture_readers.h"

#include <QFile>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr int kBandRows = 64;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated;
};

void ErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Warnings are not printed. Corrupt data that libjpeg gets past still gives
// a picture, as with Qt's reader; data that ends early does not.
void EmitMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level < 0 && errors->manager.msg_code == JWRN_JPEG_EOF)
        errors->truncated = true;
}

// Everything the decoding touches lives here, outside the function that
// sets the jump point, so that a jump skips no destructor.
struct JpegJob {
    std::FILE* file;
    std::int64_t fileBytes;
    DibBuilder* builder;
    PictureLayout layout;
    QImage band;
    jpeg_decompress_struct info;
    JpegErrors errors;
};

int OrientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1) {
            const int orientation = ExifOrientation(m->data, m->data_length);
            if (orientation != 1)
                return orientation;
        }
    return 1;
}

// Qt's reader counts the JFIF density the same way, truncating.
void ResolutionOf(const jpeg_decompress_struct& info, PictureLayout& layout) {
    if (info.density_unit == 1) {
        layout.dotsPerMeterX = int(100. * info.X_density / 2.54);
        layout.dotsPerMeterY = int(100. * info.Y_density / 2.54);
    } else if (info.density_unit == 2) {
        layout.dotsPerMeterX = int(100. * info.X_density);
        layout.dotsPerMeterY = int(100. * info.Y_density);
    }
}

bool ReadRows(JpegJob& job) {
    jpeg_decompress_struct& info = job.info;
    const std::int32_t height = job.layout.height;
    while (std::int32_t(info.output_scanline) < height) {
        const std::int32_t y0 = std::int32_t(info.output_scanline);
        if (job.builder->DirectRow(y0)) {
            JSAMPROW rows[16];
            const std::int32_t count = std::min<std::int32_t>(16, height - y0);
            for (std::int32_t k = 0; k < count; ++k)
                rows[k] = job.builder->DirectRow(y0 + k);
            const auto read = std::int32_t(jpeg_read_scanlines(&info, rows, JDIMENSION(count)));
            if (read <= 0 || job.errors.truncated || !job.builder->DirectRowsWritten(y0, read))
                return false;
            continue;
        }
        const std::int32_t count = std::min(kBandRows, height - y0);
        std::int32_t read = 0;
        while (read < count) {
            JSAMPROW row = job.band.scanLine(read);
            if (jpeg_read_scanlines(&info, &row, 1) != 1)
                return false;
            ++read;
        }
        if (job.errors.truncated ||
            !job.builder->PutRows(
                count == kBandRows ? job.band : job.band.copy(0, 0, job.layout.width, count), y0))
            return false;
    }
    return true;
}

// The one function with a jump point; its own locals are plain values.
ReadOutcome Decode(JpegJob& job) {
    jpeg_decompress_struct& info = job.info;
    info.err = jpeg_std_error(&job.errors.manager);
    job.errors.manager.error_exit = ErrorExit;
    job.errors.manager.emit_message = EmitMessage;
    job.errors.truncated = false;
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_decompress(&info);
        return job.builder->Cancelled() ? ReadOutcome::Cancelled : ReadOutcome::Refused;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, job.file);
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        std::longjmp(job.errors.jump, 1);

    // Grey stays grey; colour becomes blue-green-red. Four-channel files
    // (CMYK) are left to Qt's reader.
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    if (!grey && info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_RGB)
        std::longjmp(job.errors.jump, 1);
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&info);

    job.layout.width = std::int32_t(info.output_width);
    job.layout.height = std::int32_t(info.output_height);
    job.layout.format = grey ? QImage::Format_Grayscale8 : QImage::Format_BGR888;
    job.layout.orientation = OrientationOf(info);
    ResolutionOf(info, job.layout);
    if (std::int64_t(info.output_width) > 0x7FFFFFFF ||
        std::int64_t(info.output_height) > 0x7FFFFFFF ||
        !job.builder->Begin(job.layout, job.fileBytes))
        std::longjmp(job.errors.jump, 1);
    if (!job.builder->DirectRow(0)) {
        job.band = QImage(job.layout.width, kBandRows, job.layout.format);
        if (job.band.isNull())
            std::longjmp(job.errors.jump, 1);
    }
    if (!ReadRows(job))
        std::longjmp(job.errors.jump, 1);
    jpeg_finish_decompress(&info); // reads on to the end marker
    const bool complete = !job.errors.truncated;
    jpeg_destroy_decompress(&info);
    return complete ? ReadOutcome::Done : ReadOutcome::Refused;
}

} // namespace

ReadOutcome ReadJpegFile(const QString& fileName, std::int64_t fileBytes, DibBuilder& builder) {
    return DecodeFromStdio<JpegJob>(fileName, fileBytes, builder, Decode);
}
