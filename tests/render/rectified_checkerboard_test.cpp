// Synthetic photographs of a checkerboard through known tilted cameras:
// calibrated on one cell by its corners, other cells, diagonals, a polygon,
// a path and an angle measure true in the plane, and the rectified picture
// shows square cells.
#include "render/rectified_picture.h"

#include "document/plane_measure.h"
#include "tests/document/element_builders.h"
#include "tests/support/checkerboard_photo.h"

#include <gtest/gtest.h>

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <vector>

namespace {

// Mild to strong: from 5° to 70° of tilt, some turned sideways too.
const TiltedCamera kCameras[] = {
    {.tilt = 5, .pan = 0},   {.tilt = 20, .pan = 10}, {.tilt = 35, .pan = -20},
    {.tilt = 50, .pan = 15}, {.tilt = 60, .pan = 0},  {.tilt = 70, .pan = 5},
};

const Checkerboard kBoard;

// The rectangle calibrated on, in board cells.
struct Calibration {
    const char* what;
    int column, row, columns, rows;
};
// A cell near the middle, where a user would pick a tile; a block of 4 × 4
// cells, as a window is to a wall.
constexpr Calibration kCell{"one cell", 3, 2, 1, 1};
constexpr Calibration kBlock{"4 x 4 cells", 2, 1, 4, 4};

TVertex At(const TiltedCamera& camera, double column, double row) {
    const QPointF p = camera.PlaneToPicture().map(kBoard.Corner(column, row));
    return {p.x(), p.y()};
}

// The rectangle's corners as clicked, in no particular order.
std::array<QPointF, 4> Clicks(const TiltedCamera& camera, const Calibration& on = kCell) {
    const auto corner = [&](int dc, int dr) {
        const TVertex v = At(camera, on.column + dc * on.columns, on.row + dr * on.rows);
        return QPointF(v.x, v.y);
    };
    return {corner(1, 1), corner(0, 0), corner(0, 1), corner(1, 0)};
}

// The sorted corners run clockwise from the top-left one on the screen: the
// width lies along the board's rows when the first side is more level.
std::optional<Scale> Calibrate(const std::array<QPointF, 4>& clicks,
                               const Calibration& on = kCell) {
    std::array<QPointF, 4> sorted;
    if (SortCorners(clicks, sorted) != QuadProblem::None)
        return std::nullopt;
    const QPointF top = sorted[1] - sorted[0];
    const bool alongRows = std::fabs(top.x()) > std::fabs(top.y());
    const double across = on.columns * kBoard.side, down = on.rows * kBoard.side;
    const std::optional<PlaneScale> plane =
        MakePlaneScale(sorted, alongRows ? across : down, alongRows ? down : across);
    if (!plane)
        return std::nullopt;
    Scale scale{1, 1, QStringLiteral("m")};
    SetPlaneScale(scale, *plane);
    return scale;
}

// One measurement: an element over board corners, its value, and the truth
// from the board itself.
struct Measured {
    const char* what;
    std::uint32_t element;
    double Telemente::*value;
    double truth;
};

struct Board {
    TDocument doc;
    std::vector<Measured> measured;
};

// Every kind of value over the whole board, as picture elements.
void Measure(Board& b, const TiltedCamera& camera) {
    const double s = kBoard.side;
    const auto polygon = [&](std::vector<QPointF> corners) {
        std::vector<TVertex> vertices;
        for (const QPointF& c : corners)
            vertices.push_back(At(camera, c.x(), c.y()));
        vertices.push_back(vertices.front());
        return AddVertices(b.doc, elPolygon, vertices);
    };
    const std::uint32_t farCell = polygon({{7, 0}, {8, 0}, {8, 1}, {7, 1}});
    const std::uint32_t nearCell = polygon({{0, 5}, {1, 5}, {1, 6}, {0, 6}});
    // An L of 8 × 2 plus 2 × 4 cells.
    const std::uint32_t ell = polygon({{0, 0}, {8, 0}, {8, 2}, {2, 2}, {2, 6}, {0, 6}});
    const TVertex a = At(camera, 0, 0), c = At(camera, 8, 6);
    const std::uint32_t diagonal = AddBox(b.doc, elDimension, a.x, a.y, c.x, c.y);
    const std::uint32_t path = AddVertices(
        b.doc, elStrecke, {At(camera, 0, 6), At(camera, 5, 1), At(camera, 8, 1), At(camera, 6, 4)});
    const std::uint32_t angle =
        AddVertices(b.doc, elAngle, {At(camera, 8, 0), At(camera, 1, 5), At(camera, 7, 6)});
    const double pathTruth = s * (std::hypot(5, 5) + 3 + std::hypot(2, 3));
    const double angleTruth =
        (std::atan2(1, 6) + std::atan2(5, 7)) * 180 / std::numbers::pi; // below and above the row
    b.measured = {
        {"far cell perimeter", farCell, &Telemente::lang, 4 * s},
        {"far cell area", farCell, &Telemente::flaeche, s * s},
        {"near cell area", nearCell, &Telemente::flaeche, s * s},
        {"L perimeter", ell, &Telemente::lang, 2 * (8 + 6) * s},
        {"L area", ell, &Telemente::flaeche, (16 + 8) * s * s},
        {"board diagonal", diagonal, &Telemente::lang, 10 * s},
        {"path", path, &Telemente::lang, pathTruth},
        {"angle", angle, &Telemente::winkel, angleTruth},
    };
}

// The largest relative error of the measurements under scale.
double WorstError(Board& b, const Scale& scale, const char** worst = nullptr) {
    double most = 0;
    VertexTotals calc;
    for (const Measured& m : b.measured) {
        ComputeElementValues(b.doc, m.element, scale, calc);
        const double error = std::fabs(b.doc[m.element].*m.value - m.truth) / m.truth;
        if (error > most && worst)
            *worst = m.what;
        most = std::max(most, error);
    }
    return most;
}

} // namespace

