// OpenDib on real picture files written through Qt (or byte by byte where Qt
// cannot write the format) and on damaged ones.
#include "core/dib.h"
#include "core/image_library.h"
#include "core/memory_budget.h"
#include "picture_files.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

// Pixel (x, y) of a picture, y counted from the top, as 0x00RRGGBB whatever
// the depth.
std::uint32_t ColorAt(const dib& d, int x, int y) {
    // Rows are stored bottom line first, so the top-based y is flipped: in a picture of 10 lines,
    // y = 0 reads stored row 9.
    const std::int32_t value = getpixel(d, x, DibHeight(d) - 1 - y);
    // At 8 bits or fewer the stored value is an index, which is looked up in the colour table;
    // deeper pictures hold the colour itself.
    return DibBitCount(d) <= 8 ? DibTableColor(d, value) : std::uint32_t(value);
}

// Takes the largest difference over the blue, green and red bytes and ignores the top byte. For
// example, 0x102030 against 0x0F2236 gives max(6, 2, 1) = 6.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// Highest resident memory of the process so far, in bytes; writing 5 to
// clear_refs starts a new measurement.
std::int64_t PeakResidentBytes() {
    // Reads the status file word by word. VmHWM is given in kilobytes, hence the factor 1024. The
    // result is -1 when the file cannot be read or has no such line.
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            std::int64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        // Skips the rest of a line whose first word is not the key, so a value is never taken for
        // a key.
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

// Returns whether the write went through. The flush makes a refused write show in the stream state
// before that state is tested.
bool ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// Four quadrants of distinct colours with a one-pixel marker at the top-left
// corner: tells rows, columns and orientation apart.
std::uint32_t QuadrantColor(int x, int y, int width, int height) {
    // The single marker pixel differs from its quadrant, so a mirrored or turned picture moves it
    // somewhere it does not belong.
    if (x == 0 && y == 0)
        return 0x00FF00;
    // The halves split at width / 2 and height / 2. For 21 × 10, x ≥ 10 is right and y ≥ 5 is low,
    // so the bottom-left pixel is 0xF0E010, the colour the true-colour test finds first in memory.
    const bool right = x >= width / 2, low = y >= height / 2;
    return low ? (right ? 0x2040C0 : 0xF0E010) : (right ? 0xC02030 : 0x204060);
}

QImage QuadrantImage(int width, int height) {
    // RGB32 holds opaque pixels; the 0xFF000000 ORed into each pixel below supplies that full
    // alpha.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000u | QuadrantColor(x, y, width, height));
    return image;
}

// An indexed picture whose pixel (x, y) is entry (x + 2y) mod colours.
QImage IndexedImage(int width, int height, const QList<QRgb>& colors) {
    QImage image(width, height, QImage::Format_Indexed8);
    image.fill(0); // the row padding too
    image.setColorTable(colors);
    // With five colours, pixel (3, 2) gets index 7 mod 5 = 2.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x + 2 * y) % colors.size()));
    return image;
}

// Each test opens files into picture_. The block count taken in SetUp is compared in TearDown
// after picture_ is freed, so any allocation that a test or a refused open keeps fails that test.
class OpenDibFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        blocksBefore_ = DibBlocksInUse();
    }
    void TearDown() override {
        FreeDib(picture_);
        EXPECT_EQ(DibBlocksInUse(), blocksBefore_) << "a block was left behind";
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }

    // A negative quality leaves the writer's default. A failed write is only expected, not
    // asserted, so the path still comes back and the open that follows shows the failure.
    QString Save(const QImage& image, const QString& name, const char* format, int quality = -1) {
        QImageWriter writer(Path(name), format);
        if (quality >= 0)
            writer.setQuality(quality);
        EXPECT_TRUE(writer.write(image))
            << name.toStdString() << ": " << writer.errorString().toStdString();
        return Path(name);
    }

    QString SaveBytes(const QByteArray& bytes, const QString& name) {
        EXPECT_TRUE(WriteBytes(Path(name), bytes));
        return Path(name);
    }

    // Encodes into memory so a test can cut or patch the bytes before writing them to a file.
    QByteArray Encode(const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format)) << format;
        return bytes;
    }

    // Frees the previous picture first, so a test can open many files in turn while holding only
    // one. The returned reference stays valid until the next Open or TearDown.
    const dib& Open(const QString& path) {
        FreeDib(picture_);
        picture_ = OpenDib(path);
        return picture_;
    }

    // The result is never stored in picture_. Both pointers must be null and the block count
    // unchanged, so a refusal may keep no partial allocation.
    void ExpectRefused(const QString& path) {
        const std::int64_t blocks = DibBlocksInUse();
        const dib d = OpenDib(path);
        EXPECT_EQ(d.poi, nullptr) << path.toStdString();
        EXPECT_EQ(d.pmi, nullptr) << path.toStdString();
        EXPECT_EQ(DibBlocksInUse(), blocks) << path.toStdString();
    }

    // Every pixel of the opened picture against the quadrant pattern.
    void ExpectQuadrants(int width, int height, int tolerance) {
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_NE(picture_.poi, nullptr);
        ASSERT_EQ(DibWidth(picture_), width);
        ASSERT_EQ(DibHeight(picture_), height);
        int worst = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // For 64 × 64 this skips the columns and rows below 8 and those from 29 to 35
                // around the midlines. The right and bottom edges are still checked.
                if (tolerance > 0 && (std::min(x, y) < 8 || std::abs(x - width / 2) < 4 ||
                                      std::abs(y - height / 2) < 4))
                    continue; // lossy coders smear the marker and the edges
                worst = std::max(worst, ChannelDistance(ColorAt(picture_, x, y),
                                                        QuadrantColor(x, y, width, height)));
            }
        EXPECT_LE(worst, tolerance);
    }

    // The folder and its files are removed when the fixture is destroyed.
    QTemporaryDir folder_;
    dib picture_;
    std::int64_t blocksBefore_ = 0;
};

} // namespace

