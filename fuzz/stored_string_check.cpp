#include "reader_checks.h"

#include "core/byte_stream.h"

#include <QBuffer>

#include <cstring>

// Reads stored strings one after the other until one fails, from memory and
// from a device at once: both sources must agree, a failed read must leave
// the text as it was, and a text read must be written back as the very bytes
// it was read from.
Verdict CheckStoredStrings(std::span<const std::uint8_t> input) {
    QByteArray bytes(reinterpret_cast<const char*>(input.data()), qsizetype(input.size()));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    DeviceSource fromDevice(device);
    MemorySource fromMemory(input);
    const QString untouched = QStringLiteral("untouched");
    for (;;) {
        const std::size_t at = input.size() - std::size_t(fromMemory.Remaining());
        QString a = untouched;
        QString b = untouched;
        const StringRead readA = ReadStoredString(fromMemory, a);
        const StringRead readB = ReadStoredString(fromDevice, b);
        if (readA != readB || a != b)
            return "memory and device read differently";
        if (readA != StringRead::Ok) {
            if (a != untouched)
                return "a failed read changed the text";
            // Taken when every byte belonged to a string read.
            return at == input.size() ? Verdict::Taken() : Verdict();
        }
        MemorySink written;
        WriteFileString(written, a);
        const std::size_t length = written.Bytes().size();
        if (at + length > input.size() ||
            std::memcmp(written.Bytes().data(), input.data() + at, length) != 0)
            return "a text read is written back as other bytes";
        if (fromMemory.Remaining() != fromDevice.Remaining())
            return "memory and device stopped at different places";
    }
}
