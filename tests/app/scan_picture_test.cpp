// Scan lines into picture rows, fed by hand: every layout a device may
// announce, in any portions.
#include "app/scanner/scan_picture.h"
#include "core/image_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

using Format = ScanFrame::Format;

// A budget of 2^40 bytes, so the memory check never refuses a frame in these tests.
constexpr std::int64_t kPlenty = std::int64_t(1) << 40;

ScanFrame Frame(Format format, std::int32_t width, std::int32_t lines, std::int32_t depth,
                std::int32_t padding = 0) {
    ScanFrame frame;
    frame.format = format;
    frame.pixelsPerLine = width;
    frame.lines = lines;
    frame.depth = depth;
    const std::int32_t samples = format == Format::Rgb ? 3 : 1;
    // The bits of a line are rounded up to whole bytes before the padding is added. For example,
    // 10 lineart pixels take 2 bytes, and 37 grey pixels with padding 3 take 40.
    frame.bytesPerLine = (width * samples * depth + 7) / 8 + padding;
    // Red and Green frames are not last, so a three-pass scan ends with its Blue frame.
    frame.lastFrame = format == Format::Gray || format == Format::Rgb || format == Format::Blue;
    return frame;
}

// Grey level of pixel x on line y of the made-up page.
std::uint8_t Level(std::int64_t x, std::int64_t y) {
    // Truncated to 8 bits, this gives a pattern in which neighbouring pixels and neighbouring
    // lines differ.
    return std::uint8_t(x * 7 + y * 13);
}

// Lines of 8-bit grey (padding bytes 0xEE), one block.
std::vector<std::uint8_t> GrayLines(const ScanFrame& frame, std::int64_t lines) {
    // The padding keeps 0xEE, so a test can see whether it leaks into the picture.
    std::vector<std::uint8_t> bytes(std::size_t(frame.bytesPerLine * lines), 0xEE);
    for (std::int64_t y = 0; y < lines; ++y)
        for (std::int64_t x = 0; x < frame.pixelsPerLine; ++x)
            bytes[std::size_t(y * frame.bytesPerLine + x)] = Level(x, y);
    return bytes;
}

// The grey level the picture holds at x on line y (top first).
int PictureLevel(const dib& picture, std::int32_t x, std::int32_t y) {
    // Picture rows are bottom-up, so line y is row height - 1 - y.
    return getpixel(picture, x, DibHeight(picture) - 1 - y);
}

