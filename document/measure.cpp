/*
 * Derives the values shown for each element (length, area, angle) from its points under a plain
 * scale, or hands the whole computation to ComputePlaneValues when a plane is calibrated.
 * Rectangles and ellipses use closed formulas on their box, distances and scale lines the length
 * from point 1 to point 2 corrected for inclination, and vertex-list kinds the two-pass totals of
 * CalcMeasure. Every stored value passes through Finite, so damaged coordinates end as 0 rather
 * than NaN or infinity. Pixel results become user units only through Scale::Length and
 * Scale::Area.
 */
#include "measure.h"

#include "plane_measure.h"

#include <cmath>
#include <numbers>

namespace {

// Values shown to the user must stay numbers, whatever a damaged file holds.
double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// One step of the 32-bit computation: evaluated wide, stored as float.
float Step(long double value) {
    return static_cast<float>(value);
}

long double Square(long double v) {
    return v * v;
}

} // namespace

VertexTotals CalcMeasure(TDocument& document, std::uint32_t nr) {
    Telemente* element = document.elemente.GetObject(static_cast<std::int32_t>(nr));
    VertexTotals totals;
    TVertexList* list = element->vert;
    // Fewer than two vertices make no segment, so both totals stay 0.
    if (!list || list->count() < 2)
        return totals;

    float minx = 0, miny = 0;
    // First pass finds the lowest x and y over all vertices; aobjnr 1 marks the first vertex,
    // which seeds both minima.
    list->First();
    while (list->WhileNext()) {
        const float x = static_cast<float>(document.avert->x);
        const float y = static_cast<float>(document.avert->y);
        if (list->aobjnr == 1) {
            minx = x;
            miny = y;
        } else {
            if (x < minx)
                minx = x;
            if (y < miny)
                miny = y;
        }
    }

    float s = 0, a = 0, px = 0, py = 0;
    // Second pass: each vertex after the first adds the segment from the previous one (px, py) to
    // s and one shoelace term to a. Without a closing segment the sum depends on the reference
    // point, so coordinates are taken relative to the lowest corner found above. Example (0,0),
    // (2,0), (2,2): s = 2 + 2 = 4, a = 0 + 4, area 2.
    list->First();
    while (list->WhileNext()) {
        const float x = static_cast<float>(document.avert->x);
        const float y = static_cast<float>(document.avert->y);
        if (list->aobjnr > 1) {
            s = Step(s + std::sqrt(Square((long double)px - x) + Square((long double)py - y)));
            a = Step(((long double)px - minx) * ((long double)y - miny) + a -
                     ((long double)x - minx) * ((long double)py - miny));
        }
        px = x;
        py = y;
    }
    totals.calcsum = std::fabs(a * 0.5);
    totals.calcabst = s;
    return totals;
}

double ellipseumfang(double a, double b) {
    // Both semi-axes 0 would divide by zero in h; ComputeElementValues passes halves of absolute
    // box sizes, so the sum is 0 only then.
    if (a + b == 0)
        return 0;
    // h = ((a − b)/(a + b))²; for a = b it is 0, the bracket is 1 and the result π(a + b) = 2πa.
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    const double t = h * 3.0;
    return (t / (std::sqrt(4.0 - t) + 10.0) + 1) * ((a + b) * std::numbers::pi);
}

double InclinedLength(double length, double degrees) {
    // Example: 60° gives a cosine of 0.5, so a length of 10 becomes 20.
    const double inclination = std::cos(degrees * std::numbers::pi / 180);
    return inclination != 0 ? length / inclination : length;
}

double DimensionLength(const Telemente& e) {
    const double length = std::sqrt((e.x2 - e.x1) * (e.x2 - e.x1) + (e.y2 - e.y1) * (e.y2 - e.y1));
    return length == 0 ? 1 : length;
}

