// Values the window's fields take and the stored font size.
#include "document/setting_limits.h"
#include "document/stored_font.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SettingLimits, FieldsRoundToTheirDecimalsThenStayInRange) {
    // Each case is an input, the expected line width and the expected arrow length. Values first
    // round to two decimals, so 2.675, held just below, becomes 2.67. They are then clamped: line
    // width to 0.1–10 and arrow length to 0.1–1000. NaN goes to the lower bound, and ±infinity to
    // the bound on its side.
    const struct {
        double in, width, arrow;
    } cases[] = {
        {2.0, 2.0, 2.0},     {12.5, 10, 12.5},      {0.05, 0.1, 0.1},         {-3, 0.1, 0.1},
        {2.675, 2.67, 2.67}, {3.14159, 3.14, 3.14}, {107.142857, 10, 107.14}, {5000, 10, 1000},
        {kNaN, 0.1, 0.1},    {kInf, 10, 1000},      {-kInf, 0.1, 0.1},        {0.104, 0.1, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ClampLineWidth(c.in), c.width);
        EXPECT_EQ(ClampArrowLength(c.in), c.arrow);
    }
}

TEST(SettingLimits, ZoomIsAWholePercentHalvesToEven) {
    // Zoom rounds to a whole percent with halves to even (250.5 → 250, 251.5 → 252) and is clamped
    // to 10–30000. NaN gives 10.
    const struct {
        double in;
        std::int32_t zoom;
    } cases[] = {{5, 10},       {100, 100}, {250.5, 250}, {251.5, 252}, {99.4999, 99},
                 {1e12, 30000}, {-7, 10},   {kNaN, 10},   {kInf, 30000}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampZoom(c.in), c.zoom) << c.in;
}

TEST(SettingLimits, APictureFitsTheSurfaceAndAdaptsArrowAndFont) {
    // Zoom is 570/width as a percent, rounded and clamped like ClampZoom (2000 → 28.5 → 28). Arrow
    // length and font height are 30 and −15 divided by zoom/100: 30 × 100/28 = 107.14 and −15 ×
    // 100/28 ≈ −54.
    const struct {
        std::int32_t width, zoom;
        double arrow;
        std::int32_t font;
    } cases[] = {{2000, 28, 107.14, -54},
                 {57, 1000, 3, -2},
                 {100000, 10, 300, -150},
                 {1, 30000, 0.1, 0},
                 {570, 100, 30, -15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const PictureFit fit = FitPicture(570, c.width);
        EXPECT_EQ(fit.zoom, c.zoom);
        EXPECT_EQ(fit.arrowLength, c.arrow);
        EXPECT_EQ(fit.fontHeight, c.font);
    }
}

TEST(StoredFont, PixelHeightFromPointsAndBack) {
    // Pixel height is points × dpi / 72, rounded half to even and negated, so 11 pt at 96 dpi is
    // −14.67 → −15. A negative input comes back positive, and the largest int32 yields the
    // smallest one.
    EXPECT_EQ(FontPixelHeight(11, 96), -15); // 14.67
    EXPECT_EQ(FontPixelHeight(9, 96), -12);
    EXPECT_EQ(FontPixelHeight(1, 108), -2); // 1.5 to the even 2
    EXPECT_EQ(FontPixelHeight(3, 108), -4); // 4.5 to the even 4
    EXPECT_EQ(FontPixelHeight(-8, 72), 8);  // a cell height
    EXPECT_EQ(FontPixelHeight(std::numeric_limits<std::int32_t>::max(), 1000),
              std::numeric_limits<std::int32_t>::min());
    // FontPointSize reverses this: −54 at 96 dpi is 40.5 → 40, and a dpi of 0 gives 0.
    EXPECT_EQ(FontPointSize(-15, 96), 11);
    EXPECT_EQ(FontPointSize(-54, 96), 40); // 40.5 to the even 40
    EXPECT_EQ(FontPointSize(-15, 0), 0);
    // Every size from 1 to 199 must survive the round trip at 96 dpi.
    for (std::int32_t size = 1; size < 200; ++size)
        EXPECT_EQ(FontPointSize(FontPixelHeight(size, 96), 96), size) << size;
}

} // namespace
