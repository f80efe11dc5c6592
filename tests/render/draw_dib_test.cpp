// DrawDib onto raster back buffers (row path), painted devices (direct path)
// and devices that fail, with the pixels each one ends up showing.
#include "render/draw_dib.h"
#include "render/row_blit.h"

#include "core/image_library.h"
#include "core/prompts.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// Colour of picture pixel (x, y), y from the top: every pixel of a small
// picture differs from every other.
std::uint32_t Shade(int x, int y) {
    return std::uint32_t(x * 20 + 10) << 16 | std::uint32_t(y * 20 + 10) << 8 | 0x55;
}

// A 24-bit picture of Shade colours.
struct Picture {
    dib d;
    Picture(int width, int height, int bits = 24) {
        d = newdib(width, height, bits, {}, 0);
        if (bits == 24)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    setpixel(d, x, height - 1 - y, std::int32_t(Shade(x, y)));
    }
    ~Picture() { deldib(d); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
};

QImage WhiteBuffer(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(Qt::white);
    return image;
}

std::uint32_t At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

// The region a draw changed: the bounding box of the pixels that are not
// white (none of the Shade colours is white).
QRect Touched(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) != kWhite)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Expects the destination rectangle to show source columns cols[i] and
// source rows (from the top) rows[r], and everything else to stay white.
void ExpectMapped(const QImage& image, int xdest, int ydest, const std::vector<int>& cols,
                  const std::vector<int>& rows) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int i = x - xdest, r = y - ydest;
            const bool inside = i >= 0 && r >= 0 && i < int(cols.size()) && r < int(rows.size());
            const std::uint32_t expected = inside ? Shade(cols[i], rows[r]) : kWhite;
            ASSERT_EQ(At(image, x, y), expected) << "at " << x << "," << y;
        }
}

std::vector<int> Identity(int first, int count) {
    std::vector<int> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        v[std::size_t(i)] = first + i;
    return v;
}

struct Shown {
    QString text, caption;
    MessageIcon icon;
    MessageButtons buttons;
};

class RecordingPrompts final : public MessagePrompts {
public:
    RecordingPrompts() { SetPrompts(this); }
    ~RecordingPrompts() override { SetPrompts(nullptr); }
    MessageAnswer ShowMessage(const QString& text, const QString& caption, MessageIcon icon,
                              MessageButtons buttons) override {
        shown.push_back({text, caption, icon, buttons});
        return MessageAnswer::Ok;
    }
    std::vector<Shown> shown;
};

// Draws through DrawDib with the whole picture as the source.
void DrawWhole(DibDevice& device, int xdest, int ydest, int destw, int desth, const dib& d,
               bool halftone = false) {
    DrawDib(device, xdest, ydest, destw, desth, d, 0, 0, DibWidth(d), DibHeight(d), halftone);
}

} // namespace

TEST(DrawDibRows, OneToOneCopiesEveryPixelInPlace) {
    Picture p(6, 4);
    QImage bit = WhiteBuffer(10, 8);
    DibDevice device(bit);
    RecordingPrompts prompts;
    DrawWhole(device, 2, 3, 6, 4, p.d);
    ExpectMapped(bit, 2, 3, Identity(0, 6), Identity(0, 4));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST(DrawDibRows, RowsGoStraightIntoABufferWhosePainterIsActive) {
    // The paint pass keeps its painter open on the back buffer around the
    // picture: what the painter draws afterwards lands over the picture.
    Picture p(6, 4);
    QImage bit = WhiteBuffer(10, 8);
    {
        QPainter painter(&bit);
        DibDevice device(bit, &painter);
        DrawWhole(device, 2, 3, 6, 4, p.d);
        painter.fillRect(QRect(0, 4, 10, 1), Qt::black);
    }
    EXPECT_EQ(At(bit, 3, 3), Shade(1, 0));
    EXPECT_EQ(At(bit, 3, 4), 0u);
    EXPECT_EQ(At(bit, 3, 5), Shade(1, 2));
}

TEST(DrawDibRows, EnlargementRepeatsRowsAndColumnsInEvenRuns) {
    Picture p(4, 3);
    // Zoom 300: every source row and column becomes exactly three.
    QImage bit = WhiteBuffer(14, 10);
    DibDevice device(bit);
    DrawWhole(device, 1, 0, 12, 9, p.d);
    ExpectMapped(bit, 1, 0, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}, {0, 0, 0, 1, 1, 1, 2, 2, 2});

    // Zoom 250: runs of three and two, starting with three.
    QImage bit250 = WhiteBuffer(12, 9);
    DibDevice device250(bit250);
    DrawWhole(device250, 0, 0, 10, 8, p.d); // 7.5 rows round to 8
    ExpectMapped(bit250, 0, 0, {0, 0, 0, 1, 1, 2, 2, 2, 3, 3}, {0, 0, 0, 1, 1, 1, 2, 2});
}

