#include "gif_frame.h"

#include <cstdint>

namespace {

// Reads sequentially from a byte array, failing once past its end.
class ByteWalker {
public:
    explicit ByteWalker(const QByteArray& bytes) : bytes_(bytes) {}
    bool Skip(qint64 n) {
        pos_ += n;
        return pos_ <= bytes_.size();
    }
    int Next() { return pos_ < bytes_.size() ? std::uint8_t(bytes_[pos_++]) : -1; }
    // Reads a colour table of that many red-green-blue entries.
    bool Table(int entries, QList<QRgb>& table) {
        table.clear();
        for (int i = 0; i < entries; ++i) {
            const int r = Next(), g = Next(), b = Next();
            if (b < 0)
                return false;
            table << qRgb(r, g, b);
        }
        return true;
    }
    // Skips data sub-blocks up to and including the zero-length terminator.
    bool SkipSubBlocks() {
        for (;;) {
            const int length = Next();
            if (length < 0)
                return false;
            if (length == 0)
                return true;
            if (!Skip(length))
                return false;
        }
    }
    // A graphic control extension: its first sub-block (4 bytes) names the
    // transparent entry when the lowest flag bit is set.
    bool GraphicControl(int& transparentIndex) {
        const int length = Next();
        if (length < 0)
            return false;
        if (length == 0)
            return true;
        if (length >= 4) {
            const int flags = Next();
            if (!Skip(2))
                return false;
            const int index = Next();
            if (index < 0)
                return false;
            transparentIndex = (flags & 1) ? index : -1;
        }
        return Skip(length >= 4 ? length - 4 : length) && SkipSubBlocks();
    }

private:
    const QByteArray& bytes_;
    qint64 pos_ = 0;
};

int TableEntries(int flags) {
    return 2 << (flags & 7);
}

} // namespace

GifFirstFrame ReadGifFirstFrame(const QByteArray& file) {
    GifFirstFrame frame;
    ByteWalker gif(file);
    if (!gif.Skip(10))
        return frame;
    const int flags = gif.Next();
    if (flags < 0 || !gif.Skip(2))
        return frame;
    if ((flags & 0x80) && !gif.Table(TableEntries(flags), frame.palette))
        return frame;
    for (;;) {
        const int introducer = gif.Next();
        if (introducer == 0x21) { // extension: label, then sub-blocks
            const int label = gif.Next();
            const bool read = label == 0xF9 ? gif.GraphicControl(frame.transparentIndex)
                                            : label >= 0 && gif.SkipSubBlocks();
            if (!read)
                return frame;
        } else if (introducer == 0x2C) { // image: descriptor, table, code size, data
            if (!gif.Skip(8))
                return frame;
            const int imageFlags = gif.Next();
            if (imageFlags < 0)
                return frame;
            if ((imageFlags & 0x80) && !gif.Table(TableEntries(imageFlags), frame.palette))
                return frame;
            frame.complete = gif.Next() >= 0 && gif.SkipSubBlocks();
            return frame;
        } else {
            return frame;
        }
    }
}
