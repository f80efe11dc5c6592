/*
 * Decides per element whether anything it draws can reach the visible area, and supplies what a
 * skipped drawing would have left behind. MeasureForCulling measures the label fonts once per
 * pass. ReachesArea computes the element's values, boxes its points in surface pixels and grows
 * the box by a margin for pen, arrows and texts. SkipElement then writes the remaining derived
 * fields and selects the pens, brushes and fonts the drawing would. It must follow ReachesArea,
 * whose label font the text case measures with.
 */
#include "culling.h"

#include "line_annotation.h"
#include "primitives.h"

#include "core/owned_text.h"
#include "document/hit_testing.h"
#include "i18n/message_catalogue.h"

#include <algorithm>
#include <cmath>

namespace {

// Bounding box of surface points, grown by a margin at the end.
struct Box {
    // This inverted start box means nothing; only empty tells whether a point was added.
    std::int64_t left = 0, top = 0, right = -1, bottom = -1;
    bool empty = true;
    void Add(const ViewTransform& view, long double x, long double y) {
        const CanvasPoint p = ToSurface(view, x, y);
        if (empty) {
            left = right = p.x, top = bottom = p.y, empty = false;
            return;
        }
        left = std::min<std::int64_t>(left, p.x), right = std::max<std::int64_t>(right, p.x);
        top = std::min<std::int64_t>(top, p.y), bottom = std::max<std::int64_t>(bottom, p.y);
    }
    // The box grows by margin on all sides before the overlap test, in 64 bits so a large margin
    // cannot overflow. With left 100, right 200, margin 10 and an area from 0 to 95, 90 ≤ 95
    // holds.
    bool Reaches(const QRect& area, std::int64_t margin) const {
        return !empty && left - margin <= area.right() && right + margin >= area.left() &&
               top - margin <= area.bottom() && bottom + margin >= area.top();
    }
};

void AddVertices(Box& box, const ViewTransform& view, const Telemente& e) {
    for (std::uint32_t k = 0; k < VertexCount(e); ++k)
        box.Add(view, VertexAt(e, k).x, VertexAt(e, k).y);
}

// Characters a number can take in fixed-point notation with that many
// decimals: sign, integer digits, point, decimals.
std::int64_t NumberChars(double value, std::int32_t decimals) {
    const double magnitude = std::fabs(value);
    // Above 10 this counts one digit more than the integer part has. For 1234.5 with 2 decimals: 5
    // digits, giving 2 + 5 + 2 = 9. Negative decimals count as 0.
    const std::int64_t digits = magnitude < 10 ? 1 : std::int64_t(std::log10(magnitude)) + 2;
    return 2 + std::min<std::int64_t>(digits, 400) + std::max(0, decimals);
}

std::int64_t TextWidthBound(QStringView text, const CullMeasures& m) {
    std::int64_t width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x20 && c.unicode() < 0x7F ? m.charWidth : m.wideChar;
    return width;
}

// How far the arrowheads of a segment reach from its points, in surface
// pixels: arrows of length w grown by grow percent, or shortened to fit.
std::int64_t ArrowReach(const PaintContext& ctx, std::int32_t grow) {
    const double w = ctx.settings.arrowLength, a = ArrowHalfWidth(w);
    // A grow below 100 counts as 100. The picture-unit reach is scaled by zoom/100 and padded by 2
    // pixels, so 7.5 at zoom 200 gives 15 + 2 = 17.
    const double g = std::max(grow, 100) / 100.0;
    const double picture = g * std::max(w + a, g * (2 * w + 2 * a));
    return std::int64_t(std::ceil(picture * ctx.view.zoom / 100)) + 2;
}

// Value text and label, written along a line or under a box: how far from
// the element's points they can reach.
std::int64_t TextReach(const PaintContext& ctx, const Telemente& e, std::int64_t numberChars,
                       const CullMeasures& m) {
    const std::int64_t value = numberChars * m.charWidth + m.fixedWidth;
    const std::int64_t label = TextWidthBound(TextView(e.name), m);
    const double gap = ctx.view.zoom * ArrowHalfWidth(ctx.settings.arrowLength) / 100;
    // Texts may lie on either side, so twice the wider of value and label, each with two line
    // heights, joins the gap.
    return std::int64_t(std::ceil(std::fabs(gap))) +
           2 * (std::max(value, label) + 2 * m.lineHeight) + 4;
}

} // namespace

