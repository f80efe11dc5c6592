#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Picture files Qt cannot write, built byte by byte for the reader tests.

// Uncompressed 4-bit BMP; pixel (x, y) has palette index indexAt(x, y), y from
// the top.
QByteArray Bmp4File(int width, int height, const std::vector<std::uint32_t>& palette16,
                    int (*indexAt)(int x, int y));

// GIF of 256 palette entries whose pixel (x, y) is indexAt(x, y). Written with
// literal LZW codes only (a clear code before the table grows), which every
// decoder reads.
QByteArray GifFile(int width, int height, const std::vector<std::uint32_t>& palette256,
                   int (*indexAt)(int x, int y));

// Uncompressed 24-bit TGA of the second version, top row first.
QByteArray TgaFile(int width, int height, std::uint32_t (*rgbAt)(int x, int y));

// BMP header (file header and info header only) claiming that size, 24 bits.
QByteArray BmpHeaderClaiming(std::int32_t width, std::int32_t height);
// PNG signature and header chunk claiming that size, 8-bit RGB, no data.
QByteArray PngHeaderClaiming(std::uint32_t width, std::uint32_t height);

bool WriteBytes(const QString& path, const QByteArray& bytes);
