#pragma once

#include <cstdint>

// The ranges of the window's number fields. Every value that reaches a field,
// typed, computed or read from a project file, is brought into range by these
// rules, so a program without a window arrives at the values the window shows.

inline constexpr std::int32_t kZoomMin = 10;
inline constexpr std::int32_t kZoomMax = 30000;
inline constexpr double kLineWidthMin = 0.1;
inline constexpr double kLineWidthMax = 10;
inline constexpr double kArrowLengthMin = 0.1;
inline constexpr double kArrowLengthMax = 1000;
// Decimals the line width and arrow length fields keep.
inline constexpr int kLengthFieldDecimals = 2;

// Width of the drawing surface of a window at its first start, before any
// size of the user's was restored (904 less the tool bar, the vertical scroll
// bar, the results list and the handle between them): the zoom a picture
// opens with fits it. A test holds it to the window's layout.
inline constexpr std::int32_t kFreshSurfaceWidth = 570;

// Whole per cent, halves to even, in 10 … 30000; NaN gives the minimum.
std::int32_t ClampZoom(double zoom);

// Rounded to the fields' two decimals, then limited to 0.1 … 10 (line width)
// or 0.1 … 1000 (arrow length); NaN gives the minimum.
double ClampLineWidth(double width);
double ClampArrowLength(double length);

// What opening a picture sets: the zoom that fits its width to the surface,
// and the arrow length and label font height that keep arrows and labels the
// same size on the surface at that zoom (used when the adapt option is on).
struct PictureFit {
    std::int32_t zoom;
    double arrowLength;
    std::int32_t fontHeight;
};
PictureFit FitPicture(std::int32_t surfaceWidth, std::int32_t pictureWidth);
