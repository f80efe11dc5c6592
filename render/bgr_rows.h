#pragma once

#include <cstdint>

// The hot loop of drawing a picture at zoom 100 and up: a run of 24-bit
// picture pixels (blue, green, red bytes) to 32-bit back-buffer pixels
// 0xFFRRGGBB. Vectorised where the processor allows it (chosen once, at the
// first call); every path gives the same pixels.
void Bgr24ToRgb32(const std::uint8_t* src, std::int64_t count, std::uint32_t* out);

// The plain loop, the reference every faster path must match.
void Bgr24ToRgb32Scalar(const std::uint8_t* src, std::int64_t count, std::uint32_t* out);
