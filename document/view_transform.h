#pragma once

#include "core/rounding.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// The view: zoom percentage and the surface position of the picture origin
// (offx, offy are the negated scroll positions). Both conversions are formed in
// extended precision; the surface position is rounded half to even before the
// offset is added, so they are not exact inverses.
struct ViewTransform {
    std::int32_t zoom = 100;
    std::int32_t offx = 0;
    std::int32_t offy = 0;

    std::int32_t ToSurfaceX(long double x) const { return Shifted(Scaled(x), offx); }
    std::int32_t ToSurfaceY(long double y) const { return Shifted(Scaled(y), offy); }
    double ToPictureX(std::int32_t X) const {
        return static_cast<double>(static_cast<long double>(X - offx) / zoom * 100);
    }
    double ToPictureY(std::int32_t Y) const {
        return static_cast<double>(static_cast<long double>(Y - offy) / zoom * 100);
    }
    // A rounded position plus an offset, saturating like the rounding does, so
    // a coordinate from a damaged file cannot overflow.
    static std::int32_t Shifted(std::int32_t position, std::int32_t offset) {
        const std::int64_t sum = static_cast<std::int64_t>(position) + offset;
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()));
    }
    // A length scaled by zoom ÷ 100 and rounded (pen widths, font heights).
    std::int32_t Scaled(long double value) const {
        return RoundHalfEven(static_cast<long double>(zoom) * value / 100);
    }
};

// Zoom that makes a picture of pictureWidth pixels fill a surface of
// surfaceWidth pixels: the whole-number percentage, truncated, before the zoom
// field clamps it to 10 … 30000.
inline std::int32_t FitZoom(std::int32_t surfaceWidth, std::int32_t pictureWidth) {
    if (pictureWidth <= 0)
        return 100;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(surfaceWidth) * 100 / pictureWidth);
}

// Arrow length and label font height that keep arrows and labels the same size
// on the surface at any zoom: 30 and −15 at zoom 100.
inline double AdaptedArrowLength(std::int32_t zoom) {
    return 3000.0 / zoom;
}
inline std::int32_t AdaptedFontHeight(std::int32_t zoom) {
    return RoundHalfEven(-1500.0L / zoom);
}
