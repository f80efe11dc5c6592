#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

class ByteSink;

// Pictures written band by band, so that one far larger than memory allows
// at once can be saved: PNG through libpng, JPEG through libjpeg, straight
// from 32-bit scanlines (QImage::Format_RGB32), top row first.
enum class PictureFormat { Png, Jpeg };

// JPEG for the suffixes ".jpg" and ".jpeg" (any case), PNG otherwise.
PictureFormat PictureFormatFor(const QString& fileName);

class StreamedPictureWriter {
public:
    // dotsPerMetre goes into the file's resolution (0: none).
    StreamedPictureWriter(ByteSink& sink, PictureFormat format, std::int32_t width,
                          std::int32_t height, double dotsPerMetre);
    ~StreamedPictureWriter();
    StreamedPictureWriter(const StreamedPictureWriter&) = delete;
    StreamedPictureWriter& operator=(const StreamedPictureWriter&) = delete;

    // The next rows of band (its first rows, width as given, RGB32); false
    // once anything failed, the sink's writes included.
    bool WriteRows(const QImage& band, std::int32_t rows);
    // Ends the file after the last row; false when it could not be written.
    bool Finish();

    class Encoder;

private:
    std::unique_ptr<Encoder> encoder_;
};
