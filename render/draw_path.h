#pragma once

#include "canvas.h"
#include "paint_context.h"

#include <QString>

// Total paths and angles: the polyline through the vertices, markers when
// selected, for total paths a bar and a filled arrowhead at each end (sized
// with the square of the zoom), and the value written along the last segment
// with the label beside it. Computes the element's values on the way and
// leaves the ends of the last segment in points 1 and 2.
void DrawPathElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i);

// "123.4567 Pixel" for a total path, "90.0000° / 270.0000 °" for an angle,
// with the decimals for other values.
QString PathValueText(const Telemente& element, const Scale& scale,
                      const DrawingSettings& settings);