void ComputeAngle(Telemente& e) {
    if (!e.vert || e.vert->count() < 3)
        return;
    const TVertex p0 = e.vert->at(0);
    const TVertex p1 = e.vert->at(1);
    const TVertex p2 = e.vert->at(2);
    // Points 1 and 2 are overwritten with the leg vectors from the apex p1, so they no longer hold
    // picture positions.
    e.x1 = p0.x - p1.x;
    e.y1 = p0.y - p1.y;
    e.x2 = p2.x - p1.x;
    e.y2 = p2.y - p1.y;
    const long double l1 = std::sqrt((long double)e.x1 * e.x1 + (long double)e.y1 * e.y1);
    const long double l2 = std::sqrt((long double)e.x2 * e.x2 + (long double)e.y2 * e.y2);
    const long double lengths = l2 * l1;
    // The negated test also rejects NaN; a zero-length leg leaves winkel 0 with the legs already
    // written.
    if (!(lengths > 0) || !std::isfinite(lengths)) {
        e.winkel = 0;
        return;
    }
    long double cosine = ((long double)e.x1 * e.x2 + (long double)e.y1 * e.y2) / lengths;
    // Rounding can push collinear legs just past ±1, where arccos has no value.
    if (cosine > 1)
        cosine = 1;
    if (cosine < -1)
        cosine = -1;
    // 180 ÷ π in extended precision, as the degrees have always been computed.
    constexpr long double kDegreesPerRadian = 180.0L / std::numbers::pi_v<long double>;
    // Example: legs (1, 0) and (0, 1) give cosine 0 and 90°.
    e.winkel = Finite(static_cast<double>(std::acos(cosine) * kDegreesPerRadian));
}

void ComputeElementValues(TDocument& document, std::uint32_t i, const Scale& scale,
                          VertexTotals& calc) {
    if (scale.plane) {
        ComputePlaneValues(document, i, scale, calc);
        return;
    }
    Telemente& e = document[i];
    switch (e.typ) {
    case elRect: {
        // Example: a 3 × 4 pixel box gives 14 and 12 before scaling.
        const double dx = std::fabs(e.x2 - e.x1);
        const double dy = std::fabs(e.y2 - e.y1);
        e.lang = Finite(scale.Length(dx * 2 + dy * 2));
        e.flaeche = Finite(scale.Area(dx * dy));
        e.winkel = 0;
        break;
    }
    case elCircle: {
        // w and h are the box sides, so the semi-axes are w/2 and h/2 and the area π·w·h/4; a 2 ×
        // 2 box gives 2π and π.
        const double w = std::fabs(e.x2 - e.x1);
        const double h = std::fabs(e.y2 - e.y1);
        e.lang = Finite(scale.Length(ellipseumfang(w / 2, h / 2)));
        e.flaeche = Finite(scale.Area(w * std::numbers::pi / 2 * h / 2));
        e.winkel = 0;
        break;
    }
    case elDimension:
    case elMassstab: {
        e.flaeche = 0;
        const double lang = scale.Length(DimensionLength(e));
        // x4 holds the inclination in degrees for these kinds; winkel is the direction from point
        // 1 to point 2, −180 … 180.
        e.lang = Finite(InclinedLength(lang, e.x4));
        e.winkel = Finite(std::atan2(e.y2 - e.y1, e.x2 - e.x1) * 180 / std::numbers::pi);
        break;
    }
    case elAngle:
    case elPolygon:
    case elStrecke: {
        // calc keeps the pixel totals for the caller; lang and flaeche get the scaled values.
        calc = CalcMeasure(document, i);
        Telemente& element = document[i];
        element.flaeche = Finite(scale.Area(calc.calcsum));
        element.lang = Finite(scale.Length(calc.calcabst));
        // An angle with other than three vertices keeps its previous winkel.
        if (element.typ == elAngle) {
            if (VertexCount(element) == 3)
                ComputeAngle(element);
        } else {
            element.winkel = 0;
        }
        break;
    }
    default:
        break;
    }
}
