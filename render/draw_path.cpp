#include "draw_path.h"

#include "line_annotation.h"
#include "primitives.h"
#include "vertex_chain.h"

#include "core/owned_text.h"
#include "document/number_format.h"

#include <cmath>

namespace {

// The segment the drawing works on is kept in points 1 and 2 of the element.
struct WorkingSegment {
    double dx, dy, v;
};

WorkingSegment HoldSegment(Telemente& e, const TVertex& from, const TVertex& to) {
    e.x1 = from.x, e.y1 = from.y, e.x2 = to.x, e.y2 = to.y;
    const double dx = e.x2 - e.x1;
    const double dy = e.y2 - e.y1;
    const double v = std::sqrt(dx * dx + dy * dy);
    return {dx, dy, v == 0 ? 1 : v};
}

// The bar across an end of a total path: from end − (D, B) to end + (D, B).
void EndBar(Canvas& canvas, const ViewTransform& view, double x, double y,
            const ArrowVectors& arrow) {
    DrawSegment(canvas,
                ToSurface(view, static_cast<long double>(x) - arrow.D,
                          static_cast<long double>(y) - arrow.B),
                ToSurface(view, static_cast<long double>(x) + arrow.D,
                          static_cast<long double>(y) + arrow.B));
}

// One end of a path or angle: its segment is held in points 1 and 2, and a
// total path gets the bar and the filled arrowhead at that end, pointing
// outwards. Angles build the arrowhead vectors like paths but never show them.
WorkingSegment DrawPathEnd(Canvas& canvas, const ViewTransform& view,
                           const DrawingSettings& settings, Telemente& e, const TVertex& from,
                           const TVertex& to, bool atStart) {
    canvas.SetPenWidth(ElementPenWidth(settings, view));
    const WorkingSegment segment = HoldSegment(e, from, to);
    canvas.SetBrush(settings.lineColor, BrushStyle::Solid);
    const ArrowVectors arrow =
        ArrowheadVectors(segment.dx, segment.dy, segment.v, settings.arrowLength, view.zoom);
    const bool arrows = e.typ == elStrecke;
    const double tipX = atStart ? e.x1 : e.x2;
    const double tipY = atStart ? e.y1 : e.y2;
    if (arrows)
        EndBar(canvas, view, tipX, tipY, arrow);
    canvas.SetPenWidth(1);
    if (arrows)
        FillArrowhead(canvas, view, tipX, tipY, arrow, atStart ? +1 : -1);
    return segment;
}

} // namespace

QString PathValueText(const Telemente& e, const Scale& scale, const DrawingSettings& settings) {
    const int decimals = settings.decimalsOther;
    if (e.typ == elAngle)
        return FormatFixed(e.winkel, decimals) + QStringLiteral("° / ") +
               FormatFixed(360 - e.winkel, decimals) + QStringLiteral(" °");
    return FormatFixed(e.lang, decimals) + QLatin1Char(' ') + scale.einh;
}

void DrawPathElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i) {
    Telemente& e = ctx.document[i];
    const DrawingSettings& settings = ctx.settings;
    const ViewTransform& view = ctx.view;
    const std::uint32_t n = VertexCount(e);

    DrawVertexChain(canvas, ctx, e);
    ComputeElementValues(ctx.document, i, ctx.scale, ctx.calc);
    SelectScaledLabelFont(canvas, settings, view);
    // Ends and text need a segment to sit on.
    if (n < 2)
        return;

    DrawPathEnd(canvas, view, settings, e, VertexAt(e, 0), VertexAt(e, 1), true);
    const WorkingSegment last =
        DrawPathEnd(canvas, view, settings, e, VertexAt(e, n - 2), VertexAt(e, n - 1), false);

    // No offset: the text is centred on the midpoint of the last segment.
    const TextLine line{.midX = e.x1 + last.dx / 2,
                        .midY = e.y1 + last.dy / 2,
                        .dx = last.dx,
                        .dy = last.dy,
                        .v = last.v,
                        .a = ArrowHalfWidth(settings.arrowLength)};
    WriteAlongLine(canvas, settings, view, line, PathValueText(e, ctx.scale, settings),
                   TextView(e.name));
}
