#include "paint_pass.h"

#include "draw_area.h"
#include "draw_dimension.h"
#include "draw_lines.h"
#include "draw_path.h"
#include "draw_text_label.h"

void DrawElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i) {
    ctx.document.elemente.GetObject(static_cast<std::int32_t>(i));
    const std::int32_t typ = ctx.document[i].typ;
    if (typ == elText)
        DrawTextLabel(canvas, ctx, i);
    switch (typ) {
    case elRect:
    case elCircle:
    case elPolygon:
        DrawAreaElement(canvas, ctx, i);
        break;
    case elDimension:
        DrawDimensionElement(canvas, ctx, i);
        break;
    case elMassstab:
        if (ctx.settings.showScaleLine)
            DrawDimensionElement(canvas, ctx, i);
        break;
    case elStrecke:
    case elAngle:
        DrawPathElement(canvas, ctx, i);
        break;
    case elLine:
    case elQuadCurve:
    case elCubicCurve:
        DrawLineElement(canvas, ctx, i);
        break;
    default:
        break;
    }
    if (ctx.document[i].closed)
        DrawClosingLine(canvas, ctx, i);
}

void PaintElements(Canvas& canvas, PaintContext& ctx) {
    for (std::uint32_t i = 0; i < ctx.document.count(); ++i)
        DrawElement(canvas, ctx, i);
}
