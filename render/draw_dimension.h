#pragma once

#include "canvas.h"
#include "paint_context.h"

#include <QString>

// Distances, inclined distances and the scale reference line, drawn as
// technical dimensions: the dimension line through point 3 parallel to the
// measured segment, extension lines with overshoot, filled arrowheads pointing
// outwards, the value along the line (always upright enough to read) and the
// label one text height further out; markers on points 1, 2 and 3 when
// selected. Computes the element's values on the way.
void DrawDimensionElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i);

// "200.00 Pixel", "200.00 Pixel (30.00° Neigung)" or "M: 200.00 Pixel", with
// the decimals for lengths.
QString DimensionValueText(const Telemente& element, const Scale& scale,
                           const DrawingSettings& settings);
