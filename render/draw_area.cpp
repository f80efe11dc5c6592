/*
 * Draws area elements and writes their area value and label below them. The shape helpers draw the
 * outline and grow a surface bounding box. DrawAreaElement then computes the element's values,
 * selects the label font and centres the value, then the label, under that box. The values must be
 * computed before e.flaeche is formatted.
 */
#include "draw_area.h"

#include "primitives.h"
#include "vertex_chain.h"

#include "core/owned_text.h"
#include "core/rounding.h"
#include "document/number_format.h"

#include <algorithm>

namespace {

// Bounding box of surface points; starts empty at the first point added.
struct SurfaceBox {
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
    // With the flag, the first point sets all four edges; starting from the zero edges would
    // stretch the box to the origin.
    bool empty = true;

    void Add(CanvasPoint p) {
        if (empty) {
            left = right = p.x;
            top = bottom = p.y;
            empty = false;
            return;
        }
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
};

void DrawBoxShape(Canvas& canvas, PaintContext& ctx, const Telemente& e, SurfaceBox& box) {
    const CanvasPoint p1 = ToSurface(ctx.view, e.x1, e.y1);
    const CanvasPoint p2 = ToSurface(ctx.view, e.x2, e.y2);
    if (e.selected) {
        endpunkt(canvas, ctx.settings, p1.x, p1.y);
        endpunkt(canvas, ctx.settings, p2.x, p2.y);
    }
    SelectElementPen(canvas, ctx.settings, ctx.view);
    // The outline is drawn with a clear brush, so the inside is not filled; the solid brush is set
    // back afterwards.
    canvas.SetBrushStyle(BrushStyle::Clear);
    if (e.typ == elRect)
        canvas.Rectangle(p1.x, p1.y, p2.x, p2.y);
    else
        canvas.Ellipse(p1.x, p1.y, p2.x, p2.y);
    canvas.SetBrushStyle(BrushStyle::Solid);
    // Only the two corners go into the box, which for an ellipse is its bounding rectangle.
    box.Add(p1);
    box.Add(p2);
}

void DrawPolygonShape(Canvas& canvas, PaintContext& ctx, const Telemente& e, SurfaceBox& box) {
    DrawVertexChain(canvas, ctx, e);
    for (std::uint32_t k = 0; k < VertexCount(e); ++k)
        box.Add(ToSurface(ctx.view, VertexAt(e, k).x, VertexAt(e, k).y));
}

} // namespace

std::int32_t BoxCentre(std::int32_t left, std::int32_t right) {
    // The width is taken in long double, so right - left cannot overflow. For example, 0 and 3
    // give 1.5, rounded to 2, and 0 and 5 give 2.5, also rounded to 2.
    return RoundHalfEven(left + (static_cast<long double>(right) - left) / 2);
}

void DrawAreaElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i) {
    const Telemente& e = ctx.document[i];
    SurfaceBox box;
    if (e.typ == elPolygon)
        DrawPolygonShape(canvas, ctx, e, box);
    else
        DrawBoxShape(canvas, ctx, e, box);

    // This fills e.flaeche, which the value text reads below.
    ComputeElementValues(ctx.document, i, ctx.scale, ctx.calc);
    SelectScaledLabelFont(canvas, ctx.settings, ctx.view);
    // A polygon without vertices has no box to write its value under.
    if (box.empty)
        return;

    const std::int32_t cx = BoxCentre(box.left, box.right);
    const QString value = FormatFixed(e.flaeche, ctx.settings.decimalsOther) + QLatin1Char(' ') +
                          ctx.scale.einh + QChar(0x00B2);
    const QSize valueExtent = canvas.TextExtent(value);
    // The value's top sits on the bottom of the box, and the label goes one value-text height
    // lower.
    mytextout(canvas, ctx.settings, cx - valueExtent.width() / 2, box.bottom, value);
    const QStringView label = TextView(e.name);
    const QSize labelExtent = canvas.TextExtent(label);
    mytextout(canvas, ctx.settings, cx - labelExtent.width() / 2, box.bottom + valueExtent.height(),
              label);
}
