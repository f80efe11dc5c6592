#pragma once

#include <QString>

#include <cstdint>

// The label font as project files store it: by its size in whole points and
// the pixels per inch that size was measured at, not by its pixel height.
struct StoredFont {
    std::uint8_t charset = 1; // 1: the default character set
    std::int32_t colour = 0x000000FF;
    QString name = QStringLiteral("Tahoma");
    std::uint8_t pitch = 0; // 0 default, 1 variable, 2 fixed
    std::int32_t pixelsPerInch = 96;
    std::int32_t size = 11;
    std::uint8_t style = 0; // FontStyleBit set

    friend bool operator==(const StoredFont&, const StoredFont&) = default;
};

enum FontStyleBit : std::uint8_t {
    kStyleBold = 1,
    kStyleItalic = 2,
    kStyleUnderline = 4,
    kStyleStrikeOut = 8,
};

// Pixel height of a font of size points at pixelsPerInch: −(size × ppi ÷ 72),
// rounded half to even (a negative height is a character height). Saturates
// at the 32-bit range.
std::int32_t FontPixelHeight(std::int32_t size, std::int32_t pixelsPerInch);

// Whole points of a font of that pixel height at pixelsPerInch, rounded half
// to even: the size FontPixelHeight turns back into the height (within one
// pixel). 0 when pixelsPerInch is not positive.
std::int32_t FontPointSize(std::int32_t height, std::int32_t pixelsPerInch);
