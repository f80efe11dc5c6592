#pragma once

#include <QPointF>
#include <QString>
#include <QTransform>

#include <array>
#include <optional>

// A plane calibrated on the picture of a rectangle of known size that lies in
// it (a window, a tile, a door): the projective transform of the four
// clicked corners onto that rectangle. Every point of the plane can then be
// measured in real units, however foreshortened the picture shows it.
//
// Corners are picture pixels in the order top-left, top-right, bottom-right,
// bottom-left of the rectangle, clockwise on the screen; the side from the
// first to the second corner is the width, from the first to the fourth the
// height. The plane has its origin at the first corner and, like the picture,
// y downwards, so that a top-down view of it is not mirrored.
struct PlaneScale {
    std::array<QPointF, 4> corners;
    double width = 0;  // real length of the side corner 0 – corner 1
    double height = 0; // of the side corner 0 – corner 3
    // Picture to plane; its homogeneous weight is positive at the corners,
    // so a point lies in front of the vanishing line when it is positive.
    QTransform toPlane;

    // The plane point of a picture point; nothing when the point lies on or
    // beyond the vanishing line, where the plane has no point for it.
    std::optional<QPointF> Map(double x, double y) const;
    // The homogeneous weight of a picture point (positive in front).
    double Weight(double x, double y) const;

    friend bool operator==(const PlaneScale& a, const PlaneScale& b) {
        return a.corners == b.corners && a.width == b.width && a.height == b.height;
    }
};

// Why four points make no calibration.
enum class QuadProblem {
    None,
    TooClose,     // two corners less than a pixel apart
    Collinear,    // three corners on a line, or nearly (an angle under 1°)
    NotConvex,    // one point inside the triangle of the other three
    SelfCrossing, // the sides cross, or the order turned the wrong way round
};

// The four points clicked in any order, sorted into the corner order above:
// around their centre clockwise on the screen, starting with the one nearest
// the picture's top-left (least x + y). A problem when they make no convex
// quadrilateral.
QuadProblem SortCorners(const std::array<QPointF, 4>& points, std::array<QPointF, 4>& sorted);

// Whether corners in their given order make a convex quadrilateral turning
// clockwise on the screen, with sides and angles a calibration can rest on.
QuadProblem CheckQuad(const std::array<QPointF, 4>& corners);

// The calibration of corners (in corner order) on a width × height
// rectangle; nothing when the quadrilateral has a problem or a size is not a
// positive number.
std::optional<PlaneScale> MakePlaneScale(const std::array<QPointF, 4>& corners, double width,
                                         double height);

// The same calibration with one corner moved; nothing when the result would
// be no calibration.
std::optional<PlaneScale> WithCorner(const PlaneScale& plane, int corner, QPointF at);

// The plain scale that gives the calibration rectangle its true area: the
// square root of its area in picture pixels corresponds to the square root
// of its real area. What a reader that knows nothing of planes uses, and what
// the scale dialog starts from when a plain scale replaces the plane.
struct PlainEquivalent {
    double pixels;
    double units;
};
PlainEquivalent EquivalentPlainScale(const PlaneScale& plane);

// The message for a problem, translated.
QString QuadProblemText(QuadProblem problem);
