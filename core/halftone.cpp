/*
 * Turns a 24-bit picture into an 8-bit one whose colour table is a 216-entry cube.
 * WriteCubePalette fills the table. Each target pixel then samples the nearest source pixel, and
 * DitherLevel reduces each of its channels against a threshold that kBayer picks by position.
 * DIBHalftoneDIB calls the resampling form at the picture's own size.
 */
#include "image_library.h"

#include <algorithm>
#include <vector>

// Halftoning for displays of at most 256 colours: each channel is dithered
// onto six levels with an 8 × 8 ordered (Bayer) pattern, and the three levels
// pick an entry of a fixed 6 × 6 × 6 colour cube.

namespace {

constexpr std::uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

constexpr int kLevels = 6;

void WriteCubePalette(std::uint8_t* table) {
    for (int r = 0; r < kLevels; ++r)
        for (int g = 0; g < kLevels; ++g)
            for (int b = 0; b < kLevels; ++b) {
                // Entry r·36 + g·6 + b, the same index the pixel loop writes; each entry is four
                // bytes with blue first.
                std::uint8_t* e = table + 4 * (r * 36 + g * 6 + b);
                // Levels 0..5 times 51 cover 0..255: level 2 is 102, level 5 is 255.
                e[0] = std::uint8_t(b * 51);
                e[1] = std::uint8_t(g * 51);
                e[2] = std::uint8_t(r * 51);
            }
}

// Level 0..5 of a channel value under threshold t (0..63).
int DitherLevel(int value, int t) {
    // Value 128 gives 2 at t = 0 (41087 / 16320) and 3 at t = 63 (57152 / 16320), so a mid grey
    // alternates between 102 and 153 across the pattern.
    return std::min(kLevels - 1, (value * (kLevels - 1) * 64 + t * 255 + 127) / (255 * 64));
}

} // namespace

dib DIBHalftoneDIBXY(const dib& picture, std::int32_t width, std::int32_t height) {
    if (!picture.poi || DibBitCount(picture) != 24)
        return {};
    dib copy = newdib(width, height, 8, {}, 0);
    if (!copy.poi)
        return copy;
    WriteCubePalette(copy.pmi + kDibHeaderSize);

    const std::int64_t w = DibWidth(picture);
    const std::int64_t h = DibHeight(picture);
    // Byte offset of the nearest source column: with w = 640 and width = 320, target column 1
    // reads source column 2 at byte 6.
    std::vector<std::int64_t> columnOffset(static_cast<std::size_t>(width));
    for (std::int64_t x = 0; x < width; ++x)
        columnOffset[std::size_t(x)] = x * w / width * 3;
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* src = picture.poi + (y * h / height) * picture.bytew;
        std::uint8_t* dst = copy.poi + y * copy.bytew;
        const std::uint8_t* pattern = kBayer[y & 7];
        for (std::int64_t x = 0; x < width; ++x) {
            const std::uint8_t* p = src + columnOffset[std::size_t(x)];
            const int t = pattern[x & 7];
            // Source bytes are blue, green, red, so p[2] gives the cube's r coordinate.
            dst[x] = std::uint8_t(DitherLevel(p[2], t) * 36 + DitherLevel(p[1], t) * 6 +
                                  DitherLevel(p[0], t));
        }
    }
    return copy;
}

dib DIBHalftoneDIB(const dib& picture) {
    return DIBHalftoneDIBXY(picture, DibWidth(picture), DibHeight(picture));
}