TEST_F(OpenDibFiles, TrueColourFilesBecomeBottomUpBlueGreenRedRows) {
    const QImage image = QuadrantImage(21, 10);
    // Each of the four lossless formats must give the same 24-bit picture with no tolerance at
    // all.
    for (const char* format : {"bmp", "png", "tiff", "ppm"}) {
        Open(Save(image, QStringLiteral("q.") + QLatin1String(format), format));
        SCOPED_TRACE(format);
        ExpectQuadrants(21, 10, 0);
        EXPECT_EQ(DibBitCount(picture_), 24);
        EXPECT_EQ(picture_.bytew, 64); // 63 bytes padded to 4
        EXPECT_EQ(picture_.ispal, 0);
        // The first row in memory is the bottom line, blue byte first.
        EXPECT_EQ(picture_.poi[0], 0x10);
        EXPECT_EQ(picture_.poi[1], 0xE0);
        EXPECT_EQ(picture_.poi[2], 0xF0);
        EXPECT_EQ(picture_.poi[63], 0); // padding
    }
}

// The lossy coders are held to 12 for JPEG at quality 95 and 16 for WebP at quality 90, counted on
// the inner quadrant pixels only.
TEST_F(OpenDibFiles, LossyFilesKeepTheirColoursClosely) {
    const QImage image = QuadrantImage(64, 64);
    Open(Save(image, QStringLiteral("q.jpg"), "jpeg", 95));
    EXPECT_EQ(DibBitCount(picture_), 24);
    ExpectQuadrants(64, 64, 12);
    Open(Save(image, QStringLiteral("q.webp"), "webp", 90));
    EXPECT_EQ(DibBitCount(picture_), 24);
    ExpectQuadrants(64, 64, 16);
    // Quality 100 stores WebP without loss.
    Open(Save(image, QStringLiteral("lossless.webp"), "webp", 100));
    ExpectQuadrants(64, 64, 0);
}

