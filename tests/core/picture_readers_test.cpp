// Our own readers against Qt's: every test file opened through both gives the
// same picture record (header with size, depth and resolution, colour table,
// every row byte). Also progress, stopping, damage and the memory budget.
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

#include <tiffio.h>

#include <cstring>
#include <functional>
#include <random>

namespace {

// Noise with a few flat runs: every channel value and neighbourhood occurs.
QImage NoiseImage(int width, int height, QImage::Format format, unsigned seed = 1) {
    // Pixels are drawn in ARGB32 and then converted, so each format's own converter decides how
    // alpha and colour are reduced. Columns 0 to 2 are opaque and depend only on the row. The
    // other pixels come from the seed, so the same arguments always give the same picture.
    QImage image(width, height, QImage::Format_ARGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < 3 ? qRgba(200, 10 * y % 256, 30, 255) : QRgb(random()));
    return image.convertToFormat(format);
}

QImage WithColors(int width, int height, int colors) {
    // Entry i is (255 − 3i, 7i mod 256, 11i mod 256). Indices come from the fixed seed 5, so every
    // call gives the same pixels.
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colors; ++i)
        table << qRgb(255 - 3 * i, 7 * i % 256, 11 * i % 256);
    image.setColorTable(table);
    std::mt19937 random(5);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint(random() % colors));
    return image;
}

// The brace lists below fill the fields in order, so adding or moving a field changes every
// layout.
struct TiffLayout {
    int width, height;
    std::uint16_t photometric, bits, samples;
    // TIFF tiles must be a multiple of 16 on each side; the layouts use 16 and 32.
    std::uint32_t tileSize = 0; // 0: strips
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    std::uint16_t resolutionUnit = 0; // 0: no resolution
    bool big = false;                 // BigTIFF
};

// TIFF variants Qt does not write, written through libtiff with noise rows.
bool WriteTiff(const QString& path, const TiffLayout& s) {
    // The mode "w8" asks libtiff for BigTIFF.
    TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), s.big ? "w8" : "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(s.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(s.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, s.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, s.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, s.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, s.compression);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, s.orientation);
    if (s.resolutionUnit) {
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, s.resolutionUnit);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 118.11f);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 47.5f);
    }
    // The table is sized 2^bits. For palettes, red and blue ramp as i·257, reaching 65535 at 255,
    // and green runs the other way.
    std::vector<std::uint16_t> map(std::size_t(1) << s.bits);
    if (s.photometric == PHOTOMETRIC_PALETTE) {
        for (std::size_t i = 0; i < map.size(); ++i)
            map[i] = std::uint16_t(i * 257);
        std::vector<std::uint16_t> green(map.rbegin(), map.rend());
        TIFFSetField(tiff, TIFFTAG_COLORMAP, map.data(), green.data(), map.data());
    }
    // Sample bytes from their position alone, so strips and tiles of one
    // layout hold the same picture.
    const std::int64_t rowBytes = TIFFScanlineSize64(tiff);
    // A byte depends only on its byte column in the row and on the row. A tile filled from the
    // same positions therefore holds the same bytes as the strips.
    const auto byteAt = [](std::int64_t x, std::int64_t y) {
        return std::uint8_t((x * 7919 + y * 104729 + (x * y) % 251) >> 3);
    };
    bool ok = true;
    if (s.tileSize) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, s.tileSize);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, s.tileSize);
        const std::int64_t tileRow = TIFFTileRowSize64(tiff);
        std::vector<std::uint8_t> tile(std::size_t(TIFFTileSize(tiff)));
        for (std::uint32_t ty = 0; ty < std::uint32_t(s.height); ty += s.tileSize)
            for (std::uint32_t tx = 0; tx < std::uint32_t(s.width); tx += s.tileSize) {
                // This is the byte offset of the tile's first pixel within a row. For 8-bit RGB 64
                // pixels wide the rows are 192 bytes, so the tile at tx = 16 starts at byte 48.
                const std::int64_t first = std::int64_t(tx) * rowBytes / s.width;
                // Whole tiles are filled even below the last row; those rows fall outside the
                // picture.
                for (std::int64_t k = 0; k < std::int64_t(s.tileSize); ++k)
                    for (std::int64_t b = 0; b < tileRow; ++b)
                        tile[std::size_t(k * tileRow + b)] = byteAt(first + b, ty + k);
                // ok turns false at the first failed write, and && then skips all later writes.
                ok = ok && TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0) >= 0;
            }
    } else {
        // Seven rows per strip leave a short last strip: 41 rows give five full strips and one of
        // six.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 7u);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes));
        for (int y = 0; y < s.height; ++y) {
            for (std::int64_t b = 0; b < rowBytes; ++b)
                row[std::size_t(b)] = byteAt(b, y);
            ok = ok && TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), 0) >= 0;
        }
    }
    // The file is closed even after a failure.
    TIFFClose(tiff);
    return ok;
}

