// Where the print layout dialog puts the page and the picture, and how its
// percentages follow each other.
#include "render/print_layout.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The dialog's preview box; every expected rectangle below is given in its pixels.
constexpr QSize kBox(190, 190);
// Scaled into the box, this page is 190 high and 4800 × 190 / 6800 ≈ 134 wide, centred at (190 −
// 134) / 2 = 28.
constexpr QSize kPortrait(4800, 6800);

struct PlacementCase {
    const char* what;
    QSize page;
    QSize picture;
    PrintChoices choices;
    QRect expected; // in the preview box
};

// With the first flag set, the page size rules and the two 50 % values have no effect on the
// expected rectangles.
PrintChoices Full(bool aspect, bool centred = true) {
    return {true, aspect, centred, 50, 50};
}
// The first flag is false, so width and height are percentages of the page rectangle's width and
// height.
PrintChoices Custom(int width, int height, bool centred = true) {
    return {false, true, centred, width, height};
}

} // namespace

TEST(PrintLayout, PageAndPictureInThePreview) {
    const PlacementCase cases[] = {
        {"the 1000 x 500 picture on the portrait page, aspect kept, centred", kPortrait,
         QSize(1000, 500), Full(true), QRect(28, 61, 134, 67)},
        {"the same at the top-left corner", kPortrait, QSize(1000, 500), Full(true, false),
         QRect(28, 0, 134, 67)},
        {"a tall picture fills the height", kPortrait, QSize(100, 1000), Full(true),
         QRect(28 + (134 - 19) / 2, 0, 19, 190)},
        {"aspect not kept: the whole page, distorted", kPortrait, QSize(1000, 500), Full(false),
         QRect(28, 0, 134, 190)},
        {"custom 50 % x 17 %: Round(67.0), Round(32.3)", kPortrait, QSize(1000, 500),
         Custom(50, 17), QRect(28 + 33, 79, 67, 32)},
        {"custom percentages round halves to even: 25 % of 190 = 47.5", kPortrait, QSize(1000, 500),
         Custom(100, 25, false), QRect(28, 0, 134, 48)},
        {"75 % of 134 = 100.5 gives 100", kPortrait, QSize(1000, 500), Custom(75, 100, false),
         QRect(28, 0, 100, 190)},
        {"landscape page fills the width", QSize(6800, 4800), QSize(1000, 500), Full(true),
         QRect(0, (190 - 95) / 2, 190, 95)},
        {"a square page", QSize(5000, 5000), QSize(500, 500), Full(true), QRect(0, 0, 190, 190)},
    };
    // Each case first fits the printer page into the box, then places the picture inside that page
    // rectangle. Example: custom 50 % × 17 % gives 67 × Round(32.3) = 32, at x 28 + (134 − 67) / 2
    // = 61 and y (190 − 32) / 2 = 79.
    for (const PlacementCase& c : cases) {
        const QRect page = PreviewPageRect(kBox, c.page);
        EXPECT_EQ(PlacePicture(page, c.picture, c.choices), c.expected) << c.what;
    }
    EXPECT_EQ(PreviewPageRect(kBox, kPortrait), QRect(28, 0, 134, 190));
}

// The same function works on printer pixels: 1000 × 500 across 4800 is 2400 high, centred at (6800
// − 2400) / 2 = 2200.
TEST(PrintLayout, TheSameRulesPlaceThePictureOnTheRealPage) {
    // 4800 x 6800 printer pixels: the picture at the full width.
    EXPECT_EQ(PlacePicture(QRect(0, 0, 4800, 6800), QSize(1000, 500), Full(true)),
              QRect(0, (6800 - 2400) / 2, 4800, 2400));
    EXPECT_EQ(PlacePicture(QRect(0, 0, 4800, 6800), QSize(1000, 500), Custom(50, 10, false)),
              QRect(0, 0, 2400, 680));
}

// The coupled height is the width percentage times picture height / width times page width /
// height, truncated. The width is coupled the other way round.
TEST(PrintLayout, PercentagesFollowEachOther) {
    // trunc(500 x 50 / 1000 x 4800 / 6800) = trunc(17.647)
    EXPECT_EQ(CoupledHeightPercent(QSize(1000, 500), kPortrait, 50), 17);
    // The other way: trunc(1000 x 17 / 500 x 6800 / 4800) = trunc(48.17)
    EXPECT_EQ(CoupledWidthPercent(QSize(1000, 500), kPortrait, 17), 48);
    // A very tall picture at 100 % width asks for far more than 100 %; the
    // field clamps it.
    EXPECT_EQ(CoupledHeightPercent(QSize(100, 1000), kPortrait, 100), 705);
    // 100 × 30000 × 10000 = 3 × 10^10 is beyond int, so the result is held at its maximum instead
    // of wrapping.
    EXPECT_EQ(CoupledHeightPercent(QSize(1, 30000), QSize(10000, 1), 100),
              std::numeric_limits<int>::max())
        << "saturates instead of overflowing";
}

// Any zero width or height, whether of page, box or picture, must give an empty rectangle or a
// zero percentage rather than divide by zero.
TEST(PrintLayout, NoPictureOrNoPrinterDividesByNothing) {
    EXPECT_TRUE(PreviewPageRect(kBox, QSize()).isEmpty());
    EXPECT_TRUE(PreviewPageRect(kBox, QSize(0, 6800)).isEmpty());
    EXPECT_TRUE(PreviewPageRect(QSize(), kPortrait).isEmpty());
    const QRect page = PreviewPageRect(kBox, kPortrait);
    for (const QSize picture : {QSize(0, 0), QSize(1000, 0), QSize(0, 500)}) {
        EXPECT_TRUE(PlacePicture(page, picture, Full(true)).isEmpty());
        // EXPECT_FALSE on an int checks that it is zero.
        EXPECT_FALSE(CoupledHeightPercent(picture, kPortrait, 50));
        EXPECT_FALSE(CoupledWidthPercent(picture, kPortrait, 50));
    }
    EXPECT_TRUE(PlacePicture(QRect(), QSize(1000, 500), Full(true)).isEmpty());
    EXPECT_FALSE(CoupledHeightPercent(QSize(1000, 500), QSize(), 50));
}
