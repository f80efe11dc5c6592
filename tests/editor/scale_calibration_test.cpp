/*
 * Checks the number text of the scale dialog and its named-scale rows. Shown values are rounded to
 * the field's decimals with halves going away from zero. Read values accept only a point as the
 * decimal sign and give 0 for anything else. Rows keep their numbers as ten-decimal text and are
 * read back up to the first number that fails, and taken values turn a zero into one.
 */
#include "editor/scale_calibration.h"

#include <gtest/gtest.h>

TEST(ShownValue, WrittenWithTheFieldsDecimalsHalvesAwayFromZero) {
    EXPECT_EQ(ShownValueText(123.456789, 4), QStringLiteral("123.4568"));
    // 2.5 rounds up to 3, not to the even 2.
    EXPECT_EQ(ShownValueText(2.5, 0), QStringLiteral("3"));
    EXPECT_EQ(ShownValueText(-0.125, 2), QStringLiteral("-0.13"));
}

TEST(ShownValue, ReadWithAPointAndZeroForAnythingElse) {
    EXPECT_DOUBLE_EQ(ReadShownValue(QStringLiteral("123.4568")), 123.4568);
    EXPECT_DOUBLE_EQ(ReadShownValue(QStringLiteral(" -7.5 ")), -7.5);
    EXPECT_DOUBLE_EQ(ReadShownValue(QStringLiteral("1e3")), 1000.0);
    // A comma, trailing text, infinity, NaN and an overflowing 1e999 all read as 0.
    for (const char* text : {"", "abc", "1,5", "1.5 cm", "1,000.5", "inf", "nan", "1e999"})
        EXPECT_EQ(ReadShownValue(QString::fromUtf8(text)), 0.0) << text;
}

TEST(NamedScales, StoredWithTenDecimals) {
    const NamedScale row = MakeNamedScale(QStringLiteral("Plan"), 100, 2.5, QStringLiteral("m"));
    EXPECT_EQ(row, (NamedScale{"Plan", "100.0000000000", "2.5000000000", "m"}));
    // Names and numbers are not tested: empty names and negative values stay.
    EXPECT_EQ(MakeNamedScale(QString(), -0.5, 0, QString()),
              (NamedScale{"", "-0.5000000000", "0.0000000000", ""}));
}

TEST(NamedScales, RecallStopsAtTheFirstNumberThatCannotBeRead) {
    const RecalledScale whole = RecallNamedScale({"Plan", "100.0000000000", "2.5", "m"});
    EXPECT_EQ(whole.name, QStringLiteral("Plan"));
    EXPECT_EQ(whole.pixel, 100.0);
    EXPECT_EQ(whole.wert, 2.5);
    EXPECT_EQ(whole.einheit, QStringLiteral("m"));

    const RecalledScale badPixel = RecallNamedScale({"Plan", "100,5", "2.5", "m"});
    EXPECT_EQ(badPixel.name, QStringLiteral("Plan"));
    // An unreadable pixel count leaves the value and the unit unread as well; only the name comes
    // through.
    EXPECT_FALSE(badPixel.pixel || badPixel.wert || badPixel.einheit);

    const RecalledScale badValue = RecallNamedScale({"Plan", "100", "", "m"});
    EXPECT_EQ(badValue.pixel, 100.0);
    EXPECT_FALSE(badValue.wert || badValue.einheit);

    // An empty unit is a unit like any other.
    EXPECT_EQ(RecallNamedScale({"", "1", "1", ""}).einheit, QString());
}

TEST(ScaleTaken, ZerosBecomeOneAndNegativesStay) {
    Scale scale;
    // Zero pixels are taken as 1, and the next call shows that a zero value is taken as 1 too
    // while a negative pixel count is kept.
    ApplyScaleValues({0.0, 50.0, QStringLiteral("cm"), true}, scale);
    EXPECT_EQ(scale.mas1, 1.0);
    EXPECT_EQ(scale.mas2, 50.0);
    EXPECT_EQ(scale.einh, QStringLiteral("cm"));

    ApplyScaleValues({-2.0, 0.0, QString(), false}, scale);
    EXPECT_EQ(scale.mas1, -2.0);
    EXPECT_EQ(scale.mas2, 1.0);
    EXPECT_EQ(scale.einh, QString());
}