// A JPEG whose EXIF block records that orientation.
QByteArray JpegWithOrientation(const QByteArray& jpeg, int orientation) {
    QByteArray exif = QByteArray::fromHex("FFE10022457869660000"
                                          "49492A00080000000100"
                                          "1201030001000000");
    // The orientation value is written into the entry's value field; the zeros after it complete
    // the entry and end the directory.
    exif.append(char(orientation));
    exif.append(QByteArray::fromHex("00000000000000"));
    QByteArray out = jpeg;
    // The block is inserted after the two-byte start marker.
    out.insert(2, exif);
    return out;
}

// Records the last done and total values and the number of calls. Advance returns false once the
// calls exceed stopAfter_, so 0 stops at the first call and -1 never stops.
class CountingProgress final : public OpenProgress {
public:
    explicit CountingProgress(std::int64_t stopAfter = -1) : stopAfter_(stopAfter) {}
    bool Advance(std::int64_t done, std::int64_t total) override {
        EXPECT_GE(done, last) << "progress goes forward";
        EXPECT_LE(done, total);
        last = done;
        lastTotal = total;
        ++calls;
        return stopAfter_ < 0 || calls <= stopAfter_;
    }
    std::int64_t last = 0, lastTotal = 0, calls = 0;

private:
    std::int64_t stopAfter_;
};