TEST_F(OpenDibFiles, TwoColourPicturesStayOneBit) {
    // The picture is 13 × 5, and a pixel is inked wherever (x + y) is a multiple of 3.
    QImage mono(13, 5, QImage::Format_Mono);
    mono.fill(0);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(10, 20, 30)});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            mono.setPixel(x, y, (x + y) % 3 == 0 ? 1 : 0);
    // PBM is included as well, since Qt writes it with a fixed pair of colours rather than the
    // table.
    for (const char* format : {"bmp", "png", "pbm"}) {
        SCOPED_TRACE(format);
        Open(Save(mono, QStringLiteral("m.") + QLatin1String(format), format));
        ASSERT_NE(picture_.poi, nullptr);
        EXPECT_EQ(DibBitCount(picture_), 1);
        // Thirteen 1-bit pixels take 2 bytes, padded to 4. The second byte carries pixels 8 to 12
        // in its top five bits, so its low three bits lie past the width.
        EXPECT_EQ(picture_.bytew, 4);
        EXPECT_EQ(picture_.ispal, 1);
        // This is 40 header bytes plus two 4-byte table entries.
        EXPECT_EQ(DibInfoBytes(picture_).size(), 48u);
        // PBM stores no colours, so its ink reads back black; the other formats keep the table's
        // (10, 20, 30).
        const std::uint32_t ink = std::string(format) == "pbm" ? 0x000000u : 0x0A141Eu;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x)
                EXPECT_EQ(ColorAt(picture_, x, y), (x + y) % 3 == 0 ? ink : 0xFFFFFFu)
                    << x << "," << y;
        // Bits past the width stay clear, so rows compare and hash alike.
        EXPECT_EQ(picture_.poi[1] & 0x07, 0);
    }
}

TEST_F(OpenDibFiles, IndexedPicturesStayEightBitWithTheirColourTable) {
    // Qt writes five colours as a 4-bit BMP, forty as an 8-bit one; PNG keeps
    // a palette either way.
    for (const int count : {5, 40}) {
        // Entry i is (200 − 5i, 17i mod 256, 250 − 3i). Red falls by 5 at each step, so no two
        // entries are equal.
        QList<QRgb> colors;
        for (int i = 0; i < count; ++i)
            colors << qRgb(200 - 5 * i, 17 * i % 256, 250 - 3 * i);
        const QImage image = IndexedImage(9, 7, colors);
        for (const char* format : {"bmp", "png"}) {
            SCOPED_TRACE(testing::Message() << format << " " << count);
            const QString path = Save(image, QStringLiteral("i.") + QLatin1String(format), format);
            // Byte 28 of a BMP is the low byte of the bit count. It comes after 14 file-header
            // bytes and then the info header's size, width, height and planes.
            if (std::string(format) == "bmp") {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(int(file.readAll().at(28)), count <= 16 ? 4 : 8);
            }
            Open(path);
            ASSERT_NE(picture_.poi, nullptr);
            // Files of 4 and 8 bits both open at 8 bits with a full 256-entry table, hence 40 +
            // 1024 info bytes.
            EXPECT_EQ(DibBitCount(picture_), 8);
            EXPECT_EQ(picture_.ispal, 1);
            EXPECT_EQ(DibInfoBytes(picture_).size(), 40u + 1024u);
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(DibTableColor(picture_, i), colors[i] & 0xFFFFFFu) << i;
            // Raw indices are read from the flipped row 6 − y, because rows are stored bottom
            // first.
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 9; ++x)
                    EXPECT_EQ(getpixel(picture_, x, 6 - y), (x + 2 * y) % count) << x << "," << y;
        }
    }
}

