/*
 * Checks the length, area and angle that ComputeElementValues writes into an element's lang,
 * flaeche and winkel fields for each element kind, with elements built by AddBox or AddVertices.
 * Each test adds elements to one TDocument and recomputes them by index, sometimes under a Scale.
 * The expected numbers show that lengths are multiplied by mas2/mas1 and areas by its square.
 * Later cases pin edge behaviour: reversed and collapsed boxes, a one-pixel minimum distance,
 * 32-bit rounding of large coordinates, angle clamping and non-finite input.
 */
#include "document/measure.h"
#include "element_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Runs ComputeElementValues on element i with a throwaway VertexTotals, so tests read only the
// values written into the element. The default Scale gives plain pixel results, as the first
// test's 300 and 5000 show.
void Compute(TDocument& doc, std::uint32_t i, const Scale& scale = {}) {
    VertexTotals calc;
    ComputeElementValues(doc, i, scale, calc);
}

} // namespace

TEST(Measure, RectangleUnderTwoScales) {
    TDocument doc;
    // A 100 × 50 box: perimeter 2·(100 + 50) = 300, area 5000, and no angle.
    const auto i = AddBox(doc, elRect, 10, 10, 110, 60);
    Compute(doc, i);
    EXPECT_EQ(doc[i].lang, 300);
    EXPECT_EQ(doc[i].flaeche, 5000);
    EXPECT_EQ(doc[i].winkel, 0);

    // With mas1 = 100 and mas2 = 2 a pixel is 0.02 units: 300 × 0.02 = 6 and 5000 × 0.02² = 2.
    Scale scale;
    scale.mas1 = 100;
    scale.mas2 = 2;
    Compute(doc, i, scale);
    EXPECT_DOUBLE_EQ(doc[i].lang, 6);
    EXPECT_DOUBLE_EQ(doc[i].flaeche, 2);

    // The same box given from its lower-right corner must measure the same, so the box's corners
    // need not be ordered.
    const auto reversed = AddBox(doc, elRect, 110, 60, 10, 10);
    Compute(doc, reversed);
    EXPECT_EQ(doc[reversed].lang, 300);
    EXPECT_EQ(doc[reversed].flaeche, 5000);
}

TEST(Measure, CircleAndEllipse) {
    TDocument doc;
    const double r = 25;
    const auto circle = AddBox(doc, elCircle, 0, 0, 2 * r, 2 * r);
    Scale scale;
    scale.mas1 = 10;
    scale.mas2 = 3;
    Compute(doc, circle, scale);
    // The factor 3/10 applies once to the circumference and squared (0.09) to the area.
    EXPECT_DOUBLE_EQ(doc[circle].lang, 2 * std::numbers::pi * r * 3 / 10);
    EXPECT_DOUBLE_EQ(doc[circle].flaeche, std::numbers::pi * r * r * 0.09);

    // With equal semi-axes the circumference must reduce exactly to 2πr.
    EXPECT_DOUBLE_EQ(ellipseumfang(r, r), 2 * std::numbers::pi * r);
    // Ramanujan's second approximation of a 10 × 5 ellipse.
    EXPECT_NEAR(ellipseumfang(10, 5), 48.4422411, 1e-6);
    EXPECT_EQ(ellipseumfang(0, 0), 0) << "a collapsed ellipse has no circumference";

    // A box of zero width and height gives zero length and area rather than NaN.
    const auto flat = AddBox(doc, elCircle, 5, 5, 5, 5);
    Compute(doc, flat);
    EXPECT_EQ(doc[flat].lang, 0);
    EXPECT_EQ(doc[flat].flaeche, 0);
}