TEST(DrawDibRows, RowMapReusesTheSourceRowForEachRunOfDestinationRows) {
    Picture p(4, 5);
    const BlitRowMap rows(p.d, DibBlit{0, 0, 4, 15, 0, 0, 4, 5});
    // Destination rows 0..2 show the top row, stored last.
    for (int r = 0; r < 15; ++r)
        EXPECT_EQ(rows.Offset(r), (4 - r / 3) * p.d.bytew) << r;
}

TEST(DrawDibRows, ReductionDropsEliminatedPixels) {
    Picture p(8, 6);
    QImage bit = WhiteBuffer(5, 4);
    DibDevice device(bit);
    DrawWhole(device, 0, 0, 4, 3, p.d);
    ExpectMapped(bit, 0, 0, {0, 2, 4, 6}, {0, 2, 4});

    // Odd ratios: column i shows 8 × i div 3.
    QImage odd = WhiteBuffer(3, 2);
    DibDevice oddDevice(odd);
    DrawWhole(oddDevice, 0, 0, 3, 2, p.d);
    ExpectMapped(odd, 0, 0, {0, 2, 5}, {0, 3});
}

TEST(DrawDibRows, ClipsAtNegativeOffsetsAndBeyondTheDevice) {
    Picture p(6, 4);
    QImage bit = WhiteBuffer(5, 3);
    DibDevice device(bit);
    DrawWhole(device, -3, -2, 6, 4, p.d);
    ExpectMapped(bit, 0, 0, {3, 4, 5}, {2, 3});

    // Reaching past the right and bottom edges: only what lands is drawn.
    QImage right = WhiteBuffer(5, 3);
    DibDevice rightDevice(right);
    DrawWhole(rightDevice, 3, 1, 12, 8, p.d);
    ExpectMapped(right, 3, 1, {0, 0}, {0, 0});

    // Wholly outside: nothing changes.
    for (const QPoint at : {QPoint(-20, 0), QPoint(5, 0), QPoint(0, -9), QPoint(0, 3)}) {
        QImage outside = WhiteBuffer(5, 3);
        DibDevice outsideDevice(outside);
        DrawWhole(outsideDevice, at.x(), at.y(), 12, 8, p.d);
        EXPECT_TRUE(Touched(outside).isNull()) << at.x() << "," << at.y();
    }
}

TEST(DrawDibRows, SkippingWhatFallsOutsideShowsWhatADrawOnALargerDeviceShows) {
    // The same draw on a device large enough for all of it, cut to the small
    // device's place, is what the small device must show.
    Picture p(7, 5);
    std::mt19937 random(11);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(random); };
    for (int round = 0; round < 200; ++round) {
        const int destw = pick(1, 40), desth = pick(1, 40);
        const int xdest = pick(-45, 20), ydest = pick(-45, 20);
        const int xsrc = pick(-3, 6), ysrc = pick(-3, 4);
        const int srcw = pick(1, 9), srch = pick(1, 7);
        QImage small = WhiteBuffer(16, 12);
        DibDevice smallDevice(small);
        DrawDib(smallDevice, xdest, ydest, destw, desth, p.d, xsrc, ysrc, srcw, srch, false);
        const QPoint shift(60, 60);
        QImage large = WhiteBuffer(140, 140);
        DibDevice largeDevice(large);
        DrawDib(largeDevice, xdest + shift.x(), ydest + shift.y(), destw, desth, p.d, xsrc, ysrc,
                srcw, srch, false);
        ASSERT_EQ(small, large.copy(QRect(shift, small.size())))
            << round << ": " << xdest << "," << ydest << " " << destw << "x" << desth << " from "
            << xsrc << "," << ysrc << " " << srcw << "x" << srch;

        // The painted path leaves out what lies outside the painter's device
        // in the same way.
        QImage smallPainted = WhiteBuffer(16, 12);
        {
            QPainter painter(&smallPainted);
            DibDevice device(painter);
            DrawDib(device, xdest, ydest, destw, desth, p.d, xsrc, ysrc, srcw, srch, false);
        }
        QImage largePainted = WhiteBuffer(140, 140);
        {
            QPainter painter(&largePainted);
            DibDevice device(painter);
            DrawDib(device, xdest + shift.x(), ydest + shift.y(), destw, desth, p.d, xsrc, ysrc,
                    srcw, srch, false);
        }
        ASSERT_EQ(smallPainted, largePainted.copy(QRect(shift, small.size())))
            << "painted " << round;
    }
}

