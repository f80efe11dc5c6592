#include "document/plane_measure.h"
#include "element_builders.h"
#include "tests/support/tilted_camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Quad = std::array<QPointF, 4>;

// A trapezoid as a façade window looks from below: corners in corner order.
const Quad kWindow = {QPointF(100, 50), QPointF(300, 70), QPointF(290, 260), QPointF(110, 240)};

// Exact circumference of an ellipse: 4a E(e) with the arithmetic-geometric
// mean (Gauss, Kummer), independent of the trapezoid sums under test.
double EllipseCircumference(double a, double b) {
    // Only the magnitudes matter, and the series below needs a ≥ b.
    a = std::fabs(a), b = std::fabs(b);
    if (a < b)
        std::swap(a, b);
    // 2π (a² − Σ 2ⁿ⁻¹ cₙ²) ÷ M(a, b), c₀² = a² − b², cₙ₊₁ = (aₙ − bₙ) ÷ 2.
    double x = a, y = b, sum = (a * a - b * b) / 2, power = 0.5;
    // c halves the gap each step and converges quadratically. 40 is only a bound; the break ends
    // the loop once x and y agree.
    for (int k = 0; k < 40; ++k) {
        const double c = (x - y) / 2;
        const double mean = (x + y) / 2;
        y = std::sqrt(x * y);
        x = mean;
        power *= 2;
        sum += power * c * c;
        if (c == 0)
            break;
    }
    // x now holds M(a, b). For a = b the sum stays 0, and the result is 2πa²/a = 2πa.
    return 2 * std::numbers::pi * (a * a - sum) / x;
}

// Semi-axes of the picture ellipse in the box (x1, y1)–(x2, y2) as it maps
// onto the plane, from its conic: C' = H⁻ᵀ C H⁻¹.
struct Conic {
    double area, perimeter;
};
// Transforms the ellipse's conic matrix M into plane coordinates as N = Hᵀ M H, with H the
// plane-to-picture map. The value at the centre is det3/det2. Dividing it by the eigenvalues of
// the upper 2 × 2 block, (tr ± root)/2, gives a² and b².
Conic MappedEllipse(const QTransform& toPlane, double x1, double y1, double x2, double y2) {
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const double rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
    // (x − cx)²/rx² + (y − cy)²/ry² − 1 = 0 as a symmetric 3 × 3 matrix.
    const double A = 1 / (rx * rx), C = 1 / (ry * ry);
    const double M[3][3] = {
        {A, 0, -A * cx}, {0, C, -C * cy}, {-A * cx, -C * cy, A * cx * cx + C * cy * cy - 1}};
    // Column-vector form of the plane-to-picture transform.
    const QTransform back = toPlane.inverted();
    // QTransform works with row vectors (m31 and m32 are the translation), so its transpose gives
    // the column-vector matrix.
    const double H[3][3] = {{back.m11(), back.m21(), back.m31()},
                            {back.m12(), back.m22(), back.m32()},
                            {back.m13(), back.m23(), back.m33()}};
    double N[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                    N[i][j] += H[k][i] * M[k][l] * H[l][j];
    const double det2 = N[0][0] * N[1][1] - N[0][1] * N[1][0];
    const double det3 = N[0][0] * (N[1][1] * N[2][2] - N[1][2] * N[2][1]) -
                        N[0][1] * (N[1][0] * N[2][2] - N[1][2] * N[2][0]) +
                        N[0][2] * (N[1][0] * N[2][1] - N[1][1] * N[2][0]);
    const double atCentre = det3 / det2;
    const double tr = N[0][0] + N[1][1];
    const double root =
        std::sqrt((N[0][0] - N[1][1]) * (N[0][0] - N[1][1]) + 4 * N[0][1] * N[0][1]);
    // The smaller eigenvalue gives the larger semi-axis.
    const double a = std::sqrt(-atCentre / ((tr - root) / 2));
    const double b = std::sqrt(-atCentre / ((tr + root) / 2));
    return {std::numbers::pi * a * b, EllipseCircumference(a, b)};
}

double Relative(double value, double truth) {
    // Relative error; truth must be non-zero.
    return std::fabs(value - truth) / std::fabs(truth);
}

PlaneScale Calibrated(const Quad& corners, double width, double height) {
    // A refused calibration fails the test without stopping it and returns a default PlaneScale,
    // so the remaining checks still run.
    const std::optional<PlaneScale> plane = MakePlaneScale(corners, width, height);
    EXPECT_TRUE(plane.has_value());
    return plane.value_or(PlaneScale{});
}

} // namespace

