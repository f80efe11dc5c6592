/*
 * Pins the text FormatFixed(value, decimals) produces. Halves round away from zero on the stored
 * binary value, and a result that rounds to zero has no sign. At most 15 significant digits are
 * kept, with zeros after them, and the scientific "E" form is used once the integer part passes 15
 * digits. Decimals are clamped to 0–18, and NaN or infinity shows as zero.
 */
#include "document/number_format.h"

#include <gtest/gtest.h>

TEST(NumberFormat, FixedPointWithTheChosenDecimals) {
    EXPECT_EQ(FormatFixed(300, 4), "300.0000");
    EXPECT_EQ(FormatFixed(5000, 2), "5000.00");
    EXPECT_EQ(FormatFixed(0, 4), "0.0000");
    EXPECT_EQ(FormatFixed(360, 4), "360.0000");
    EXPECT_EQ(FormatFixed(1234567.891, 0), "1234568")
        << "no thousands separator, no point at 0 decimals";
    EXPECT_EQ(FormatFixed(0.000123, 6), "0.000123");
}

TEST(NumberFormat, HalvesRoundAwayFromZero) {
    EXPECT_EQ(FormatFixed(12.5, 0), "13");
    EXPECT_EQ(FormatFixed(13.5, 0), "14");
    EXPECT_EQ(FormatFixed(-12.5, 0), "-13");
    EXPECT_EQ(FormatFixed(0.125, 2), "0.13");
    EXPECT_EQ(FormatFixed(0.005, 2), "0.01");
    EXPECT_EQ(FormatFixed(0.004, 2), "0.00");
    // Rounding can carry into a new integer digit: 9.9999 becomes 10.00.
    EXPECT_EQ(FormatFixed(9.9999, 2), "10.00");
    // 2.675 is held as 2.67499999…: it rounds down.
    EXPECT_EQ(FormatFixed(2.675, 2), "2.67");
}

TEST(NumberFormat, NegativeValues) {
    EXPECT_EQ(FormatFixed(-90, 4), "-90.0000");
    EXPECT_EQ(FormatFixed(-0.25, 1), "-0.3");
    EXPECT_EQ(FormatFixed(-0.00001, 2), "0.00") << "a value that rounds to zero has no sign";
    EXPECT_EQ(FormatFixed(-0.0, 2), "0.00");
}

TEST(NumberFormat, FifteenSignificantDigits) {
    // Decimals past the 15th significant digit are filled with zeros.
    EXPECT_EQ(FormatFixed(123456789012.345678, 6), "123456789012.346000");
    // 0.1 + 0.2 is slightly above 0.3 in binary, but the cut at 15 significant digits leaves exact
    // zeros.
    EXPECT_EQ(FormatFixed(0.1 + 0.2, 18), "0.300000000000000000");
    EXPECT_EQ(FormatFixed(999999999999999.0, 2), "999999999999999.00");
}

TEST(NumberFormat, ScientificPastFifteenIntegerDigits) {
    EXPECT_EQ(FormatFixed(1e16, 4), "1E16");
    EXPECT_EQ(FormatFixed(-1.5e20, 4), "-1.5E20");
    // Rounded to 15 digits, 9999999999999999 becomes 1E16, so the switch to scientific form is
    // decided after rounding.
    EXPECT_EQ(FormatFixed(9999999999999999.0, 2), "1E16") << "rounding to 15 digits carries over";
}

TEST(NumberFormat, DecimalCountsAreLimited) {
    EXPECT_EQ(FormatFixed(1.5, -3), "2");
    EXPECT_EQ(FormatFixed(1, 40), "1.000000000000000000");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "0.00");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 1), "0.0");
}