TEST(RectifiedCheckerboard, ValuesAtTheExactCornersAreTrueToATenthOfAPercent) {
    for (const TiltedCamera& camera : kCameras) {
        SCOPED_TRACE(camera.tilt);
        const std::optional<Scale> scale = Calibrate(Clicks(camera));
        ASSERT_TRUE(scale);
        Board b;
        Measure(b, camera);
        VertexTotals calc;
        for (const Measured& m : b.measured) {
            SCOPED_TRACE(m.what);
            ComputeElementValues(b.doc, m.element, *scale, calc);
            EXPECT_NEAR(b.doc[m.element].*m.value, m.truth, 1e-3 * m.truth);
        }
        // The plain scale of the same cell is wrong by far more wherever the
        // board is foreshortened.
        if (camera.tilt >= 35) {
            const Scale plain{scale->mas1, scale->mas2, scale->einh};
            EXPECT_GT(WorstError(b, plain), 0.05);
        }
    }
}

// The worst error of every value when each of the four clicks is off by a
// pixel in one of eight directions (all 4096 combinations), and the cell's
// side in picture pixels.
struct PixelOff {
    double worst = 0;
    const char* what = "";
    double median = 0; // of the worst error of each combination
};
PixelOff ClicksOffByAPixel(const TiltedCamera& camera, const Calibration& on) {
    std::vector<QPointF> offsets;
    for (int k = 0; k < 8; ++k)
        offsets.emplace_back(std::cos(k * std::numbers::pi / 4),
                             std::sin(k * std::numbers::pi / 4));
    const std::array<QPointF, 4> exact = Clicks(camera, on);
    Board b;
    Measure(b, camera);
    PixelOff result;
    std::vector<double> errors;
    for (int combination = 0; combination < 8 * 8 * 8 * 8; ++combination) {
        std::array<QPointF, 4> clicks = exact;
        for (int k = 0, rest = combination; k < 4; ++k, rest /= 8)
            clicks[k] += offsets[static_cast<std::size_t>(rest % 8)];
        const std::optional<Scale> scale = Calibrate(clicks, on);
        EXPECT_TRUE(scale) << "a pixel off still makes a quadrilateral";
        if (!scale)
            continue;
        const char* what = "";
        const double error = WorstError(b, *scale, &what);
        errors.push_back(error);
        if (error > result.worst)
            result.worst = error, result.what = what;
    }
    std::nth_element(errors.begin(), errors.begin() + errors.size() / 2, errors.end());
    result.median = errors.empty() ? 0 : errors[errors.size() / 2];
    return result;
}

TEST(RectifiedCheckerboard, ClicksOffByAPixelCostLessOnALargerRectangle) {
    // Stated for the record: the board spans 8 × 6 cells around the
    // calibration, so far values are extrapolated from it.
    for (const TiltedCamera& camera : kCameras) {
        SCOPED_TRACE(camera.tilt);
        const std::optional<Scale> exact = Calibrate(Clicks(camera, kCell), kCell);
        ASSERT_TRUE(exact);
        const double cellPixels = EquivalentPlainScale(*exact->plane).pixels;
        const PixelOff cell = ClicksOffByAPixel(camera, kCell);
        const PixelOff block = ClicksOffByAPixel(camera, kBlock);
        std::cout << "tilt " << camera.tilt << "°, pan " << camera.pan << "°, cell about "
                  << std::lround(cellPixels) << " px: calibrated on one cell, worst "
                  << cell.worst * 100 << " % (" << cell.what << "), median " << cell.median * 100
                  << " %; on 4 x 4 cells, worst " << block.worst * 100 << " % (" << block.what
                  << "), median " << block.median * 100 << " %\n";
        // A pixel is about 1/cellPixels of the cell: far above rounding.
        EXPECT_GT(cell.worst, 0.1 / cellPixels);
        EXPECT_GT(block.worst, 0.1 / (4 * cellPixels));
        EXPECT_LT(block.worst, cell.worst);
        EXPECT_LT(block.median, cell.median);
        EXPECT_LE(block.median, block.worst);
    }
}