TEST(PlaneScale, FourClicksInAnyOrderSortIntoTheSameCorners) {
    // After sorting, next_permutation visits all 24 click orders. Each must sort into kWindow's
    // order: top-left first, then clockwise on screen with y pointing down.
    Quad order = {kWindow[0], kWindow[1], kWindow[2], kWindow[3]};
    // sort and next_permutation must use the same ordering, or not every permutation is visited.
    std::sort(order.begin(), order.end(), [](QPointF a, QPointF b) {
        return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
    });
    int orders = 0;
    do {
        Quad sorted;
        ASSERT_EQ(SortCorners(order, sorted), QuadProblem::None);
        EXPECT_EQ(sorted, kWindow);
        ++orders;
    } while (std::next_permutation(order.begin(), order.end(), [](QPointF a, QPointF b) {
        return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
    }));
    EXPECT_EQ(orders, 24);

    // A tile turned by 45°: its top corner comes first, then clockwise.
    Quad diamond;
    ASSERT_EQ(
        SortCorners({QPointF(0, 50), QPointF(50, 100), QPointF(100, 50), QPointF(50, 0)}, diamond),
        QuadProblem::None);
    EXPECT_EQ(diamond, (Quad{QPointF(50, 0), QPointF(100, 50), QPointF(50, 100), QPointF(0, 50)}));
}

TEST(PlaneScale, PointsThatMakeNoRectangleAreRefused) {
    // Each case gives the problem SortCorners must report: points within half a pixel count as
    // one, three points lying on or nearly on a line, or one point inside the triangle of the
    // others.
    struct Case {
        const char* what;
        Quad points;
        QuadProblem problem;
    };
    // In the 0.5° case a dip of tan 0.25° at the middle point gives a total turn of 0.5° there.
    const Case cases[] = {
        {"a corner clicked twice",
         {kWindow[0], kWindow[1], kWindow[2], kWindow[1]},
         QuadProblem::TooClose},
        {"half a pixel apart",
         {kWindow[0], kWindow[1], kWindow[2], kWindow[2] + QPointF(0.3, 0.3)},
         QuadProblem::TooClose},
        {"three on a line",
         {QPointF(0, 0), QPointF(100, 0), QPointF(200, 0), QPointF(100, 100)},
         QuadProblem::Collinear},
        {"almost on a line (a turn of 0.5°)",
         {QPointF(0, 0), QPointF(100, -100 * std::tan(0.25 * std::numbers::pi / 180)),
          QPointF(200, 0), QPointF(100, 100)},
         QuadProblem::Collinear},
        {"one inside the others' triangle",
         {QPointF(0, 0), QPointF(200, 0), QPointF(100, 200), QPointF(100, 60)},
         QuadProblem::NotConvex},
    };
    for (const Case& c : cases) {
        Quad sorted;
        EXPECT_EQ(SortCorners(c.points, sorted), c.problem) << c.what;
    }
    // A clear turn of 4° is still a quadrilateral.
    Quad sorted;
    // A 2° dip on each side is a 4° turn and is accepted, so the collinearity limit lies between
    // 0.5° and 4°.
    EXPECT_EQ(SortCorners({QPointF(0, 0), QPointF(100, -100 * std::tan(2 * std::numbers::pi / 180)),
                           QPointF(200, 0), QPointF(100, 100)},
                          sorted),
              QuadProblem::None);
}

