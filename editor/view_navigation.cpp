/*
 * Scrolling and zooming helpers. Intermediate values are widened to 64 bits or long double and
 * clamped back to 32 bits where they could overflow. Only the wheel accumulator keeps state, its
 * remainder.
 */
#include "view_navigation.h"

#include "core/rounding.h"
#include "document/view_transform.h"

#include <algorithm>
#include <limits>

ScrollRange ScrollRangeFor(std::int32_t zoomedExtent) {
    // Example: extent 25000 gives -10000 to 25000; extent 3000 gives -10000 to 10000.
    return {-kLeastScroll, std::max(kLeastScroll, zoomedExtent)};
}

std::int32_t ScrollKeepingAnchor(std::int32_t scroll, std::int32_t anchor, std::int32_t from,
                                 std::int32_t to) {
    // A zoom of 0 would divide by zero, so non-positive zooms and unchanged zooms leave the scroll
    // as it is.
    if (from <= 0 || to <= 0 || from == to)
        return scroll;
    // The picture coordinate under the anchor, as the surface conversion
    // gives it, then the scroll that puts its new surface position there.
    const long double picture =
        (static_cast<long double>(anchor) + scroll) / static_cast<long double>(from) * 100;
    // Example: scroll 100, anchor 200, zoom 100 to 200: picture 300, new surface position 600,
    // scroll 400.
    const std::int64_t kept = static_cast<std::int64_t>(RoundHalfEven(to * picture / 100)) - anchor;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        kept, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t FitZoomBoth(QSize surface, QSize picture) {
    return std::min(FitZoom(surface.width(), picture.width()),
                    FitZoom(surface.height(), picture.height()));
}

std::int32_t SteppedZoom(std::int32_t zoom, std::int32_t notches, std::int32_t step,
                         std::int32_t minimum, std::int32_t maximum) {
    const std::int64_t stepped = static_cast<std::int64_t>(zoom) + std::int64_t{notches} * step;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(stepped, minimum, maximum));
}

std::int32_t WheelAccumulator::Add(std::int32_t angleDelta) {
    // A reversal drops the leftover, so it does not first use up the old direction's rest.
    if ((angleDelta > 0 && rest_ < 0) || (angleDelta < 0 && rest_ > 0))
        rest_ = 0;
    rest_ += std::int64_t{angleDelta} * perNotch_;
    // Example: perNotch 3, delta 50: rest 150 gives 1 unit and keeps 30.
    const std::int64_t units = rest_ / 120; // truncates toward zero
    rest_ -= units * 120;
    return static_cast<std::int32_t>(units);
}
