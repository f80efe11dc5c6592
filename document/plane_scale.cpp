/*
 * Checks four picture points as a convex quadrilateral that turns clockwise on the screen, and
 * builds from them the projective transform onto a width × height rectangle. SortCorners puts
 * freely clicked points into corner order, and CheckQuad judges points already in order.
 * MakePlaneScale runs CheckQuad, asks QTransform::quadToQuad for the transform, flips its sign so
 * the weight is positive, and requires every corner to map. WithCorner rebuilds through
 * MakePlaneScale. Map divides by Weight and gives nothing where the weight is not positive.
 * EquivalentPlainScale and QuadProblemText derive a scale and a message from the results.
 */
#include "plane_scale.h"

#include "i18n/translateunit.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Corners closer than this (picture pixels) count as one.
constexpr double kLeastSide = 1.0;
// sin 1°: a corner angle below 1° or above 179° leaves the plane undetermined.
constexpr double kLeastSine = 0.017452406437283512;

// The z part of the 2D cross product. It is positive when b points clockwise from a on a y-down
// screen: right (1,0) then down (0,1) gives 1.
double Cross(QPointF a, QPointF b) {
    return a.x() * b.y() - a.y() * b.x();
}

double Length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

// Checks all six pairs. The negated >= also treats a NaN distance as too close, so a NaN
// coordinate never passes.
bool TooClose(const std::array<QPointF, 4>& c) {
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t k = i + 1; k < 4; ++k)
            if (!(Length(c[k] - c[i]) >= kLeastSide))
                return true;
    return false;
}

// Sine of the turn at each corner, positive when the outline turns clockwise
// on the screen (y downwards).
std::array<double, 4> TurnSines(const std::array<QPointF, 4>& c) {
    std::array<double, 4> sines{};
    for (std::size_t k = 0; k < 4; ++k) {
        const QPointF in = c[k] - c[(k + 3) % 4];
        const QPointF out = c[(k + 1) % 4] - c[k];
        // The sine of the angle between the incoming and outgoing side. Neither length is zero,
        // because both callers run TooClose first. For the square (0,0),(1,0),(1,1),(0,1), corner
        // 1 has in (1,0) and out (0,1), which gives 1.
        sines[k] = Cross(in, out) / (Length(in) * Length(out));
    }
    return sines;
}

bool AnyFlat(const std::array<double, 4>& sines) {
    // The negated >= counts a NaN sine as flat.
    return std::any_of(sines.begin(), sines.end(),
                       [](double s) { return !(std::fabs(s) >= kLeastSine); });
}

// Whether segments ab and cd cross at a point inside both.
bool Cross(QPointF a, QPointF b, QPointF c, QPointF d) {
    const double d1 = Cross(b - a, c - a);
    const double d2 = Cross(b - a, d - a);
    const double d3 = Cross(d - c, a - c);
    const double d4 = Cross(d - c, b - c);
    // The strict < 0 means segments that only touch at an end, or lie on one line, do not count as
    // crossing.
    return d1 * d2 < 0 && d3 * d4 < 0;
}

} // namespace

double PlaneScale::Weight(double x, double y) const {
    // Qt maps a row vector, so the weight comes from the third column: m13, m23 and m33.
    return toPlane.m13() * x + toPlane.m23() * y + toPlane.m33();
}

std::optional<QPointF> PlaneScale::Map(double x, double y) const {
    const double w = Weight(x, y);
    // The negated > also rejects a NaN weight, not only zero and negative ones.
    if (!(w > 0))
        return std::nullopt;
    const double px = (toPlane.m11() * x + toPlane.m21() * y + toPlane.m31()) / w;
    const double py = (toPlane.m12() * x + toPlane.m22() * y + toPlane.m32()) / w;
    // A tiny positive weight can still overflow the division.
    if (!std::isfinite(px) || !std::isfinite(py))
        return std::nullopt;
    return QPointF(px, py);
}

QuadProblem SortCorners(const std::array<QPointF, 4>& points, std::array<QPointF, 4>& sorted) {
    if (TooClose(points))
        return QuadProblem::TooClose;
    const QPointF centre = (points[0] + points[1] + points[2] + points[3]) / 4;
    std::array<QPointF, 4> around = points;
    // Ascending angle turns clockwise on the screen, where y grows downwards.
    std::sort(around.begin(), around.end(), [centre](QPointF a, QPointF b) {
        return std::atan2(a.y() - centre.y(), a.x() - centre.x()) <
               std::atan2(b.y() - centre.y(), b.x() - centre.x());
    });
    const std::array<double, 4> sines = TurnSines(around);
    if (AnyFlat(sines))
        return QuadProblem::Collinear;
    // Around their centre, four points not in convex position turn back at
    // the one inside the others' triangle.
    if (std::any_of(sines.begin(), sines.end(), [](double s) { return s < 0; }))
        return QuadProblem::NotConvex;
    // Picks the least x + y, and breaks ties by the smaller y. For the diamond
    // (5,0),(10,5),(5,10),(0,5), (5,0) and (0,5) both sum to 5, and (5,0) wins.
    std::size_t first = 0;
    for (std::size_t k = 1; k < 4; ++k) {
        const double sum = around[k].x() + around[k].y();
        const double best = around[first].x() + around[first].y();
        if (sum < best || (sum == best && around[k].y() < around[first].y()))
            first = k;
    }
    // Rotating, rather than re-sorting, keeps the clockwise order.
    for (std::size_t k = 0; k < 4; ++k)
        sorted[k] = around[(first + k) % 4];
    return QuadProblem::None;
}

