/*
 * Builds picture files byte by byte for the reader tests, in formats and variants Qt does not
 * write. Put16 and Put32 write little-endian fields for the BMP, GIF and TGA builders. The PNG
 * header instead uses the big-endian PutBig32 and a chunk checksum from Crc32. The GIF builder
 * packs its LZW codes through GifCodeWriter and then cuts them into sub-blocks. Each builder
 * returns the whole file as a QByteArray, which WriteBytes stores.
 */
#include "picture_files.h"

#include <QFile>

namespace {

// Writes the low 16 bits, low byte first; any higher bits are dropped.
void Put16(QByteArray& b, std::uint32_t v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void Put32(QByteArray& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Writes the most significant byte first, as PNG stores lengths, sizes and checksums.
void PutBig32(QByteArray& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(char((v >> shift) & 0xFF));
}

// Writes the 14-byte file header and the 40-byte info header. The size and pixel offset count the
// table, so the caller must append exactly tableBytes of table and imageBytes of pixels. With 16
// entries, for example, the pixels start at 14 + 40 + 64 = 118.
void PutBmpHeaders(QByteArray& b, std::int32_t width, std::int32_t height, int bits,
                   std::uint32_t tableBytes, std::uint32_t imageBytes) {
    b.append("BM");
    Put32(b, 14 + 40 + tableBytes + imageBytes);
    Put32(b, 0);
    Put32(b, 14 + 40 + tableBytes);
    Put32(b, 40);
    Put32(b, std::uint32_t(width));
    Put32(b, std::uint32_t(height));
    Put16(b, 1);
    Put16(b, std::uint32_t(bits));
    // Compression 0 means plain, uncompressed rows.
    Put32(b, 0);
    Put32(b, imageBytes);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
}

// A bitwise reflected CRC that starts from all ones and is inverted at the end. 0u − (crc & 1) is
// all ones when the low bit is set, so the polynomial is XORed in only then.
std::uint32_t Crc32(const QByteArray& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// LZW bit packer of the GIF image data.
class GifCodeWriter {
public:
    // Packs codes least significant bit first. After a 9-bit 256, one bit (value 1) is left over;
    // putting 5 adds 5 << 1 for 0b1011, so 0x0B is written and two bits remain.
    void Put(int code, int width) {
        bits_ |= std::uint32_t(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.append(char(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    // Pads the last partial byte with zero bits.
    QByteArray Finish() {
        if (count_ > 0)
            bytes_.append(char(bits_ & 0xFF));
        return bytes_;
    }

private:
    QByteArray bytes_;
    std::uint32_t bits_ = 0;
    // count_ stays below 8 between calls, so codes of up to 9 bits never need more than 16 bits
    // here.
    int count_ = 0;
};

} // namespace

QByteArray Bmp4File(int width, int height, const std::vector<std::uint32_t>& palette16,
                    int (*indexAt)(int x, int y)) {
    // Rows of width·4 bits are rounded up to whole 32-bit words. For example, 11 pixels take 44
    // bits, so each row is 8 bytes.
    const int stride = (width * 4 + 31) / 32 * 4;
    QByteArray b;
    PutBmpHeaders(b, width, height, 4, 64, std::uint32_t(stride * height));
    for (int i = 0; i < 16; ++i)
        Put32(b, palette16[std::size_t(i)] & 0xFFFFFF); // blue, green, red, 0
    // Rows are written bottom line first, as BMP stores them.
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        // An even x fills the high nibble of its byte and an odd x the low one; indices are
        // expected to lie within 0 to 15.
        for (int x = 0; x < width; ++x)
            row[x / 2] = char(row[x / 2] | (indexAt(x, y) << (x % 2 == 0 ? 4 : 0)));
        b.append(row);
    }
    return b;
}

QByteArray GifFile(int width, int height, const std::vector<std::uint32_t>& palette256,
                   int (*indexAt)(int x, int y)) {
    QByteArray b("GIF89a");
    Put16(b, std::uint32_t(width));
    Put16(b, std::uint32_t(height));
    b.append(char(0xF7)); // global table of 256 entries
    b.append('\0');
    b.append('\0');
    // The flags declare 256 entries, so exactly that many are expected, each written as red,
    // green, blue.
    for (std::uint32_t c : palette256) {
        b.append(char((c >> 16) & 0xFF));
        b.append(char((c >> 8) & 0xFF));
        b.append(char(c & 0xFF));
    }
    // The image descriptor places the image at 0, 0 at full size; its flag byte 0 means no local
    // table and no interlace.
    b.append(',');
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, std::uint32_t(width));
    Put16(b, std::uint32_t(height));
    b.append('\0');
    b.append(char(8)); // minimum code size

    // With a minimum code size of 8, codes start at 9 bits: 256 is the clear code and 257 the end
    // code.
    constexpr int kClear = 256, kEnd = 257, kWidth = 9;
    GifCodeWriter codes;
    int sinceClear = 0;
    codes.Put(kClear, kWidth);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // After a clear, the decoder's next free code is 258, and each later code adds one
            // entry. A clear every 250 codes therefore keeps that code at 507 or below, short of
            // 512, where codes would widen to 10 bits.
            if (sinceClear == 250) {
                codes.Put(kClear, kWidth);
                sinceClear = 0;
            }
            codes.Put(indexAt(x, y), kWidth);
            ++sinceClear;
        }
    codes.Put(kEnd, kWidth);
    const QByteArray data = codes.Finish();
    // Each sub-block of up to 255 bytes follows its length byte. The zero byte below ends the
    // data, and ';' ends the file.
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        b.append(char(block.size()));
        b.append(block);
    }
    b.append('\0');
    b.append(';');
    return b;
}

QByteArray TgaFile(int width, int height, std::uint32_t (*rgbAt)(int x, int y)) {
    // Twelve zero bytes come before the size, with the image type at index 2. Width, height, bit
    // depth and descriptor bring the header to 18 bytes.
    QByteArray b(12, '\0');
    b[2] = 2; // uncompressed true colour
    Put16(b, std::uint32_t(width));
    Put16(b, std::uint32_t(height));
    b.append(char(24));
    b.append(char(0x20)); // top row first
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixels are stored blue, green, red.
            const std::uint32_t c = rgbAt(x, y);
            b.append(char(c & 0xFF));
            b.append(char((c >> 8) & 0xFF));
            b.append(char((c >> 16) & 0xFF));
        }
    // Qt reads only TGA files of the second version, which carry this footer.
    b.append(QByteArray(8, '\0'));
    b.append("TRUEVISION-XFILE.");
    b.append('\0');
    return b;
}

QByteArray BmpHeaderClaiming(std::int32_t width, std::int32_t height) {
    QByteArray b;
    // Declares 24 bits with no table and no pixels, so the header claims a 54-byte file.
    PutBmpHeaders(b, width, height, 24, 0, 0);
    return b;
}

QByteArray PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    QByteArray b("\x89PNG\r\n\x1a\n", 8);
    // The CRC covers the chunk type and data but not the length, so the chunk is built apart from
    // its length.
    QByteArray chunk("IHDR");
    PutBig32(chunk, width);
    PutBig32(chunk, height);
    chunk.append(char(8)); // bit depth
    chunk.append(char(2)); // RGB
    chunk.append(3, '\0'); // compression, filter, interlace
    PutBig32(b, 13);
    b.append(chunk);
    PutBig32(b, Crc32(chunk));
    return b;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