class BothReaders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        blocks_ = DibBlocksInUse();
    }
    // Tests free their own pictures; this only checks that the block count is back where it
    // started.
    void TearDown() override { EXPECT_EQ(DibBlocksInUse(), blocks_) << "a block was left behind"; }

    QString Path(const QString& name) const { return folder_.filePath(name); }
    QString Save(const QImage& image, const QString& name, const char* format, int quality = -1,
                 QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone) {
        QImageWriter writer(Path(name), format);
        // A quality of -1 is Qt's default.
        writer.setQuality(quality);
        if (turn != QImageIOHandler::TransformationNone)
            writer.setTransformation(turn);
        EXPECT_TRUE(writer.write(image)) << name.toStdString();
        return Path(name);
    }
    QString SaveBytes(const QByteArray& bytes, const QString& name) {
        EXPECT_TRUE(WriteBytes(Path(name), bytes));
        return Path(name);
    }
    QByteArray Encode(const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format));
        return bytes;
    }

    // Ours must take the file and give exactly Qt's picture (of another
    // file holding the same picture, where Qt cannot read this one).
    void ExpectSameAsQt(const QString& path, const QString& qtPath = QString()) {
        SCOPED_TRACE(path.toStdString());
        // The same file is opened through each reader alone.
        dib ours = OpenDib(path, nullptr, PictureReaders::OursOnly);
        dib qt = OpenDib(qtPath.isEmpty() ? path : qtPath, nullptr, PictureReaders::QtOnly);
        ASSERT_NE(qt.poi, nullptr) << "Qt reads it";
        ASSERT_NE(ours.poi, nullptr) << "our reader takes it";
        EXPECT_EQ(DibWidth(ours), DibWidth(qt));
        EXPECT_EQ(DibHeight(ours), DibHeight(qt));
        EXPECT_EQ(DibBitCount(ours), DibBitCount(qt));
        EXPECT_EQ(ours.bytew, qt.bytew);
        EXPECT_EQ(ours.ispal, qt.ispal);
        const auto a = DibInfoBytes(ours), b = DibInfoBytes(qt);
        ASSERT_EQ(a.size(), b.size());
        // Info bytes 24 to 31 hold the horizontal and vertical resolution in the 40-byte header
        // layout. They are checked apart so that a mismatch there is named.
        EXPECT_EQ(std::memcmp(a.data() + 24, b.data() + 24, 8), 0) << "resolution";
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size()), 0) << "header or colour table";
        // The rows are compared only when both buffers hold the same number of bytes.
        if (ours.bytew == qt.bytew && DibHeight(ours) == DibHeight(qt)) {
            std::int64_t firstDifference = -1;
            const std::int64_t bytes = std::int64_t(ours.bytew) * DibHeight(ours);
            // Stops at the first differing byte and reports it as a row and a byte within the row.
            // For example, with the 112-byte rows of 37-pixel RGB, k = 250 is row 2, byte 26.
            for (std::int64_t k = 0; k < bytes && firstDifference < 0; ++k)
                if (ours.poi[k] != qt.poi[k])
                    firstDifference = k;
            EXPECT_EQ(firstDifference, -1)
                << "row " << firstDifference / ours.bytew << " byte "
                << firstDifference % ours.bytew << ": " << int(ours.poi[firstDifference]) << " vs "
                << int(qt.poi[firstDifference]);
        }
        FreeDib(ours);
        FreeDib(qt);
    }

    // Ours leaves the file to Qt's reader, and the open still succeeds.
    void ExpectLeftToQt(const QString& path) {
        SCOPED_TRACE(path.toStdString());
        // Our reader must decline the file, and then the default open, which also has Qt's
        // readers, must succeed.
        dib ours = OpenDib(path, nullptr, PictureReaders::OursOnly);
        EXPECT_EQ(ours.poi, nullptr);
        dib all = OpenDib(path);
        EXPECT_NE(all.poi, nullptr);
        FreeDib(all);
    }

    QTemporaryDir folder_;
    std::int64_t blocks_ = 0;
};

} // namespace

TEST_F(BothReaders, PngOfEveryColourTypeAsQtReadsIt) {
    const struct {
        const char* name;
        QImage image;
    } files[] = {
        {"rgb", NoiseImage(37, 23, QImage::Format_RGB32)},
        {"argb", NoiseImage(37, 23, QImage::Format_ARGB32)},
        {"grey", NoiseImage(37, 23, QImage::Format_Grayscale8)},
        {"grey16", NoiseImage(37, 23, QImage::Format_Grayscale16)},
        {"rgbx64", NoiseImage(37, 23, QImage::Format_RGBX64)},
        {"rgba64", NoiseImage(37, 23, QImage::Format_RGBA64)},
        {"mono", NoiseImage(37, 23, QImage::Format_Mono)},
        {"palette40", WithColors(37, 23, 40)},
        {"palette5", WithColors(37, 23, 5)},
        {"palette2", WithColors(37, 23, 2)},
    };
    for (const auto& f : files) {
        QImage image = f.image;
        // A distinct resolution on each axis shows whether the readers swap or drop them.
        image.setDotsPerMeterX(5905);
        image.setDotsPerMeterY(2000);
        ExpectSameAsQt(Save(image, QLatin1String(f.name) + QStringLiteral(".png"), "png"));
    }
    // Without a recorded resolution both keep a new picture's.
    ExpectSameAsQt(SaveBytes(Encode(NoiseImage(9, 4, QImage::Format_RGB32), "png"),
                             QStringLiteral("plain.png")));
}