QuadProblem CheckQuad(const std::array<QPointF, 4>& c) {
    if (TooClose(c))
        return QuadProblem::TooClose;
    const std::array<double, 4> sines = TurnSines(c);
    if (AnyFlat(sines))
        return QuadProblem::Collinear;
    // Positive sines at all four corners mean convex and clockwise.
    if (std::all_of(sines.begin(), sines.end(), [](double s) { return s > 0; }))
        return QuadProblem::None;
    // Opposite sides crossing, 0–1 with 2–3 or 1–2 with 3–0, is a bow-tie.
    if (Cross(c[0], c[1], c[2], c[3]) || Cross(c[1], c[2], c[3], c[0]))
        return QuadProblem::SelfCrossing;
    // Turning the other way round everywhere is the mirrored order.
    if (std::all_of(sines.begin(), sines.end(), [](double s) { return s < 0; }))
        return QuadProblem::SelfCrossing;
    // Mixed signs without a crossing leave one reflex corner.
    return QuadProblem::NotConvex;
}

std::optional<PlaneScale> MakePlaneScale(const std::array<QPointF, 4>& corners, double width,
                                         double height) {
    // The negated > rejects NaN and values at or below zero. isfinite rejects infinity.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return std::nullopt;
    for (const QPointF& c : corners)
        if (!std::isfinite(c.x()) || !std::isfinite(c.y()))
            return std::nullopt;
    // Checking first keeps degenerate quadrilaterals away from quadToQuad.
    if (CheckQuad(corners) != QuadProblem::None)
        return std::nullopt;
    // Corner k maps to rectangle corner k, so corner 0 becomes the origin and y runs downwards as
    // on the picture.
    const QPolygonF picture({corners[0], corners[1], corners[2], corners[3]});
    const QPolygonF rectangle(
        {QPointF(0, 0), QPointF(width, 0), QPointF(width, height), QPointF(0, height)});
    PlaneScale plane;
    // quadToQuad reports false when no transform exists.
    if (!QTransform::quadToQuad(picture, rectangle, plane.toPlane))
        return std::nullopt;
    plane.corners = corners;
    plane.width = width;
    plane.height = height;
    // A transform and its negative map alike; the one kept weighs the
    // calibrated corners positively.
    if (plane.Weight(corners[0].x(), corners[0].y()) < 0) {
        const QTransform& t = plane.toPlane;
        plane.toPlane = QTransform(-t.m11(), -t.m12(), -t.m13(), -t.m21(), -t.m22(), -t.m23(),
                                   -t.m31(), -t.m32(), -t.m33());
    }
    // All four corners must have a positive, finite image. Corners that lie on both sides of the
    // vanishing line therefore give no calibration.
    for (const QPointF& c : corners)
        if (!plane.Map(c.x(), c.y()))
            return std::nullopt;
    return plane;
}

std::optional<PlaneScale> WithCorner(const PlaneScale& plane, int corner, QPointF at) {
    // The range is checked before corner is used as an index.
    if (corner < 0 || corner > 3)
        return std::nullopt;
    std::array<QPointF, 4> corners = plane.corners;
    corners[static_cast<std::size_t>(corner)] = at;
    // Revalidates the moved corners. The given plane stays unchanged.
    return MakePlaneScale(corners, plane.width, plane.height);
}

PlainEquivalent EquivalentPlainScale(const PlaneScale& plane) {
    const auto& c = plane.corners;
    // Shoelace formula for twice the signed area. A 10 × 10 square gives 200, an area of 100 and
    // 10 pixels. A 2 × 8 rectangle gives 4 units.
    double twice = 0;
    for (std::size_t k = 0; k < 4; ++k)
        twice += Cross(c[k], c[(k + 1) % 4]);
    return {std::sqrt(std::fabs(twice) / 2), std::sqrt(plane.width * plane.height)};
}

QString QuadProblemText(QuadProblem problem) {
    // The switch handles each enumerator. None returns early, without the instruction.
    const char* text = nullptr;
    switch (problem) {
    case QuadProblem::None:
        return QString();
    case QuadProblem::TooClose:
        text = "Zwei der vier Ecken liegen weniger als einen Pixel auseinander.";
        break;
    case QuadProblem::Collinear:
        text = "Drei der vier Ecken liegen (fast) auf einer Linie; daraus lässt sich keine Ebene "
               "bestimmen.";
        break;
    case QuadProblem::NotConvex:
        text = "Die vier Punkte bilden kein konvexes Viereck: ein Punkt liegt innerhalb des "
               "Dreiecks der anderen drei.";
        break;
    case QuadProblem::SelfCrossing:
        text = "Die Seiten des Vierecks würden sich kreuzen.";
        break;
    }
    // The problem and the instruction are translated separately and joined by a space.
    return TranslateText(QString::fromUtf8(text)) + QLatin1Char(' ') +
           TranslateText(
               QStringLiteral("Klicken Sie die vier Ecken eines Rechtecks bekannter Größe an."));
}
