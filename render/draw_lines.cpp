/*
 * Draws the line and curve elements of a document and the closing line of a chain, with every
 * picture coordinate turned into a surface point through the view. DrawLineElement draws a curve's
 * control polygon first, then the point markers, and the element itself last in the element pen,
 * so the outline lies on top of its helpers. A quadratic curve is raised to a cubic, so both curve
 * kinds go through one PolyBezierTo from point 1.
 */
#include "draw_lines.h"

#include "primitives.h"

#include <array>

CurvePoints QuadraticAsCubic(const Telemente& e) {
    // With x1 0, x3 30 and x2 60 the cubic's x values are 0 + 30 × 2 ÷ 3 = 20, 30 + 30 ÷ 3 = 40
    // and 60.
    return {{e.x1 + (e.x3 - e.x1) * 2 / 3, e.x3 + (e.x2 - e.x3) / 3, e.x2},
            {e.y1 + (e.y3 - e.y1) * 2 / 3, e.y3 + (e.y2 - e.y3) / 3, e.y2}};
}

namespace {

// Control lines drawn black and wide, then white and thin, so they show on any
// picture. Each pair of points is one line.
void ControlLines(Canvas& canvas, std::span<const CanvasPoint> points) {
    for (const auto& [color, width] : {std::pair{clBlack, 3}, std::pair{clWhite, 1}}) {
        canvas.SetPen(color, width);
        // k + 1 < size means a trailing odd point is never read, so four points give exactly two
        // lines.
        for (std::size_t k = 0; k + 1 < points.size(); k += 2) {
            canvas.MoveTo(points[k].x, points[k].y);
            canvas.LineTo(points[k + 1].x, points[k + 1].y);
        }
    }
}

} // namespace

void DrawLineElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i) {
    const Telemente& e = ctx.document[i];
    const ViewTransform& v = ctx.view;
    const CanvasPoint p1 = ToSurface(v, e.x1, e.y1);
    const CanvasPoint p2 = ToSurface(v, e.x2, e.y2);
    const CanvasPoint p3 = ToSurface(v, e.x3, e.y3);
    const CanvasPoint p4 = ToSurface(v, e.x4, e.y4);

    std::array<CanvasPoint, 3> bezier{};
    if (e.typ == elQuadCurve) {
        const CurvePoints c = QuadraticAsCubic(e);
        for (int k = 0; k < 3; ++k)
            bezier[k] = ToSurface(v, c.x[k], c.y[k]);
        // The control polygon p1–p3–p2 as its two lines.
        const CanvasPoint control[] = {p1, p3, p3, p2};
        ControlLines(canvas, control);
    } else if (e.typ == elCubicCurve) {
        // A cubic's controls are points 3 and 4 and its end is point 2; point 1 is the current
        // position set before PolyBezierTo.
        bezier = {p3, p4, p2};
        const CanvasPoint control[] = {p1, p3, p4, p2};
        ControlLines(canvas, control);
    }

    // Point 1 gets a marker only on the head of a chain, where nr is 0.
    if (e.nr == 0)
        endpunkt(canvas, ctx.settings, p1.x, p1.y);
    endpunkt(canvas, ctx.settings, p2.x, p2.y);
    if (e.typ == elQuadCurve || e.typ == elCubicCurve)
        endpunkt(canvas, ctx.settings, p3.x, p3.y);
    if (e.typ == elCubicCurve)
        endpunkt(canvas, ctx.settings, p4.x, p4.y);

    SelectElementPen(canvas, ctx.settings, v);
    canvas.MoveTo(p1.x, p1.y);
    if (e.typ == elLine)
        canvas.LineTo(p2.x, p2.y);
    else
        canvas.PolyBezierTo(bezier);
}

void DrawClosingLine(Canvas& canvas, PaintContext& ctx, std::uint32_t i) {
    DrawClosingLine(canvas, ctx.document, ctx.view, ctx.settings, i);
}

void DrawClosingLine(Canvas& canvas, const TDocument& document, const ViewTransform& view,
                     const DrawingSettings& settings, std::uint32_t i) {
    const Telemente& e = document[i];
    const CanvasPoint start = ToSurface(view, e.x2, e.y2);
    canvas.MoveTo(start.x, start.y);
    // The index is signed so that the walk can run below zero. Element i itself counts, so a head
    // closes onto its own point 1.
    for (std::int64_t k = i; k >= 0; --k) {
        const Telemente& head = document[static_cast<std::uint32_t>(k)];
        if (head.nr == 0) {
            SelectElementPen(canvas, settings, view);
            const CanvasPoint end = ToSurface(view, head.x1, head.y1);
            canvas.LineTo(end.x, end.y);
            return;
        }
    }
}
