#pragma once

#include "canvas.h"
#include "paint_context.h"

#include <QRect>

// Leaving out elements that cannot show: a cheap, generous box around what an
// element draws (its points, pen, markers, arrows and the widest its texts can
// be) is tested against the visible surface. An element left out still gets
// what its drawing would have written (values, working points, text boxes)
// and leaves the canvas in the state its drawing would have, so the elements
// drawn after it make exactly the same calls.

// Text measures of one pass, taken once from the canvas.
struct CullMeasures {
    QRect area;                 // the visible surface
    std::int32_t charWidth = 0; // widest printable ASCII character
    std::int32_t wideChar = 0;  // bound for any other character
    std::int32_t lineHeight = 0;
    std::int32_t fixedWidth = 0; // unit and message texts of value strings
};
CullMeasures MeasureForCulling(Canvas& canvas, const PaintContext& ctx, const QRect& area);

// Computes element i's values as its drawing would (and, for a text label,
// selects the label font), then tells whether anything it draws can reach
// the area.
bool ReachesArea(Canvas& canvas, PaintContext& ctx, std::uint32_t i, const CullMeasures& m);

// What drawing element i would have left behind, once ReachesArea has run,
// without drawing it.
void SkipElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i);