TEST(Measure, DistancesAndDirections) {
    TDocument doc;
    // Both points coincide. The expected 0.5 = 1 × 2/4 shows that a zero distance is measured as
    // one pixel before scaling, while its area stays zero.
    const auto zero = AddBox(doc, elDimension, 7, 7, 7, 7);
    Scale scale;
    scale.mas1 = 4;
    scale.mas2 = 2;
    Compute(doc, zero, scale);
    EXPECT_EQ(doc[zero].lang, 0.5) << "a zero length counts as one pixel";
    EXPECT_EQ(doc[zero].flaeche, 0);

    // x4 holds an inclination. At 60 the 100-pixel distance doubles to 200, matching 100 / cos
    // 60°.
    const auto inclined = AddBox(doc, elDimension, 0, 0, 100, 0);
    doc[inclined].x4 = 60;
    Compute(doc, inclined);
    EXPECT_NEAR(doc[inclined].lang, 200, 1e-9);

    // For these four axis directions winkel equals atan2(y2 − y1, x2 − x1) in degrees, so straight
    // left is 180 rather than −180.
    struct Case {
        double x2, y2, winkel;
    } cases[] = {{0, 10, 90}, {-10, 0, 180}, {0, -10, -90}, {10, 0, 0}};
    for (const Case& c : cases) {
        const auto i = AddBox(doc, elDimension, 0, 0, c.x2, c.y2);
        Compute(doc, i);
        EXPECT_DOUBLE_EQ(doc[i].winkel, c.winkel) << c.x2 << "," << c.y2;
    }

    // A 30 × 40 box measured as a scale line gives its diagonal, 50.
    const auto scaleLine = AddBox(doc, elMassstab, 0, 0, 30, 40);
    Compute(doc, scaleLine);
    EXPECT_EQ(doc[scaleLine].lang, 50);
}

