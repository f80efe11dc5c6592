#include "setting_limits.h"

#include "view_transform.h"

#include "core/rounding.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// As a number field takes a value: rounded to its decimals through their
// decimal text (so 2.675, held as 2.67499…, becomes 2.67), then bounded.
double FieldValue(double value, double minimum, double maximum) {
    if (std::isnan(value))
        return minimum;
    if (std::isfinite(value))
        value = QString::number(value, 'f', kLengthFieldDecimals).toDouble();
    return std::clamp(value, minimum, maximum);
}

} // namespace

std::int32_t ClampZoom(double zoom) {
    return std::clamp(RoundHalfEven(zoom), kZoomMin, kZoomMax);
}

double ClampLineWidth(double width) {
    return FieldValue(width, kLineWidthMin, kLineWidthMax);
}

double ClampArrowLength(double length) {
    return FieldValue(length, kArrowLengthMin, kArrowLengthMax);
}

PictureFit FitPicture(std::int32_t surfaceWidth, std::int32_t pictureWidth) {
    const std::int32_t zoom = ClampZoom(FitZoom(surfaceWidth, pictureWidth));
    return {zoom, ClampArrowLength(AdaptedArrowLength(zoom)), AdaptedFontHeight(zoom)};
}