TEST(DrawDibClipping, SourceBeyondThePictureShrinksTheDestinationInProportion) {
    Picture p(8, 8);
    // A quarter of the width past the right edge: drawn a quarter narrower.
    QImage right = WhiteBuffer(20, 20);
    DibDevice rightDevice(right);
    DrawDib(rightDevice, 0, 0, 16, 16, p.d, 2, 0, 8, 8, false);
    EXPECT_EQ(Touched(right), QRect(0, 0, 12, 16));
    EXPECT_EQ(At(right, 0, 0), Shade(2, 0));
    EXPECT_EQ(At(right, 11, 15), Shade(7, 7));

    // A quarter past the top: drawn lower by the same amount, bottom kept.
    QImage top = WhiteBuffer(20, 20);
    DibDevice topDevice(top);
    DrawDib(topDevice, 0, 0, 16, 16, p.d, 0, 2, 8, 8, false);
    EXPECT_EQ(Touched(top), QRect(0, 4, 16, 12));
    EXPECT_EQ(At(top, 0, 4), Shade(0, 0));
    EXPECT_EQ(At(top, 0, 15), Shade(0, 5)); // ysrc 2 leaves out the two bottom rows

    // Below the bottom row: the destination top stays, the height shrinks.
    QImage below = WhiteBuffer(20, 20);
    DibDevice belowDevice(below);
    DrawDib(belowDevice, 0, 0, 16, 16, p.d, 0, -2, 8, 8, false);
    EXPECT_EQ(Touched(below), QRect(0, 0, 16, 12));
    EXPECT_EQ(At(below, 0, 0), Shade(0, 2));
    EXPECT_EQ(At(below, 0, 11), Shade(0, 7));

    // Left of the picture: the destination moves right.
    QImage left = WhiteBuffer(20, 20);
    DibDevice leftDevice(left);
    DrawDib(leftDevice, 0, 0, 16, 16, p.d, -2, 0, 8, 8, false);
    EXPECT_EQ(Touched(left), QRect(4, 0, 12, 16));
    EXPECT_EQ(At(left, 4, 0), Shade(0, 0));
}

TEST(DrawDibClipping, ShrunkSizesRoundHalfToEven) {
    Picture p(3, 3);
    // Columns 2..3 of a 3-wide picture: one column left, 5 × 1 ÷ 2 = 2.5 -> 2.
    QImage even = WhiteBuffer(10, 4);
    DibDevice evenDevice(even);
    DrawDib(evenDevice, 0, 0, 5, 3, p.d, 2, 0, 2, 3, false);
    EXPECT_EQ(Touched(even).width(), 2);
    // 7 × 1 ÷ 2 = 3.5 -> 4.
    QImage up = WhiteBuffer(10, 4);
    DibDevice upDevice(up);
    DrawDib(upDevice, 0, 0, 7, 3, p.d, 2, 0, 2, 3, false);
    EXPECT_EQ(Touched(up).width(), 4);
    // Past the top by one of two rows, 5 rows tall: 2.5 -> 2, moved down by 3.
    QImage down = WhiteBuffer(4, 10);
    DibDevice downDevice(down);
    DrawDib(downDevice, 0, 0, 3, 5, p.d, 0, 2, 3, 2, false);
    EXPECT_EQ(Touched(down), QRect(0, 3, 3, 2));
}

