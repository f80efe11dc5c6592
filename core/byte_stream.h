#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class QIODevice;

// Byte streams that every file of the program is read from and written to.
// All numbers are little-endian; a short read or write is a failure the caller
// sees (the call returns false), never undefined data.

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads exactly n bytes or fails; on failure the position is unspecified.
    virtual bool Read(void* destination, std::size_t n) = 0;
    // Bytes left before the end; used to refuse counts the data cannot hold.
    virtual std::int64_t Remaining() const = 0;
    bool AtEnd() const { return Remaining() <= 0; }

    bool ReadInt32(std::int32_t& value);
    bool ReadUInt32(std::uint32_t& value);
    bool ReadUInt16(std::uint16_t& value);
    bool ReadByte(std::uint8_t& value);
    bool ReadDouble(double& value);
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool Write(const void* source, std::size_t n) = 0;

    bool WriteInt32(std::int32_t value);
    bool WriteUInt32(std::uint32_t value);
    bool WriteUInt16(std::uint16_t value);
    bool WriteByte(std::uint8_t value);
    bool WriteDouble(double value);
};

// Reads from bytes held in memory (not owned).
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Read(void* destination, std::size_t n) override;
    std::int64_t Remaining() const override {
        return static_cast<std::int64_t>(bytes_.size() - position_);
    }
    // Direct view of the next n bytes without copying; empty span on shortage.
    std::span<const std::uint8_t> Take(std::size_t n);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// Collects written bytes in memory.
class MemorySink final : public ByteSink {
public:
    bool Write(const void* source, std::size_t n) override;
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads from an open Qt device (file, buffer); not owned.
class DeviceSource final : public ByteSource {
public:
    explicit DeviceSource(QIODevice& device) : device_(device) {}
    bool Read(void* destination, std::size_t n) override;
    std::int64_t Remaining() const override;

private:
    QIODevice& device_;
};

// Writes to an open Qt device; not owned.
class DeviceSink final : public ByteSink {
public:
    explicit DeviceSink(QIODevice& device) : device_(device) {}
    bool Write(const void* source, std::size_t n) override;

private:
    QIODevice& device_;
};

// Stored string: Int32 count n of UTF-16 code units, then 2n bytes UTF-16LE,
// no terminator, no byte-order mark.
bool WriteFileString(ByteSink& file, QStringView text);

// Replaces text with the stored string read from file. A negative count, a
// count the remaining data cannot hold, or a short read fails and leaves text
// unchanged; nothing is allocated before the bytes are known to exist.
bool ReadFileString(ByteSource& file, QString& text);

// The same, telling a negative count (a damaged file) from data that ends
// before the count is reached (a cut file).
enum class StringRead { Ok, NegativeCount, ShortData };
StringRead ReadStoredString(ByteSource& file, QString& text);
