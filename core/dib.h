#pragma once

#include <cstdint>
#include <span>

// Unit orvane: the picture record and the operations the program performs on it.
//
// A picture is a device-independent bitmap: a 40-byte little-endian
// BITMAPINFOHEADER followed by its colour table (4 bytes per entry: blue, green,
// red, reserved) at `pmi`, and the pixel rows at `poi`, bottom-up (the first row
// in memory is the bottom line of the picture), `bytew` bytes each, a multiple
// of 4. The header bytes are real header bytes because the project file writes
// them verbatim.
//
// The record is our own picture layer's, so only the fields the program reads
// are kept; the image library's private fields (logical palette, zoom, marks)
// have no use here and are left out.

// A memory block of the picture layer. Header and rows may share one block
// (`pmih` == `poih`); such a block is released once.
using DibHandle = void*;

struct dib {
    std::uint8_t* pmi = nullptr; // header and colour table; null in an empty record
    DibHandle poih = nullptr;    // block holding the pixel rows
    DibHandle pmih = nullptr;    // block holding header and colour table
    std::uint8_t* poi = nullptr; // first byte of the pixel rows; null: no picture
    std::int32_t bytew = 0;      // bytes per pixel row
    std::uint8_t ispal = 0;      // 1: a picture of colour-table indices
};

inline constexpr std::int32_t kDibHeaderSize = 40;

// Blocks of the picture layer, zero-filled; null when the block cannot be had.
DibHandle AllocateDibBlock(std::int64_t bytes);
// Changes the size of a block, keeping its start; null (and the old block
// untouched) on failure.
DibHandle ResizeDibBlock(DibHandle block, std::int64_t bytes);
void ReleaseDibBlock(DibHandle block);
// Number of blocks allocated and not yet released (leak checks).
std::int64_t DibBlocksInUse();

// Releases the record's blocks (a shared block once) and empties it.
void FreeDib(dib& picture);

// Header fields, 0 for an empty record.
std::int32_t DibWidth(const dib& picture);
std::int32_t DibHeight(const dib& picture);
std::int32_t DibBitCount(const dib& picture);
// Resolution in dots per metre as the header records it; 0 when not known.
std::int32_t DibDotsPerMeterX(const dib& picture);
std::int32_t DibDotsPerMeterY(const dib& picture);

// 2 raised to the bit count by repeated doubling in 32-bit arithmetic: 2, 16,
// 256, 65536, 16777216, and 0 for 32 bits (the doubling overflows).
std::int32_t DibColorCount(const dib& picture);

// Colour-table entries the record holds: DibColorCount when at most 256, else 0.
// Colour-table entries of a picture of that depth: 2, 16 or 256 up to 8 bits.
std::int32_t DibTableEntriesFor(std::int32_t bitsPerPixel);
std::int32_t DibTableEntries(const dib& picture);

// Header and colour table as one block of bytes (a BITMAPINFO), empty for an
// empty record.
std::span<const std::uint8_t> DibInfoBytes(const dib& picture);

// Colour-table entry i (blue, green, red, reserved) as 0x00RRGGBB.
std::uint32_t DibTableColor(const dib& picture, std::int32_t i);

// Bytes of one pixel row of that width and depth, padded to a multiple of 4.
std::int64_t DibRowBytes(std::int64_t width, std::int32_t bitsPerPixel);

// The depths a picture record can have: 1, 4, 8, 16, 24 and 32 bits.
bool DibDepthSupported(std::int32_t bitsPerPixel);

// Writes a fresh header (uncompressed, bottom-up) into the first 40 bytes of
// info, with the resolution in dots per metre (0: not known).
void WriteDibHeader(std::uint8_t* info, std::int32_t width, std::int32_t height,
                    std::int32_t bitsPerPixel, std::int64_t imageBytes,
                    std::int32_t dotsPerMeterX = 0, std::int32_t dotsPerMeterY = 0);

// Colour depth of the primary screen; 32 when there is no screen to ask.
std::int32_t ScreenBitsPerPixel();