namespace {

// Sub-pixel positions along a line of the rectified picture where its
// brightness crosses halfway between dark and light cells.
std::vector<double> Edges(const std::vector<double>& brightness) {
    const double half = (qGray(Checkerboard::kDark) + qGray(Checkerboard::kLight)) / 2.0;
    std::vector<double> edges;
    for (std::size_t k = 1; k < brightness.size(); ++k) {
        const double a = brightness[k - 1] - half, b = brightness[k] - half;
        if ((a < 0) != (b < 0))
            edges.push_back(double(k - 1) + a / (a - b) + 0.5);
    }
    return edges;
}

// The sizes of the cells the line through a point crosses: along its row
// (across) or down its column. Outer edges count where a dark cell meets
// the white around the board.
std::vector<double> CellSizes(const QImage& out, QPointF through, bool across) {
    const int x = static_cast<int>(std::lround(through.x()));
    const int y = static_cast<int>(std::lround(through.y()));
    if (!out.rect().contains(across ? QPoint(0, y) : QPoint(x, 0)))
        return {};
    std::vector<double> line;
    for (int k = 0; k < (across ? out.width() : out.height()); ++k)
        line.push_back(qGray(across ? out.pixel(k, y) : out.pixel(x, k)));
    const std::vector<double> edges = Edges(line);
    std::vector<double> sizes;
    for (std::size_t k = 1; k < edges.size(); ++k)
        sizes.push_back(edges[k] - edges[k - 1]);
    return sizes;
}

QImage Rectified(const RectifiedLayout& layout, const dib& picture, const Scale& scale) {
    TDocument doc;
    VertexTotals calc;
    const DrawingSettings settings;
    PaintContext ctx{doc, scale, {100, 0, 0}, settings, calc};
    QImage whole(layout.size, QImage::Format_RGB32);
    std::int32_t at = 0;
    const bool done = RenderRectified(
        ctx, picture, layout, false, [&](const QImage& band, std::int32_t rows, double) {
            for (std::int32_t r = 0; r < rows; ++r)
                std::copy_n(band.constScanLine(r), band.bytesPerLine(), whole.scanLine(at + r));
            at += rows;
            return true;
        });
    EXPECT_TRUE(done);
    EXPECT_EQ(at, layout.size.height());
    return whole;
}

} // namespace

TEST(RectifiedCheckerboard, TheRectifiedPictureHasSquareCellsToWithinAPixel) {
    constexpr double kPixelsPerUnit = 100; // cells of 50 pixels
    const double cell = kBoard.side * kPixelsPerUnit;
    for (const TiltedCamera& camera : {kCameras[0], kCameras[2], kCameras[4], kCameras[5]}) {
        SCOPED_TRACE(camera.tilt);
        const QImage photo = kBoard.Photograph(camera, QSize(1600, 1200));
        dib picture = DibOf(photo);
        const std::optional<Scale> scale = Calibrate(Clicks(camera));
        ASSERT_TRUE(scale);
        const std::optional<RectifiedLayout> layout =
            LayoutRectified(*scale->plane, photo.size(), kPixelsPerUnit);
        ASSERT_TRUE(layout);
        const QImage out = Rectified(*layout, picture, *scale);
        FreeDib(picture);

        // The board's cell centres in the output find the lines to scan.
        const auto output = [&](double column, double row) {
            const TVertex p = At(camera, column, row);
            return layout->pictureToOutput.map(QPointF(p.x, p.y));
        };
        int measured = 0;
        const auto expectSquare = [&](QPointF through, bool across, int index) {
            const std::vector<double> sizes = CellSizes(out, through, across);
            for (std::size_t k = 0; k < sizes.size(); ++k)
                EXPECT_NEAR(sizes[k], cell, 1.0)
                    << (across ? "row " : "column ") << index << " cell " << k;
            measured += static_cast<int>(sizes.size());
        };
        for (int r = 0; r < kBoard.rows; ++r)
            expectSquare(output(kBoard.columns / 2.0, r + 0.5), true, r);
        for (int c = 0; c < kBoard.columns; ++c)
            expectSquare(output(c + 0.5, kBoard.rows / 2.0), false, c);
        EXPECT_GE(measured, (kBoard.columns - 1) * kBoard.rows / 2)
            << "most of the board lies in the view";
    }
}
