#pragma once

#include "canvas.h"
#include "paint_context.h"

// The calibration quadrilateral of a plane scale, drawn like the
// reference line of a plain one while "Anzeigen" is checked: its four sides
// in the line colour, the real width written along its top side and the
// height along its left side ("M: 1.20 m"), and a marker at each corner,
// where it can be dragged. Nothing without a plane.
void DrawPlaneScale(Canvas& canvas, const PaintContext& ctx);