TEST(DrawDibRows, ColourTablePicturesOfEveryDepthShowTheirColours) {
    // 8 bits take the row path, 1 and 4 bits the direct path; all of them end
    // up nearest-pixel on the buffer.
    for (int bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        Picture p(5, 3, bits);
        const int entries = 1 << bits;
        for (int i = 0; i < entries; ++i) {
            std::uint8_t* e = p.d.pmi + kDibHeaderSize + 4 * i;
            e[0] = std::uint8_t(i * 3), e[1] = std::uint8_t(255 - i), e[2] = 9;
        }
        const auto index = [&](int x, int y) { return (x + 2 * y) % entries; };
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                setpixel(p.d, x, 2 - y, index(x, y));
        QImage bit = WhiteBuffer(10, 6);
        DibDevice device(bit);
        RecordingPrompts prompts;
        DrawWhole(device, 0, 0, 10, 6, p.d);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(At(bit, x, y), DibTableColor(p.d, index(x / 2, y / 2))) << x << "," << y;
        EXPECT_TRUE(prompts.shown.empty());
    }
}

TEST(DrawDibHalftone, PaletteScreensShowTheDitheredCopyOnlyWhenAllowed) {
    Picture p(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            setpixel(p.d, x, y, x < 4 ? 0x336699 : 0x808080);
    const auto onCube = [](std::uint32_t c) {
        return (c & 0xFF) % 51 == 0 && (c >> 8 & 0xFF) % 51 == 0 && (c >> 16) % 51 == 0;
    };

    QImage bit = WhiteBuffer(16, 16);
    DibDevice device(bit);
    device.SetScreenBits(8);
    DrawWhole(device, 0, 0, 16, 16, p.d, true);
    bool mixed = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::uint32_t c = At(bit, x, y);
            ASSERT_TRUE(onCube(c)) << std::hex << c;
            if (x < 8) {
                ASSERT_EQ(c, 0x336699u); // a cube colour is kept as it is
            }
            mixed |= x >= 8 && c != At(bit, 8, 0);
        }
    EXPECT_TRUE(mixed) << "grey between two cube levels is dithered";

    // Reduced: the copy is made at the target size and set one to one.
    QImage reduced = WhiteBuffer(8, 8);
    DibDevice reducedDevice(reduced);
    reducedDevice.SetScreenBits(8);
    DrawWhole(reducedDevice, 1, 1, 4, 4, p.d, true);
    EXPECT_EQ(Touched(reduced), QRect(1, 1, 4, 4));
    EXPECT_EQ(At(reduced, 1, 1), 0x336699u);
    EXPECT_TRUE(onCube(At(reduced, 4, 4)));

    // A painted device (the print preview) shows the dithered copy as well.
    QImage painted = WhiteBuffer(16, 16);
    {
        QPainter painter(&painted);
        DibDevice paintedDevice(painter);
        paintedDevice.SetScreenBits(8);
        DrawWhole(paintedDevice, 0, 0, 16, 16, p.d, true);
    }
    EXPECT_EQ(painted, bit);

    // Halftone off, or a screen of more than 8 bits: the true colours.
    for (const auto& [bits, halftone] : {std::pair{8, false}, std::pair{16, true}}) {
        QImage plain = WhiteBuffer(16, 16);
        DibDevice plainDevice(plain);
        plainDevice.SetScreenBits(bits);
        DrawWhole(plainDevice, 0, 0, 16, 16, p.d, halftone);
        EXPECT_EQ(At(plain, 12, 3), 0x808080u);
    }
}

TEST(DrawDibPainter, PaintedDevicesShowTheSameNearestPixels) {
    Picture p(4, 3);
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        QImage onePainted = WhiteBuffer(10, 8, format);
        {
            QPainter painter(&onePainted);
            DibDevice device(painter);
            DrawWhole(device, 2, 1, 4, 3, p.d);
        }
        ExpectMapped(onePainted, 2, 1, Identity(0, 4), Identity(0, 3));

        QImage enlarged = WhiteBuffer(14, 10, format);
        {
            QPainter painter(&enlarged);
            DibDevice device(painter);
            DrawWhole(device, -1, 0, 12, 9, p.d);
        }
        ExpectMapped(enlarged, -1, 0, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3},
                     {0, 0, 0, 1, 1, 1, 2, 2, 2});
    }
}

TEST(DrawDibPainter, ARecordingReplaysThePicture) {
    Picture p(6, 4);
    QPicture recording;
    {
        QPainter painter(&recording);
        DibDevice device(painter);
        DrawWhole(device, 3, 2, 12, 8, p.d);
    }
    QImage replay = WhiteBuffer(20, 12);
    {
        QPainter painter(&replay);
        painter.drawPicture(0, 0, recording);
    }
    ExpectMapped(replay, 3, 2, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}, {0, 0, 1, 1, 2, 2, 3, 3});
}

