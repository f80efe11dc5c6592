/*
 * Exercises the dib picture record. newdib builds one header-and-pixels block with padded rows and
 * an optional colour table. getpixel and setpixel address pixels at each depth, and FreeDib
 * releases the block once and clears the record. The halftone calls turn 24-bit pictures into
 * 8-bit ones on a 6-level colour cube. DibBlocksInUse is compared before and after to show that
 * refusals and frees leave no block behind.
 */
#include "core/dib.h"
#include "core/image_library.h"
#include "core/memory_budget.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Assembles the 32-bit little-endian header field that starts offset bytes into pmi.
std::int32_t HeaderInt(const dib& d, int offset) {
    const std::uint8_t* p = d.pmi + offset;
    return std::int32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24);
}

// A header of 256 entries whose entry i is (blue i, green 255 - i, red 7).
std::vector<std::uint8_t> InfoWithTable() {
    // Each table entry takes four bytes after the header, in blue, green, red, spare order.
    std::vector<std::uint8_t> info(kDibHeaderSize + 1024, 0);
    for (int i = 0; i < 256; ++i) {
        info[std::size_t(kDibHeaderSize + 4 * i)] = std::uint8_t(i);
        info[std::size_t(kDibHeaderSize + 4 * i + 1)] = std::uint8_t(255 - i);
        info[std::size_t(kDibHeaderSize + 4 * i + 2)] = 7;
    }
    return info;
}

} // namespace

TEST(DibRecord, EmptyRecordReadsZeroAndFreesNothing) {
    dib empty;
    const std::int64_t before = DibBlocksInUse();
    EXPECT_EQ(DibWidth(empty), 0);
    EXPECT_EQ(DibHeight(empty), 0);
    EXPECT_EQ(DibBitCount(empty), 0);
    FreeDib(empty);
    EXPECT_EQ(DibBlocksInUse(), before);
    EXPECT_EQ(empty.pmi, nullptr);
    EXPECT_EQ(empty.poi, nullptr);
}

TEST(DibRecord, SharedBlockIsReleasedOnce) {
    const std::int64_t before = DibBlocksInUse();
    dib d = newdib(10, 4, 24, {}, 0);
    ASSERT_NE(d.poi, nullptr);
    // Header and pixels share one block, so both handle fields hold the same value and a single
    // FreeDib releases it.
    EXPECT_EQ(d.pmih, d.poih);
    EXPECT_EQ(DibBlocksInUse(), before + 1);
    FreeDib(d);
    EXPECT_EQ(DibBlocksInUse(), before);
    EXPECT_EQ(d.pmih, nullptr);
    EXPECT_EQ(d.poih, nullptr);
    EXPECT_EQ(d.pmi, nullptr);
    EXPECT_EQ(d.poi, nullptr);
    FreeDib(d); // a second call finds nothing to release
    EXPECT_EQ(DibBlocksInUse(), before);
}

TEST(DibRecord, ColorCountDoublesIn32Bits) {
    // Each pair is a bit depth and the count DibColorCount must give for it; a colour table exists
    // only for counts from 1 to 256.
    const std::pair<int, std::int32_t> cases[] = {{1, 2},      {4, 16},        {8, 256},
                                                  {16, 65536}, {24, 16777216}, {32, 0}};
    for (auto [bits, count] : cases) {
        dib d = newdib(3, 3, bits, {}, 0);
        ASSERT_NE(d.poi, nullptr) << bits;
        EXPECT_EQ(DibColorCount(d), count) << bits;
        EXPECT_EQ(DibTableEntries(d), count <= 256 && count > 0 ? count : 0) << bits;
        FreeDib(d);
    }
}

TEST(NewDib, WritesARealHeaderAndPaddedRows) {
    dib d = newdib(5, 3, 24, {}, 0);
    ASSERT_NE(d.poi, nullptr);
    // 5 pixels at 3 bytes make 15 bytes, padded up to the next multiple of 4, which is 16.
    EXPECT_EQ(d.bytew, 16);
    EXPECT_EQ(HeaderInt(d, 0), 40);
    EXPECT_EQ(HeaderInt(d, 4), 5);
    EXPECT_EQ(HeaderInt(d, 8), 3);
    EXPECT_EQ(d.pmi[12] | d.pmi[13] << 8, 1);
    EXPECT_EQ(DibBitCount(d), 24);
    EXPECT_EQ(HeaderInt(d, 16), 0);
    // The image size is bytew times height: 16 * 3 = 48. The fields before it are header size,
    // width, height, planes with bit count, and compression.
    EXPECT_EQ(HeaderInt(d, 20), 48);
    EXPECT_EQ(d.ispal, 0);
    EXPECT_EQ(DibInfoBytes(d).size(), 40u);
    FreeDib(d);

    dib mono = newdib(33, 2, 1, {}, 0);
    ASSERT_NE(mono.poi, nullptr);
    // 33 one-bit pixels need 5 bytes, padded to 8; the two-entry table adds 8 bytes to the 40-byte
    // header.
    EXPECT_EQ(mono.bytew, 8);
    EXPECT_EQ(mono.ispal, 1);
    EXPECT_EQ(DibInfoBytes(mono).size(), 48u);
    FreeDib(mono);
}