TEST_F(OpenDibFiles, HandBuiltBmpGifAndTgaFiles) {
    // Entry i is i × 0x010305 cut to 24 bits.
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t i = 0; i < 256; ++i)
        palette[i] = (i * 0x010305u) & 0xFFFFFFu;
    // Indices stay within 0 to 15, as a 4-bit file needs. For example, (3, 2) gives 27 mod 16 =
    // 11.
    const auto index = [](int x, int y) { return (x * 7 + y * 3) % 16; };

    Open(SaveBytes(
        Bmp4File(11, 6, std::vector<std::uint32_t>(palette.begin(), palette.begin() + 16), index),
        QStringLiteral("four.bmp")));
    ASSERT_NE(picture_.poi, nullptr);
    // The 4-bit file is widened to 8 bits, and the table carries its 16 entries.
    EXPECT_EQ(DibBitCount(picture_), 8);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(ColorAt(picture_, x, y), palette[std::size_t(index(x, y))]) << x << "," << y;

    // Indices wrap at 256; for example, (39, 8) gives 283 mod 256 = 27.
    const auto wide = [](int x, int y) { return (x * 5 + y * 11) % 256; };
    Open(SaveBytes(GifFile(40, 9, palette, wide), QStringLiteral("g.gif")));
    ASSERT_NE(picture_.poi, nullptr);
    EXPECT_EQ(DibBitCount(picture_), 8);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(ColorAt(picture_, x, y), palette[std::size_t(wide(x, y))]) << x << "," << y;

    // A graphic control naming entry 1 transparent, before the image: that
    // entry turns white, the pixels keep their indices.
    QByteArray transparent = GifFile(40, 9, palette, wide);
    // The offset counts 13 bytes of signature and screen descriptor plus the 768-byte global
    // table. That places the extension directly before the image descriptor's ','.
    transparent.insert(13 + 3 * 256, QByteArray::fromHex("21F90401000001"
                                                         "00"));
    Open(SaveBytes(transparent, QStringLiteral("t.gif")));
    ASSERT_NE(picture_.poi, nullptr);
    EXPECT_EQ(DibBitCount(picture_), 8);
    // Only the named entry changes: entry 1 reads white in the table, while entry 2 keeps the
    // file's colour.
    EXPECT_EQ(DibTableColor(picture_, 1), 0xFFFFFFu);
    EXPECT_EQ(DibTableColor(picture_, 2), palette[2]);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(getpixel(picture_, x, 8 - y), wide(x, y)) << x << "," << y;
    EXPECT_EQ(ColorAt(picture_, 36, 7), 0xFFFFFFu); // 5 × 36 + 11 × 7 = 257: entry 1

    // The TGA is written top row first and must give the quadrants exactly.
    const auto rgb = [](int x, int y) { return QuadrantColor(x, y, 10, 4); };
    Open(SaveBytes(TgaFile(10, 4, rgb), QStringLiteral("t.tga")));
    ExpectQuadrants(10, 4, 0);
}

