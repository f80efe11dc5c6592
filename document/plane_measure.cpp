/*
 * Computes the element values of ComputeElementValues in a calibrated plane: points are mapped
 * through PlaneScale::Map or its transform toPlane, and lengths, areas and angles come from the
 * mapped points. Rectangles become mapped quadrilaterals measured by PolygonOutline, ellipses are
 * integrated numerically through EllipseOnPlane, and vertex lists and angles reuse the picture
 * definitions on mapped vertices. Each helper returns nothing once a needed point fails to map,
 * and ComputePlaneValues then stores kNoValue. ComputePlaneValues reads scale.plane unchecked, so
 * the scale must hold a plane.
 */
#include "plane_measure.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// What a value shows when its points have no place in the plane.
constexpr double kNoValue = 0;

// Start, cap and relative agreement of the ellipse integration; doubling from 64 reaches the cap
// after 12 steps.
constexpr int kFirstOutlinePoints = 64;
constexpr int kMostOutlinePoints = 1 << 18;
constexpr double kOutlineAgreement = 1e-13;

double Degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

double Finite(double value) {
    return std::isfinite(value) ? value : kNoValue;
}

// Empty when the element has no vertex list, so PlaneVertexTotals then gives zero totals.
std::span<const TVertex> VerticesOf(const Telemente& e) {
    if (!e.vert)
        return {};
    return {e.vert->data(), VertexCount(e)};
}

// Length and twice the signed area of a closed polygon.
PlaneOutline PolygonOutline(const std::vector<QPointF>& points) {
    PlaneOutline outline;
    double twice = 0;
    // The modulo joins the last point back to the first. Example: a unit square gives perimeter 4
    // and area 1.
    for (std::size_t k = 0; k < points.size(); ++k) {
        const QPointF a = points[k];
        const QPointF b = points[(k + 1) % points.size()];
        outline.perimeter += std::hypot(b.x() - a.x(), b.y() - a.y());
        twice += a.x() * b.y() - a.y() * b.x();
    }
    outline.area = std::fabs(twice) / 2;
    return outline;
}

// The mapped outline of an ellipse at one parameter: its speed |γ'(θ)| and
// the area integrand γx γy' − γy γx'. False beyond the vanishing line.
struct EllipseOnPlane {
    // Held by reference, so the transform must outlive this object; PlaneEllipse binds it to
    // plane.toPlane.
    const QTransform& t;
    double cx, cy, rx, ry;

    bool At(double theta, double& speed, double& sweep) const {
        const double s = std::sin(theta), c = std::cos(theta);
        // Outline point and its derivative with respect to θ.
        const double x = cx + rx * s, y = cy + ry * c;
        const double dx = rx * c, dy = -ry * s;
        // Homogeneous mapping in QTransform's row-vector form: m31 and m32 translate, m13, m23 and
        // m33 give the weight W.
        const double X = t.m11() * x + t.m21() * y + t.m31();
        const double Y = t.m12() * x + t.m22() * y + t.m32();
        const double W = t.m13() * x + t.m23() * y + t.m33();
        // W ≤ 0 puts the point on or beyond the vanishing line; the negated test also rejects NaN.
        if (!(W > 0))
            return false;
        const double dX = t.m11() * dx + t.m21() * dy;
        const double dY = t.m12() * dx + t.m22() * dy;
        const double dW = t.m13() * dx + t.m23() * dy;
        const double u = X / W, v = Y / W;
        // Quotient rule: d(X/W) = (dX·W − X·dW)/W².
        const double du = (dX * W - X * dW) / (W * W);
        const double dv = (dY * W - Y * dW) / (W * W);
        speed = std::hypot(du, dv);
        // Twice the rate of area, since area = ½∮(u dv − v du).
        sweep = u * dv - v * du;
        return std::isfinite(speed) && std::isfinite(sweep);
    }
};

} // namespace

void SetPlaneScale(Scale& scale, const PlaneScale& plane) {
    const PlainEquivalent plain = EquivalentPlainScale(plane);
    scale.plane = plane;
    scale.mas1 = plain.pixels;
    scale.mas2 = plain.units;
}