CullMeasures MeasureForCulling(Canvas& canvas, const PaintContext& ctx, const QRect& area) {
    CullMeasures m;
    m.area = area;
    // The caller's font is restored at the end, so measuring leaves the canvas font unchanged.
    const CanvasFont previous = canvas.Font();
    // Straight text and turned text use fonts of slightly different heights.
    for (const CanvasFont& font :
         {ScaledLabelFont(ctx.settings, ctx.view), RotatedLabelFont(ctx.settings, ctx.view, 0)}) {
        canvas.SetFont(font);
        // Each character is measured alone, plus one pixel; the maxima over both fonts are kept.
        for (char16_t c = 0x20; c < 0x7F; ++c) {
            const QSize extent = canvas.TextExtent(QStringView(&c, 1));
            m.charWidth = std::max(m.charWidth, extent.width() + 1);
            m.lineHeight = std::max(m.lineHeight, extent.height() + 1);
        }
        const std::int32_t fixed = canvas.TextExtent(ctx.scale.einh).width() +
                                   std::max(canvas.TextExtent(GetMessageText(6)).width(),
                                            canvas.TextExtent(GetMessageText(12)).width());
        m.fixedWidth = std::max(m.fixedWidth, fixed);
    }
    canvas.SetFont(previous);
    // Wide scripts and symbols stay within two character heights.
    m.wideChar = std::max(m.charWidth, 2 * m.lineHeight);
    m.fixedWidth += 12 * m.charWidth; // blanks, brackets, degree signs, separators
    return m;
}

bool ReachesArea(Canvas& canvas, PaintContext& ctx, std::uint32_t i, const CullMeasures& m) {
    Telemente& e = ctx.document[i];
    const ViewTransform& view = ctx.view;
    const DrawingSettings& s = ctx.settings;
    // Pen, the widest control line, markers and the text outline.
    const std::int64_t near = std::max(ElementPenWidth(s, view), 3) + 10;
    Box box;
    std::int64_t margin = near;
    switch (e.typ) {
    case elText: {
        // The label font stays selected; SkipElement measures the text box in it.
        SelectScaledLabelFont(canvas, s, view);
        const QSize extent = canvas.TextExtent(TextView(e.name));
        box.Add(view, e.x1, e.y1);
        const CanvasPoint anchor = ToSurface(view, e.x1, e.y1);
        // Only the anchor goes through Add; the box then reaches the text width to its right and
        // its height above it.
        box.right = std::int64_t(anchor.x) + extent.width();
        box.top = std::int64_t(anchor.y) - extent.height();
        break;
    }
    case elRect:
    case elCircle:
    case elPolygon:
        ComputeElementValues(ctx.document, i, ctx.scale, ctx.calc);
        if (e.typ == elPolygon)
            AddVertices(box, view, e);
        else
            box.Add(view, e.x1, e.y1), box.Add(view, e.x2, e.y2);
        margin += TextReach(ctx, e, NumberChars(e.flaeche, s.decimalsOther), m);
        break;
    case elMassstab:
        // A hidden scale line draws nothing, and SkipElement leaves the canvas as it is for it.
        if (!s.showScaleLine)
            return false;
        [[fallthrough]];
    case elDimension: {
        ComputeElementValues(ctx.document, i, ctx.scale, ctx.calc);
        // The dimension line lies offset from the measured points, so both points and their offset
        // copies join the box.
        const TVertex offset = DimensionOffset(e);
        box.Add(view, e.x1, e.y1), box.Add(view, e.x2, e.y2);
        box.Add(view, static_cast<long double>(e.x1) + offset.x,
                static_cast<long double>(e.y1) + offset.y);
        box.Add(view, static_cast<long double>(e.x2) + offset.x,
                static_cast<long double>(e.y2) + offset.y);
        margin += ArrowReach(ctx, 100) + TextReach(ctx, e,
                                                   NumberChars(e.lang, s.decimalsLength) +
                                                       NumberChars(e.x4, s.decimalsLength),
                                                   m);
        break;
    }
    case elStrecke:
    case elAngle:
        ComputeElementValues(ctx.document, i, ctx.scale, ctx.calc);
        AddVertices(box, view, e);
        // Arrows grow with a zoom above 100; zoom 250 makes them 2.5 times as large.
        margin +=
            ArrowReach(ctx, view.zoom) + TextReach(ctx, e,
                                                   NumberChars(e.lang, s.decimalsOther) +
                                                       2 * NumberChars(e.winkel, s.decimalsOther) +
                                                       NumberChars(360 - e.winkel, s.decimalsOther),
                                                   m);
        break;
    case elLine:
    case elQuadCurve:
    case elCubicCurve:
        // A Bézier curve stays inside the hull of its control points, so the four points bound
        // lines and curves; only the pen margin is added.
        box.Add(view, e.x1, e.y1), box.Add(view, e.x2, e.y2);
        box.Add(view, e.x3, e.y3), box.Add(view, e.x4, e.y4);
        break;
    default:
        break;
    }
    // A closed element reaches back to the first point of the nearest element at or before it with
    // nr 0.
    if (e.closed) {
        box.Add(view, e.x2, e.y2);
        // A signed index lets the walk stop below 0; an unsigned one would wrap around.
        for (std::int64_t k = i; k >= 0; --k) {
            const Telemente& head = ctx.document[std::uint32_t(k)];
            if (head.nr == 0) {
                box.Add(view, head.x1, head.y1);
                break;
            }
        }
    }
    return box.Reaches(m.area, margin);
}

