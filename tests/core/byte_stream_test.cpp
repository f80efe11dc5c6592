/*
 * Checks the stored string format and the little-endian numbers of byte_stream. WriteFileString
 * writes a 32-bit count and then two bytes per UTF-16 unit. ReadFileString reads it back from
 * memory or from a QIODevice, and it fails without changing its output on a damaged count or a
 * short text.
 */
#include "core/byte_stream.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Narrows each int to a byte, so the expected tables can be written as plain numbers.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

} // namespace

TEST(StoredString, WritesCountThenUtf16LittleEndian) {
    MemorySink empty;
    ASSERT_TRUE(WriteFileString(empty, u""));
    EXPECT_EQ(empty.Bytes(), Bytes({0, 0, 0, 0}));

    MemorySink abc;
    ASSERT_TRUE(WriteFileString(abc, u"abc"));
    EXPECT_EQ(abc.Bytes(), Bytes({3, 0, 0, 0, 0x61, 0, 0x62, 0, 0x63, 0}));

    MemorySink umlaut;
    ASSERT_TRUE(WriteFileString(umlaut, u"Maßstab"));
    EXPECT_EQ(umlaut.Bytes().size(), 4u + 14u);
    // "Maßstab" has 7 units, hence 4 + 14 bytes; the third unit starts at byte 4 + 2 * 2.
    EXPECT_EQ(umlaut.Bytes()[4 + 2 * 2], 0xDF); // ß is U+00DF
}

TEST(StoredString, RoundTripThroughADevice) {
    QByteArray storage;
    QBuffer buffer(&storage);
    buffer.open(QIODevice::WriteOnly);
    DeviceSink sink(buffer);
    ASSERT_TRUE(WriteFileString(sink, u"Übersetzen"));
    ASSERT_TRUE(WriteFileString(sink, u""));
    buffer.close();

    buffer.open(QIODevice::ReadOnly);
    DeviceSource source(buffer);
    // The non-empty starting values show that each read overwrites its output, even with an empty
    // string.
    QString first = "x", second = "y";
    ASSERT_TRUE(ReadFileString(source, first));
    ASSERT_TRUE(ReadFileString(source, second));
    EXPECT_EQ(first, QStringLiteral("Übersetzen"));
    EXPECT_TRUE(second.isEmpty());
    EXPECT_TRUE(source.AtEnd());
}

TEST(StoredString, DamagedCountsFailWithoutTouchingTheText) {
    const auto negative = Bytes({0xFF, 0xFF, 0xFF, 0xFF});
    const auto pastEnd = Bytes({3, 0, 0, 0, 0x61, 0, 0x62}); // ends inside the text
    // The count 0x7FFFFFFF is positive but claims far more text than the two bytes that follow.
    const auto huge = Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0x61, 0});
    const auto shortCount = Bytes({3, 0});
    for (const auto* data : {&negative, &pastEnd, &huge, &shortCount}) {
        MemorySource source(*data);
        QString text = "kept";
        EXPECT_FALSE(ReadFileString(source, text));
        EXPECT_EQ(text, QStringLiteral("kept"));
    }
}

TEST(StoredString, ShortReadOnADeviceIsAFailure) {
    // The count says two units but only one follows, so the device runs dry partway through the
    // text.
    QByteArray storage("\x02\x00\x00\x00\x41\x00", 6);
    QBuffer buffer(&storage);
    buffer.open(QIODevice::ReadOnly);
    DeviceSource source(buffer);
    QString text;
    EXPECT_FALSE(ReadFileString(source, text));
}

TEST(ByteStreams, LittleEndianNumbers) {
    MemorySink sink;
    sink.WriteInt32(-2);
    sink.WriteUInt16(0x1234);
    sink.WriteDouble(1.0);
    // First comes -2 in two's complement, then 0x1234, then the IEEE 754 double 1.0, each written
    // least significant byte first.
    EXPECT_EQ(sink.Bytes(),
              Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));

    MemorySource source(sink.Bytes());
    std::int32_t i = 0;
    std::uint16_t u = 0;
    double d = 0;
    ASSERT_TRUE(source.ReadInt32(i));
    ASSERT_TRUE(source.ReadUInt16(u));
    ASSERT_TRUE(source.ReadDouble(d));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x1234);
    EXPECT_EQ(d, 1.0);
    std::uint8_t b = 0;
    // All 14 bytes have been consumed, so one more byte is refused.
    EXPECT_FALSE(source.ReadByte(b));
}
