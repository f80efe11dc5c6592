// The vectorised row conversion gives the plain loop's pixels for every run
// length and start offset, so the vector steps and the tail meet exactly.
#include "render/bgr_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(BgrRows, FastPathMatchesThePlainLoop) {
    std::mt19937 random(3);
    std::vector<std::uint8_t> source(3 * 300 + 16);
    for (std::uint8_t& b : source)
        b = std::uint8_t(random());
    for (std::int64_t offset = 0; offset < 5; ++offset) {
        for (std::int64_t count = 0; count <= 200; ++count) {
            std::vector<std::uint32_t> fast(std::size_t(count) + 1, 0xDEADBEEF);
            std::vector<std::uint32_t> plain(std::size_t(count) + 1, 0xDEADBEEF);
            Bgr24ToRgb32(source.data() + offset, count, fast.data());
            Bgr24ToRgb32Scalar(source.data() + offset, count, plain.data());
            ASSERT_EQ(fast, plain) << "offset " << offset << " count " << count;
        }
    }
    std::uint32_t one = 0;
    const std::uint8_t bgr[] = {0x10, 0x20, 0x30};
    Bgr24ToRgb32(bgr, 1, &one);
    EXPECT_EQ(one, 0xFF302010u);
}
