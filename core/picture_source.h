#pragma once

#include "gif_frame.h"

#include <QByteArray>
#include <QFile>

#include <optional>

// The picture file as the decoders read it. Some of Qt's decoders hand back a
// partly filled picture when the file ends early (JPEG, BMP, GIF); this file
// watches the reads so that such a picture is recognised as damaged.
class PictureSource final : public QFile {
public:
    explicit PictureSource(const QString& fileName) : QFile(fileName) {}

    // Forgets the reads so far (those of the format detection).
    void StartWatching();

    // True when the decoder of that format (QImageReader::format()) asked for
    // data past the end of the file.
    bool LooksTruncated(const QByteArray& format);

    // The first frame of a GIF file, read from the whole file once.
    const GifFirstFrame& GifFrame();

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    bool hitEnd_ = false;
    bool shortRead_ = false;
    std::optional<GifFirstFrame> gifFrame_;
};