void ExpectGrayPage(const dib& picture, std::int32_t width, std::int32_t lines) {
    // ASSERT inside a void helper ends only the helper. The calling test goes on.
    ASSERT_NE(picture.poi, nullptr);
    ASSERT_EQ(DibWidth(picture), width);
    ASSERT_EQ(DibHeight(picture), lines);
    for (std::int32_t y = 0; y < lines; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            ASSERT_EQ(PictureLevel(picture, x, y), Level(x, y)) << x << "," << y;
}

// One way of feeding a page: the lines the frame announces, the lines actually delivered, and the
// size of each portion.
struct Portioned {
    const char* name;
    std::int32_t announced; // -1: not known
    std::int32_t delivered;
    std::int32_t portion; // bytes per Feed
};

class ScanPictureLines : public ::testing::TestWithParam<Portioned> {};

TEST_P(ScanPictureLines, RowsLandBottomUpWhateverTheDeviceAnnounced) {
    const Portioned c = GetParam();
    // Blocks in use before the picture exists. They are compared after its scope ends, to show
    // nothing stays allocated.
    const std::int64_t blocks = DibBlocksInUse();
    {
        ScanPicture picture([] { return kPlenty; });
        const ScanFrame frame = Frame(Format::Gray, 37, c.announced, 8, 3);
        ASSERT_EQ(picture.BeginFrame(frame, 300), ScanStatus::Good);
        const std::vector<std::uint8_t> bytes = GrayLines(frame, c.delivered);
        // Portions are cut without regard to line ends, so lines arrive split across Feed calls.
        // The last portion may be shorter.
        for (std::size_t at = 0; at < bytes.size(); at += std::size_t(c.portion)) {
            const auto length = std::min<std::size_t>(std::size_t(c.portion), bytes.size() - at);
            ASSERT_EQ(picture.Feed(bytes.data() + at, std::int32_t(length)), ScanStatus::Good);
        }
        // The count follows the lines delivered, not the lines announced: when fewer arrive, when
        // more arrive, and when none were announced.
        EXPECT_EQ(picture.LinesRead(), c.delivered);
        picture.EndFrame();
        dib page = picture.Take();
        ExpectGrayPage(page, 37, c.delivered);
        EXPECT_EQ(DibBitCount(page), 8);
        // The 37-byte row is rounded up to a 40-byte stride.
        EXPECT_EQ(page.bytew, 40);
        // The stride's padding is zero, not what the device sent after the pixels.
        for (std::int32_t row = 0; row < c.delivered; ++row)
            for (int pad = 37; pad < 40; ++pad)
                ASSERT_EQ(page.poi[row * 40 + pad], 0);
        std::int32_t dpm = 0;
        // The test reads the resolution from offset 24 of pmi and expects 300 dpi as 11811 dots
        // per metre.
        std::memcpy(&dpm, page.pmi + 24, 4);
        EXPECT_EQ(dpm, 11811); // 300 dpi
        FreeDib(page);
    }
    EXPECT_EQ(DibBlocksInUse(), blocks);
}

// Each case is named by its first field. The two unknown-length cases cover 700 lines over several
// portions and 5 lines in a single portion.
INSTANTIATE_TEST_SUITE_P(Layouts, ScanPictureLines,
                         ::testing::Values(Portioned{"AsAnnounced", 50, 50, 4096},
                                           Portioned{"ByteByByte", 9, 9, 1},
                                           Portioned{"OddPortions", 50, 50, 97},
                                           Portioned{"FewerThanAnnounced", 50, 31, 64},
                                           Portioned{"MoreThanAnnounced", 20, 333, 500},
                                           Portioned{"UnknownOverSeveralChunks", -1, 700, 1000},
                                           Portioned{"UnknownWithinTheFirstChunk", -1, 5, 40}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ScanPicture, ColourLineartAndSixteenBitSamples) {
    ScanPicture color([] { return kPlenty; });
    // Two pixels, one line, 16 bits per sample. Each sample keeps its upper byte, so pixel 0
    // becomes 0x12, 0xAB, 0x00 and pixel 1 becomes 0xFF, 0x80, 0x7F.
    const ScanFrame rgb = Frame(Format::Rgb, 2, 1, 16);
    ASSERT_EQ(color.BeginFrame(rgb), ScanStatus::Good);
    // Red, green, blue samples in the machine's byte order.
    const std::uint16_t samples[6] = {0x1234, 0xABCD, 0x00FF, 0xFF00, 0x8001, 0x7FFF};
    // Feed gets 12 bytes, which is exactly the one line of 2 × 3 × 2 bytes.
    color.Feed(reinterpret_cast<const std::uint8_t*>(samples), sizeof samples);
    dib page = color.Take();
    ASSERT_EQ(DibBitCount(page), 24);
    EXPECT_EQ(getpixel(page, 0, 0), 0x12AB00);
    EXPECT_EQ(getpixel(page, 1, 0), 0xFF807F);
    FreeDib(page);

    ScanPicture lineart([] { return kPlenty; });
    // 10 pixels at 1 bit make 2-byte lines. The first two bytes form the top line.
    ASSERT_EQ(lineart.BeginFrame(Frame(Format::Gray, 10, 2, 1)), ScanStatus::Good);
    const std::uint8_t bits[4] = {0b10100000, 0b01000000, 0b11111111, 0b11000000};
    lineart.Feed(bits, 4);
    page = lineart.Take();
    ASSERT_EQ(DibBitCount(page), 1);
    EXPECT_EQ(DibTableColor(page, 0), 0xFFFFFFu); // a clear bit is white
    EXPECT_EQ(DibTableColor(page, 1), 0x000000u); // a set bit is black
    // The bottom-up picture puts the top line in row 1, and its bits keep their values. Pixel 0
    // (set) reads 1, pixel 1 reads 0, and pixel 9 is bit 6 of the second byte.
    EXPECT_EQ(getpixel(page, 0, 1), 1);
    EXPECT_EQ(getpixel(page, 1, 1), 0);
    EXPECT_EQ(getpixel(page, 9, 1), 1);
    EXPECT_EQ(getpixel(page, 9, 0), 1);
    EXPECT_EQ(getpixel(page, 8, 0), 1);
    FreeDib(page);

    ScanPicture gray([] { return kPlenty; });
    ASSERT_EQ(gray.BeginFrame(Frame(Format::Gray, 2, 1, 16)), ScanStatus::Good);
    const std::uint16_t levels[2] = {0xFEFF, 0x0100};
    gray.Feed(reinterpret_cast<const std::uint8_t*>(levels), sizeof levels);
    page = gray.Take();
    ASSERT_EQ(DibBitCount(page), 8);
    // 16-bit grey keeps the upper byte: 0xFEFF gives 0xFE and 0x0100 gives 0x01. The grey table
    // maps level 0xFE to 0xFEFEFE.
    EXPECT_EQ(getpixel(page, 0, 0), 0xFE);
    EXPECT_EQ(getpixel(page, 1, 0), 0x01);
    EXPECT_EQ(DibTableColor(page, 0xFE), 0xFEFEFEu);
    FreeDib(page);
}

TEST(ScanPicture, ThreePassColoursMeetInOnePicture) {
    ScanPicture picture([] { return kPlenty; });
    // Three frames of 2 × 2 pixels, one channel each, with the number of lines not announced.
    const std::uint8_t channel[3][2 * 2] = {{1, 2, 3, 4}, {10, 20, 30, 40}, {100, 110, 120, 130}};
    const Format formats[3] = {Format::Red, Format::Green, Format::Blue};
    for (int f = 0; f < 3; ++f) {
        ASSERT_EQ(picture.BeginFrame(Frame(formats[f], 2, -1, 8)), ScanStatus::Good);
        picture.Feed(channel[f], 4);
        picture.EndFrame();
    }
    dib page = picture.Take();
    ASSERT_EQ(DibHeight(page), 2);
    // For the top line's first pixel, red 1, green 10 and blue 100 make 0x010A64. Row 0, pixel 1
    // is the bottom line's last samples 4, 40 and 130, which give 0x042882.
    EXPECT_EQ(getpixel(page, 0, 1), 0x010A64); // top line, first pixel
    EXPECT_EQ(getpixel(page, 1, 0), 0x042882);
    FreeDib(page);

    ScanPicture mismatched([] { return kPlenty; });
    ASSERT_EQ(mismatched.BeginFrame(Frame(Format::Red, 2, 2, 8)), ScanStatus::Good);
    mismatched.EndFrame();
    // A later pass whose width differs from the first pass is refused.
    EXPECT_EQ(mismatched.BeginFrame(Frame(Format::Green, 3, 2, 8)), ScanStatus::Unsupported);
}

TEST(ScanPicture, FramesWithoutAPictureOrBeyondMemoryAreRefusedUpFront) {
    // A budget of 1048576 bytes.
    ScanPicture picture([] { return std::int64_t(1) << 20; });
    // The refused cases are depth 4, a format without a picture, and zero width.
    EXPECT_EQ(picture.Check(Frame(Format::Gray, 100, 100, 4)), ScanStatus::Unsupported);
    EXPECT_EQ(picture.Check(Frame(Format::Other, 100, 100, 8)), ScanStatus::Unsupported);
    EXPECT_EQ(picture.Check(Frame(Format::Gray, 0, 100, 8)), ScanStatus::Unsupported);
    ScanFrame shortLines = Frame(Format::Rgb, 100, 100, 8);
    // 100 RGB pixels at 8 bits need 300 bytes per line, so 299 are too few.
    shortLines.bytesPerLine = 299;
    EXPECT_EQ(picture.Check(shortLines), ScanStatus::Unsupported);
    // 1000 × 1000 grey needs 1064 + 1000000 bytes, which is under 1048576.
    EXPECT_EQ(picture.Check(Frame(Format::Gray, 1000, 1000, 8)), ScanStatus::Good);
    // A little over the budget, and far beyond any machine.
    EXPECT_EQ(picture.Check(Frame(Format::Gray, 1024, 1024, 8)), ScanStatus::NoMemory);
    EXPECT_EQ(picture.Check(Frame(Format::Rgb, 1000000, 1000000, 16)), ScanStatus::NoMemory);
    // BeginFrame applies the same check: 3000000 pixel bytes exceed the budget.
    EXPECT_EQ(picture.BeginFrame(Frame(Format::Rgb, 1000, 1000, 8)), ScanStatus::NoMemory);
    EXPECT_EQ(ScanPicture::BytesFor(Frame(Format::Gray, 1000, 1000, 8)), 1064 + 1000 * 1000);
    EXPECT_EQ(ScanPicture::BytesFor(Frame(Format::Gray, 8, -1, 1)), 48); // lines not known
}

TEST(ScanPicture, GrowingBeyondTheMemoryThereIsStopsTheScanAndLeaksNothing) {
    const std::int64_t blocks = DibBlocksInUse();
    {
        // The budget is read through the reference each time the picture asks. Setting it to 0
        // after BeginFrame therefore affects only later growth.
        std::int64_t budget = kPlenty;
        ScanPicture picture([&budget] { return budget; });
        const ScanFrame frame = Frame(Format::Gray, 64, -1, 8);
        ASSERT_EQ(picture.BeginFrame(frame), ScanStatus::Good);
        budget = 0;
        const std::vector<std::uint8_t> bytes = GrayLines(frame, 300);
        // 300 lines are more than the picture first held. Growing needs memory the budget no
        // longer grants, so Feed stops with NoMemory after 256 lines.
        EXPECT_EQ(picture.Feed(bytes.data(), std::int32_t(bytes.size())), ScanStatus::NoMemory);
        EXPECT_EQ(picture.LinesRead(), 256); // the first chunk held
    }
    // The failed growth leaves nothing allocated once the picture is gone.
    EXPECT_EQ(DibBlocksInUse(), blocks);
}

TEST(ScanPicture, NoLineMeansNoPicture) {
    const std::int64_t blocks = DibBlocksInUse();
    ScanPicture picture([] { return kPlenty; });
    ASSERT_EQ(picture.BeginFrame(Frame(Format::Gray, 10, 10, 8)), ScanStatus::Good);
    const std::uint8_t half[5] = {};
    // Half of a 10-byte line is no line at all, so Take returns a record with no pixels and
    // nothing allocated.
    picture.Feed(half, 5); // not a whole line
    dib page = picture.Take();
    EXPECT_EQ(page.poi, nullptr);
    EXPECT_EQ(DibBlocksInUse(), blocks);
}

TEST(ScanPicture, DotsPerMetre) {
    // 300 dpi is 300 / 0.0254 = 11811.02 dots per metre. 50 dpi is 1968.5, rounded to 1969.
    EXPECT_EQ(DotsPerMetre(300), 11811);
    EXPECT_EQ(DotsPerMetre(50), 1969);
    // Zero, negative and NaN resolutions all give 0.
    EXPECT_EQ(DotsPerMetre(0), 0);
    EXPECT_EQ(DotsPerMetre(-5), 0);
    EXPECT_EQ(DotsPerMetre(std::numeric_limits<double>::quiet_NaN()), 0);
}

} // namespace
