// BMP of 24 bits, bottom row first as the format stores it.
#include "picture_writers.h"

#include "dib.h"

#include <limits>
#include <vector>

namespace {

// A 14-byte file header plus the info header. 24-bit pictures have no colour table, so the rows
// start right after; this is the offset written into the file header.
constexpr std::int64_t kHeaderBytes = 14 + kDibHeaderSize;

class BmpRowWriter final : public RowWriter {
public:
    // Writes both headers at once. A failure is kept in ok_, so every later WriteBand and Finish
    // returns false.
    BmpRowWriter(const RowPicture& picture, ByteSink& sink) : sink_(sink) {
        // Rows are padded to 4 bytes: a width of 5 gives 15 bytes of pixels, stored as 16.
        rowBytes_ = DibRowBytes(picture.width, 24);
        const std::int64_t imageBytes = rowBytes_ * picture.height;
        const std::int64_t fileBytes = kHeaderBytes + imageBytes;
        std::uint8_t info[kDibHeaderSize];
        WriteDibHeader(info, picture.width, picture.height, 24, imageBytes,
                       picture.dotsPerMeterX > 0 ? picture.dotsPerMeterX : kDefaultDotsPerMeter,
                       picture.dotsPerMeterY > 0 ? picture.dotsPerMeterY : kDefaultDotsPerMeter);
        // A file beyond 4 GB gives 0 for its size, as readers then go by the
        // header of the picture.
        const std::uint32_t size =
            fileBytes <= std::numeric_limits<std::uint32_t>::max() ? std::uint32_t(fileBytes) : 0;
        ok_ = sink_.WriteByte('B') && sink_.WriteByte('M') && sink_.WriteUInt32(size) &&
              sink_.WriteUInt32(0) && sink_.WriteUInt32(std::uint32_t(kHeaderBytes)) &&
              sink_.Write(info, sizeof info);
        // row_ is zeroed once. Padding bytes past 3 × width are never written, so they stay zero
        // in every row.
        row_.assign(std::size_t(rowBytes_), 0);
    }

    // Asks the caller to feed bands from the bottom of the picture upward.
    bool BottomUp() const override { return true; }

    bool WriteBand(const QImage& band) override {
        // The band's last row is the lowest; it goes first.
        for (int y = band.height() - 1; ok_ && y >= 0; --y) {
            // Each scan line is read as 32-bit QRgb pixels and written in the BMP byte order:
            // blue, green, red.
            const auto* in = reinterpret_cast<const QRgb*>(band.constScanLine(y));
            std::uint8_t* out = row_.data();
            for (int x = 0; x < band.width(); ++x, out += 3) {
                out[0] = std::uint8_t(qBlue(in[x]));
                out[1] = std::uint8_t(qGreen(in[x]));
                out[2] = std::uint8_t(qRed(in[x]));
            }
            ok_ = sink_.Write(row_.data(), row_.size());
        }
        return ok_;
    }

    // Nothing is buffered, so the result is just whether every earlier write succeeded.
    bool Finish() override { return ok_; }

private:
    ByteSink& sink_;
    std::int64_t rowBytes_ = 0;
    std::vector<std::uint8_t> row_;
    bool ok_ = false;
};

} // namespace

std::unique_ptr<RowWriter> MakeBmpRowWriter(const RowPicture& picture, ByteSink& sink) {
    return std::make_unique<BmpRowWriter>(picture, sink);
}
