#include "stored_font.h"

#include "core/rounding.h"

std::int32_t FontPixelHeight(std::int32_t size, std::int32_t pixelsPerInch) {
    // The product is exact in extended precision, so halves are seen as such.
    return RoundHalfEven(-static_cast<long double>(size) * pixelsPerInch / 72);
}

std::int32_t FontPointSize(std::int32_t height, std::int32_t pixelsPerInch) {
    if (pixelsPerInch <= 0)
        return 0;
    return RoundHalfEven(-static_cast<long double>(height) * 72 / pixelsPerInch);
}
