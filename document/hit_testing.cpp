/*
 * Decides what a pointer press at surface position X, Y lands on. PickAtPress first catches
 * handles of selected elements and, failing that, clears the selection and selects the first
 * element in list order whose outline lies under the pointer. Outline tests map picture points to
 * the surface through the ViewTransform, round them to 32-bit floats and test each segment with
 * ClickOnline. VertexChainHit and CatchHandles write into the element they test, so OutlineHit and
 * PickAtPress change the document, while HandleUnderPointer works on copies.
 */
#include "hit_testing.h"

#include "core/owned_text.h"
#include "measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The distance linienabstand reports when LineDistance yields nothing.
constexpr float kFaultDistance = 1000;
// Half-width in surface pixels of the band around a segment that counts as a hit.
constexpr float kOutlineTolerance = 5;
// The ellipse outline is tested as this many straight chords.
constexpr int kEllipseChords = 50;

// The signed distance as linienabstand computes it, or nothing when the line
// is undefined (A = B) or a step overflows or leaves the numbers. Every stored
// step is rounded to 32 bits; the expressions between them are evaluated wide.
std::optional<float> LineDistance(float ax, float ay, float bx, float by, float px, float py) {
    // n is AB turned by a right angle, and the result is the dot product of P − A with n over its
    // length. For A (0,0), B (10,0), P (3,4): n = (0,10), l = 10, along = 0, across = 4, distance
    // 4.
    const float nx = ay - by;
    const float ny = bx - ax;
    const float l = static_cast<float>(
        std::sqrt(static_cast<long double>(nx) * nx + static_cast<long double>(ny) * ny));
    // A = B gives l = 0, which leaves no direction to measure across.
    if (!std::isfinite(nx) || !std::isfinite(ny) || !std::isfinite(l) || l == 0)
        return std::nullopt;
    const float along = static_cast<float>((static_cast<long double>(px) - ax) * nx / l);
    const float across = static_cast<float>((static_cast<long double>(py) - ay) * ny / l);
    const float distance = along + across;
    if (!std::isfinite(along) || !std::isfinite(across) || !std::isfinite(distance))
        return std::nullopt;
    return distance;
}

// The squares are formed in long double, so large float coordinates do not overflow before the
// root.
long double WideDistance(float ax, float ay, float bx, float by) {
    const long double dx = static_cast<long double>(bx) - ax;
    const long double dy = static_cast<long double>(by) - ay;
    return std::sqrt(dx * dx + dy * dy);
}

// A picture point on the surface as the outline tests see it: rounded like
// the drawing, then taken to 32 bits.
struct SurfacePoint {
    float x;
    float y;
};

SurfacePoint OnSurface(const ViewTransform& view, long double x, long double y) {
    return {static_cast<float>(view.ToSurfaceX(x)), static_cast<float>(view.ToSurfaceY(y))};
}

// Every outline test goes through here with the same tolerance.
bool SegmentHit(SurfacePoint a, SurfacePoint b, std::int32_t X, std::int32_t Y) {
    return ClickOnline(kOutlineTolerance, a.x, a.y, b.x, b.y, static_cast<float>(X),
                       static_cast<float>(Y));
}

// The four edges of the axis-aligned rectangle with opposite corners at points 1 and 2: top,
// bottom, left, right.
bool RectangleHit(const Telemente& e, const ViewTransform& view, std::int32_t X, std::int32_t Y) {
    const SurfacePoint p1 = OnSurface(view, e.x1, e.y1);
    const SurfacePoint p2 = OnSurface(view, e.x2, e.y2);
    return SegmentHit(p1, {p2.x, p1.y}, X, Y) || SegmentHit({p1.x, p2.y}, p2, X, Y) ||
           SegmentHit(p1, {p1.x, p2.y}, X, Y) || SegmentHit({p2.x, p1.y}, p2, X, Y);
}

