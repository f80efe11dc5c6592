#pragma once

#include "canvas.h"
#include "paint_context.h"

// Line and curve elements (kinds 0, 1, 2) that come from project files: the
// straight line, the quadratic and the cubic curve with their control polygons
// and markers; and the closing line of an element whose `closed` flag is set.
void DrawLineElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i);
void DrawClosingLine(Canvas& canvas, PaintContext& ctx, std::uint32_t i);

// The three Bézier points of a quadratic curve from p1 to p2 with control p3,
// raised to a cubic: p1 + (p3 − p1) × 2 ÷ 3, p3 + (p2 − p3) ÷ 3, p2.
struct CurvePoints {
    double x[3];
    double y[3];
};
CurvePoints QuadraticAsCubic(const Telemente& e);