TEST_F(OpenDibFiles, TransparencyIsLaidOverWhite) {
    // Rows long enough for the eight-pixel groups and the rest; 8-bit
    // channels decode straight, 16-bit ones through Qt's converters.
    const auto colorAt = [](int x, int y) {
        // Column 0 stays opaque; the other pixels get alpha (37x + 101y) mod 256. For example, (1,
        // 1) gets 138.
        return qRgba(40 * x % 256, 255 - 30 * y, 200, x == 0 ? 255 : (x * 37 + y * 101) % 256);
    };
    // Files with 8-bit and 16-bit channels must both give the same blend over white.
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGBA64}) {
        SCOPED_TRACE(int(format));
        QImage image(13, 2, format);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 13; ++x)
                image.setPixel(x, y, colorAt(x, y));
        Open(Save(image, QStringLiteral("a.png"), "png"));
        ASSERT_NE(picture_.poi, nullptr);
        EXPECT_EQ(DibBitCount(picture_), 24);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 13; ++x) {
                const QRgb c = colorAt(x, y);
                // Blends one channel over white as c·a/255 + 255·(255 − a)/255, rounded. With a =
                // 138 and c = 40 that is 21.6 + 117 = 138.6, which rounds to 139.
                const auto over = [&](int channel) {
                    return std::uint32_t(std::lround(channel * qAlpha(c) / 255.0 +
                                                     255.0 * (255 - qAlpha(c)) / 255.0));
                };
                const std::uint32_t expected =
                    over(qRed(c)) << 16 | over(qGreen(c)) << 8 | over(qBlue(c));
                // One unit of difference allows for rounding in either reader.
                EXPECT_LE(ChannelDistance(ColorAt(picture_, x, y), expected), 1) << x << "," << y;
            }
    }
    // 64/255 of (0, 100, 200) over white: (191, 216, 241); nothing over white.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 100, 200, 64));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    Open(Save(image, QStringLiteral("b.png"), "png"));
    EXPECT_LE(ChannelDistance(ColorAt(picture_, 0, 0), 0xBFD8F1u), 1);
    EXPECT_EQ(ColorAt(picture_, 1, 0), 0xFFFFFFu);

    // A palette entry with transparency is laid over white in the table.
    const QImage indexed =
        IndexedImage(3, 1, {qRgba(0, 0, 0, 0), qRgba(0, 0, 255, 255), qRgba(255, 0, 0, 128)});
    // Entry 0 is fully transparent and turns white. Entry 2, red at alpha 128, becomes (255, 127,
    // 127), since 255·127/255 = 127 for green and blue.
    Open(Save(indexed, QStringLiteral("ia.png"), "png"));
    ASSERT_NE(picture_.poi, nullptr);
    EXPECT_EQ(DibBitCount(picture_), 8);
    EXPECT_EQ(ColorAt(picture_, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(ColorAt(picture_, 1, 0), 0x0000FFu);
    EXPECT_LE(ChannelDistance(ColorAt(picture_, 2, 0), 0xFF7F7Fu), 1);
}

TEST_F(OpenDibFiles, GreyPicturesGetAGreyRamp) {
    // The grey values x·16 + y run from 0 to 242.
    QImage grey(16, 3, QImage::Format_Grayscale8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 16; ++x)
            grey.scanLine(y)[x] = uchar(x * 16 + y);
    for (const char* format : {"png", "pgm", "jpeg"}) {
        SCOPED_TRACE(format);
        Open(Save(grey, QStringLiteral("grey.") + QLatin1String(format), format, 100));
        ASSERT_NE(picture_.poi, nullptr);
        EXPECT_EQ(DibBitCount(picture_), 8);
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(DibTableColor(picture_, i), std::uint32_t(i) * 0x010101u);
        // JPEG may move a grey level by up to 3 even at quality 100; the other formats must be
        // exact.
        const int tolerance = std::string(format) == "jpeg" ? 3 : 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_NEAR(getpixel(picture_, x, 2 - y), x * 16 + y, tolerance) << x << "," << y;
    }
}

TEST_F(OpenDibFiles, RecordedOrientationIsApplied) {
    // A JPEG whose EXIF block says "turn 90 degrees clockwise to view".
    const QImage stored = QuadrantImage(32, 16);
    // The stored picture is 32 wide and 16 high, so the turned one must be 16 × 32.
    QByteArray jpeg = Encode(stored, "jpeg");
    const QByteArray exif = QByteArray::fromHex("FFE10022"                 // APP1, 34 bytes
                                                "457869660000"             // "Exif\0\0"
                                                "49492A0008000000"         // little-endian TIFF
                                                "0100"                     // one entry
                                                "120103000100000006000000" // orientation 6
                                                "00000000");
    // The segment goes after the two-byte start marker, ahead of the encoder's own segments.
    jpeg.insert(2, exif);
    Open(SaveBytes(jpeg, QStringLiteral("turned.jpg")));
    ASSERT_NE(picture_.poi, nullptr);
    // Width and height swap under the quarter turn.
    EXPECT_EQ(DibWidth(picture_), 16);
    EXPECT_EQ(DibHeight(picture_), 32);
    // The stored top-left corner is now the top-right one.
    EXPECT_LE(ChannelDistance(ColorAt(picture_, 12, 4), 0x204060u), 12);
    // The stored bottom-left (0xF0E010) now sits top-left and the stored top-right (0xC02030) sits
    // bottom-right. The sample points keep clear of the marker and the quadrant borders.
    EXPECT_LE(ChannelDistance(ColorAt(picture_, 3, 4), 0xF0E010u), 12);
    EXPECT_LE(ChannelDistance(ColorAt(picture_, 12, 28), 0xC02030u), 12);

    // A TIFF carries the same mark in its orientation tag.
    QImageWriter writer(Path(QStringLiteral("turned.tif")), "tiff");
    // For TIFF only the swapped size is checked.
    writer.setTransformation(QImageIOHandler::TransformationRotate270);
    ASSERT_TRUE(writer.write(stored));
    Open(Path(QStringLiteral("turned.tif")));
    ASSERT_NE(picture_.poi, nullptr);
    EXPECT_EQ(DibWidth(picture_), 16);
    EXPECT_EQ(DibHeight(picture_), 32);
}

TEST_F(OpenDibFiles, ContentDecidesOverTheSuffix) {
    // A PNG named .jpg and a BMP with no suffix must both open exactly.
    Open(Save(QuadrantImage(8, 6), QStringLiteral("really_png.jpg"), "png"));
    ExpectQuadrants(8, 6, 0);
    Open(Save(QuadrantImage(8, 6), QStringLiteral("no_suffix"), "bmp"));
    ExpectQuadrants(8, 6, 0);
}

TEST_F(OpenDibFiles, DamagedFilesGiveNoPicture) {
    const QImage image = QuadrantImage(120, 80);
    std::vector<std::uint32_t> palette(256, 0x123456);
    // One colour fills every palette entry, and the indices are (x + y) mod 256.
    const QByteArray gif = GifFile(120, 80, palette, [](int x, int y) { return (x + y) % 256; });
    const struct {
        const char* suffix;
        QByteArray bytes;
    } whole[] = {
        {"bmp", Encode(image, "bmp")},
        {"png", Encode(image, "png")},
        {"jpg", Encode(image, "jpeg")},
        {"tif", Encode(image, "tiff")},
        {"webp", Encode(image, "webp")},
        {"ppm", Encode(image, "ppm")},
        {"gif", gif},
    };
    for (const auto& w : whole) {
        SCOPED_TRACE(w.suffix);
        const QString suffix = QLatin1String(w.suffix);
        // The whole file must open first, so the cut copies fail only because of the cut.
        ASSERT_NE(Open(SaveBytes(w.bytes, QStringLiteral("whole.") + suffix)).poi, nullptr);
        // Half the bytes, the first 40 bytes and an empty file are each refused, and none of them
        // leaves blocks behind.
        ExpectRefused(
            SaveBytes(w.bytes.left(w.bytes.size() / 2), QStringLiteral("half.") + suffix));
        ExpectRefused(SaveBytes(w.bytes.left(40), QStringLiteral("head.") + suffix));
        ExpectRefused(SaveBytes(QByteArray(), QStringLiteral("empty.") + suffix));
    }

    // The fixed seed makes the 50000 noise bytes the same on every run.
    std::mt19937 random(7);
    QByteArray noise(50000, '\0');
    for (char& c : noise)
        c = char(random());
    // The same noise is saved under nine suffixes, so neither the suffix nor the choice of reader
    // lets it through.
    for (const char* suffix : {"png", "jpg", "bmp", "gif", "tif", "tga", "webp", "ico", "bin"})
        ExpectRefused(SaveBytes(noise, QStringLiteral("noise.") + QLatin1String(suffix)));
    ExpectRefused(Path(QStringLiteral("does_not_exist.png")));
}

TEST_F(OpenDibFiles, ClaimedSizesBeyondMemoryOrFileAreRefusedUpFront) {
    // The reset runs before the baseline is read, so the later peak covers only these opens.
    const bool measured = ResetPeakResident();
    const std::int64_t before = PeakResidentBytes();
    // 100000 × 100000 pixels at 3 bytes each claims 3 × 10^10 bytes.
    ExpectRefused(SaveBytes(BmpHeaderClaiming(100000, 100000), QStringLiteral("huge.bmp")));
    ExpectRefused(SaveBytes(PngHeaderClaiming(100000, 100000), QStringLiteral("huge.png")));
    // 1 GB of pixels would fit the budget, but not a file of a few bytes.
    ExpectRefused(SaveBytes(BmpHeaderClaiming(16000, 16000), QStringLiteral("tall.bmp")));
    // 16000 × 16000 × 3 = 768000000 bytes, held against a header-only file.
    ExpectRefused(SaveBytes(PngHeaderClaiming(16000, 16000), QStringLiteral("tall.png")));
    // The refusals above are checked even when the peak cannot be measured; only the memory check
    // is skipped.
    if (!measured)
        GTEST_SKIP() << "/proc/self/clear_refs cannot be written here: the peak stays unmeasured";
    // Peak growth must stay under 32 MiB, far below any picture claimed here, so refusal has to
    // come before allocation.
    EXPECT_LT(PeakResidentBytes() - before, std::int64_t(32) << 20);
}

// A decoded size of 128 MiB passes with a 10-byte file. 1 GiB fails with 1000 bytes and passes
// with 1 MiB, and a negative size fails.
TEST(DecodedSizeBudget, LetsTheFileAccountForLargePictures) {
    // Up to Qt's own default limit any file may hold the picture it claims.
    EXPECT_TRUE(FileCanHoldPicture(std::int64_t(128) << 20, 10));
    // Beyond it the file has to be large enough for the strongest compression.
    EXPECT_FALSE(FileCanHoldPicture(std::int64_t(1) << 30, 1000));
    EXPECT_TRUE(FileCanHoldPicture(std::int64_t(1) << 30, 1 << 20));
    EXPECT_FALSE(FileCanHoldPicture(-1, 1 << 20));
}

// Sizes take an optional K, M or G suffix in either case, each a factor of 1024. An empty text, a
// sign, other suffixes, a space or a value beyond 64 bits gives no budget.
TEST(MemoryBudget, TheEnvironmentTakesThePlaceOfTheSystemsFigure) {
    const struct {
        const char* text;
        std::optional<std::int64_t> bytes;
    } budgets[] = {
        {"0", 0},
        {"123456", 123456},
        {"64G", std::int64_t(64) << 30},
        {"512m", std::int64_t(512) << 20},
        {"3K", 3072},
        {"", std::nullopt},
        {"-1G", std::nullopt},
        {"12T", std::nullopt},
        {"1GB", std::nullopt},
        {" 5", std::nullopt},
        {"9000000000G", std::nullopt}, // beyond 64 bits
    };
    for (const auto& b : budgets)
        EXPECT_EQ(ParseMemoryBudget(b.text), b.bytes) << b.text;

    // The variable's value before the test is kept and restored at the end, so later tests see the
    // same environment.
    const char* const suite = std::getenv("TARNIVO_MEMORY_BUDGET");
    const std::string kept = suite ? suite : "";
    setenv("TARNIVO_MEMORY_BUDGET", "5M", 1);
    // "5M" gives 5 × 2^20 = 5242880 bytes.
    EXPECT_EQ(AvailableMemoryBytes(), 5 << 20);
    {
        // An override ranks above the environment while it is in scope and ends with that scope.
        const MemoryBudgetOverride scope(1000);
        EXPECT_EQ(AvailableMemoryBytes(), 1000) << "a scope's budget comes first";
    }
    setenv("TARNIVO_MEMORY_BUDGET", "much", 1);
    // Text that cannot be parsed falls back to the system's figure, which is only checked to be
    // positive.
    EXPECT_GT(AvailableMemoryBytes(), 0) << "unreadable: the system's figure";
    if (suite)
        setenv("TARNIVO_MEMORY_BUDGET", kept.c_str(), 1);
    else
        unsetenv("TARNIVO_MEMORY_BUDGET");
}
