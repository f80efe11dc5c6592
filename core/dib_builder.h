#pragma once

#include "dib.h"
#include "open_progress.h"

#include <QImage>
#include <QList>

#include <cstdint>
#include <vector>

// What a decoder knows from a file's header before the first pixel.
struct PictureLayout {
    std::int32_t width = 0; // as stored in the file, before turning
    std::int32_t height = 0;
    // The rows the decoder hands over: BGR888, RGB32, ARGB32, Indexed8,
    // Grayscale8, Mono, or any other format Qt converts from.
    QImage::Format format = QImage::Format_Invalid;
    QList<QRgb> colors; // colour table of Mono and Indexed8 rows
    // Resolution the file records; 0 where it records none, which gives the
    // resolution of a new QImage, as Qt's readers leave it.
    std::int32_t dotsPerMeterX = 0;
    std::int32_t dotsPerMeterY = 0;
    // How the stored rows are turned to be viewed, 1 … 8 as the orientation
    // tags of EXIF and TIFF count.
    int orientation = 1;
};

// Builds a picture record from rows as a decoder produces them, top row of
// the file first: the rows land in the record's memory as they come (bottom-up,
// converted to the picture's depth, turned), so nothing is held twice. Counts
// the rows for the progress and stops when it asks to.
class DibBuilder {
public:
    explicit DibBuilder(OpenProgress* progress) : progress_(progress) {}
    ~DibBuilder();
    DibBuilder(const DibBuilder&) = delete;
    DibBuilder& operator=(const DibBuilder&) = delete;

    // Allocates the rows. False for a picture no record can hold, one larger
    // than a file of fileBytes can account for, or one that does not fit the
    // memory there is.
    bool Begin(const PictureLayout& layout, std::int64_t fileBytes);

    // Memory of stored row y when the decoder can write it in its final form
    // (8-bit indices, blue-green-red bytes, or bits with the leftmost pixel
    // highest); null when rows must be converted or turned: then PutRows.
    std::uint8_t* DirectRow(std::int32_t y) const;
    // Direct rows [y0, y0 + count) are written: their padding is cleared and
    // they count as done. False once the open is to stop.
    bool DirectRowsWritten(std::int32_t y0, std::int32_t count);

    // Stored rows [y0, y0 + band height) in the layout's format and the
    // stored width, converted and put in place. False once the open is to stop.
    bool PutRows(const QImage& band, std::int32_t y0);

    bool Cancelled() const { return cancelled_; }

    // The finished record, owned by the caller; empty unless every row came.
    dib Finish();

private:
    bool CountRows(std::int32_t count);
    void PlaceTurned(const std::uint8_t* rows, std::int64_t stride, std::int32_t y0,
                     std::int32_t count);

    OpenProgress* progress_;
    PictureLayout layout_;
    dib picture_;
    std::int32_t depth_ = 0;
    std::int32_t viewedWidth_ = 0;
    std::int32_t viewedHeight_ = 0;
    std::int64_t rowsDone_ = 0;
    bool direct_ = false;
    bool cancelled_ = false;
    std::vector<std::uint8_t> scratch_; // converted rows on their way to be turned
};