bool EllipseHit(const Telemente& e, const ViewTransform& view, std::int32_t X, std::int32_t Y) {
    // Every chord lies in the box, and the band ClickOnline accepts reaches
    // at most tol × √2 beyond a segment's box (plus a pixel of rounding), so a
    // pointer farther from the box misses all 50 chords.
    constexpr float reach = kOutlineTolerance * 2;
    const SurfacePoint c1 = OnSurface(view, e.x1, e.y1);
    const SurfacePoint c2 = OnSurface(view, e.x2, e.y2);
    if (!InBox(X, Y, std::min(c1.x, c2.x) - reach, std::min(c1.y, c2.y) - reach,
               std::max(c1.x, c2.x) + reach, std::max(c1.y, c2.y) + reach))
        return false;

    // Centre and semi-axes keep their signs; the full sweep of theta covers the same ellipse
    // whatever corner order points 1 and 2 have.
    const double cx = e.x1 + (e.x2 - e.x1) / 2;
    const double cy = e.y1 + (e.y2 - e.y1) / 2;
    const double rx = (e.x2 - e.x1) / 2;
    const double ry = (e.y2 - e.y1) / 2;
    SurfacePoint previous{};
    // k runs 0 to 50, giving 51 points; the last equals the first, so the 50th chord closes the
    // outline.
    for (int k = 0; k <= kEllipseChords; ++k) {
        const double theta = k * 2 * std::numbers::pi / kEllipseChords;
        const SurfacePoint q =
            OnSurface(view, std::sin(theta) * rx + cx, std::cos(theta) * ry + cy);
        if (k > 0 && SegmentHit(previous, q, X, Y))
            return true;
        previous = q;
    }
    return false;
}

// Coinciding points 1 and 2 are rejected before DimensionOffset divides by their distance. The
// offset line t1–t2 is tested, then the two extension lines joining each point to it.
bool DimensionHit(const Telemente& e, const ViewTransform& view, std::int32_t X, std::int32_t Y) {
    if (e.x1 == e.x2 && e.y1 == e.y2)
        return false;
    const TVertex o = DimensionOffset(e);
    const SurfacePoint p1 = OnSurface(view, e.x1, e.y1);
    const SurfacePoint p2 = OnSurface(view, e.x2, e.y2);
    const SurfacePoint t1 =
        OnSurface(view, static_cast<long double>(e.x1) + o.x, static_cast<long double>(e.y1) + o.y);
    const SurfacePoint t2 =
        OnSurface(view, static_cast<long double>(e.x2) + o.x, static_cast<long double>(e.y2) + o.y);
    return SegmentHit(t1, t2, X, Y) || SegmentHit(p1, t1, X, Y) || SegmentHit(p2, t2, X, Y);
}

// Tests the segments between consecutive vertices, first to last, writing the
// ends of each into points 1 and 2 before it is tested.
bool VertexChainHit(Telemente& e, const ViewTransform& view, std::int32_t X, std::int32_t Y) {
    // Fewer than two vertices give no segment to hit.
    const std::uint32_t n = VertexCount(e);
    if (n < 2)
        return false;
    SurfacePoint previous = OnSurface(view, VertexAt(e, 0).x, VertexAt(e, 0).y);
    for (std::uint32_t k = 1; k < n; ++k) {
        const TVertex& a = VertexAt(e, k - 1);
        const TVertex& b = VertexAt(e, k);
        // After a hit, points 1 and 2 hold the segment that was hit; after a miss, the last
        // segment.
        e.x1 = a.x, e.y1 = a.y, e.x2 = b.x, e.y2 = b.y;
        const SurfacePoint next = OnSurface(view, b.x, b.y);
        if (SegmentHit(previous, next, X, Y))
            return true;
        previous = next;
    }
    return false;
}

// Without a measure there is no box, so text is never hit. The anchor is the box's bottom-left
// corner; on the surface y grows downwards, so the box spans sy − height to sy.
bool TextHit(const Telemente& e, const ViewTransform& view, std::int32_t X, std::int32_t Y,
             const LabelMeasure& measure) {
    if (!measure)
        return false;
    // The box grows right and up from its anchor: a pointer left of it or
    // below it misses without the text being measured.
    const std::int32_t sx = view.ToSurfaceX(e.x1);
    const std::int32_t sy = view.ToSurfaceY(e.y1);
    if (X < sx || Y > sy)
        return false;
    const QSize extent = measure(TextView(e.name));
    return InBox(X, Y, sx, static_cast<double>(sy) - extent.height(),
                 static_cast<double>(sx) + extent.width(), sy);
}

