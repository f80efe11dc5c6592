// Printing at the set scale: units, paper millimetres, pages and the bar.
#include "render/true_scale.h"

#include "document/length_units.h"
#include "i18n/program_folder.h"
#include "i18n/translateunit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Units are looked up in a translation table of the case's own, in memory.
class TrueScale : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SetProgpath(folder.path());
        InitTranslation();
        SetTranslationFileWritable(false);
    }
    void TearDown() override {
        SetCurrentLanguage(0);
        SetTranslationFileWritable(true);
        DoneTranslation();
        SetProgpath(QString());
    }
    QTemporaryDir folder;
};

} // namespace

TEST_F(TrueScale, EveryUnitOfTheScaleDialogIsALength) {
    const struct {
        const char16_t* unit;
        double mm;
    } units[] = {
        {u"mm", 1},           {u"cm", 10},
        {u"dm", 100},         {u"m", 1000},
        {u"km", 1e6},         {u"Fuß", 304.8},
        {u"Yard", 914.4},     {u"Inch", 25.4},
        {u"Meilen", 1609344}, {u"Seemeilen", 1852000},
        {u"µm", 1e-3},        {u"nm", 1e-6},
        {u"pm", 1e-9},
    };
    ASSERT_EQ(LengthUnitNames().size(), qsizetype(std::size(units)));
    for (const auto& u : units) {
        const QString name = QString::fromUtf16(u.unit);
        EXPECT_TRUE(LengthUnitNames().contains(name));
        EXPECT_EQ(MillimetresPerUnit(name), u.mm) << name.toStdString();
        EXPECT_EQ(MillimetresPerUnit(QStringLiteral("  ") + name.toUpper() + QStringLiteral(" ")),
                  u.mm)
            << "any case, outer blanks: " << name.toStdString();
    }
    EXPECT_EQ(MillimetresPerUnit(QString::fromUtf16(u"\u03BCm")), 1e-3) << "Greek mu";
    for (const char* other : {"Pixel", "pixel", "", "  ", "Meter", "m2", "Zoll"})
        EXPECT_FALSE(MillimetresPerUnit(QString::fromLatin1(other))) << other;
}

TEST_F(TrueScale, AUnitTranslatedIntoTheActiveLanguageCounts) {
    TranslateText(QStringLiteral("Fuß")); // enters the row
    SetTranslationSlot(TranslationRowCount() - 1, 1, u"feet");
    SetCurrentLanguage(1);
    EXPECT_EQ(MillimetresPerUnit(QStringLiteral("Feet")), 304.8);
    EXPECT_EQ(MillimetresPerUnit(QStringLiteral("Fuß")), 304.8);
}

TEST_F(TrueScale, PaperMillimetresOfAPicturePixel) {
    // 100 pixels are 1 m: at 1:100 a pixel is a tenth of a millimetre, so a
    // 1 m line is 10 mm long.
    const Scale plan{100, 1, QStringLiteral("m")};
    EXPECT_DOUBLE_EQ(*PaperMillimetresPerPixel(plan, 100), 0.1);
    EXPECT_DOUBLE_EQ(*PaperMillimetresPerPixel(plan, 100) * 100, 10.0);
    EXPECT_DOUBLE_EQ(*PaperMillimetresPerPixel(plan, 1), 10.0);
    EXPECT_DOUBLE_EQ(*PaperMillimetresPerPixel({300, 1, QStringLiteral("Inch")}, 1), 25.4 / 300);
    EXPECT_DOUBLE_EQ(*PaperMillimetresPerPixel({100, 1, QStringLiteral("Fuß")}, 10), 0.3048);
    EXPECT_FALSE(PaperMillimetresPerPixel({1, 1, QStringLiteral("Pixel")}, 1));
    EXPECT_FALSE(PaperMillimetresPerPixel(plan, 0));
    EXPECT_FALSE(PaperMillimetresPerPixel({0, 1, QStringLiteral("m")}, 1));
    EXPECT_FALSE(PaperMillimetresPerPixel({1e-300, 1e300, QStringLiteral("km")}, 1))
        << "no infinite paper";
}

TEST(PageTiling, ADrawingSpreadsOverAsManyPagesAsItTakes) {
    const QSizeF a4(190, 268);
    const struct {
        QSizeF drawing;
        int columns, rows;
    } cases[] = {
        {{100, 100}, 1, 1},         {{190, 268}, 1, 1}, // exactly one page
        {{190.0000001, 268}, 1, 1},                     // what pixels make of exactly
        {{191, 100}, 2, 1},         {{370, 100}, 2, 1}, // 190 + 180: the second page repeats 10 mm
        {{371, 100}, 3, 1},         {{300, 600}, 2, 3},
    };
    for (const auto& c : cases) {
        const PageTiling tiling = TilePages(c.drawing, a4, 10);
        EXPECT_EQ(tiling.columns, c.columns) << c.drawing.width();
        EXPECT_EQ(tiling.rows, c.rows) << c.drawing.height();
        EXPECT_EQ(tiling.Pages(), c.columns * c.rows);
        EXPECT_EQ(tiling.step, QSizeF(180, 258));
        // The last page reaches the end of the drawing.
        EXPECT_GE((tiling.columns - 1) * tiling.step.width() + a4.width(),
                  c.drawing.width() - 1e-6);
    }
    EXPECT_EQ(TilePages({100, 100}, {20, 20}, 10).overlap, 5) << "small pages repeat less";
    EXPECT_EQ(TilePages({}, a4, 10).Pages(), 0);
    EXPECT_EQ(TilePages({100, 100}, {}, 10).Pages(), 0);
}

TEST(ScaleBar, TheScaleBarIsARoundLength) {
    const struct {
        double mmPerUnit, maxMm;
        double units;
        int decimals;
    } cases[] = {
        {10, 50, 5, 0},                            // 1 m is 10 mm at 1:100: a bar of 5 m
        {10, 49, 2, 0},                            // 4.9 m fit: 2 m
        {10, 20, 2, 0},                            // exactly 2 m
        {1000, 50, 0.05, 2},                       // 1 m is 1 m: 5 cm
        {0.001, 50, 50000, 0}, {3.048, 50, 10, 0}, // feet at 1:100
    };
    for (const auto& c : cases) {
        const ScaleBar bar = ChooseScaleBar(c.mmPerUnit, c.maxMm);
        EXPECT_NEAR(bar.units, c.units, c.units * 1e-12) << c.mmPerUnit << " " << c.maxMm;
        EXPECT_NEAR(bar.millimetres, c.units * c.mmPerUnit, 1e-9);
        EXPECT_LE(bar.millimetres, c.maxMm * (1 + 1e-9));
        EXPECT_EQ(bar.decimals, c.decimals);
    }
    EXPECT_EQ(ChooseScaleBar(0, 50).units, 0);
    EXPECT_EQ(ChooseScaleBar(std::nan(""), 50).units, 0);
}