TEST(NewDib, CopiesAsManyColoursAsAskedHeldAndFitting) {
    const std::vector<std::uint8_t> info = InfoWithTable();
    dib three = newdib(2, 2, 8, info, 3);
    ASSERT_NE(three.poi, nullptr);
    // Entry 2 of InfoWithTable is blue 2, green 253, red 7, read back as 0x00RRGGBB. Entry 3 was
    // not asked for and stays zero.
    EXPECT_EQ(DibTableColor(three, 2), 0x07FD02u);
    EXPECT_EQ(DibTableColor(three, 3), 0u);
    FreeDib(three);

    // A 4-bit picture takes 16 entries even when 256 are offered.
    dib four = newdib(2, 2, 4, info, 256);
    EXPECT_EQ(DibTableColor(four, 15), 0x07F00Fu);
    EXPECT_EQ(DibInfoBytes(four).size(), 40u + 64u);
    FreeDib(four);

    // A source shorter than the count claims is read only as far as it goes.
    const std::vector<std::uint8_t> shortInfo(info.begin(), info.begin() + kDibHeaderSize + 8);
    dib two = newdib(2, 2, 8, shortInfo, 256);
    EXPECT_EQ(DibTableColor(two, 1), 0x07FE01u);
    EXPECT_EQ(DibTableColor(two, 2), 0u);
    FreeDib(two);
}

TEST(NewDib, RefusesWhatCannotBeAPicture) {
    const std::int64_t before = DibBlocksInUse();
    EXPECT_EQ(newdib(0, 5, 24, {}, 0).poi, nullptr);
    EXPECT_EQ(newdib(5, -5, 24, {}, 0).poi, nullptr);
    EXPECT_EQ(newdib(5, 5, 2, {}, 0).poi, nullptr);
    EXPECT_EQ(newdib(5, 5, 0, {}, 0).poi, nullptr);
    {
        // 100000 * 100000 * 4 bytes is about 40 GB, above the 16 GiB budget. The inner 1 MiB
        // override then turns down 2000 * 1000 bytes but admits 500 * 500.
        const MemoryBudgetOverride sixteenGigabytes(std::int64_t(16) << 30);
        EXPECT_EQ(newdib(100000, 100000, 32, {}, 0).poi, nullptr); // 40 GB
        const MemoryBudgetOverride oneMegabyte(1 << 20);
        EXPECT_EQ(newdib(2000, 1000, 8, {}, 0).poi, nullptr);
        dib fits = newdib(500, 500, 8, {}, 0); // 250 KB
        EXPECT_NE(fits.poi, nullptr);
        FreeDib(fits);
    }
    // 2^30 pixels of 3 bytes each make a single row of 3 GiB.
    EXPECT_EQ(newdib(1 << 30, 1, 24, {}, 0).poi, nullptr);     // row beyond 2 GB
    EXPECT_EQ(DibBlocksInUse(), before);
}

TEST(Pixels, GetAndSetAgreeAtEveryDepth) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        dib d = newdib(9, 3, bits, {}, 0);
        // Masks each value to the depth's bits; 32 bits use -1 because the shift would not fit in
        // 32 bits.
        const std::int32_t mask = bits == 32 ? -1 : std::int32_t((1LL << bits) - 1);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 9; ++x)
                setpixel(d, x, y, (x * 0x1234567 + y * 0x89ABCD) & mask);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(getpixel(d, x, y), (x * 0x1234567 + y * 0x89ABCD) & mask)
                    << bits << " " << x << "," << y;
        // Reads outside the picture give -1.
        EXPECT_EQ(getpixel(d, 9, 0), -1);
        EXPECT_EQ(getpixel(d, 0, -1), -1);
        setpixel(d, 9, 0, 1); // outside: ignored
        FreeDib(d);
    }
}

