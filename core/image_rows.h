#pragma once

#include <QImage>

#include <cstdint>

// Turning a decoded QImage into picture rows.

// Depth a decoded picture keeps: 1 for two-colour pictures, 8 for pictures of
// colour-table indices and grey pictures, 24 for everything else.
std::int32_t DibDepthFor(QImage::Format format);

// Turns a 32-bit picture whose every pixel is a colour of the palette back
// into the picture of palette indices it was decoded from (Qt decodes GIF
// frames to 32 bits); a pixel of alpha 0 is the transparent entry. False, and
// the image unchanged, when a pixel has no entry.
bool RestorePaletteIndices(QImage& image, QList<QRgb> palette, int transparentIndex);

// Writes the colour table of a 1- or 8-bit picture (entries × blue, green,
// red, 0), each colour laid over white by its transparency.
void WriteDibColorTable(const QImage& image, std::uint8_t* table, std::int32_t entries);
void WriteDibColorTable(QImage::Format format, QList<QRgb> colors, std::uint8_t* table,
                        std::int32_t entries);

// Clears what follows the width's pixels in a picture row of that depth: the
// bits past the last pixel of a 1-bit row and the padding bytes.
void ClearRowPadding(std::uint8_t* row, std::int64_t width, std::int32_t bitsPerPixel,
                     std::int64_t bytew);

// Writes every row of the image as a picture row of that depth, stride bytew,
// padding zeroed, to base: bottom-up when bottomUp is set, else top row first.
// base may be the image's own memory when top row first and bytew is at most
// the image's bytes per line: each row is read before it is overwritten.
void WriteDibRows(const QImage& image, std::int32_t bitsPerPixel, std::int64_t bytew,
                  std::uint8_t* base, bool bottomUp);

// Reverses the order of rows rows of stride bytes at base.
void FlipRowsInPlace(std::uint8_t* base, std::int64_t stride, std::int64_t rows);
