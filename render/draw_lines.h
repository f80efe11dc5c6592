#pragma once

#include "canvas.h"
#include "paint_context.h"

// Line and curve elements (kinds 0, 1, 2) that come from project files: the
// straight line, the quadratic and the cubic curve with their control polygons
// and markers; and the closing line of an element whose `closed` flag is set.
void DrawLineElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i);
void DrawClosingLine(Canvas& canvas, PaintContext& ctx, std::uint32_t i);
// The closing line alone: from point 2 of element i back to point 1 of the
// head of its chain (the nearest element at or before i whose `nr` is 0), in
// the element pen; just the move to point 2 when there is no head.
void DrawClosingLine(Canvas& canvas, const TDocument& document, const ViewTransform& view,
                     const DrawingSettings& settings, std::uint32_t i);

// The three Bézier points of a quadratic curve from p1 to p2 with control p3,
// raised to a cubic: p1 + (p3 − p1) × 2 ÷ 3, p3 + (p2 − p3) ÷ 3, p2.
struct CurvePoints {
    double x[3];
    double y[3];
};
CurvePoints QuadraticAsCubic(const Telemente& e);