TEST_F(BothReaders, JpegInColourAndGreyAndEveryOrientation) {
    QImage colour = NoiseImage(45, 29, QImage::Format_RGB32);
    colour.setDotsPerMeterX(11811);
    colour.setDotsPerMeterY(3000);
    ExpectSameAsQt(Save(colour, QStringLiteral("c.jpg"), "jpeg", 90));
    ExpectSameAsQt(
        Save(NoiseImage(45, 29, QImage::Format_Grayscale8), QStringLiteral("g.jpg"), "jpeg", 75));
    const QByteArray plain = Encode(NoiseImage(45, 29, QImage::Format_RGB32), "jpeg");
    // All eight orientation values, each its own turn or mirror, must match Qt's result.
    for (int orientation = 1; orientation <= 8; ++orientation)
        ExpectSameAsQt(SaveBytes(JpegWithOrientation(plain, orientation),
                                 QStringLiteral("o%1.jpg").arg(orientation)));
    const QByteArray grey = Encode(NoiseImage(45, 29, QImage::Format_Grayscale8), "jpeg");
    ExpectSameAsQt(SaveBytes(JpegWithOrientation(grey, 6), QStringLiteral("g6.jpg")));
}

TEST_F(BothReaders, TiffStripsTilesAndDepthsAsQtReadsThem) {
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_Mono, QImage::Format_Grayscale8,
          QImage::Format_Grayscale16, QImage::Format_RGBX64}) {
        QImage image = NoiseImage(37, 23, format);
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(4000);
        // Qt writes each depth here, so the file it reads is the very file ours reads.
        ExpectSameAsQt(Save(image, QStringLiteral("q%1.tif").arg(int(format)), "tiff"));
    }
    ExpectSameAsQt(Save(WithColors(37, 23, 40), QStringLiteral("palette.tif"), "tiff"));
    ExpectSameAsQt(Save(NoiseImage(37, 23, QImage::Format_RGB32), QStringLiteral("turned.tif"),
                        "tiff", -1, QImageIOHandler::TransformationRotate90));

    // The layouts vary strips against tiles, LZW, PackBits and Deflate, depths of 1, 8 and 16,
    // white-is-zero, palette, orientation, resolution unit and BigTIFF.
    const TiffLayout layouts[] = {
        {64, 48, PHOTOMETRIC_RGB, 8, 3, 16},
        {64, 32, PHOTOMETRIC_RGB, 8, 3, 32, COMPRESSION_LZW, ORIENTATION_RIGHTTOP},
        {64, 48, PHOTOMETRIC_RGB, 16, 3, 16},
        {64, 64, PHOTOMETRIC_MINISBLACK, 1, 1, 32},
        {70, 41, PHOTOMETRIC_MINISWHITE, 1, 1, 0, COMPRESSION_PACKBITS},
        {70, 41, PHOTOMETRIC_MINISWHITE, 8, 1, 0, COMPRESSION_NONE, ORIENTATION_BOTLEFT},
        {70, 41, PHOTOMETRIC_PALETTE, 8, 1, 0, COMPRESSION_DEFLATE},
        {64, 48, PHOTOMETRIC_MINISBLACK, 16, 1, 16, COMPRESSION_NONE, ORIENTATION_TOPRIGHT},
        {70, 41, PHOTOMETRIC_RGB, 8, 3, 0, COMPRESSION_NONE, ORIENTATION_LEFTBOT,
         RESUNIT_CENTIMETER},
        {70, 41, PHOTOMETRIC_RGB, 8, 3, 0, COMPRESSION_NONE, ORIENTATION_TOPLEFT, RESUNIT_INCH},
        {70, 41, PHOTOMETRIC_RGB, 8, 3, 0, COMPRESSION_NONE, ORIENTATION_TOPLEFT, 0, true},
    };
    int n = 0;
    for (const TiffLayout& layout : layouts) {
        // Qt's reader fails on tiles of 8-bit RGB: the same picture in
        // strips stands in for it.
        const QString strips = Path(QStringLiteral("strips%1.tif").arg(n));
        // The strip copy of each layout is always written and compared; a tiled layout is compared
        // against Qt's reading of its strip copy.
        TiffLayout stripLayout = layout;
        stripLayout.tileSize = 0;
        ASSERT_TRUE(WriteTiff(strips, stripLayout));
        ExpectSameAsQt(strips);
        if (layout.tileSize) {
            const QString tiles = Path(QStringLiteral("tiles%1.tif").arg(n));
            ASSERT_TRUE(WriteTiff(tiles, layout));
            // The tiled file goes through ours, and its strip copy goes through Qt.
            ExpectSameAsQt(tiles, strips);
        }
        ++n;
    }
    // Alpha and planes apart are Qt's.
    const QString alpha = Path(QStringLiteral("alpha.tif"));
    // Four samples mean RGB with alpha.
    ASSERT_TRUE(WriteTiff(alpha, {20, 10, PHOTOMETRIC_RGB, 8, 4}));
    ExpectLeftToQt(alpha);
}