void SkipElement(Canvas& canvas, PaintContext& ctx, std::uint32_t i) {
    Telemente& e = ctx.document[i];
    const ViewTransform& view = ctx.view;
    const DrawingSettings& s = ctx.settings;
    switch (e.typ) {
    case elText: {
        // The text box hit testing uses, in the label font ReachesArea chose.
        const QSize extent = canvas.TextExtent(TextView(e.name));
        // The surface extent goes back to picture units: width 80 at zoom 200 puts x2 at x1 + 40.
        e.x2 = e.x1 + static_cast<double>(extent.width()) * 100 / view.zoom;
        e.y2 = e.y1 - static_cast<double>(extent.height()) * 100 / view.zoom;
        break;
    }
    case elRect:
    case elCircle:
        SelectElementPen(canvas, s, view);
        canvas.SetBrushStyle(BrushStyle::Solid);
        SelectScaledLabelFont(canvas, s, view);
        break;
    case elPolygon:
        SelectElementPen(canvas, s, view);
        SelectScaledLabelFont(canvas, s, view);
        break;
    case elMassstab:
        if (!s.showScaleLine)
            break;
        [[fallthrough]];
    case elDimension:
        canvas.SetPen(s.lineColor, 1);
        canvas.SetBrush(s.lineColor, BrushStyle::Clear);
        canvas.SetTextColor(s.labelFont.color);
        break;
    case elStrecke:
    case elAngle: {
        SelectElementPen(canvas, s, view);
        SelectScaledLabelFont(canvas, s, view);
        const std::uint32_t n = VertexCount(e);
        // Without two vertices there is no last segment, and the 1-pixel pen is not set.
        if (n < 2)
            break;
        // The drawing holds the last segment in points 1 and 2.
        e.x1 = VertexAt(e, n - 2).x, e.y1 = VertexAt(e, n - 2).y;
        e.x2 = VertexAt(e, n - 1).x, e.y2 = VertexAt(e, n - 1).y;
        canvas.SetPen(s.lineColor, 1);
        canvas.SetBrush(s.lineColor, BrushStyle::Clear);
        break;
    }
    case elLine:
    case elQuadCurve:
    case elCubicCurve:
        SelectElementPen(canvas, s, view);
        break;
    default:
        break;
    }
    // A closed element with an nr-0 head ends with the element pen, replacing any pen chosen
    // above.
    if (e.closed) {
        for (std::int64_t k = i; k >= 0; --k)
            if (ctx.document[std::uint32_t(k)].nr == 0) {
                SelectElementPen(canvas, s, view);
                break;
            }
    }
}