TEST(Measure, PolygonsAndPaths) {
    TDocument doc;
    // A closed square of side 10, with the first vertex repeated at the end.
    const auto square = AddVertices(doc, elPolygon, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // CalcMeasure returns path length and area in calcabst and calcsum: 4 × 10 = 40 and 10² = 100.
    const VertexTotals totals = CalcMeasure(doc, square);
    EXPECT_EQ(totals.calcabst, 40);
    EXPECT_EQ(totals.calcsum, 100);
    // CalcMeasure also leaves doc.aele on the measured element, so code after the call finds the
    // cursor there.
    EXPECT_EQ(doc.aele, &doc[square]) << "CalcMeasure moves the document cursor";

    // A right triangle with legs of 10: perimeter 10 + 10 + √200 and area 10·10/2 = 50.
    const auto closed = AddVertices(doc, elPolygon, {{10, 0}, {10, 10}, {0, 10}, {10, 0}});
    Compute(doc, closed);
    EXPECT_NEAR(doc[closed].lang, 20 + std::sqrt(200.0), 1e-5);
    EXPECT_EQ(doc[closed].flaeche, 50);

    // The same corners as an open path: length 20, with no closing side. The area of 100 is not
    // the triangle's 50; the message describes it as measured relative to the lowest corner.
    const auto open = AddVertices(doc, elStrecke, {{10, 0}, {10, 10}, {0, 10}});
    Compute(doc, open);
    EXPECT_EQ(doc[open].lang, 20);
    EXPECT_EQ(doc[open].flaeche, 100) << "no closing segment; relative to the lowest corner";
    EXPECT_EQ(doc[open].winkel, 0);

    // One vertex makes no segment, so length and area are zero.
    const auto single = AddVertices(doc, elStrecke, {{3, 4}});
    Compute(doc, single);
    EXPECT_EQ(doc[single].lang, 0);
    EXPECT_EQ(doc[single].flaeche, 0);
}

TEST(Measure, ThirtyTwoBitRoundingShowsAboveMillionsOfPixels) {
    TDocument doc;
    // 16777217 and 16777219 are not 32-bit floats: they become 16777216 and 16777220.
    const auto path = AddVertices(doc, elStrecke, {{16777217, 0}, {16777219, 0}});
    Compute(doc, path);
    // The length 4 = 16777220 − 16777216 rather than 2 shows the vertices are summed as 32-bit
    // floats.
    EXPECT_EQ(doc[path].lang, 4);

    // Small coordinates are exact in 32 bits and give the true 2.
    const auto small = AddVertices(doc, elStrecke, {{17, 0}, {19, 0}});
    Compute(doc, small);
    EXPECT_EQ(doc[small].lang, 2);

    // A 3 × 3 square at such an x becomes 4 × 3 in 32 bits.
    const auto square =
        AddVertices(doc, elPolygon,
                    {{16777217, 0}, {16777220, 0}, {16777220, 3}, {16777217, 3}, {16777217, 0}});
    Compute(doc, square);
    // 4 × 3 in 32 bits: perimeter 2·(4 + 3) = 14 and area 12.
    EXPECT_EQ(doc[square].lang, 14);
    EXPECT_EQ(doc[square].flaeche, 12);
}

TEST(Measure, AnglesStayNumbers) {
    TDocument doc;
    // The vertices are a leg end, the apex and the other leg end. Legs (10,0) and (0,10) meet at
    // 90°.
    const auto right = AddVertices(doc, elAngle, {{10, 0}, {0, 0}, {0, 10}});
    Compute(doc, right);
    EXPECT_NEAR(doc[right].winkel, 90, 1e-12);
    // The leg vectors are stored in points 1 and 2. With the apex at the origin, x1 is 10 and y2
    // is 10.
    EXPECT_EQ(doc[right].x1, 10) << "leg vectors land in points 1 and 2";
    EXPECT_EQ(doc[right].y2, 10);

    // Collinear legs whose cosine rounds past ±1.
    const auto straight = AddVertices(doc, elAngle, {{0.1, 0.3}, {0.2, 0.6}, {0.3, 0.9}});
    // A cosine just past ±1 would make acos return NaN. The results must therefore be a finite 180
    // here and 0 for the folded case, where both legs are equal.
    Compute(doc, straight);
    EXPECT_FALSE(std::isnan(doc[straight].winkel));
    EXPECT_NEAR(doc[straight].winkel, 180, 1e-6);
    const auto folded = AddVertices(doc, elAngle, {{0.3, 0.9}, {0.1, 0.3}, {0.3, 0.9}});
    Compute(doc, folded);
    EXPECT_FALSE(std::isnan(doc[folded].winkel));
    EXPECT_NEAR(doc[folded].winkel, 0, 1e-6);

    // A zero-length leg has no direction, so the angle is reported as 0.
    const auto zeroLeg = AddVertices(doc, elAngle, {{5, 5}, {5, 5}, {9, 9}});
    Compute(doc, zeroLeg);
    EXPECT_EQ(doc[zeroLeg].winkel, 0);

    // With two vertices there is no angle: winkel stays 0 and lang is the 4-pixel distance.
    const auto twoVertices = AddVertices(doc, elAngle, {{0, 0}, {4, 0}});
    doc[twoVertices].winkel = 0;
    Compute(doc, twoVertices);
    EXPECT_EQ(doc[twoVertices].winkel, 0);
    EXPECT_EQ(doc[twoVertices].lang, 4);
}

// A NaN or infinite coordinate must still leave finite lang, flaeche and winkel.
TEST(Measure, DamagedValuesNeverShowAsNaN) {
    TDocument doc;
    const auto i = AddBox(doc, elDimension, 0, 0, NAN, 0);
    Compute(doc, i);
    EXPECT_TRUE(std::isfinite(doc[i].lang));
    EXPECT_TRUE(std::isfinite(doc[i].winkel));
    const auto rect = AddBox(doc, elRect, 0, 0, INFINITY, 1);
    Compute(doc, rect);
    EXPECT_TRUE(std::isfinite(doc[rect].lang));
    EXPECT_TRUE(std::isfinite(doc[rect].flaeche));
}