TEST_F(BothReaders, BmpOfEveryDepthAsQtReadsIt) {
    QImage rgb = NoiseImage(37, 23, QImage::Format_RGB32);
    rgb.setDotsPerMeterX(3000);
    // Only the horizontal resolution is set, leaving the vertical one at its default.
    ExpectSameAsQt(Save(rgb, QStringLiteral("rgb.bmp"), "bmp"));
    ExpectSameAsQt(
        Save(NoiseImage(37, 23, QImage::Format_Mono), QStringLiteral("mono.bmp"), "bmp"));
    ExpectSameAsQt(Save(WithColors(37, 23, 5), QStringLiteral("four.bmp"), "bmp"));
    ExpectSameAsQt(Save(WithColors(37, 23, 40), QStringLiteral("eight.bmp"), "bmp"));
    std::vector<std::uint32_t> palette(16);
    for (std::uint32_t i = 0; i < 16; ++i)
        palette[i] = i * 0x0F0E0Du;
    ExpectSameAsQt(
        SaveBytes(Bmp4File(11, 6, palette, [](int x, int y) { return (x * 7 + y) % 16; }),
                  QStringLiteral("hand4.bmp")));
    // Top-down rows: a negative height.
    QByteArray topDown = Encode(NoiseImage(8, 5, QImage::Format_RGB32), "bmp");
    const std::int32_t negative = -5;
    // Offset 22 holds the height, after the 14-byte file header and the 4-byte size and 4-byte
    // width.
    std::memcpy(topDown.data() + 22, &negative, 4);
    ExpectSameAsQt(SaveBytes(topDown, QStringLiteral("topdown.bmp")));
    // 32-bit rows, their fourth byte ignored.
    QByteArray wide = BmpHeaderClaiming(3, 2);
    // Offset 28 is the bit count, raised from 24 to 32. Rows of three 4-byte pixels are 12 bytes,
    // so no padding is needed.
    wide[28] = 32;
    for (int k = 0; k < 3 * 2 * 4; ++k)
        wide.append(char(k * 37));
    // The file size at offset 2 becomes 54 header bytes plus 24 pixel bytes, which is 78.
    std::memcpy(wide.data() + 2, QByteArray::fromHex("4e000000").constData(), 4);
    ExpectSameAsQt(SaveBytes(wide, QStringLiteral("wide.bmp")));
}

