/*
 * Draws an element's vertices as one polyline in surface coordinates, moving to the first vertex
 * and drawing a line to each later one. When the element is selected, a second pass puts an
 * end-point marker on every vertex, so the markers lie over the line. An element without vertices
 * draws nothing.
 */
#include "vertex_chain.h"

#include "primitives.h"

void DrawVertexChain(Canvas& canvas, const PaintContext& ctx, const Telemente& e) {
    SelectElementPen(canvas, ctx.settings, ctx.view);
    const std::uint32_t n = VertexCount(e);
    for (std::uint32_t k = 0; k < n; ++k) {
        const CanvasPoint p = ToSurface(ctx.view, VertexAt(e, k).x, VertexAt(e, k).y);
        if (k == 0)
            canvas.MoveTo(p.x, p.y);
        else
            canvas.LineTo(p.x, p.y);
    }
    if (!e.selected)
        return;
    for (std::uint32_t k = 0; k < n; ++k) {
        const CanvasPoint p = ToSurface(ctx.view, VertexAt(e, k).x, VertexAt(e, k).y);
        endpunkt(canvas, ctx.settings, p.x, p.y);
    }
}
