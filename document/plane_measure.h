#pragma once

#include "measure.h"
#include "plane_scale.h"

#include <span>

// Values measured in a calibrated plane: every point of an element is mapped
// onto the plane first, and lengths, areas and angles come from the mapped
// points, in the units of the calibration. A value that needs a point on or
// beyond the vanishing line has no value there and shows as 0.

// Makes plane the scale's calibration: its unit stays, and mas1 and mas2
// become the plain equivalent (EquivalentPlainScale).
void SetPlaneScale(Scale& scale, const PlaneScale& plane);

// Sum of the segment lengths and the enclosed area of a vertex list mapped
// onto the plane, with the same definition as the picture's own totals (the
// shoelace sum relative to the lowest corner, no closing segment), in
// double precision. Nothing when a vertex has no plane point.
std::optional<VertexTotals> PlaneVertexTotals(const PlaneScale& plane,
                                              std::span<const TVertex> vertices);

// Perimeter and area of the ellipse inscribed in the box of two picture
// corners, as its outline maps onto the plane (an ellipse there too, unless
// it reaches the vanishing line). The outline θ ↦ centre + (rx sin θ, ry cos θ)
// is mapped point by point and its length and area integrated with the
// periodic trapezoid rule, whose error falls geometrically for a smooth
// closed curve; the number of points doubles from 64 until two results agree
// to 1e-13 relative (at most 2^18 points, reached only by flat ellipses).
struct PlaneOutline {
    double perimeter = 0;
    double area = 0;
};
std::optional<PlaneOutline> PlaneEllipse(const PlaneScale& plane, double x1, double y1, double x2,
                                         double y2);

// The rectangle with these two picture corners mapped onto the plane: a
// quadrilateral there, since straight lines stay straight.
std::optional<PlaneOutline> PlaneRectangle(const PlaneScale& plane, double x1, double y1, double x2,
                                           double y2);

// Angle at p1 between the legs to p0 and p2, in the plane, in degrees
// (0 … 180); 0 for a leg of zero length.
std::optional<double> PlaneAngle(const PlaneScale& plane, const TVertex& p0, const TVertex& p1,
                                 const TVertex& p2);

// lang, flaeche and winkel of element i in the scale's plane (which must be
// set), as ComputeElementValues gives them for a plain scale: perimeters,
// path lengths and distances, areas, the direction of a distance and the
// opening of an angle measured in the plane; an inclined distance is then
// corrected by its own inclination as before. calc receives the picture
// totals of vertex-list kinds, and an angle's legs are written into points 1
// and 2, as for a plain scale.
void ComputePlaneValues(TDocument& document, std::uint32_t i, const Scale& scale,
                        VertexTotals& calc);