TEST_F(BothReaders, InterlacedPngIsLeftToQt) {
    QImage rgb = NoiseImage(20, 10, QImage::Format_RGB32);
    QImageWriter writer(Path(QStringLiteral("interlaced.png")), "png");
    writer.setOptimizedWrite(true);
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(rgb));
    // If Qt did not write the file interlaced, the test checks nothing.
    if (QFile(Path(QStringLiteral("interlaced.png"))).size() > 0) {
        QFile file(Path(QStringLiteral("interlaced.png")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Byte 28 is the interlace method in the header chunk. It follows the 8-byte signature,
        // the length, the type, the width, the height, the depth, the colour type, the compression
        // and the filter.
        if (file.readAll().at(28) == 1) // Qt wrote it interlaced
            ExpectLeftToQt(Path(QStringLiteral("interlaced.png")));
    }
}

TEST_F(BothReaders, DamagedFilesFailInOursAndLeaveNothingBehind) {
    const QImage image = NoiseImage(120, 80, QImage::Format_RGB32);
    for (const char* format : {"bmp", "png", "jpeg", "tiff"}) {
        SCOPED_TRACE(format);
        const QByteArray whole = Encode(image, format);
        // Each format reuses the name half, so the next format overwrites the file.
        const QString half = SaveBytes(whole.left(whole.size() / 2), QStringLiteral("half"));
        dib ours = OpenDib(half, nullptr, PictureReaders::OursOnly);
        EXPECT_EQ(ours.poi, nullptr);
        // Neither reader may make a picture from the half file.
        dib all = OpenDib(half);
        EXPECT_EQ(all.poi, nullptr);
        const QString head = SaveBytes(whole.left(60), QStringLiteral("head"));
        // Only the first 60 bytes are kept.
        EXPECT_EQ(OpenDib(head, nullptr, PictureReaders::OursOnly).poi, nullptr);
    }
}

TEST_F(BothReaders, ProgressCountsRowsAndStoppingKeepsNothing) {
    const QImage image = NoiseImage(300, 500, QImage::Format_RGB32);
    for (const char* format : {"bmp", "png", "jpeg", "tiff"}) {
        SCOPED_TRACE(format);
        const QString path = Save(image, QStringLiteral("p.") + QLatin1String(format), format);
        CountingProgress progress;
        // With 500 rows, the last progress report and its total must both be 500.
        dib picture = OpenDib(path, &progress, PictureReaders::OursOnly);
        EXPECT_NE(picture.poi, nullptr);
        EXPECT_EQ(progress.last, 500);
        EXPECT_EQ(progress.lastTotal, 500);
        FreeDib(picture);

        // The first Advance call returns false. A single call overall shows that Qt's readers were
        // not tried after the stop.
        CountingProgress stopping(0);
        const dib stopped = OpenDib(path, &stopping);
        EXPECT_EQ(stopped.poi, nullptr);
        EXPECT_EQ(stopping.calls, 1) << "no fallback to Qt's reader after a stop";
    }
    // Qt's readers hear the bytes read and stop too.
    const QString gif = SaveBytes(GifFile(64, 64, std::vector<std::uint32_t>(256, 0x336699),
                                          [](int x, int y) { return (x + y) % 256; }),
                                  QStringLiteral("g.gif"));
    // The GIF goes to Qt's readers, which report progress as bytes read rather than rows.
    CountingProgress stopping(0);
    EXPECT_EQ(OpenDib(gif, &stopping).poi, nullptr);
    EXPECT_GE(stopping.calls, 1);
}

TEST_F(BothReaders, MemoryBudgetRefusesBeforeAllocating) {
    const QString path =
        Save(NoiseImage(400, 300, QImage::Format_RGB32), QStringLiteral("m.png"), "png");
    {
        // 400 pixels at 3 bytes make 1200-byte rows, and 300 rows make 360000 bytes, exactly this
        // budget; the open is expected to fail at this figure.
        const MemoryBudgetOverride tight(300 * 1200); // less than the rows
        EXPECT_EQ(OpenDib(path).poi, nullptr);
    }
    {
        // 1 GiB leaves room for the picture, so the same file must open.
        const MemoryBudgetOverride ample(std::int64_t(1) << 30);
        dib picture = OpenDib(path);
        EXPECT_NE(picture.poi, nullptr);
        FreeDib(picture);
    }
}