TEST(PlaneScale, CornersInTheirOrderMustTurnClockwiseWithoutCrossing) {
    EXPECT_EQ(CheckQuad(kWindow), QuadProblem::None);
    // Swapping corners 1 and 2 makes the sides cross. The reversed, counter-clockwise order is
    // also reported as SelfCrossing, and a corner pulled inward gives NotConvex.
    EXPECT_EQ(CheckQuad({kWindow[0], kWindow[2], kWindow[1], kWindow[3]}),
              QuadProblem::SelfCrossing);
    EXPECT_EQ(CheckQuad({kWindow[0], kWindow[3], kWindow[2], kWindow[1]}),
              QuadProblem::SelfCrossing)
        << "mirrored";
    EXPECT_EQ(CheckQuad({kWindow[0], kWindow[1], QPointF(200, 100), kWindow[3]}),
              QuadProblem::NotConvex);
    // A corner dragged across the opposite side makes no calibration.
    const PlaneScale plane = Calibrated(kWindow, 1.2, 1.0);
    EXPECT_FALSE(WithCorner(plane, 2, QPointF(50, 10)).has_value());
    EXPECT_TRUE(WithCorner(plane, 2, QPointF(295, 265)).has_value());
    EXPECT_FALSE(MakePlaneScale(kWindow, 0, 1).has_value());
    EXPECT_FALSE(MakePlaneScale(kWindow, 1, std::nan("")).has_value());
}

TEST(PlaneScale, TheCornersMapOntoTheRectangleAndBackOntoThemselves) {
    const PlaneScale plane = Calibrated(kWindow, 1.2, 2.5);
    const QPointF rectangle[] = {{0, 0}, {1.2, 0}, {1.2, 2.5}, {0, 2.5}};
    // Each corner maps to its rectangle corner in the same order, within 1e-12, and Weight is
    // positive at each.
    for (std::size_t k = 0; k < 4; ++k) {
        const std::optional<QPointF> p = plane.Map(kWindow[k].x(), kWindow[k].y());
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x(), rectangle[k].x(), 1e-12);
        EXPECT_NEAR(p->y(), rectangle[k].y(), 1e-12);
        EXPECT_GT(plane.Weight(kWindow[k].x(), kWindow[k].y()), 0);
    }
    // An axis-aligned rectangle of 200 × 100 pixels for 2 × 1 m: 100 px per m.
    const PlaneScale straight =
        Calibrated({QPointF(0, 0), QPointF(200, 0), QPointF(200, 100), QPointF(0, 100)}, 2, 1);
    // For an axis-aligned calibration EquivalentPlainScale gives 0.01 units per pixel.
    const PlainEquivalent plain = EquivalentPlainScale(straight);
    EXPECT_NEAR(plain.units / plain.pixels, 0.01, 1e-15);
}