// The view offset is removed here; clickonpunkt applies the zoom to the picture point.
bool OnPoint(const ViewTransform& view, std::int32_t X, std::int32_t Y, double x, double y) {
    return clickonpunkt(static_cast<double>(X) - view.offx, static_cast<double>(Y) - view.offy, x,
                        y, view.zoom);
}

// Catches the handles of one selected element under the pointer; true when
// any was caught.
bool CatchHandles(Telemente& e, const ViewTransform& view, std::int32_t X, std::int32_t Y) {
    // Fixed-point kinds catch points 1 and 2, dimension kinds also point 3, and vertex kinds their
    // vertices. Each catch sets a drag mark and keeps the point's position in the origin fields.
    // Among several vertices under the pointer, the last one ends up in dragvertnr and ox1, oy1.
    bool caught = false;
    const bool fixedPoints = e.typ == elRect || e.typ == elCircle || e.typ == elText ||
                             e.typ == elDimension || e.typ == elMassstab;
    if (fixedPoints) {
        if (OnPoint(view, X, Y, e.x1, e.y1)) {
            e.dragit1 = true;
            e.ox1 = e.x1, e.oy1 = e.y1;
            caught = true;
        }
        if (OnPoint(view, X, Y, e.x2, e.y2)) {
            e.dragit2 = true;
            e.ox2 = e.x2, e.oy2 = e.y2;
            caught = true;
        }
    }
    if ((e.typ == elDimension || e.typ == elMassstab) && OnPoint(view, X, Y, e.x3, e.y3)) {
        e.dragit3 = true;
        e.ox3 = e.x3, e.oy3 = e.y3;
        caught = true;
    }
    if (e.typ == elAngle || e.typ == elPolygon || e.typ == elStrecke) {
        const std::uint32_t n = VertexCount(e);
        for (std::uint32_t k = 0; k < n; ++k) {
            const TVertex& v = VertexAt(e, k);
            if (OnPoint(view, X, Y, v.x, v.y)) {
                e.dragvert = true;
                e.dragvertnr = static_cast<std::int32_t>(k);
                e.ox1 = v.x, e.oy1 = v.y;
                caught = true;
            }
        }
    }
    return caught;
}

} // namespace

// zoom is a percentage: at 200 the picture point (10,10) lands on (20,20). The point is hit within
// ±3 on each axis, edges included, which is a 7 × 7 square.
bool clickonpunkt(double dx, double dy, double x, double y, std::int32_t zoom) {
    const long double sx = static_cast<long double>(zoom) * x / 100;
    const long double sy = static_cast<long double>(zoom) * y / 100;
    return sx - 3 <= dx && dx <= sx + 3 && sy - 3 <= dy && dy <= sy + 3;
}

float linienabstand(float ax, float ay, float bx, float by, float px, float py) {
    return LineDistance(ax, ay, bx, by, px, py).value_or(kFaultDistance);
}

// The pointer must lie within tol of the line and within length + tol of both ends, which limits
// the band at the segment's ends. For A (0,0), B (10,0), tol 5: P (14,1) has fromA ≈ 14.04 ≤ 15
// and hits; P (16,1) has fromA ≈ 16.03 and misses. The negated comparison also rejects a NaN
// distance.
bool ClickOnline(float tol, float ax, float ay, float bx, float by, float px, float py) {
    const std::optional<float> distance = LineDistance(ax, ay, bx, by, px, py);
    if (!distance || !(std::fabs(*distance) < tol))
        return false;
    const float reach = static_cast<float>(WideDistance(ax, ay, bx, by) + tol);
    const float fromA = static_cast<float>(WideDistance(ax, ay, px, py));
    const float fromB = static_cast<float>(WideDistance(bx, by, px, py));
    if (!std::isfinite(reach) || !std::isfinite(fromA) || !std::isfinite(fromB))
        return false;
    return fromA <= reach && fromB <= reach;
}

