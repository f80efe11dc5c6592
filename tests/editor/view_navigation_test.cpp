#include "editor/view_navigation.h"

#include "document/view_transform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ScrollRange, TheLeastRangeWidensForLargerPictures) {
    const struct {
        std::int32_t extent;
        ScrollRange range;
    } cases[] = {
        {0, {-10000, 10000}},     {320, {-10000, 10000}},   {10000, {-10000, 10000}},
        {10001, {-10000, 10001}}, {24000, {-10000, 24000}}, // 6000 pixels at zoom 400
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrollRangeFor(c.extent), c.range) << c.extent;
}

// The picture point under the anchor before the change, and after it.
double PictureAt(std::int32_t scroll, std::int32_t anchor, std::int32_t zoom) {
    return ViewTransform{zoom, -scroll, -scroll}.ToPictureX(anchor);
}

TEST(ScrollKeepingAnchor, ThePointUnderTheAnchorStays) {
    const struct {
        std::int32_t scroll, anchor, from, to;
    } cases[] = {
        {0, 400, 100, 200},     {0, 400, 200, 100}, {137, 333, 100, 110},  {-250, 10, 400, 390},
        {9000, 512, 400, 3000}, {5, 0, 100, 250},   {23000, 700, 400, 10}, {0, 0, 100, 30000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.scroll << " " << c.anchor << " " << c.from << "→" << c.to);
        const std::int32_t kept = ScrollKeepingAnchor(c.scroll, c.anchor, c.from, c.to);
        // Within the half surface pixel a whole-number scroll leaves.
        EXPECT_NEAR(PictureAt(kept, c.anchor, c.to), PictureAt(c.scroll, c.anchor, c.from),
                    50.0 / c.to + 1e-9);
    }
    // At the origin the view does not move; an unchanged zoom changes nothing.
    EXPECT_EQ(ScrollKeepingAnchor(0, 0, 100, 400), 0);
    EXPECT_EQ(ScrollKeepingAnchor(77, 300, 150, 150), 77);
    // Doubling around the centre of a 800-pixel surface.
    EXPECT_EQ(ScrollKeepingAnchor(0, 400, 100, 200), 400);
}

TEST(FitZoomBoth, TheOpeningRuleInBothDirections) {
    const struct {
        QSize surface, picture;
        std::int32_t zoom;
    } cases[] = {
        {{570, 400}, {2000, 300}, 28},  // width decides, as when opening
        {{570, 400}, {2000, 4000}, 10}, // height decides: 400 × 100 div 4000
        {{800, 600}, {6000, 4000}, 13}, // 800 × 100 div 6000 = 13, 15 for the height
        {{800, 600}, {320, 320}, 187},  // 600 × 100 div 320 = 187.5 truncated
        {{800, 600}, {0, 320}, 100},    // an empty picture keeps zoom 100 in that direction
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitZoomBoth(c.surface, c.picture), c.zoom)
            << c.picture.width() << "×" << c.picture.height();
}

TEST(SteppedZoom, StepsOfTheFieldClampedToItsRange) {
    EXPECT_EQ(SteppedZoom(100, 1, 10, 10, 30000), 110);
    EXPECT_EQ(SteppedZoom(100, -3, 10, 10, 30000), 70);
    EXPECT_EQ(SteppedZoom(15, -1, 10, 10, 30000), 10);
    EXPECT_EQ(SteppedZoom(29995, 2, 10, 10, 30000), 30000);
    EXPECT_EQ(SteppedZoom(100, 2'000'000'000, 10, 10, 30000), 30000);
}

std::vector<std::int32_t> Turn(WheelAccumulator& wheel, std::initializer_list<int> deltas) {
    std::vector<std::int32_t> units;
    for (const int delta : deltas)
        units.push_back(wheel.Add(delta));
    return units;
}

TEST(WheelAccumulator, EveryResolutionGoesAsFarAsAClassicWheel) {
    WheelAccumulator classic(20);
    EXPECT_EQ(Turn(classic, {-120, -120, 120}), (std::vector<std::int32_t>{-20, -20, 20}));

    WheelAccumulator fine(20);
    const auto eighths = Turn(fine, {-15, -15, -15, -15, -15, -15, -15, -15});
    std::int32_t total = 0;
    for (const std::int32_t u : eighths)
        total += u;
    EXPECT_EQ(total, -20);
    EXPECT_EQ(eighths, (std::vector<std::int32_t>{-2, -3, -2, -3, -2, -3, -2, -3}));

    WheelAccumulator fast(20);
    EXPECT_EQ(fast.Add(-240), -40);

    // A turn back drops what was left over, so a classic notch is exact again.
    WheelAccumulator back(20);
    EXPECT_EQ(back.Add(-5), 0);
    EXPECT_EQ(back.Add(120), 20);
    EXPECT_EQ(back.Add(0), 0);

    // Zoom notches: whole notches only.
    WheelAccumulator notches(1);
    EXPECT_EQ(Turn(notches, {60, 59, 1, 120, -240}), (std::vector<std::int32_t>{0, 0, 1, 1, -2}));
}

} // namespace