TEST(DrawDibPainter, DepthsWithoutAViewAreScaledIntoACopyFirst) {
    // Qt has no 4-bit format: the picture is scaled into a new picture of the
    // destination size, column x showing (srcwidth - 1) × x div (destwidth - 1).
    Picture p(4, 2, 4);
    for (int i = 0; i < 16; ++i)
        p.d.pmi[kDibHeaderSize + 4 * i] = std::uint8_t(16 * i);
    for (int x = 0; x < 4; ++x) {
        setpixel(p.d, x, 1, x);     // top row
        setpixel(p.d, x, 0, x + 8); // bottom row
    }
    QImage bit = WhiteBuffer(8, 4);
    {
        QPainter painter(&bit);
        DibDevice device(painter);
        RecordingPrompts prompts;
        DrawWhole(device, 0, 0, 8, 4, p.d);
        EXPECT_TRUE(prompts.shown.empty());
    }
    // Memory rows of the copy count from its bottom: rows 0 to 2 show the
    // bottom source row, 3 (the top one on the device) the top source row.
    const int columns[8] = {0, 0, 0, 1, 1, 2, 2, 3};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const int index = columns[x] + (y == 0 ? 0 : 8);
            ASSERT_EQ(At(bit, x, y), std::uint32_t(16 * index)) << x << "," << y;
        }
}

TEST(DrawDibFailures, EachFallbackNamesWhatTheDeviceCouldNotDo) {
    RecordingPrompts prompts;
    Picture p(4, 3);

    // A painter that is not active can do nothing: the last fallback says so.
    QPainter idle;
    DibDevice idleDevice(idle);
    DrawWhole(idleDevice, 0, 0, 8, 6, p.d);

    // Bits per pixel no blit reads: the rows cannot be set on any device.
    dib odd = newdib(4, 3, 8, {}, 0);
    odd.pmi[14] = 2;
    QImage bit = WhiteBuffer(8, 6);
    DibDevice device(bit);
    DrawWhole(device, 0, 0, 8, 6, odd);
    EXPECT_TRUE(Touched(bit).isNull());
    odd.pmi[14] = 8;

    // A header claiming more than any memory: no bitmap of its size. Its rows
    // are never reached.
    odd.pmi[4] = 0, odd.pmi[5] = 0, odd.pmi[6] = 0, odd.pmi[7] = 0x40; // width 2^30
    odd.pmi[8] = 0, odd.pmi[9] = 0, odd.pmi[10] = 0, odd.pmi[11] = 0x40;
    DrawDib(idleDevice, 0, 0, 1 << 30, 1 << 30, odd, 0, 0, 1 << 30, 1 << 30, false);
    odd.pmi[7] = 0, odd.pmi[11] = 0;
    odd.pmi[4] = 4, odd.pmi[8] = 3;
    deldib(odd);

    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("The device does not support the function StretchBlt!"));
    EXPECT_EQ(prompts.shown[1].text,
              QStringLiteral("The device does not support the Funtkion setdibits!"));
    EXPECT_EQ(prompts.shown[2].text, QStringLiteral("Could not create bitmap."));
    for (const Shown& s : prompts.shown) {
        EXPECT_TRUE(s.caption.isEmpty());
        EXPECT_EQ(s.icon, MessageIcon::None);
        EXPECT_EQ(s.buttons, MessageButtons::Ok);
    }
}

TEST(DrawDibFailures, NothingToDrawIsNoFailure) {
    RecordingPrompts prompts;
    QImage bit = WhiteBuffer(8, 6);
    DibDevice device(bit);
    dib empty;
    DrawWhole(device, 0, 0, 8, 6, empty);
    Picture p(4, 3);
    DrawDib(device, 0, 0, 8, 6, p.d, 4, 0, 2, 3, false);  // right of the picture
    DrawDib(device, 0, 0, 8, 6, p.d, 0, -3, 4, 3, false); // below it
    DrawDib(device, 0, 0, 0, 6, p.d, 0, 0, 4, 3, false);  // no width
    EXPECT_TRUE(Touched(bit).isNull());
    EXPECT_TRUE(prompts.shown.empty());
}
