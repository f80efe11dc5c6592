/*
 * Converts runs of 24-bit blue-green-red pixels to opaque 32-bit pixels. On x86 builds the first
 * call checks for SSSE3 and keeps the chosen routine in a function-local static; elsewhere it
 * keeps the scalar loop. Every later call goes through that pointer. The vector routine handles
 * whole groups of sixteen pixels and passes the remainder to the scalar loop.
 */
#include "bgr_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TARNIVO_X86 1
#endif

void Bgr24ToRgb32Scalar(const std::uint8_t* src, std::int64_t count, std::uint32_t* out) {
    // Byte 2 (red) goes to bits 16–23 and byte 0 (blue) to bits 0–7, so bytes 10, 20, 30 give
    // 0xFF1E140A.
    for (std::int64_t k = 0; k < count; ++k, src += 3)
        out[k] = 0xFF000000u | std::uint32_t(src[2]) << 16 | std::uint32_t(src[1]) << 8 | src[0];
}

namespace {

#ifdef TARNIVO_X86
// Sixteen pixels a step: three 16-byte loads hold exactly their 48 bytes;
// each group of four pixels is gathered into place by one byte shuffle and
// made opaque.
__attribute__((target("ssse3"))) void Bgr24ToRgb32Ssse3(const std::uint8_t* src, std::int64_t count,
                                                        std::uint32_t* out) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    std::int64_t k = 0;
    // The condition keeps all three 16-byte loads inside the source run; runs shorter than sixteen
    // pixels skip the loop entirely.
    for (; k + 16 <= count; k += 16, src += 48) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32));
        const __m128i p0 = _mm_shuffle_epi8(a, spread);
        // Pixel 4 starts at byte 12, so the bytes from 12 of a followed by b bring pixels 4 to 7
        // to the front; pixel 8 starts at byte 24, offset 8 in b, and pixel 12 at byte 36, offset
        // 4 in c.
        const __m128i p1 = _mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), spread);
        const __m128i p2 = _mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), spread);
        const __m128i p3 = _mm_shuffle_epi8(_mm_srli_si128(c, 4), spread);
        auto* o = reinterpret_cast<__m128i*>(out + k);
        _mm_storeu_si128(o, _mm_or_si128(p0, opaque));
        _mm_storeu_si128(o + 1, _mm_or_si128(p1, opaque));
        _mm_storeu_si128(o + 2, _mm_or_si128(p2, opaque));
        _mm_storeu_si128(o + 3, _mm_or_si128(p3, opaque));
    }
    Bgr24ToRgb32Scalar(src, count - k, out + k);
}
#endif

using RowConverter = void (*)(const std::uint8_t*, std::int64_t, std::uint32_t*);

RowConverter ChooseConverter() {
#ifdef TARNIVO_X86
    if (__builtin_cpu_supports("ssse3"))
        return Bgr24ToRgb32Ssse3;
#endif
    return Bgr24ToRgb32Scalar;
}

} // namespace

void Bgr24ToRgb32(const std::uint8_t* src, std::int64_t count, std::uint32_t* out) {
    static const RowConverter convert = ChooseConverter();
    convert(src, count, out);
}