// The corners may come in either order; all edges are inside.
bool InBox(double x, double y, double x1, double y1, double x2, double y2) {
    return std::min(x1, x2) <= x && x <= std::max(x1, x2) && std::min(y1, y2) <= y &&
           y <= std::max(y1, y2);
}

void unselectall(TDocument& document) {
    for (std::uint32_t i = 0; i < document.count(); ++i)
        document[i].selected = false;
}

// Returns the first of points 1 to 4, checked for every element whatever its kind, that lies under
// the pointer, in list order.
std::optional<TVertex> fangpunkt(const TDocument& document, const ViewTransform& view,
                                 std::int32_t X, std::int32_t Y) {
    for (std::uint32_t i = 0; i < document.count(); ++i) {
        const Telemente& e = document[i];
        for (const TVertex p :
             {TVertex{e.x1, e.y1}, TVertex{e.x2, e.y2}, TVertex{e.x3, e.y3}, TVertex{e.x4, e.y4}}) {
            if (OnPoint(view, X, Y, p.x, p.y))
                return p;
        }
    }
    return std::nullopt;
}

TVertex DimensionOffset(const Telemente& e) {
    const double length = DimensionLength(e);
    const double nx = (e.y1 - e.y2) / length;
    const double ny = (e.x2 - e.x1) / length;
    const double r =
        linienabstand(static_cast<float>(e.x1), static_cast<float>(e.y1), static_cast<float>(e.x2),
                      static_cast<float>(e.y2), static_cast<float>(e.x3), static_cast<float>(e.y3));
    return {r * nx, r * ny};
}

// The document is taken mutably because vertex chains write points 1 and 2. Line and curve kinds
// fall to the default and are never hit here.
bool OutlineHit(TDocument& document, std::uint32_t index, const ViewTransform& view, std::int32_t X,
                std::int32_t Y, const LabelMeasure& measure) {
    Telemente& e = document[index];
    switch (e.typ) {
    case elRect:
        return RectangleHit(e, view, X, Y);
    case elCircle:
        return EllipseHit(e, view, X, Y);
    case elDimension:
    case elMassstab:
        return DimensionHit(e, view, X, Y);
    case elAngle:
    case elPolygon:
    case elStrecke:
        return VertexChainHit(e, view, X, Y);
    case elText:
        return TextHit(e, view, X, Y, measure);
    default:
        return false;
    }
}

bool HandleUnderPointer(const TDocument& document, const ViewTransform& view, std::int32_t X,
                        std::int32_t Y) {
    for (std::uint32_t i = 0; i < document.count(); ++i) {
        // A shallow copy takes the marks a catch would leave.
        Telemente probe = document[i];
        if (probe.selected && CatchHandles(probe, view, X, Y))
            return true;
    }
    return false;
}

bool PickAtPress(TDocument& document, const ViewTransform& view, std::int32_t X, std::int32_t Y,
                 const LabelMeasure& measure, PointerPick& pick) {
    // dragx, dragy keep the press position in picture coordinates. The move fields are set only on
    // an outline hit and are otherwise left as they were.
    pick.dragpoint = false;
    pick.dragx = view.ToPictureX(X);
    pick.dragy = view.ToPictureY(Y);

    // Every handle under the pointer of every selected element is caught, so
    // coinciding handles move together.
    for (std::uint32_t i = 0; i < document.count(); ++i) {
        Telemente& e = document[i];
        // Drag marks are cleared on every element, selected or not, so no stale mark survives into
        // the new drag.
        e.dragvert = e.dragit1 = e.dragit2 = e.dragit3 = e.dragit4 = false;
        if (e.selected && CatchHandles(e, view, X, Y))
            pick.dragpoint = true;
    }
    // false tells the caller that a handle drag begins; the selection is kept.
    if (pick.dragpoint)
        return false;

    // The selection is cleared even when the press hits nothing.
    unselectall(document);
    for (std::uint32_t i = 0; i < document.count(); ++i) {
        if (OutlineHit(document, i, view, X, Y, measure)) {
            document[i].selected = true;
            pick.inmove = true;
            pick.movex = X;
            pick.movey = Y;
            pick.moveobj = static_cast<std::int32_t>(i);
            break;
        }
    }
    return true;
}
