#pragma once

#include "document.h"
#include "plane_scale.h"

#include <QString>

#include <optional>

// The scale: mas1 picture pixels correspond to mas2 units named einh. Neither
// number is ever 0 once the scale dialog has run. With a plane calibrated
// from four corners every value is measured in that plane instead (in units
// einh), and mas1 and mas2 hold its plain equivalent.
struct Scale {
    double mas1 = 1.0;
    double mas2 = 1.0;
    QString einh;
    std::optional<PlaneScale> plane;

    double Length(double pixels) const { return pixels * mas2 / mas1; }
    double Area(double squarePixels) const { return squarePixels * mas2 / mas1 * mas2 / mas1; }
};

// Results of the last vertex-list computation, in picture pixels.
struct VertexTotals {
    double calcabst = 0; // sum of the segment lengths
    double calcsum = 0;  // enclosed area (shoelace, no closing segment)
};

// Sum of segment lengths and enclosed area of element nr's vertex list, in
// 32-bit floating point as the original measurements were made: every vertex
// is rounded to 32 bits and every running value is rounded back after each step.
// Sets the document cursor to element nr.
VertexTotals CalcMeasure(TDocument& document, std::uint32_t nr);

// Circumference of an ellipse with semi-axes a and b (Ramanujan's second
// approximation); exactly 2πr for a circle, 0 when both axes are 0.
double ellipseumfang(double a, double b);

// Pixel length of a distance or scale line from point 1 to point 2; 1 when
// they coincide, since the value and the drawing divide by it.
double DimensionLength(const Telemente& e);

// A length measured on a surface inclined by degrees against the picture:
// divided by the cosine of the angle, left as it is where that is 0.
double InclinedLength(double length, double degrees);

// Angle at the apex of an angle element's three vertices: writes the two leg
// vectors into points 1 and 2 and the opening in degrees (0 … 180) into
// winkel. A leg of zero length gives 0.
void ComputeAngle(Telemente& element);

// Recomputes lang, flaeche and winkel of element i under the scale; calc
// receives the vertex totals of vertex-list kinds. Kinds without derived values
// are left alone. No result is ever NaN or infinite.
void ComputeElementValues(TDocument& document, std::uint32_t i, const Scale& scale,
                          VertexTotals& calc);