std::optional<VertexTotals> PlaneVertexTotals(const PlaneScale& plane,
                                              std::span<const TVertex> vertices) {
    VertexTotals totals;
    // Fewer than two vertices give zero totals, not nothing; only a failed mapping gives nothing.
    if (vertices.size() < 2)
        return totals;
    std::vector<QPointF> mapped;
    mapped.reserve(vertices.size());
    for (const TVertex& v : vertices) {
        const std::optional<QPointF> p = plane.Map(v.x, v.y);
        if (!p)
            return std::nullopt;
        mapped.push_back(*p);
    }
    // The reference corner is the lowest mapped corner, matching CalcMeasure's definition in plane
    // coordinates, without its 32-bit rounding.
    double minx = mapped[0].x(), miny = mapped[0].y();
    for (const QPointF& p : mapped) {
        minx = std::min(minx, p.x());
        miny = std::min(miny, p.y());
    }
    double s = 0, a = 0;
    for (std::size_t k = 1; k < mapped.size(); ++k) {
        const QPointF from = mapped[k - 1], to = mapped[k];
        s += std::hypot(from.x() - to.x(), from.y() - to.y());
        a = (from.x() - minx) * (to.y() - miny) + a - (to.x() - minx) * (from.y() - miny);
    }
    totals.calcabst = s;
    totals.calcsum = std::fabs(a * 0.5);
    return totals;
}

