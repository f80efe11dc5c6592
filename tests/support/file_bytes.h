#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>

// Builds the bytes of a stored file by hand: little-endian numbers and
// stored strings (Int32 count of UTF-16 code units, then the code units).
class FileBytes {
public:
    FileBytes& Int32(std::int32_t value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    FileBytes& Byte(std::uint8_t value) {
        bytes.append(static_cast<char>(value));
        return *this;
    }
    FileBytes& UInt16(std::uint16_t value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    FileBytes& Double(double value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    FileBytes& Text(const QString& text) {
        Int32(static_cast<std::int32_t>(text.size()));
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return *this;
    }
    // The texts followed by empty ones up to columns (a row of the
    // translation file has 30).
    FileBytes& Row(std::initializer_list<QString> texts, int columns = 30) {
        int written = 0;
        for (const QString& text : texts) {
            Text(text);
            ++written;
        }
        for (; written < columns; ++written)
            Int32(0);
        return *this;
    }
    FileBytes& Raw(const QByteArray& raw) {
        bytes.append(raw);
        return *this;
    }
    QByteArray bytes;
};
