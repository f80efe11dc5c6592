/*
 * Draws the calibration quadrilateral of a plane scale. The corners are turned into surface points
 * and joined in order back to the first. The real width is written along the side from corner 0 to
 * corner 1 and the height along the side from corner 3 to corner 0. A marker then goes on each
 * corner. WriteSide builds the text line for one side and writes it with no label.
 */
#include "draw_plane_scale.h"

#include "line_annotation.h"
#include "primitives.h"

#include "document/number_format.h"
#include "i18n/message_catalogue.h"

#include <cmath>

namespace {

void WriteSide(Canvas& canvas, const PaintContext& ctx, QPointF from, QPointF to, double value) {
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    const double v = std::hypot(dx, dy);
    const QString text = GetMessageText(12) + QStringLiteral(": ") +
                         FormatFixed(value, ctx.settings.decimalsLength) + QLatin1Char(' ') +
                         ctx.scale.einh;
    // The text is centred on the side's midpoint. Two corners at the same point give v 1 instead
    // of 0.
    const TextLine line{.midX = from.x() + dx / 2,
                        .midY = from.y() + dy / 2,
                        .dx = dx,
                        .dy = dy,
                        .v = v == 0 ? 1 : v,
                        .a = ArrowHalfWidth(ctx.settings.arrowLength)};
    WriteAlongLine(canvas, ctx.settings, ctx.view, line, text, QStringView());
}

} // namespace

void DrawPlaneScale(Canvas& canvas, const PaintContext& ctx) {
    if (!ctx.scale.plane || !ctx.settings.showScaleLine)
        return;
    const PlaneScale& plane = *ctx.scale.plane;
    SelectElementPen(canvas, ctx.settings, ctx.view);
    const CanvasPoint first = ToSurface(ctx.view, plane.corners[0].x(), plane.corners[0].y());
    canvas.MoveTo(first.x, first.y);
    // k runs from 1 to 4, and k % 4 turns the fourth line back to corner 0, which closes the
    // outline.
    for (std::size_t k = 1; k <= 4; ++k) {
        const QPointF c = plane.corners[k % 4];
        const CanvasPoint p = ToSurface(ctx.view, c.x(), c.y());
        canvas.LineTo(p.x, p.y);
    }
    WriteSide(canvas, ctx, plane.corners[0], plane.corners[1], plane.width);
    WriteSide(canvas, ctx, plane.corners[3], plane.corners[0], plane.height);
    for (const QPointF& c : plane.corners) {
        const CanvasPoint p = ToSurface(ctx.view, c.x(), c.y());
        endpunkt(canvas, ctx.settings, p.x, p.y);
    }
}
