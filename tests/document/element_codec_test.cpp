/*
 * Pins the byte layout of one stored element. EncodeElement writes a Telemente into 179 bytes:
 * three 32-bit integers, nineteen doubles, seven flag bytes and eight bytes left zero where the
 * pointers sat. DecodeElement reads those bytes back into an existing element and leaves its label
 * and vertex list as they were. Values are read back with memcpy in host byte order.
 */
#include "document/element_codec.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

double DoubleAt(const StoredElement& bytes, std::size_t offset) {
    double v;
    std::memcpy(&v, bytes.data() + offset, 8);
    return v;
}

std::int32_t IntAt(const StoredElement& bytes, std::size_t offset) {
    std::int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// Each double gets a distinct value, so any one read at a wrong offset shows up as a wrong number.
Telemente Sample() {
    Telemente e{};
    e.dragvertnr = 3;
    e.nr = 0;
    e.typ = elDimension;
    e.lang = 12.5;
    e.flaeche = 0.25;
    e.winkel = -90;
    e.x1 = 1, e.y1 = 2, e.x2 = 3, e.y2 = 4, e.x3 = 5, e.y3 = 6, e.x4 = 30, e.y4 = 8;
    e.ox1 = 9, e.oy1 = 10, e.ox2 = 11, e.oy2 = 12, e.ox3 = 13, e.oy3 = 14, e.ox4 = 15, e.oy4 = 16;
    e.closed = false;
    e.dragvert = true;
    e.selected = true;
    e.dragit1 = false, e.dragit2 = true, e.dragit3 = false, e.dragit4 = true;
    // Both pointer slots are non-null here, so the zero check on bytes 171 to 178 shows that no
    // pointer is ever stored.
    e.vert = reinterpret_cast<TVertexList*>(0xDEADBEEF);
    e.name = reinterpret_cast<char16_t*>(0xFEEDFACE);
    return e;
}

} // namespace

// The doubles run lang, flaeche, winkel, x1 to y4 and ox1 to oy4, so x1 sits at 36 and oy4 at 156.
// The flag bytes follow the order closed, dragvert, selected, dragit1 to dragit4.
TEST(ElementCodec, FieldsAtTheirStoredOffsets) {
    const StoredElement bytes = EncodeElement(Sample());
    EXPECT_EQ(bytes.size(), 179u);
    EXPECT_EQ(IntAt(bytes, 0), 3);
    EXPECT_EQ(IntAt(bytes, 4), 0);
    EXPECT_EQ(IntAt(bytes, 8), 77);
    EXPECT_EQ(DoubleAt(bytes, 12), 12.5); // derived values at 12 … 35
    EXPECT_EQ(DoubleAt(bytes, 20), 0.25);
    EXPECT_EQ(DoubleAt(bytes, 28), -90);
    EXPECT_EQ(DoubleAt(bytes, 36), 1);
    EXPECT_EQ(DoubleAt(bytes, 84), 30); // x4, the inclination
    EXPECT_EQ(DoubleAt(bytes, 92), 8);
    EXPECT_EQ(DoubleAt(bytes, 100), 9);
    EXPECT_EQ(DoubleAt(bytes, 156), 16);
    const std::uint8_t flags[] = {0, 1, 1, 0, 1, 0, 1};
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_EQ(bytes[164 + k], flags[k]) << "flag at " << 164 + k;
    for (std::size_t k = 171; k < 179; ++k)
        EXPECT_EQ(bytes[k], 0) << "slot byte " << k << " carries no pointer";
}

// The destination's vert and name survive decoding, so an element can be refilled from bytes
// without losing its owned list.
TEST(ElementCodec, RoundTripRestoresFlagsAndKeepsOwnedData) {
    const Telemente original = Sample();
    Telemente restored{};
    TVertexList* ownList = reinterpret_cast<TVertexList*>(0x1234);
    restored.vert = ownList;
    DecodeElement(EncodeElement(original), restored);
    EXPECT_EQ(restored.vert, ownList) << "the slots are ignored when reading";
    EXPECT_EQ(restored.name, nullptr);
    EXPECT_EQ(restored.typ, original.typ);
    EXPECT_EQ(restored.lang, original.lang);
    EXPECT_EQ(restored.oy4, original.oy4);
    EXPECT_TRUE(restored.selected);
    EXPECT_TRUE(restored.dragvert);
    EXPECT_TRUE(restored.dragit2);
    EXPECT_TRUE(restored.dragit4);
    EXPECT_FALSE(restored.dragit1);
    EXPECT_EQ(restored.dragvertnr, 3);
}

TEST(ElementCodec, AnyNonZeroFlagByteReadsTrue) {
    StoredElement bytes = EncodeElement(Telemente{});
    // Byte 166 is selected, and 0x7F still reads as true.
    bytes[166] = 0x7F;
    Telemente e{};
    DecodeElement(bytes, e);
    EXPECT_TRUE(e.selected);
}
