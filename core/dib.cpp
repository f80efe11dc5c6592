/*
 * Manages the raw memory blocks of pictures and reads and writes the fields of the BMP-style info
 * header that a dib's pmi points to. Every block comes from AllocateDibBlock and goes back through
 * ReleaseDibBlock, which together keep an atomic count of live blocks that DibBlocksInUse reports.
 * FreeDib releases the header and pixel blocks, which may be a single block, and nulls all four
 * pointers. The header accessors return 0 when pmi is null.
 */
#include "dib.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>

namespace {

// Pictures are opened on a worker thread while the window thread draws.
std::atomic<std::int64_t> blocksInUse = 0;

// Assembled byte by byte, so neither the alignment of the pointer nor the host byte order matters.
std::int32_t ReadInt32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                     std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
}

void WriteUInt32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

// Rejects zero and negative sizes, and any size that size_t cannot hold, as on a 32-bit build.
bool FitsAllocation(std::int64_t bytes) {
    return bytes > 0 &&
           static_cast<std::uint64_t>(bytes) <= std::numeric_limits<std::size_t>::max();
}

} // namespace

DibHandle AllocateDibBlock(std::int64_t bytes) {
    if (!FitsAllocation(bytes))
        return nullptr;
    // calloc leaves large blocks untouched until written, so reserving room for
    // a big picture costs memory only as its rows arrive.
    DibHandle block = std::calloc(static_cast<std::size_t>(bytes), 1);
    if (block)
        ++blocksInUse;
    return block;
}

// The count is left alone: on success realloc replaces the old block with the new one, and on
// failure it leaves the old block allocated and returns null. The caller must then keep and later
// release the old pointer.
DibHandle ResizeDibBlock(DibHandle block, std::int64_t bytes) {
    if (!FitsAllocation(bytes))
        return nullptr;
    return std::realloc(block, static_cast<std::size_t>(bytes));
}

void ReleaseDibBlock(DibHandle block) {
    if (!block)
        return;
    std::free(block);
    --blocksInUse;
}

std::int64_t DibBlocksInUse() {
    return blocksInUse;
}

void FreeDib(dib& picture) {
    // poih and pmih may be the same block, with header and pixels in one allocation; that block is
    // released only once, through pmih.
    if (picture.poih != picture.pmih && picture.poih)
        ReleaseDibBlock(picture.poih);
    if (picture.pmih)
        ReleaseDibBlock(picture.pmih);
    // All pointers are cleared, so a second FreeDib on the same picture releases nothing.
    picture.pmih = nullptr;
    picture.pmi = nullptr;
    picture.poih = nullptr;
    picture.poi = nullptr;
}

std::int32_t DibWidth(const dib& picture) {
    return picture.pmi ? ReadInt32(picture.pmi + 4) : 0;
}

std::int32_t DibHeight(const dib& picture) {
    return picture.pmi ? ReadInt32(picture.pmi + 8) : 0;
}

std::int32_t DibBitCount(const dib& picture) {
    // The bit count is the little-endian 16-bit field at offset 14.
    return picture.pmi ? std::int32_t(picture.pmi[14] | picture.pmi[15] << 8) : 0;
}

std::int32_t DibDotsPerMeterX(const dib& picture) {
    // A negative stored resolution reads as 0. The BMP writer then replaces 0 with
    // kDefaultDotsPerMeter.
    return picture.pmi ? std::max<std::int32_t>(0, ReadInt32(picture.pmi + 24)) : 0;
}

std::int32_t DibDotsPerMeterY(const dib& picture) {
    return picture.pmi ? std::max<std::int32_t>(0, ReadInt32(picture.pmi + 28)) : 0;
}

std::int32_t DibColorCount(const dib& picture) {
    // 2 to the bit count in unsigned 32 bits: 0 from 32 bits up, as doubling
    // overflows there.
    const std::int32_t bits = DibBitCount(picture);
    // E.g. 8 bits gives 256 and 24 bits gives 16777216. The guard also avoids a shift by 32 or
    // more, which C++ leaves undefined.
    return bits < 32 ? static_cast<std::int32_t>(1u << bits) : 0;
}

std::int32_t DibTableEntriesFor(std::int32_t bitsPerPixel) {
    // Only 0 to 8 bits have a colour table: 8 gives 256 entries and 1 gives 2, while 16, 24 and 32
    // give none.
    return bitsPerPixel >= 0 && bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
}

std::int32_t DibTableEntries(const dib& picture) {
    return DibTableEntriesFor(DibBitCount(picture));
}

std::span<const std::uint8_t> DibInfoBytes(const dib& picture) {
    if (!picture.pmi)
        return {};
    // The header plus the colour table at 4 bytes an entry; an 8-bit picture spans kDibHeaderSize
    // + 1024 bytes.
    return {picture.pmi, std::size_t(kDibHeaderSize + 4 * DibTableEntries(picture))};
}

std::uint32_t DibTableColor(const dib& picture, std::int32_t i) {
    // Entries are stored as blue, green, red, reserved, and are returned as 0xRRGGBB. i is not
    // checked, so it must stay below DibTableEntries.
    const std::uint8_t* e = picture.pmi + kDibHeaderSize + 4 * i;
    return std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0];
}

std::int64_t DibRowBytes(std::int64_t width, std::int32_t bitsPerPixel) {
    // Rows are padded to whole 32-bit words. A width of 12000 at 24 bits gives 36000 bytes; a
    // width of 3 at 1 bit gives (3 + 31) / 32 × 4 = 4.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

void WriteDibHeader(std::uint8_t* info, std::int32_t width, std::int32_t height,
                    std::int32_t bitsPerPixel, std::int64_t imageBytes, std::int32_t dotsPerMeterX,
                    std::int32_t dotsPerMeterY) {
    // Zeroing first leaves compression, colours used and important colours at 0.
    std::fill(info, info + kDibHeaderSize, std::uint8_t(0));
    WriteUInt32(info, kDibHeaderSize);
    WriteUInt32(info + 4, static_cast<std::uint32_t>(width));
    WriteUInt32(info + 8, static_cast<std::uint32_t>(height));
    info[12] = 1; // planes
    info[14] = std::uint8_t(bitsPerPixel);
    info[15] = std::uint8_t(bitsPerPixel >> 8);
    // Compression 0 (uncompressed). The image size may be 0 for uncompressed
    // rows, which is what a picture beyond 4 GB gets.
    WriteUInt32(info + 20, imageBytes <= std::numeric_limits<std::uint32_t>::max()
                               ? static_cast<std::uint32_t>(imageBytes)
                               : 0);
    WriteUInt32(info + 24, static_cast<std::uint32_t>(dotsPerMeterX));
    WriteUInt32(info + 28, static_cast<std::uint32_t>(dotsPerMeterY));
}

std::int32_t ScreenBitsPerPixel() {
    // Without a QGuiApplication, as in a console program, or without a primary screen, no screen
    // is asked and 32 bits is assumed.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->depth();
    }
    return 32;
}

bool DibDepthSupported(std::int32_t bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}
