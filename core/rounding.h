#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Rounding as the measurements and drawings expect it: halves go to the even
// neighbour (10.5 -> 10, 11.5 -> 12), evaluated in extended precision. Values
// beyond the 32-bit range saturate instead of overflowing, and NaN gives 0, so
// a damaged coordinate can never turn into undefined behaviour.
inline std::int32_t RoundHalfEven(long double value) {
    if (std::isnan(value))
        return 0;
    // rint rounds like nearbyint in the default rounding mode the program
    // never leaves, and compiles to one instruction instead of a library call.
    const long double r = std::rint(value);
    if (r >= static_cast<long double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (r <= static_cast<long double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// Truncation toward zero with the same saturation.
inline std::int32_t TruncToInt(long double value) {
    if (std::isnan(value))
        return 0;
    const long double t = std::trunc(value);
    if (t >= static_cast<long double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (t <= static_cast<long double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}
