#pragma once

#include "gif_frame.h"
#include "open_progress.h"

#include <QByteArray>
#include <QFile>

#include <optional>

// The picture file as the decoders read it. Some of Qt's decoders hand back a
// partly filled picture when the file ends early (JPEG, BMP, GIF); this file
// watches the reads so that such a picture is recognised as damaged. It also
// tells the progress how much of the file was read, and fails the reads once
// the progress asks to stop, which stops the decoder.
class PictureSource final : public QFile {
public:
    explicit PictureSource(const QString& fileName, OpenProgress* progress = nullptr)
        : QFile(fileName), progress_(progress) {}

    // True once the progress asked to stop.
    bool Stopped() const { return stopped_; }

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
    OpenProgress* progress_;
    bool stopped_ = false;
    bool hitEnd_ = false;
    bool shortRead_ = false;
    std::optional<GifFirstFrame> gifFrame_;
};
