// Uncompressed BMP read directly: the rows of a bottom-up file with 1, 8 or
// 24 bits a pixel are already picture rows, so they are read from the file
// straight into the picture's memory, many rows a call. 4-bit rows become
// 8-bit ones and 32-bit rows drop their fourth byte, as Qt's reader does;
// compressed and bit-field files are left to Qt's reader.
#include "picture_readers.h"

#include "dib.h"
#include "image_rows.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr std::int64_t kChunkBytes = 8 << 20;

std::uint32_t U16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t U32(const std::uint8_t* p) {
    return U16(p) | U16(p + 2) << 16;
}

struct BmpHeader {
    std::int64_t dataStart = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // positive
    bool topDown = false;
    std::int32_t bits = 0;
    std::int64_t stride = 0;
};

bool ReadExactly(QFile& file, std::uint8_t* to, std::int64_t bytes) {
    while (bytes > 0) {
        const qint64 n = file.read(reinterpret_cast<char*>(to), bytes);
        if (n <= 0)
            return false;
        to += n;
        bytes -= n;
    }
    return true;
}

// The headers and colour table; false for files left to Qt's reader.
bool ReadHeader(QFile& file, std::int64_t fileBytes, BmpHeader& h, PictureLayout& layout) {
    std::uint8_t head[14 + 40];
    if (!ReadExactly(file, head, sizeof head) || head[0] != 'B' || head[1] != 'M')
        return false;
    const std::uint32_t infoSize = U32(head + 14);
    const std::uint8_t* info = head + 14;
    h.bits = std::int32_t(U16(info + 14));
    const std::uint32_t compression = U32(info + 16);
    const bool known =
        infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124;
    // 32-bit rows with a larger header may carry alpha masks: Qt's business.
    if (!known || U16(info + 12) != 1 || compression != 0 ||
        !(h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 24 ||
          (h.bits == 32 && infoSize == 40)))
        return false;
    const auto width = std::int32_t(U32(info + 4));
    const auto height = std::int32_t(U32(info + 8));
    if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min())
        return false;
    h.width = width;
    h.topDown = height < 0;
    h.height = h.topDown ? -height : height;
    h.stride = DibRowBytes(width, h.bits);
    layout.width = h.width;
    layout.height = h.height;
    layout.dotsPerMeterX = std::int32_t(U32(info + 24));
    layout.dotsPerMeterY = std::int32_t(U32(info + 28));

    std::int64_t position = 14 + std::int64_t(infoSize);
    if (h.bits <= 8) {
        const std::uint32_t used = U32(info + 32);
        const std::int64_t entries = used ? used : (1 << h.bits);
        if (entries < 1 || entries > 256)
            return false;
        std::vector<std::uint8_t> table(std::size_t(entries * 4));
        if (!file.seek(position) || !ReadExactly(file, table.data(), entries * 4))
            return false;
        for (std::int64_t i = 0; i < entries; ++i)
            layout.colors << qRgb(table[4 * i + 2], table[4 * i + 1], table[4 * i]);
        position += entries * 4;
    }
    layout.format = h.bits == 1    ? QImage::Format_Mono
                    : h.bits <= 8  ? QImage::Format_Indexed8
                    : h.bits == 24 ? QImage::Format_BGR888
                                   : QImage::Format_RGB32;
    // Rows start where the file header says, unless that points back into
    // the headers; a file too short for every row is damaged.
    h.dataStart = std::max<std::int64_t>(U32(head + 10), position);
    return h.dataStart + h.stride * h.height <= fileBytes && file.seek(h.dataStart);
}

// Bottom-up rows of the picture's own layout: whole chunks of rows read into
// place, since file and picture keep the same row order and stride.
bool ReadRowsInPlace(QFile& file, const BmpHeader& h, DibBuilder& builder) {
    const std::int64_t rowsPerChunk = std::max<std::int64_t>(1, kChunkBytes / h.stride);
    for (std::int64_t i = 0; i < h.height;) { // i: file row, the bottom one first
        const auto count = std::int32_t(std::min(rowsPerChunk, h.height - i));
        const std::int32_t lowest = h.height - 1 - std::int32_t(i); // stored row, top first
        if (!ReadExactly(file, builder.DirectRow(lowest), h.stride * count) ||
            !builder.DirectRowsWritten(lowest - count + 1, count))
            return false;
        i += count;
    }
    return true;
}

bool ReadRowByRow(QFile& file, const BmpHeader& h, const PictureLayout& layout,
                  DibBuilder& builder) {
    std::vector<std::uint8_t> row(std::size_t(h.stride));
    QImage band(h.width, 1, layout.format);
    if (band.isNull())
        return false;
    for (std::int32_t i = 0; i < h.height; ++i) {
        const std::int32_t y = h.topDown ? i : h.height - 1 - i;
        if (std::uint8_t* direct = h.bits == 4 ? nullptr : builder.DirectRow(y)) {
            if (!ReadExactly(file, direct, h.stride) || !builder.DirectRowsWritten(y, 1))
                return false;
            continue;
        }
        if (!ReadExactly(file, row.data(), h.stride))
            return false;
        std::uint8_t* out = band.scanLine(0);
        if (h.bits == 4) {
            for (std::int64_t x = 0; x < h.width; ++x)
                out[x] = x % 2 == 0 ? row[std::size_t(x / 2)] >> 4 : row[std::size_t(x / 2)] & 0x0F;
        } else {
            std::memcpy(out, row.data(),
                        std::size_t(std::min<std::int64_t>(h.stride, band.bytesPerLine())));
        }
        if (!builder.PutRows(band, y))
            return false;
    }
    return true;
}

} // namespace

ReadOutcome ReadBmpFile(const QString& fileName, std::int64_t fileBytes, DibBuilder& builder) {
    QFile file(fileName);
    BmpHeader header;
    PictureLayout layout;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !ReadHeader(file, fileBytes, header, layout) || !builder.Begin(layout, fileBytes))
        return ReadOutcome::Refused;
    const bool inPlace = !header.topDown && header.bits != 4 && builder.DirectRow(0);
    const bool ok = inPlace ? ReadRowsInPlace(file, header, builder)
                            : ReadRowByRow(file, header, layout, builder);
    if (ok)
        return ReadOutcome::Done;
    return builder.Cancelled() ? ReadOutcome::Cancelled : ReadOutcome::Refused;
}
