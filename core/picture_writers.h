#pragma once

#include "byte_stream.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>

// Encoders that take a picture band by band, for pictures too large to hold
// in one buffer: PNG, JPEG, BMP and TIFF, straight into a byte sink.

struct RowPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool alpha = false; // rows carry transparency (PNG and TIFF keep it)
    std::int32_t dotsPerMeterX = 0;
    std::int32_t dotsPerMeterY = 0;
};

class RowWriter {
public:
    virtual ~RowWriter() = default;
    // The order the rows go in: BMP stores its bottom row first.
    virtual bool BottomUp() const { return false; }
    // The next rows in that order, top row of the band first: Format_RGB32,
    // or Format_ARGB32_Premultiplied for a picture with alpha. False when the
    // writing failed; everything after then fails too.
    virtual bool WriteBand(const QImage& band) = 0;
    // Ends the file once every row was written.
    virtual bool Finish() = 0;
};

// A writer for format ("png", "jpg", "jpeg", "bmp", "tif", "tiff"), or null
// for any other format and for pictures the format cannot hold.
std::unique_ptr<RowWriter> MakeRowWriter(const QByteArray& format, const RowPicture& picture,
                                         ByteSink& sink);

std::unique_ptr<RowWriter> MakePngRowWriter(const RowPicture& picture, ByteSink& sink);
std::unique_ptr<RowWriter> MakeJpegRowWriter(const RowPicture& picture, ByteSink& sink);
std::unique_ptr<RowWriter> MakeBmpRowWriter(const RowPicture& picture, ByteSink& sink);
std::unique_ptr<RowWriter> MakeTiffRowWriter(const RowPicture& picture, ByteSink& sink);

// Resolution written when the picture has none: 72 dots per inch, what Qt
// gives a fresh picture.
inline constexpr std::int32_t kDefaultDotsPerMeter = 2835;
