#pragma once

#include <QSize>

#include <cstdint>

// Getting around the picture: how far the scroll bars reach, where the view
// goes when the zoom changes, the zoom that fits the picture, and wheel turns
// of any resolution.

// The least range of both scroll bars and their steps: a picture that fits
// the range moves within ±10000 surface pixels.
inline constexpr std::int32_t kLeastScroll = 10000;
inline constexpr std::int32_t kScrollSmallStep = 10;
inline constexpr std::int32_t kScrollLargeStep = 50;

struct ScrollRange {
    std::int32_t minimum = -kLeastScroll;
    std::int32_t maximum = kLeastScroll;

    bool operator==(const ScrollRange&) const = default;
};

// Range of one scroll bar for the picture's extent on the surface at the
// current zoom: the least range, widened so that the far edge of a larger
// picture can be brought to the near edge of the surface.
ScrollRange ScrollRangeFor(std::int32_t zoomedExtent);

// Scroll position along one axis after the zoom changed from `from` to `to`
// that keeps the picture point seen at surface position `anchor` there.
std::int32_t ScrollKeepingAnchor(std::int32_t scroll, std::int32_t anchor, std::int32_t from,
                                 std::int32_t to);

// The zoom that shows the whole picture on the surface: the opening rule
// (surface × 100 div picture, truncated) taken in both directions, the
// smaller of the two.
std::int32_t FitZoomBoth(QSize surface, QSize picture);

// The zoom `notches` steps of `step` away, clamped to minimum … maximum.
std::int32_t SteppedZoom(std::int32_t zoom, std::int32_t notches, std::int32_t step,
                         std::int32_t minimum, std::int32_t maximum);

// Adds up wheel turns given as angle deltas (120 to a notch of a classic
// wheel): each event yields `perNotch` units for every 120, in the delta's
// sign, and keeps what is left over for the next, so high-resolution wheels
// and touchpads go as far as a classic wheel. A turn the other way starts
// afresh.
class WheelAccumulator {
public:
    explicit WheelAccumulator(std::int32_t perNotch) : perNotch_(perNotch) {}

    std::int32_t Add(std::int32_t angleDelta);

private:
    std::int32_t perNotch_;
    std::int64_t rest_ = 0; // in units × 120
};