TEST(Pixels, LeftmostPixelIsTheHighBitAndRowZeroIsTheFirstInMemory) {
    dib mono = newdib(8, 2, 1, {}, 0);
    setpixel(mono, 0, 0, 1);
    // Pixel 0 is the top bit of byte 0. Row 1 starts bytew bytes in, with its first 4-bit pixel in
    // the high nibble.
    EXPECT_EQ(mono.poi[0], 0x80);
    dib four = newdib(2, 2, 4, {}, 0);
    setpixel(four, 0, 1, 0xA);
    setpixel(four, 1, 1, 0x5);
    EXPECT_EQ(four.poi[four.bytew], 0xA5);
    dib rgb = newdib(1, 1, 24, {}, 0);
    setpixel(rgb, 0, 0, 0x112233);
    EXPECT_EQ(rgb.poi[0], 0x33); // blue first
    EXPECT_EQ(rgb.poi[2], 0x11);
    FreeDib(mono);
    FreeDib(four);
    FreeDib(rgb);
}

TEST(Halftone, MapsOntoTheColourCubeWithOrderedDither) {
    dib src = newdib(16, 16, 24, {}, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            setpixel(src, x, y, x < 4 ? 0xFFFFFF : x < 8 ? 0x000000 : x < 12 ? 0xFF0000 : 0x808080);
    // White goes to 215, black to 0 and full red to 180. That fits an index of red * 36 + green *
    // 6 + blue, with each level from 0 to 5.
    dib ht = DIBHalftoneDIB(src);
    ASSERT_NE(ht.poi, nullptr);
    EXPECT_EQ(DibBitCount(ht), 8);
    EXPECT_EQ(DibWidth(ht), 16);
    EXPECT_EQ(ht.ispal, 1);
    long grey = 0;
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(getpixel(ht, 0, y), 215);
        EXPECT_EQ(getpixel(ht, 5, y), 0);
        EXPECT_EQ(getpixel(ht, 9, y), 5 * 36);
        for (int x = 12; x < 16; ++x) {
            const std::uint32_t c = DibTableColor(ht, getpixel(ht, x, y));
            EXPECT_EQ(c & 0xFF, (c >> 8) & 0xFF); // grey stays grey
            grey += c & 0xFF;
        }
    }
    // The 64 grey samples' table blues must average within 6 of the input's 128.
    EXPECT_NEAR(grey / 64.0, 128.0, 6.0); // the dither averages to the input
    EXPECT_EQ(DibTableColor(ht, 215), 0xFFFFFFu);

    // In the scaled copy, column 0 still falls in the white band and column 1 in the black.
    dib small = DIBHalftoneDIBXY(src, 4, 2);
    EXPECT_EQ(DibWidth(small), 4);
    EXPECT_EQ(DibHeight(small), 2);
    EXPECT_EQ(getpixel(small, 0, 0), 215);
    EXPECT_EQ(getpixel(small, 1, 1), 0);

    dib eight = newdib(2, 2, 8, {}, 0);
    // An 8-bit source is refused with an empty record.
    EXPECT_EQ(DIBHalftoneDIB(eight).poi, nullptr);
    for (dib* d : {&src, &ht, &small, &eight})
        FreeDib(*d);
}

TEST(OpenFilter, ListsAllPicturesFirstThenEachFormatThenAllFiles) {
    // The filter alternates description and pattern separated by '|', so its part count is even.
    const QStringList parts = GetDIBOpenFilter().split(QLatin1Char('|'));
    ASSERT_GE(parts.size(), 6);
    EXPECT_EQ(parts.size() % 2, 0);
    EXPECT_TRUE(parts[0].startsWith(QStringLiteral("Alle Bilddateien (")));
    for (const char* pattern : {"*.bmp", "*.png", "*.jpg", "*.gif", "*.tif", "*.webp", "*.tga"})
        EXPECT_TRUE(parts[1].split(QLatin1Char(';')).contains(QLatin1String(pattern))) << pattern;
    EXPECT_EQ(parts[parts.size() - 2], QStringLiteral("Alle Dateien (*.*)"));
    EXPECT_EQ(parts.back(), QStringLiteral("*.*"));
    EXPECT_TRUE(parts.contains(QStringLiteral("PNG-Bild (*.png)")));
    // Steps over the description and pattern pairs between the first pair and the last.
    for (qsizetype i = 2; i + 2 < parts.size(); i += 2) // each description names its pattern
        EXPECT_TRUE(parts[i].endsWith(QStringLiteral("(") + parts[i + 1] + QStringLiteral(")")))
            << parts[i].toStdString();
}
