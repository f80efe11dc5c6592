/*
 * Runs one paint pass over the document's elements in index order, handing each to the drawing
 * routine of its kind. PaintSome filters elements with a predicate; when the context has a cull
 * area, elements that do not reach it go to SkipElement instead of being drawn. The three public
 * passes differ only in that predicate, which takes a sorted index list for the Except and Only
 * forms. Only the full pass and the Except pass add the plane scale at the end.
 */
#include "paint_pass.h"

#include "culling.h"

#include "draw_area.h"
#include "draw_dimension.h"
#include "draw_lines.h"
#include "draw_path.h"
#include "draw_plane_scale.h"
#include "draw_text_label.h"

#include <algorithm>
#include <optional>

void StartPass(Canvas& canvas) {
    // The pass starts with a white pen of width 1 and a solid white brush.
    canvas.SetPen(clWhite, 1);
    canvas.SetBrush(clWhite, BrushStyle::Solid);
}

void DrawElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i) {
    // GetObject is called for the element before anything reads it, on both the draw path and the
    // skip path.
    ctx.document.elemente.GetObject(static_cast<std::int32_t>(i));
    const std::int32_t typ = ctx.document[i].typ;
    // This test sits outside the switch, so a text label is drawn in addition to whatever the
    // switch does for the same kind.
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
        // Scale-line elements are drawn only when the setting shows them.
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
    // The closing line is drawn after the element, whatever its kind, including kinds the switch
    // ignores.
    if (ctx.document[i].closed)
        DrawClosingLine(canvas, ctx, i);
}

namespace {

template <typename Include> void PaintSome(Canvas& canvas, PaintContext& ctx, Include include) {
    std::optional<CullMeasures> measures;
    // The cull measures are computed once per pass, and only when a cull area is set.
    if (!ctx.cullArea.isEmpty())
        measures = MeasureForCulling(canvas, ctx, ctx.cullArea);
    for (std::uint32_t i = 0; i < ctx.document.count(); ++i) {
        if (!include(i))
            continue;
        if (measures && !ReachesArea(canvas, ctx, i, *measures)) {
            ctx.document.elemente.GetObject(static_cast<std::int32_t>(i));
            SkipElement(canvas, ctx, i);
            continue;
        }
        DrawElement(canvas, ctx, i);
    }
}

bool Listed(std::span<const std::uint32_t> list, std::uint32_t i) {
    // binary_search needs the list sorted in ascending order.
    return std::binary_search(list.begin(), list.end(), i);
}

} // namespace

void PaintElements(Canvas& canvas, PaintContext& ctx) {
    PaintSome(canvas, ctx, [](std::uint32_t) { return true; });
    // Drawn after every element, so the plane scale lies on top.
    DrawPlaneScale(canvas, ctx);
}

void PaintElementsExcept(Canvas& canvas, PaintContext& ctx, std::span<const std::uint32_t> left) {
    PaintSome(canvas, ctx, [left](std::uint32_t i) { return !Listed(left, i); });
    DrawPlaneScale(canvas, ctx);
}

void PaintElementsOnly(Canvas& canvas, PaintContext& ctx, std::span<const std::uint32_t> only) {
    // This pass adds no plane scale.
    PaintSome(canvas, ctx, [only](std::uint32_t i) { return Listed(only, i); });
}
