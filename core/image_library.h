#pragma once

#include "dib.h"
#include "open_progress.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

// The image library: reads picture files into picture records and supplies the
// bitmap helpers the drawing and the project file use. Every failure is a
// record whose `poi` is null; such a record owns nothing.

using TextTranslation = std::function<QString(const QString&)>;

// Filter of the picture open dialog: pairs of description and pattern, all
// separated by "|"; all pictures first, then one pair per format this machine
// reads, then all files. The descriptions are German, or what translate makes
// of each.
QString GetDIBOpenFilter(const TextTranslation& translate = [](const QString& text) {
    return text;
});

// Reads a picture file. 1-bit pictures stay 1-bit, pictures of up to 256
// colour-table entries and grey pictures become 8-bit with a colour table,
// everything else 24-bit blue-green-red. Transparency is laid over white and
// the orientation the file records is applied. The caller owns the result and
// releases it with FreeDib.
//
// JPEG, PNG, TIFF and BMP files are read by readers of our own that write the
// rows straight into the picture; Qt's reader takes every other format and
// whatever variant ours leave to it. progress, when given, hears the rows
// done and can stop the open.
dib OpenDib(const QString& fileName, OpenProgress* progress = nullptr);

// Which readers an open may use; OpenDib uses all. Tests compare the two.
enum class PictureReaders { All, OursOnly, QtOnly };
dib OpenDib(const QString& fileName, OpenProgress* progress, PictureReaders readers);

// A picture of that size and depth (1, 4, 8, 16, 24 or 32 bits) with `bytew`
// set and zero-filled rows. colorCount entries of the colour table are copied
// from colorSource, a header followed by its colour table (a BITMAPINFO); at
// most the entries the depth has and the bytes the source holds.
dib newdib(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
           std::span<const std::uint8_t> colorSource, std::int32_t colorCount);

// The picture of a fresh start: white, 320 × 320 pixels of 24 bits.
dib PlaceholderDib();

// Releases a record made by the library and empties it.
void deldib(dib& picture);

// Pixel (x, y), y a memory row counted from the bottom: the colour-table index
// for 1, 4 and 8 bits, the 16-bit value, 0x00RRGGBB for 24 bits, the 32-bit
// value; -1 outside the picture.
std::int32_t getpixel(const dib& picture, std::int32_t x, std::int32_t y);
// Sets pixel (x, y) in the convention of getpixel; outside the picture nothing
// happens.
void setpixel(const dib& picture, std::int32_t x, std::int32_t y, std::int32_t value);

// An 8-bit copy of a 24-bit picture for displays of at most 256 colours:
// ordered dithering onto a fixed palette. Empty for other depths.
dib DIBHalftoneDIB(const dib& picture);
// The same, resampled to width × height.
dib DIBHalftoneDIBXY(const dib& picture, std::int32_t width, std::int32_t height);
