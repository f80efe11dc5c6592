#pragma once

#include "canvas.h"
#include "paint_context.h"

// Rectangles, ellipses and polygons: the outline, markers when selected, the
// area value ("5000.0000 Pixel²") centred below the bounding box on the
// surface and the label centred below the value. Computes the element's
// values on the way.
void DrawAreaElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i);

// Horizontal centre of a surface box, rounded half to even: 16 for left 10 and
// right 21 as well as for right 23.
std::int32_t BoxCentre(std::int32_t left, std::int32_t right);
