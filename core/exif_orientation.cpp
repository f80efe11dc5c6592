/*
 * Finds the orientation tag in an EXIF block's first IFD, returning 1 whenever the header, byte
 * order, directory or tag is missing or out of range. TiffBytes reads values in the block's byte
 * order and yields 0 past its end.
 */
#include "picture_readers.h"

namespace {

// Reads the TIFF structure inside an EXIF block, either byte order, failing
// softly past its end.
class TiffBytes {
public:
    TiffBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool BigEndian() const { return size_ >= 2 && data_[0] == 'M' && data_[1] == 'M'; }
    bool Valid() const {
        return size_ >= 8 && ((data_[0] == 'I' && data_[1] == 'I') || BigEndian());
    }
    std::uint32_t U16(std::size_t at) const {
        if (at + 2 > size_)
            return 0;
        return BigEndian() ? std::uint32_t(data_[at]) << 8 | data_[at + 1]
                           : std::uint32_t(data_[at + 1]) << 8 | data_[at];
    }
    std::uint32_t U32(std::size_t at) const {
        if (at + 4 > size_)
            return 0;
        // In both byte orders, the 32-bit value is joined from two 16-bit halves read in that
        // order.
        return BigEndian() ? U16(at) << 16 | U16(at + 2) : U16(at + 2) << 16 | U16(at);
    }
    std::size_t size() const { return size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace

int ExifOrientation(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (size < sizeof kExif || !std::equal(kExif, kExif + sizeof kExif, data))
        return 1;
    const TiffBytes tiff(data + sizeof kExif, size - sizeof kExif);
    if (!tiff.Valid())
        return 1;
    // Offsets count from the TIFF header; each 12-byte entry holds tag, type, count, then the
    // value, whose SHORT sits in its first two bytes.
    const std::size_t ifd = tiff.U32(4);
    const std::uint32_t entries = tiff.U16(ifd);
    for (std::uint32_t k = 0; k < entries; ++k) {
        const std::size_t entry = ifd + 2 + 12 * std::size_t(k);
        if (entry + 12 > tiff.size())
            return 1;
        if (tiff.U16(entry) == 0x0112 && tiff.U16(entry + 2) == 3) { // orientation, SHORT
            const std::uint32_t value = tiff.U16(entry + 8);
            return value >= 1 && value <= 8 ? int(value) : 1;
        }
    }
    return 1;
}
