#include "picture_source.h"

void PictureSource::StartWatching() {
    hitEnd_ = false;
    shortRead_ = false;
}

qint64 PictureSource::readData(char* data, qint64 maxSize) {
    if (stopped_ || (progress_ && !progress_->Advance(pos(), size()))) {
        stopped_ = true;
        return -1;
    }
    const qint64 n = QFile::readData(data, maxSize);
    if (maxSize > 0 && n <= 0)
        hitEnd_ = true;
    if (n > 0 && n < maxSize)
        shortRead_ = true;
    return n;
}

bool PictureSource::LooksTruncated(const QByteArray& format) {
    // JPEG: the decoder stops at its end marker, so any read at the end means
    // the data ran out. BMP: rows are read with their exact size, so a short
    // read is a missing row. GIF reads ahead in chunks; its block structure
    // tells whether the first frame is complete.
    if (format == "jpeg" || format == "jpg")
        return hitEnd_;
    if (format == "bmp" || format == "dib")
        return shortRead_;
    if (format == "gif")
        return !GifFrame().complete;
    return false;
}

const GifFirstFrame& PictureSource::GifFrame() {
    if (!gifFrame_)
        gifFrame_ = seek(0) ? ReadGifFirstFrame(readAll()) : GifFirstFrame();
    return *gifFrame_;
}