std::optional<PlaneOutline> PlaneRectangle(const PlaneScale& plane, double x1, double y1, double x2,
                                           double y2) {
    std::vector<QPointF> mapped;
    // Corners in order around the box, so PolygonOutline's closing edge runs from (x1, y2) back to
    // (x1, y1).
    for (const auto& [x, y] : {std::pair{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}) {
        const std::optional<QPointF> p = plane.Map(x, y);
        if (!p)
            return std::nullopt;
        mapped.push_back(*p);
    }
    return PolygonOutline(mapped);
}

std::optional<PlaneOutline> PlaneEllipse(const PlaneScale& plane, double x1, double y1, double x2,
                                         double y2) {
    // Radii keep their sign when x2 < x1 or y2 < y1; that only reverses the direction of travel,
    // which the fabs of the area absorbs.
    const EllipseOnPlane outline{plane.toPlane, x1 + (x2 - x1) / 2, y1 + (y2 - y1) / 2,
                                 (x2 - x1) / 2, (y2 - y1) / 2};
    // Both radii 0 is a single point: zero perimeter and area without mapping.
    if (outline.rx == 0 && outline.ry == 0)
        return PlaneOutline{};
    // Sums over the points so far; each doubling adds the points halfway.
    double speeds = 0, sweeps = 0;
    // Samples n points at (k + offset)·2π/n into speeds and sweeps, stopping with false at the
    // first point beyond the vanishing line.
    const auto add = [&](int n, double offset) {
        for (int k = 0; k < n; ++k) {
            double speed = 0, sweep = 0;
            if (!outline.At((k + offset) * 2 * std::numbers::pi / n, speed, sweep))
                return false;
            speeds += speed;
            sweeps += sweep;
        }
        return true;
    };
    int n = kFirstOutlinePoints;
    if (!add(n, 0))
        return std::nullopt;
    // Periodic trapezoid rule: perimeter = (2π/n)·Σ speed, area = ½·(2π/n)·|Σ sweep|. Example: a
    // unit circle under the identity has speed 1 and sweep −1 everywhere, giving 2π and π.
    PlaneOutline last{speeds * 2 * std::numbers::pi / n, std::fabs(sweeps * std::numbers::pi / n)};
    while (n < kMostOutlinePoints) {
        // Offset 0.5 adds the midpoints between the current n points, so the sums then cover 2n
        // equally spaced points without recomputing the old ones.
        if (!add(n, 0.5))
            return std::nullopt;
        n *= 2;
        const PlaneOutline next{speeds * 2 * std::numbers::pi / n,
                                std::fabs(sweeps * std::numbers::pi / n)};
        const double tolerance = kOutlineAgreement * next.perimeter;
        // The area agreement is scaled by the perimeter once more, since area has squared units.
        const bool settled = std::fabs(next.perimeter - last.perimeter) <= tolerance &&
                             std::fabs(next.area - last.area) <= tolerance * next.perimeter;
        last = next;
        // Reaching the cap unsettled returns the result for 2^18 points.
        if (settled)
            break;
    }
    return last;
}

std::optional<double> PlaneAngle(const PlaneScale& plane, const TVertex& p0, const TVertex& p1,
                                 const TVertex& p2) {
    const std::optional<QPointF> a = plane.Map(p0.x, p0.y);
    const std::optional<QPointF> apex = plane.Map(p1.x, p1.y);
    const std::optional<QPointF> b = plane.Map(p2.x, p2.y);
    if (!a || !apex || !b)
        return std::nullopt;
    const QPointF l1 = *a - *apex, l2 = *b - *apex;
    // A leg of zero length has no direction, so the angle is 0.
    if ((l1.x() == 0 && l1.y() == 0) || (l2.x() == 0 && l2.y() == 0))
        return 0.0;
    const double cross = l1.x() * l2.y() - l1.y() * l2.x();
    const double dot = l1.x() * l2.x() + l1.y() * l2.y();
    // atan2 of |cross| and dot gives 0 … 180 without the clamping that arccos needs.
    return Degrees(std::atan2(std::fabs(cross), dot));
}

void ComputePlaneValues(TDocument& document, std::uint32_t i, const Scale& scale,
                        VertexTotals& calc) {
    const PlaneScale& plane = *scale.plane;
    Telemente& e = document[i];
    switch (e.typ) {
    case elRect:
    case elCircle: {
        const std::optional<PlaneOutline> outline =
            e.typ == elRect ? PlaneRectangle(plane, e.x1, e.y1, e.x2, e.y2)
                            : PlaneEllipse(plane, e.x1, e.y1, e.x2, e.y2);
        // An outline that fails to map leaves both values at kNoValue.
        e.lang = outline ? Finite(outline->perimeter) : kNoValue;
        e.flaeche = outline ? Finite(outline->area) : kNoValue;
        e.winkel = 0;
        break;
    }
    case elDimension:
    case elMassstab: {
        e.flaeche = 0;
        const std::optional<QPointF> from = plane.Map(e.x1, e.y1);
        const std::optional<QPointF> to = plane.Map(e.x2, e.y2);
        if (!from || !to) {
            e.lang = e.winkel = kNoValue;
            break;
        }
        const QPointF d = *to - *from;
        const double lang = std::hypot(d.x(), d.y());
        // The plane length is then corrected by the element's inclination in x4, as in the plain
        // case.
        e.lang = Finite(InclinedLength(lang, e.x4));
        e.winkel = Finite(Degrees(std::atan2(d.y(), d.x())));
        break;
    }
    case elAngle:
    case elPolygon:
    case elStrecke: {
        // The picture totals still go to calc; lang and flaeche come from the mapped vertices
        // instead.
        calc = CalcMeasure(document, i);
        Telemente& element = document[i];
        const std::optional<VertexTotals> totals = PlaneVertexTotals(plane, VerticesOf(element));
        element.lang = totals ? Finite(totals->calcabst) : kNoValue;
        element.flaeche = totals ? Finite(totals->calcsum) : kNoValue;
        if (element.typ != elAngle) {
            element.winkel = 0;
        } else if (VertexCount(element) == 3) {
            ComputeAngle(element); // the legs the drawing uses, in the picture
            // ComputeAngle's picture opening in winkel is replaced by the opening in the plane, 0
            // when any of the three points fails to map; angles with other than three vertices
            // keep their previous winkel.
            element.winkel = Finite(
                PlaneAngle(plane, VertexAt(element, 0), VertexAt(element, 1), VertexAt(element, 2))
                    .value_or(kNoValue));
        }
        break;
    }
    default:
        break;
    }
}
