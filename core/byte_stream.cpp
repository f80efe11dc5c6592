/*
 * Implements the fixed-size number reads and writes by copying each value's in-memory bytes
 * through the stream's own virtual Read or Write, so every subclass gets them. The static_assert
 * ties that byte order to the little-endian stored layout. Memory-backed and Qt-device-backed
 * streams supply Read, Write and Remaining. The length-prefixed UTF-16 string format is built on
 * these: ReadStoredString checks the count against Remaining before allocating anything.
 */
#include "byte_stream.h"

#include <QIODevice>

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the stored layouts are little-endian; a big-endian build needs byte swaps here");

namespace {

// Reads into a temporary first, so value is left unchanged when the read fails.
template <typename T> bool ReadPlain(ByteSource& source, T& value) {
    T temp;
    if (!source.Read(&temp, sizeof temp))
        return false;
    value = temp;
    return true;
}

} // namespace

bool ByteSource::ReadInt32(std::int32_t& value) {
    return ReadPlain(*this, value);
}
bool ByteSource::ReadUInt32(std::uint32_t& value) {
    return ReadPlain(*this, value);
}
bool ByteSource::ReadUInt16(std::uint16_t& value) {
    return ReadPlain(*this, value);
}
bool ByteSource::ReadByte(std::uint8_t& value) {
    return ReadPlain(*this, value);
}
bool ByteSource::ReadDouble(double& value) {
    return ReadPlain(*this, value);
}

bool ByteSink::WriteInt32(std::int32_t value) {
    return Write(&value, sizeof value);
}
bool ByteSink::WriteUInt32(std::uint32_t value) {
    return Write(&value, sizeof value);
}
bool ByteSink::WriteUInt16(std::uint16_t value) {
    return Write(&value, sizeof value);
}
bool ByteSink::WriteByte(std::uint8_t value) {
    return Write(&value, sizeof value);
}
bool ByteSink::WriteDouble(double value) {
    return Write(&value, sizeof value);
}

bool MemorySource::Read(void* destination, std::size_t n) {
    // Comparing n with the bytes left, rather than position_ + n with the size, cannot overflow;
    // position_ never passes the size, so the subtraction never wraps.
    if (n > bytes_.size() - position_)
        return false;
    // The copy is skipped for n of 0, so a zero-length read at the end succeeds without touching
    // either pointer.
    if (n > 0)
        std::memcpy(destination, bytes_.data() + position_, n);
    position_ += n;
    return true;
}

std::span<const std::uint8_t> MemorySource::Take(std::size_t n) {
    // On shortage the position does not move; an empty span also comes back for a request of 0, so
    // callers cannot tell the two apart by the span alone.
    if (n > bytes_.size() - position_)
        return {};
    const auto view = bytes_.subspan(position_, n);
    position_ += n;
    return view;
}

bool MemorySink::Write(const void* source, std::size_t n) {
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    bytes_.insert(bytes_.end(), bytes, bytes + n);
    return true;
}

bool DeviceSource::Read(void* destination, std::size_t n) {
    if (n == 0)
        return true;
    return device_.read(static_cast<char*>(destination), static_cast<qint64>(n)) ==
           static_cast<qint64>(n);
}

std::int64_t DeviceSource::Remaining() const {
    // A sequential device has no size, so only the bytes already available count; a stored string
    // longer than that is refused as short data.
    if (device_.isSequential())
        return device_.bytesAvailable();
    return device_.size() - device_.pos();
}

bool DeviceSink::Write(const void* source, std::size_t n) {
    if (n == 0)
        return true;
    return device_.write(static_cast<const char*>(source), static_cast<qint64>(n)) ==
           static_cast<qint64>(n);
}

bool WriteFileString(ByteSink& file, QStringView text) {
    // The count is in UTF-16 code units and two bytes follow per unit, e.g. "Raum" is written as
    // count 4 then 8 bytes.
    const auto count = static_cast<std::int32_t>(text.size());
    if (!file.WriteInt32(count))
        return false;
    return file.Write(text.utf16(), static_cast<std::size_t>(count) * 2);
}

bool ReadFileString(ByteSource& file, QString& text) {
    return ReadStoredString(file, text) == StringRead::Ok;
}

StringRead ReadStoredString(ByteSource& file, QString& text) {
    std::int32_t count = 0;
    if (!file.ReadInt32(count))
        return StringRead::ShortData;
    if (count < 0)
        return StringRead::NegativeCount;
    if (count == 0) {
        text.clear();
        return StringRead::Ok;
    }
    const std::int64_t bytes = static_cast<std::int64_t>(count) * 2;
    // Checked before allocating: a count of 1,000,000,000 in a 10-byte file returns ShortData
    // without reserving 2 GB.
    if (bytes > file.Remaining())
        return StringRead::ShortData;
    // Uninitialized skips zeroing the buffer, since the read that follows overwrites every byte of
    // it.
    QString result(count, Qt::Uninitialized);
    if (!file.Read(result.data(), static_cast<std::size_t>(bytes)))
        return StringRead::ShortData;
    // text is replaced only here, after a complete read, so every failure path leaves it as it
    // was.
    text = std::move(result);
    return StringRead::Ok;
}
