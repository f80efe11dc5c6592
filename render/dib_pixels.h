#pragma once

#include "core/dib.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <span>

// Reads picture pixels of every depth as 0xFFRRGGBB: colour-table indices
// through the table, 16 bits as 5-5-5, 32 bits without their fourth byte.
class DibPixelReader {
public:
    explicit DibPixelReader(const dib& picture);

    // False for a depth pictures do not have (then nothing can be read).
    bool Supported() const { return supported_; }

    // out[k] := pixel at column columns[k] of the row; for 24 bits a column
    // is given as its byte offset (3 × column), for every other depth as the
    // column itself.
    void Read(const std::uint8_t* row, std::span<const std::int32_t> columns,
              std::uint32_t* out) const;
    // out[k] := pixel at column first + k, k < count.
    void ReadRun(const std::uint8_t* row, std::int32_t first, std::int32_t count,
                 std::uint32_t* out) const;

    // Column as Read expects it.
    std::int32_t ColumnKey(std::int32_t column) const { return bits_ == 24 ? 3 * column : column; }

private:
    std::uint32_t At(const std::uint8_t* row, std::int32_t key) const;

    std::int32_t bits_;
    bool supported_;
    std::array<std::uint32_t, 256> table_{};
};

// A QImage over memory rows [firstRow, firstRow + rows) of the picture, no
// copy: its top row is the lowest of them, so it stands upside down. Null for
// depths Qt has no format for (4 bits).
QImage DibRowsView(const dib& picture, std::int32_t firstRow, std::int32_t rows);

// Writes the picture region (x, y from the bottom row, width × height) into
// target from its top-left corner, top row first. target is a 32-bit image of
// at least that size. False when the depth cannot be read.
bool CopyDibRegion(const dib& picture, const QRect& region, QImage& target);
