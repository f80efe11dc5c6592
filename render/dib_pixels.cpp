/*
 * Turns picture pixels of every depth into 0xFFRRGGBB words and shows picture rows to Qt.
 * DibPixelReader fills its colour table once in the constructor; At then works out one pixel by
 * depth, while Read and ReadRun give 24 bits their own loop. DibRowsView wraps memory rows without
 * copying them. CopyDibRegion fills a 32-bit target through a reader, turning the bottom-up memory
 * rows top row first.
 */
#include "dib_pixels.h"

#include "bgr_rows.h"

DibPixelReader::DibPixelReader(const dib& picture)
    : bits_(DibBitCount(picture)), supported_(picture.poi && DibDepthSupported(bits_)) {
    // Table colours are made opaque by forcing the top byte; entries past the picture's count stay
    // zero.
    for (std::int32_t i = 0; i < DibTableEntries(picture); ++i)
        table_[std::size_t(i)] = 0xFF000000u | DibTableColor(picture, i);
}

std::uint32_t DibPixelReader::At(const std::uint8_t* row, std::int32_t key) const {
    switch (bits_) {
    case 1:
        // The leftmost pixel is the most significant bit: key 10 reads byte 1 and shifts it right
        // by 5.
        return table_[(row[key >> 3] >> (7 - (key & 7))) & 1];
    case 4:
        // An even key takes the high nibble, an odd key the low one: key 5 is the low nibble of
        // byte 2.
        return table_[(key & 1) ? row[key >> 1] & 0x0F : row[key >> 1] >> 4];
    case 8:
        return table_[row[key]];
    case 16: {
        // Little-endian 5-5-5. expand copies the top bits into the low three, so 31 becomes 255
        // and 16 becomes 132.
        const std::uint32_t v = row[2 * key] | row[2 * key + 1] << 8;
        const auto expand = [](std::uint32_t c) { return (c << 3) | (c >> 2); };
        return 0xFF000000u | expand((v >> 10) & 31) << 16 | expand((v >> 5) & 31) << 8 |
               expand(v & 31);
    }
    case 32:
        return 0xFF000000u | row[4 * key + 2] << 16 | row[4 * key + 1] << 8 | row[4 * key];
    // Any depth not listed above is read here as 24 bits.
    default: // 24: key is the byte offset
        return 0xFF000000u | row[key + 2] << 16 | row[key + 1] << 8 | row[key];
    }
}

void DibPixelReader::Read(const std::uint8_t* row, std::span<const std::int32_t> columns,
                          std::uint32_t* out) const {
    if (bits_ == 24) {
        // The common case gets its own loop without the depth switch.
        for (std::size_t k = 0; k < columns.size(); ++k) {
            // Columns already arrive as byte offsets from ColumnKey, so they are not multiplied by
            // 3 here.
            const std::uint8_t* p = row + columns[k];
            out[k] = 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
        }
        return;
    }
    for (std::size_t k = 0; k < columns.size(); ++k)
        out[k] = At(row, columns[k]);
}

void DibPixelReader::ReadRun(const std::uint8_t* row, std::int32_t first, std::int32_t count,
                             std::uint32_t* out) const {
    if (bits_ == 24) {
        // ReadRun takes plain columns, so the first byte is 3 × first, computed in 64 bits.
        Bgr24ToRgb32(row + 3 * std::int64_t(first), count, out);
        return;
    }
    for (std::int32_t k = 0; k < count; ++k)
        out[k] = At(row, first + k);
}

QImage DibRowsView(const dib& picture, std::int32_t firstRow, std::int32_t rows) {
    QImage::Format format;
    switch (DibBitCount(picture)) {
    case 1:
        format = QImage::Format_Mono;
        break;
    case 8:
        format = QImage::Format_Indexed8;
        break;
    case 16:
        format = QImage::Format_RGB555;
        break;
    case 24:
        format = QImage::Format_BGR888;
        break;
    case 32:
        format = QImage::Format_RGB32;
        break;
    // Callers test the returned image with isNull.
    default:
        return {};
    }
    // The view is never written through; the non-const constructor only keeps
    // Qt from copying the rows when the colour table is set.
    QImage view(picture.poi + std::int64_t(firstRow) * picture.bytew, DibWidth(picture), rows,
                picture.bytew, format);
    // The view gets the table with opaque alpha, the same colours the reader produces.
    if (const std::int32_t entries = DibTableEntries(picture); entries > 0) {
        QList<QRgb> colors(entries);
        for (std::int32_t i = 0; i < entries; ++i)
            colors[i] = 0xFF000000u | DibTableColor(picture, i);
        view.setColorTable(colors);
    }
    return view;
}

bool CopyDibRegion(const dib& picture, const QRect& region, QImage& target) {
    const DibPixelReader reader(picture);
    if (!reader.Supported())
        return false;
    for (std::int32_t k = 0; k < region.height(); ++k) {
        // region.y counts from the bottom row, so target row k reads memory row y + height - 1 -
        // k. For y 2 and height 3, row 0 reads memory row 4 and row 2 reads memory row 2.
        const std::int64_t memoryRow = std::int64_t(region.y()) + region.height() - 1 - k;
        reader.ReadRun(picture.poi + memoryRow * picture.bytew, region.x(), region.width(),
                       reinterpret_cast<std::uint32_t*>(target.scanLine(k)));
    }
    return true;
}
