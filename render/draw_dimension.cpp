/*
 * Draws dimension and scale elements: the dimension line moved by the element's offset, two
 * extension lines, filled arrowheads at both ends, the value text along the line and, when
 * selected, markers. DimensionValueText builds the text: scale elements get message 12 in front,
 * and other elements get a nonzero angle from x4 added after the length. The values are computed
 * before the text is written.
 */
#include "draw_dimension.h"

#include "line_annotation.h"
#include "primitives.h"

#include "core/owned_text.h"
#include "document/hit_testing.h"
#include "document/number_format.h"
#include "i18n/message_catalogue.h"

#include <cmath>

QString DimensionValueText(const Telemente& e, const Scale& scale,
                           const DrawingSettings& settings) {
    const QString length =
        FormatFixed(e.lang, settings.decimalsLength) + QLatin1Char(' ') + scale.einh;
    // Scale elements ignore x4.
    if (e.typ == elMassstab)
        return GetMessageText(12) + QStringLiteral(": ") + length;
    // The angle uses the same number of decimals as the length.
    if (e.x4 != 0)
        return length + QStringLiteral(" (") + FormatFixed(e.x4, settings.decimalsLength) +
               QStringLiteral("° ") + GetMessageText(6) + QLatin1Char(')');
    return length;
}

void DrawDimensionElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i) {
    Telemente& e = ctx.document[i];
    const DrawingSettings& settings = ctx.settings;
    const ViewTransform& view = ctx.view;
    canvas.SetPenColor(settings.lineColor);
    canvas.SetBrush(settings.lineColor, BrushStyle::Solid);
    canvas.SetPenWidth(ElementPenWidth(settings, view));

    const double dx = e.x2 - e.x1;
    const double dy = e.y2 - e.y1;
    double v = std::sqrt(dx * dx + dy * dy);
    // For a zero-length element v is set to 1, so the arrow vectors and the text direction are not
    // divided by zero.
    if (v == 0)
        v = 1;
    const double a = ArrowHalfWidth(settings.arrowLength);
    const ArrowVectors arrow = ArrowheadVectors(dx, dy, v, settings.arrowLength, 100);

    // Extension lines overshoot the dimension line by a. Without an offset
    // they become bars of width 2a across the measured points; with an offset
    // smaller than a they also reach a behind the measured points.
    const TVertex offset = DimensionOffset(e);
    const double reach = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Without an offset, both ext and gap are the arrow vector (D, B), so each extension line runs
    // from point - ext to point + ext. With an offset, ext is a along the offset direction. For a
    // of 4 and offset (2, 0), ext and gap are (4, 0): the line runs from x1 - 4 to x1 + 6. With
    // offset (10, 0), gap is zero and the line runs from x1 to x1 + 14.
    TVertex ext{arrow.D, arrow.B};
    TVertex gap = ext;
    if (reach != 0) {
        ext = {offset.x * a / reach, offset.y * a / reach};
        gap = std::fabs(offset.x) < std::fabs(ext.x) ? ext : TVertex{0, 0};
    }

    // The dimension line's ends are the measured points moved by the offset, summed in long
    // double.
    const long double t1x = static_cast<long double>(e.x1) + offset.x;
    const long double t1y = static_cast<long double>(e.y1) + offset.y;
    const long double t2x = static_cast<long double>(e.x2) + offset.x;
    const long double t2y = static_cast<long double>(e.y2) + offset.y;
    DrawSegment(canvas, ToSurface(view, t1x, t1y), ToSurface(view, t2x, t2y));
    DrawSegment(canvas,
                ToSurface(view, static_cast<long double>(e.x1) - gap.x,
                          static_cast<long double>(e.y1) - gap.y),
                ToSurface(view, t1x + ext.x, t1y + ext.y));
    DrawSegment(canvas,
                ToSurface(view, static_cast<long double>(e.x2) - gap.x,
                          static_cast<long double>(e.y2) - gap.y),
                ToSurface(view, t2x + ext.x, t2y + ext.y));

    // The arrowheads are filled with a pen one pixel wide.
    canvas.SetPenWidth(1);
    FillArrowhead(canvas, view, t1x, t1y, arrow, +1);
    // The opposite sign turns the second arrowhead to face the first.
    FillArrowhead(canvas, view, t2x, t2y, arrow, -1);

    ComputeElementValues(ctx.document, i, ctx.scale, ctx.calc);
    // The text sits at the midpoint of the offset dimension line.
    const TextLine line{.midX = static_cast<long double>(offset.x) + (e.x1 + dx / 2),
                        .midY = static_cast<long double>(offset.y) + (e.y1 + dy / 2),
                        .dx = dx,
                        .dy = dy,
                        .v = v,
                        .a = a};
    WriteAlongLine(canvas, settings, view, line, DimensionValueText(e, ctx.scale, settings),
                   TextView(e.name));

    // Markers go on all three points, including x3.
    if (e.selected) {
        for (const CanvasPoint p : {ToSurface(view, e.x1, e.y1), ToSurface(view, e.x2, e.y2),
                                    ToSurface(view, e.x3, e.y3)})
            endpunkt(canvas, settings, p.x, p.y);
    }
}
