#pragma once

#include "core/rounding.h"

#include <cstdint>

// The view: zoom percentage and the surface position of the picture origin
// (offx, offy are the negated scroll positions). Both conversions are formed in
// extended precision; the surface position is rounded half to even before the
// offset is added, so they are not exact inverses.
struct ViewTransform {
    std::int32_t zoom = 100;
    std::int32_t offx = 0;
    std::int32_t offy = 0;

    std::int32_t ToSurfaceX(long double x) const {
        return RoundHalfEven(static_cast<long double>(zoom) * x / 100) + offx;
    }
    std::int32_t ToSurfaceY(long double y) const {
        return RoundHalfEven(static_cast<long double>(zoom) * y / 100) + offy;
    }
    double ToPictureX(std::int32_t X) const {
        return static_cast<double>(static_cast<long double>(X - offx) / zoom * 100);
    }
    double ToPictureY(std::int32_t Y) const {
        return static_cast<double>(static_cast<long double>(Y - offy) / zoom * 100);
    }
    // A length scaled by zoom ÷ 100 and rounded (pen widths, font heights).
    std::int32_t Scaled(long double value) const {
        return RoundHalfEven(static_cast<long double>(zoom) * value / 100);
    }
};
