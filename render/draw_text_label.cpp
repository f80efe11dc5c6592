/*
 * Draws a text label above its anchor and stores the text box's far corner in point 2.
 */
#include "draw_text_label.h"

#include "primitives.h"

#include "core/owned_text.h"

void DrawTextLabel(Canvas& canvas, PaintContext& ctx, std::uint32_t i) {
    Telemente& e = ctx.document[i];
    const ViewTransform& v = ctx.view;
    SelectScaledLabelFont(canvas, ctx.settings, v);
    const QStringView text = TextView(e.name);
    const QSize extent = canvas.TextExtent(text);
    const CanvasPoint anchor = ToSurface(v, e.x1, e.y1);
    mytextout(canvas, ctx.settings, anchor.x, anchor.y - extent.height(), text);
    // The extent is in surface pixels, and × 100 ÷ zoom turns it back into picture units: at zoom
    // 200 an 80-pixel-wide text spans 40.
    e.x2 = e.x1 + static_cast<double>(extent.width()) * 100 / v.zoom;
    e.y2 = e.y1 - static_cast<double>(extent.height()) * 100 / v.zoom;
    if (e.selected)
        endpunkt(canvas, ctx.settings, anchor.x, anchor.y);
}
