/*
 * Opens a picture file into a dib. The first 16 bytes pick one of this program's readers, which
 * writes rows into a DibBuilder. If that reader refuses the file, Qt's reader is tried instead. A
 * StopWatch stands between the readers and the caller's progress, so a stop asked for during our
 * reader's attempt keeps Qt's reader from starting.
 */
#include "image_library.h"

#include "picture_readers.h"
#include "qt_picture_reader.h"

#include <QFile>

NativeFormat SniffNativeFormat(const QByteArray& head) {
    if (head.startsWith("\xFF\xD8\xFF"))
        return NativeFormat::Jpeg;
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return NativeFormat::Png;
    // Classic TIFF and BigTIFF, either byte order.
    for (const char* tiff : {"II*\0", "MM\0*", "II+\0", "MM\0+"})
        if (head.startsWith(QByteArray(tiff, 4)))
            return NativeFormat::Tiff;
    if (head.startsWith("BM"))
        return NativeFormat::Bmp;
    return NativeFormat::None;
}

namespace {

// Passes progress through and remembers a stop. Once stopped it keeps answering false; with a null
// progress it never stops.
class StopWatch final : public OpenProgress {
public:
    explicit StopWatch(OpenProgress* progress) : progress_(progress) {}
    bool Advance(std::int64_t done, std::int64_t total) override {
        if (progress_ && !progress_->Advance(done, total))
            stopped_ = true;
        return !stopped_;
    }
    bool Stopped() const { return stopped_; }

private:
    OpenProgress* progress_;
    bool stopped_ = false;
};

ReadOutcome ReadNative(NativeFormat format, const QString& fileName, std::int64_t fileBytes,
                       DibBuilder& builder) {
    switch (format) {
    case NativeFormat::Jpeg:
        return ReadJpegFile(fileName, fileBytes, builder);
    case NativeFormat::Png:
        return ReadPngFile(fileName, fileBytes, builder);
    case NativeFormat::Tiff:
        return ReadTiffFile(fileName, fileBytes, builder);
    case NativeFormat::Bmp:
        return ReadBmpFile(fileName, fileBytes, builder);
    case NativeFormat::None:
        break;
    }
    return ReadOutcome::Refused;
}

} // namespace

dib OpenDib(const QString& fileName, OpenProgress* progress) {
    return OpenDib(fileName, progress, PictureReaders::All);
}

dib OpenDib(const QString& fileName, OpenProgress* progress, PictureReaders readers) {
    if (readers != PictureReaders::QtOnly) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // A file shorter than 16 bytes yields fewer bytes, which simply match fewer signatures.
        const NativeFormat format = SniffNativeFormat(file.read(16));
        const std::int64_t fileBytes = file.size();
        file.close();
        StopWatch watch(progress);
        DibBuilder builder(&watch);
        // NativeFormat::None comes back Refused, so an unknown file goes to Qt.
        const ReadOutcome outcome = ReadNative(format, fileName, fileBytes, builder);
        if (outcome == ReadOutcome::Done)
            return builder.Finish();
        // A cancel or a stop yields no picture instead of a second attempt with Qt. OursOnly never
        // falls back.
        if (outcome == ReadOutcome::Cancelled || watch.Stopped() ||
            readers == PictureReaders::OursOnly)
            return {};
    }
    // Reached for QtOnly, and after a refusal under All.
    return OpenDibWithQt(fileName, progress);
}