TEST(PlaneScale, PointsBeyondTheVanishingLineHaveNoPlacePoint) {
    // Plane seen at 60° from 12 units away: its horizon lies above the picture's
    // centre; points above it belong to the sky.
    const TiltedCamera camera{.tilt = 60};
    const QTransform toPicture = camera.PlaneToPicture();
    Quad corners;
    for (int k = 0; k < 4; ++k) {
        const QPointF unit[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        corners[static_cast<std::size_t>(k)] = toPicture.map(unit[k]);
    }
    const PlaneScale plane = Calibrated(corners, 1, 1);
    // The vanishing line is where the plane's far points go; the square lies
    // on the plane's side of it.
    const double horizonY = toPicture.map(QPointF(0, 1e12)).y();
    // The square can lie above or below the horizon in the picture, so the sign of the offset
    // follows corners[0].
    const double inFront = corners[0].y() < horizonY ? -5 : 5;
    EXPECT_TRUE(plane.Map(800, horizonY + inFront));
    EXPECT_FALSE(plane.Map(800, horizonY - inFront));
    TDocument doc;
    const auto i =
        AddVertices(doc, elStrecke, {{800, horizonY + inFront}, {800, horizonY - inFront}});
    Scale scale;
    // SetPlaneScale attaches the calibration to the Scale. A path with an unmappable vertex then
    // gets length 0.
    SetPlaneScale(scale, plane);
    VertexTotals calc;
    ComputeElementValues(doc, i, scale, calc);
    EXPECT_EQ(doc[i].lang, 0) << "no value rather than a wrong one";
}

TEST(PlaneScale, EllipseOutlinesMeasureToOneBillionth) {
    // Without foreshortening (a plain 4 px per unit), against the exact ellipse.
    const PlaneScale plain =
        Calibrated({QPointF(0, 0), QPointF(400, 0), QPointF(400, 400), QPointF(0, 400)}, 100, 100);
    // The ratios go down to 0.01, so very flat ellipses are included.
    for (const double ratio : {1.0, 0.5, 0.1, 0.01}) {
        const double a = 200, b = 200 * ratio;
        const std::optional<PlaneOutline> o = PlaneEllipse(plain, 10, 20, 10 + 2 * a, 20 + 2 * b);
        ASSERT_TRUE(o);
        EXPECT_LT(Relative(o->perimeter, EllipseCircumference(a / 4, b / 4)), 1e-9) << ratio;
        EXPECT_LT(Relative(o->area, std::numbers::pi * a * b / 16), 1e-9) << ratio;
    }
    // Foreshortened, against the conic the outline maps to.
    for (const double tilt : {5.0, 30.0, 55.0, 70.0}) {
        const TiltedCamera camera{.tilt = tilt, .pan = 15};
        Quad corners;
        const QPointF unit[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k)
            corners[static_cast<std::size_t>(k)] = camera.Picture(unit[k].x(), unit[k].y());
        const PlaneScale plane = Calibrated(corners, 1, 1);
        for (const QRectF box : {QRectF(700, 550, 120, 80), QRectF(600, 500, 300, 30)}) {
            const std::optional<PlaneOutline> o =
                PlaneEllipse(plane, box.left(), box.top(), box.right(), box.bottom());
            ASSERT_TRUE(o);
            const Conic truth =
                MappedEllipse(plane.toPlane, box.left(), box.top(), box.right(), box.bottom());
            EXPECT_LT(Relative(o->area, truth.area), 1e-9) << tilt;
            EXPECT_LT(Relative(o->perimeter, truth.perimeter), 1e-9) << tilt;
        }
    }
}

TEST(PlaneScale, RectanglesPathsAndAnglesInThePlane) {
    // Calibrated on kWindow itself, the window's outline must measure the rectangle exactly:
    // perimeter 2·(1.2 + 2.5) = 7.4 and area 3.
    const PlaneScale plane = Calibrated(kWindow, 1.2, 2.5);
    // The calibration window itself, drawn as a polygon and as a path.
    const std::vector<TVertex> closed = {{100, 50}, {300, 70}, {290, 260}, {110, 240}, {100, 50}};
    const std::optional<VertexTotals> polygon = PlaneVertexTotals(plane, closed);
    ASSERT_TRUE(polygon);
    EXPECT_NEAR(polygon->calcabst, 2 * (1.2 + 2.5), 1e-11);
    EXPECT_NEAR(polygon->calcsum, 1.2 * 2.5, 1e-11);
    // The apex is PlaneAngle's second point. At the top-left corner the sides meet at 90°. The
    // diagonal to the bottom-right makes atan(2.5/1.2) ≈ 64.4° with the top side.
    const std::optional<double> angle = PlaneAngle(plane, {300, 70}, {100, 50}, {110, 240});
    ASSERT_TRUE(angle);
    EXPECT_NEAR(*angle, 90, 1e-9);
    const std::optional<double> diagonal = PlaneAngle(plane, {300, 70}, {100, 50}, {290, 260});
    EXPECT_NEAR(*diagonal, std::atan2(2.5, 1.2) * 180 / std::numbers::pi, 1e-9);
    // A picture rectangle maps onto a quadrilateral whose corners are enough.
    const std::optional<PlaneOutline> box = PlaneRectangle(plane, 120, 80, 260, 220);
    ASSERT_TRUE(box);
    std::vector<TVertex> around;
    for (int k = 0; k <= 4000; ++k) {
        const double t = k / 1000.0;
        const int side = std::min(static_cast<int>(t), 3);
        const double f = t - side;
        const TVertex c[] = {{120, 80}, {260, 80}, {260, 220}, {120, 220}, {120, 80}};
        around.push_back({c[side].x + f * (c[side + 1].x - c[side].x),
                          c[side].y + f * (c[side + 1].y - c[side].y)});
    }
    const std::optional<VertexTotals> dense = PlaneVertexTotals(plane, around);
    EXPECT_LT(Relative(box->perimeter, dense->calcabst), 1e-12);
    EXPECT_LT(Relative(box->area, dense->calcsum), 1e-12);
}

TEST(PlaneScale, ElementValuesFollowThePlaneAndTheInclinationOnTop) {
    // Without foreshortening the plane and the plain scale agree: 100 px per m.
    Scale plain{100, 1, QStringLiteral("m")};
    // 200 × 100 px for 2 × 1 m is plain 100 px per m, so SetPlaneScale must set mas2/mas1 to 0.01,
    // as in Scale{100, 1}.
    Scale plane{1, 1, QStringLiteral("m")};
    SetPlaneScale(
        plane,
        Calibrated({QPointF(0, 0), QPointF(200, 0), QPointF(200, 100), QPointF(0, 100)}, 2, 1));
    EXPECT_NEAR(plane.mas2 / plane.mas1, 0.01, 1e-15);
    TDocument doc;
    std::vector<std::uint32_t> all = {
        AddBox(doc, elRect, 10, 10, 110, 60),
        AddBox(doc, elCircle, 10, 10, 110, 110),
        AddBox(doc, elDimension, 0, 0, 30, 40),
        AddVertices(doc, elPolygon, {{0, 0}, {50, 0}, {50, 50}, {0, 0}}),
        AddVertices(doc, elStrecke, {{0, 0}, {30, 40}, {30, 100}}),
        AddVertices(doc, elAngle, {{10, 0}, {0, 0}, {0, 10}}),
    };
    doc[all[2]].x4 = 60; // inclined: twice its projection
    // Each kind is computed under both scales and must agree within 1e-6 relative for length and
    // area, and within 1e-9 for angles.
    for (const std::uint32_t i : all) {
        VertexTotals calc;
        ComputeElementValues(doc, i, plain, calc);
        const Telemente expected = doc[i];
        ComputeElementValues(doc, i, plane, calc);
        EXPECT_NEAR(doc[i].lang, expected.lang, 1e-6 * std::max(1.0, expected.lang)) << doc[i].typ;
        EXPECT_NEAR(doc[i].flaeche, expected.flaeche, 1e-6 * std::max(1.0, expected.flaeche))
            << doc[i].typ;
        EXPECT_NEAR(doc[i].winkel, expected.winkel, 1e-9) << doc[i].typ;
    }
    // The 50-pixel distance is 0.5 m and doubles to 1 m at an inclination of 60°.
    EXPECT_NEAR(doc[all[2]].lang, 1.0, 1e-12) << "0.5 m measured, inclined by 60°";
    // Under a plane, the angle's stored leg vectors stay in picture pixels.
    EXPECT_DOUBLE_EQ(doc[all[5]].x1, 10) << "the angle's legs stay in the picture";
}
