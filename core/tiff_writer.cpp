// Uncompressed baseline TIFF, little-endian, with its directory right after
// the header: every offset is known before the first row, so the file is
// written front to back without seeking.
#include "picture_writers.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// TIFF field types: SHORT is 16 bits, LONG is 32 bits, and RATIONAL is two LONGs (numerator,
// denominator).
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kRational = 5;
// Strips of about this many bytes.
constexpr std::int64_t kStripBytes = 64 * 1024;

// One 12-byte directory entry. A single SHORT is written as 16 bits plus two zero bytes;
// everything else as a 32-bit value or offset.
struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value; // the value itself when it fits, else its offset
};

class TiffRowWriter final : public RowWriter {
public:
    // Writes header, directory and out-of-line values at once, so only rows remain for WriteBand.
    // ok_ stays true only while every write succeeds.
    TiffRowWriter(const RowPicture& picture, ByteSink& sink, std::int64_t rowBytes)
        : sink_(sink), samples_(picture.alpha ? 4 : 3), rowBytes_(rowBytes) {
        // At 1000 RGB pixels, rowBytes is 3000 and 65536 / 3000 gives 21 rows per strip. Rows
        // longer than 64 KiB get one row each.
        rowsPerStrip_ = std::int32_t(std::max<std::int64_t>(1, kStripBytes / rowBytes));
        // Rounded up: 100 rows at 21 per strip give 5 strips, the last of 16 rows.
        const std::uint32_t strips =
            std::uint32_t((std::int64_t(picture.height) + rowsPerStrip_ - 1) / rowsPerStrip_);

        // Tags in ascending order, as TIFF requires; zero values are filled in by place or while
        // writing. ExtraSamples (338) is appended last, which keeps the order.
        std::vector<Entry> entries = {
            {256, kLong, 1, std::uint32_t(picture.width)},
            {257, kLong, 1, std::uint32_t(picture.height)},
            {258, kShort, std::uint32_t(samples_), 0},
            {259, kShort, 1, 1}, // no compression
            {262, kShort, 1, 2}, // RGB
            {273, kLong, strips, 0},
            {277, kShort, 1, std::uint32_t(samples_)},
            {278, kLong, 1, std::uint32_t(rowsPerStrip_)},
            {279, kLong, strips, 0},
            {282, kRational, 1, 0},
            {283, kRational, 1, 0},
            {284, kShort, 1, 1}, // chunky
            {296, kShort, 1, 3}, // centimetres
        };
        if (picture.alpha)
            entries.push_back({338, kShort, 1, 2}); // unassociated alpha

        // Header, directory, then the values that do not fit their entries,
        // then the rows.
        std::uint32_t at = 8 + 2 + 12 * std::uint32_t(entries.size()) + 4;
        // Gives an entry the next free offset and reserves its bytes there.
        const auto place = [&at](Entry& e, std::uint32_t bytes) {
            e.value = at;
            at += bytes;
        };
        // Values wider than 4 bytes go out of line: 3 or 4 BitsPerSample shorts (6 or 8 bytes),
        // strip arrays when there are several strips, and both rationals. This order must match
        // the writing loop below.
        for (Entry& e : entries) {
            if (e.tag == 258 && samples_ > 2)
                place(e, 2 * std::uint32_t(samples_));
            else if ((e.tag == 273 || e.tag == 279) && strips > 1)
                place(e, 4 * strips);
            else if (e.type == kRational)
                place(e, 8);
        }
        // For RGB with one strip: 170 + 6 + 16 = 192; with alpha: 182 + 8 + 16 = 206.
        const std::uint32_t data = at;
        const std::int64_t imageBytes = rowBytes * picture.height;

        // "II" marks little-endian, 42 is the TIFF magic number, and the directory starts at
        // offset 8.
        ok_ = sink_.WriteByte('I') && sink_.WriteByte('I') && sink_.WriteUInt16(42) &&
              sink_.WriteUInt32(8) && sink_.WriteUInt16(std::uint16_t(entries.size()));
        for (const Entry& e : entries) {
            ok_ = ok_ && sink_.WriteUInt16(e.tag) && sink_.WriteUInt16(e.type) &&
                  sink_.WriteUInt32(e.count);
            std::uint32_t value = e.value;
            // A single strip's offset and byte count fit in the entry itself.
            if ((e.tag == 273 || e.tag == 279) && strips == 1)
                value = e.tag == 273 ? data : std::uint32_t(imageBytes);
            ok_ = ok_ && (e.type == kShort && e.count == 1
                              ? sink_.WriteUInt16(std::uint16_t(value)) && sink_.WriteUInt16(0)
                              : sink_.WriteUInt32(value));
        }
        ok_ = ok_ && sink_.WriteUInt32(0); // no further directory
        // Written in the same entry order as place assigned them, so each value lands at its
        // recorded offset.
        for (const Entry& e : entries) {
            if (e.tag == 258 && samples_ > 2)
                for (int s = 0; s < samples_; ++s)
                    ok_ = ok_ && sink_.WriteUInt16(8);
            // Strip s starts at data + first × rowBytes; the last strip may be shorter.
            if ((e.tag == 273 || e.tag == 279) && strips > 1)
                for (std::uint32_t s = 0; s < strips; ++s) {
                    const std::int64_t first = std::int64_t(s) * rowsPerStrip_;
                    const std::int64_t rows =
                        std::min<std::int64_t>(rowsPerStrip_, picture.height - first);
                    ok_ = ok_ &&
                          sink_.WriteUInt32(e.tag == 273 ? std::uint32_t(data + first * rowBytes)
                                                         : std::uint32_t(rows * rowBytes));
                }
            // The resolution is dpm / 100, i.e. dots per centimetre to match ResolutionUnit 3;
            // 3780 dpm is stored as 3780/100. Non-positive values take the default.
            if (e.type == kRational) {
                const std::int32_t dpm =
                    e.tag == 282 ? picture.dotsPerMeterX : picture.dotsPerMeterY;
                ok_ = ok_ &&
                      sink_.WriteUInt32(std::uint32_t(dpm > 0 ? dpm : kDefaultDotsPerMeter)) &&
                      sink_.WriteUInt32(100);
            }
        }
    }

    // The header's offsets assume bands arrive top to bottom and together supply picture.height
    // rows. Exactly rowBytes are taken from each scanline, leaving out any padding QImage adds.
    bool WriteBand(const QImage& band) override {
        const QImage rows =
            band.convertToFormat(samples_ == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        for (int y = 0; ok_ && y < rows.height(); ++y)
            ok_ = sink_.Write(rows.constScanLine(y), std::size_t(rowBytes_));
        return ok_;
    }

    // Nothing is written here; the result reports whether every earlier write succeeded.
    bool Finish() override { return ok_; }

private:
    ByteSink& sink_;
    int samples_;
    std::int32_t rowsPerStrip_ = 1;
    std::int64_t rowBytes_;
    bool ok_ = false;
};

} // namespace

std::unique_ptr<RowWriter> MakeTiffRowWriter(const RowPicture& picture, ByteSink& sink) {
    // Returns null when the pixel data plus 1 MiB of room for header and tables would pass the
    // 32-bit offset limit.
    const std::int64_t rowBytes = std::int64_t(picture.width) * (picture.alpha ? 4 : 3);
    // Every offset of the file has 32 bits; larger pictures would need BigTIFF.
    const std::int64_t headroom = 1 << 20;
    if (rowBytes * picture.height + headroom > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    return std::make_unique<TiffRowWriter>(picture, sink, rowBytes);
}
