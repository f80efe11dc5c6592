/*
 * Tests what a pointer press does to a picture. PickAtPress either catches the handles of selected
 * elements, which then drag, or selects the earliest element whose outline passes near the press
 * and deselects the rest. It records the outcome in PointerPick and returns true when a repaint is
 * wanted. Press coordinates are surface pixels, and the view holds a zoom percentage and two
 * scroll offsets, so tolerances stay fixed in pixels at every zoom. The helpers are also tested
 * alone: clickonpunkt for handles, fangpunkt for snapping, linienabstand for signed distance from
 * a line, ClickOnline for segment bands and InBox for boxes.
 */
#include "document/hit_testing.h"
#include "element_builders.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Text extents of a fixed 8 × 15 per code unit, as a label font would give.
QSize FixedMeasure(QStringView text) {
    return QSize(static_cast<int>(text.size()) * 8, 15);
}

// The default view is zoom 100 without scrolling. The same pick is reused, so every At sees the
// state left by the previous press.
struct Press {
    TDocument& doc;
    ViewTransform view{100, 0, 0};
    PointerPick pick;

    bool At(std::int32_t X, std::int32_t Y) {
        return PickAtPress(doc, view, X, Y, FixedMeasure, pick);
    }
};

} // namespace

TEST(HitTesting, PointCatchesWithinThreePixelsAtEveryZoom) {
    for (const int zoom : {10, 50, 100, 200, 400, 800}) {
        SCOPED_TRACE(zoom);
        const double x = 2000.0 / zoom; // 20 surface pixels
        for (const double d : {-3.0, 3.0}) {
            // The corner (23, 23) is caught although it lies 4.2 away, so the tolerance is tested
            // on each axis and not as a radius.
            EXPECT_TRUE(clickonpunkt(20 + d, 20 + d, x, x, zoom));
            EXPECT_TRUE(clickonpunkt(20 + d, 20, x, x, zoom));
            EXPECT_TRUE(clickonpunkt(20, 20 + d, x, x, zoom));
        }
        // A point at 20.5 on the surface is 3.5 away from 17 and 24.
        const double half = 2050.0 / zoom;
        EXPECT_FALSE(clickonpunkt(17, 20.5, half, half, zoom));
        EXPECT_FALSE(clickonpunkt(24, 20.5, half, half, zoom));
        EXPECT_FALSE(clickonpunkt(20.5, 24, half, half, zoom));
        // (18, 23) is 2.5 off on each axis, so it is caught.
        EXPECT_TRUE(clickonpunkt(18, 23, half, half, zoom));
    }
    // A NaN point fails every comparison and is never caught.
    EXPECT_FALSE(clickonpunkt(0, 0, std::numeric_limits<double>::quiet_NaN(), 0, 100));
}

TEST(HitTesting, HandleCaughtThroughTheScrollOffset) {
    TDocument doc;
    const auto i = AddBox(doc, elRect, 10, 10, 110, 60);
    doc[i].selected = true;
    // At zoom 200, point 1 at (10, 10) is (20 − 50, 20 + 30) on the surface.
    Press press{doc, {200, -50, 30}};
    // Point 1 is at (20 − 50, 20 + 30) = (−30, 50) on the surface.
    EXPECT_FALSE(press.At(-33, 53)) << "a caught handle needs no repaint";
    EXPECT_TRUE(press.pick.dragpoint);
    EXPECT_TRUE(doc[i].dragit1);
    EXPECT_FALSE(doc[i].dragit2);
    EXPECT_EQ(doc[i].ox1, 10);
    EXPECT_EQ(doc[i].oy1, 10);
    // The drag origin is the press taken back to picture units: (−33 + 50) · 100 / 200 = 8.5 and
    // (53 − 30) / 2 = 11.5.
    EXPECT_DOUBLE_EQ(press.pick.dragx, 8.5);
    EXPECT_DOUBLE_EQ(press.pick.dragy, 11.5);

    press.At(-34, 50);
    EXPECT_FALSE(press.pick.dragpoint);
    EXPECT_FALSE(doc[i].dragit1) << "every press clears the drag flags first";
}

// At zoom 400 the two point 1 handles lie at x = 40 and 44, 4 pixels apart, so each press catches
// one. At zoom 50 they fall at 5 and 5.5, so one press catches both.
TEST(HitTesting, NearbyHandlesSeparateAtHighZoomAndMoveTogetherAtLowZoom) {
    TDocument doc;
    const auto a = AddBox(doc, elRect, 10, 10, 50, 50);
    const auto b = AddBox(doc, elRect, 11, 10, 50, 80);
    doc[a].selected = doc[b].selected = true;

    Press press{doc, {400, 0, 0}};
    press.At(40, 40);
    EXPECT_TRUE(doc[a].dragit1);
    EXPECT_FALSE(doc[b].dragit1);
    press.At(44, 40);
    EXPECT_FALSE(doc[a].dragit1);
    EXPECT_TRUE(doc[b].dragit1);

    press.view.zoom = 50;
    press.At(5, 5);
    EXPECT_TRUE(doc[a].dragit1 && doc[b].dragit1);
    EXPECT_TRUE(doc[a].selected && doc[b].selected) << "catching handles keeps the selection";
}

// The press at (51, 41) is within 1 pixel of (50, 40), which is point 3 of the distance and
// vertices 0 and 2 of the path.
TEST(HitTesting, HandlesByKind) {
    TDocument doc;
    const auto distance = AddBox(doc, elDimension, 0, 0, 100, 0);
    doc[distance].x3 = 50, doc[distance].y3 = 40;
    const auto path = AddVertices(doc, elStrecke, {{50, 40}, {80, 80}, {50, 40}});
    const auto line = AddBox(doc, elLine, 50, 40, 0, 0);
    for (const auto i : {distance, path, line})
        doc[i].selected = true;

    Press press{doc};
    EXPECT_FALSE(press.At(51, 41));
    EXPECT_TRUE(doc[distance].dragit3);
    EXPECT_EQ(doc[distance].ox3, 50);
    EXPECT_EQ(doc[distance].oy3, 40);
    EXPECT_TRUE(doc[path].dragvert);
    EXPECT_EQ(doc[path].dragvertnr, 2) << "of one element's vertices the last one hit is dragged";
    EXPECT_EQ(doc[path].ox1, 50);
    EXPECT_FALSE(doc[line].dragit1) << "line elements have no handles";
}

// The 4-pixel band is measured on the surface, so at zoom 50 it covers 8 picture units around y =
// 100.
TEST(HitTesting, RectangleSideWithinFourPixelsNotFive) {
    for (const int zoom : {100, 200, 50}) {
        SCOPED_TRACE(zoom);
        TDocument doc;
        const auto i = AddBox(doc, elRect, 100, 100, 300, 200);
        Press press{doc, {zoom, 0, 0}};
        // At this zoom, picture value v lands at v · zoom / 100 on the surface, so y = 100 becomes
        // zoom.
        const int top = zoom; // y = 100 on the surface
        const int middle = 2 * zoom;
        EXPECT_TRUE(press.At(middle, top + 4));
        EXPECT_TRUE(doc[i].selected);
        EXPECT_TRUE(press.pick.inmove);
        EXPECT_EQ(press.pick.moveobj, 0);
        // movex and movey keep the press in surface pixels, not picture units.
        EXPECT_EQ(press.pick.movex, middle);
        EXPECT_EQ(press.pick.movey, top + 4);
        EXPECT_TRUE(press.At(middle, top - 5));
        EXPECT_FALSE(doc[i].selected);
        press.At(3 * zoom + 4, middle - zoom / 2); // beside the right side
        EXPECT_TRUE(doc[i].selected);
        press.At(2 * zoom, 3 * zoom / 2); // inside, far from every side
        EXPECT_FALSE(doc[i].selected);
    }
}

// The ends are caught 5 pixels out along the line but not 6, at both ends.
TEST(HitTesting, DistanceContinuationCaughtUpToFivePixelsPastItsEnd) {
    for (const int zoom : {100, 200}) {
        SCOPED_TRACE(zoom);
        TDocument doc;
        const auto i = AddBox(doc, elDimension, 100, 100, 300, 100); // point 3 on the end
        Press press{doc, {zoom, 0, 0}};
        const int end = 3 * zoom, y = zoom;
        press.At(end + 5, y);
        EXPECT_TRUE(doc[i].selected);
        press.At(end + 6, y);
        EXPECT_FALSE(doc[i].selected);
        press.At(zoom - 5, y);
        EXPECT_TRUE(doc[i].selected);
    }
}

TEST(HitTesting, DistanceOutlineIsItsDimensionAndExtensionLines) {
    TDocument doc;
    const auto i = AddBox(doc, elDimension, 100, 100, 300, 100);
    doc[i].x3 = 200, doc[i].y3 = 60;
    Press press{doc};
    // Points 1 and 2 measure a segment at y = 100 while point 3 lifts the dimension line to y =
    // 60. Extension lines join the two at x = 100 and x = 300.
    press.At(200, 62);
    EXPECT_TRUE(doc[i].selected) << "on the dimension line";
    press.At(200, 100);
    EXPECT_FALSE(doc[i].selected) << "the measured segment itself is not drawn";
    press.At(297, 80);
    EXPECT_TRUE(doc[i].selected) << "on the second extension line";

    const TVertex offset = DimensionOffset(doc[i]);
    EXPECT_DOUBLE_EQ(offset.x, 0);
    // This is linienabstand(100, 100, 300, 100, 200, 60) = −40, applied along the line's normal.
    EXPECT_DOUBLE_EQ(offset.y, -40);

    // Both points equal: nothing to hit, not even at the point.
    doc[i].x2 = 100, doc[i].y2 = 100, doc[i].x3 = 100, doc[i].y3 = 100;
    doc[i].selected = false; // else its handles would be caught
    press.At(100, 100);
    EXPECT_FALSE(doc[i].selected);
    EXPECT_DOUBLE_EQ(DimensionOffset(doc[i]).x, 0);
    EXPECT_DOUBLE_EQ(DimensionOffset(doc[i]).y, 0);
}

// The outline is tested as straight chords, so a press 4 above the lowest point (50, 100) is
// caught and one 6 above is not.
TEST(HitTesting, EllipseCaughtOnItsChords) {
    TDocument doc;
    const auto i = AddBox(doc, elCircle, 0, 0, 100, 100);
    Press press{doc};
    press.At(50, 96); // 4 inside the lowest point
    EXPECT_TRUE(doc[i].selected);
    press.At(50, 94);
    EXPECT_FALSE(doc[i].selected);
    press.At(50, 50);
    EXPECT_FALSE(doc[i].selected) << "the inside is not part of the outline";
    press.At(2, 50);
    EXPECT_TRUE(doc[i].selected) << "on the left side";
}

TEST(HitTesting, OverlappingElementsGiveTheEarlierOne) {
    TDocument doc;
    const auto first = AddBox(doc, elRect, 10, 10, 110, 60);
    const auto second = AddBox(doc, elRect, 10, 10, 110, 60);
    doc[second].selected = true;
    Press press{doc};
    // Both rectangles share the top side, so the first in document order is picked and the one
    // selected before loses its selection.
    press.At(60, 10);
    EXPECT_TRUE(doc[first].selected);
    EXPECT_FALSE(doc[second].selected);
    EXPECT_EQ(press.pick.moveobj, 0);
}

TEST(HitTesting, PressOnEmptySpaceClearsTheSelection) {
    TDocument doc;
    const auto a = AddBox(doc, elRect, 10, 10, 110, 60);
    const auto b = AddBox(doc, elCircle, 200, 200, 300, 300);
    doc[a].selected = doc[b].selected = true;
    Press press{doc};
    // Clearing the selection asks for a repaint even though nothing was hit.
    EXPECT_TRUE(press.At(500, 500)) << "the pass asks for a repaint";
    EXPECT_FALSE(doc[a].selected);
    EXPECT_FALSE(doc[b].selected);
    EXPECT_FALSE(press.pick.dragpoint);
    EXPECT_FALSE(press.pick.inmove);
}

// Each segment tested is copied into points 1 and 2 in turn, and the test stops at the first hit.
// A hit on the right side leaves (100, 0)–(100, 100), while a miss leaves the closing segment (0,
// 100)–(0, 0).
TEST(HitTesting, VertexChainsLeaveTheLastSegmentExamined) {
    TDocument doc;
    const auto polygon =
        AddVertices(doc, elPolygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    Press press{doc};
    press.At(102, 50);
    EXPECT_TRUE(doc[polygon].selected);
    EXPECT_EQ(doc[polygon].x1, 100);
    EXPECT_EQ(doc[polygon].y1, 0);
    EXPECT_EQ(doc[polygon].x2, 100);
    EXPECT_EQ(doc[polygon].y2, 100);

    press.At(300, 300);
    EXPECT_FALSE(doc[polygon].selected);
    EXPECT_EQ(doc[polygon].x1, 0);
    EXPECT_EQ(doc[polygon].y1, 100);
    EXPECT_EQ(doc[polygon].x2, 0);
    EXPECT_EQ(doc[polygon].y2, 0);

    const auto single = AddVertices(doc, elStrecke, {{300, 300}});
    press.At(300, 300);
    EXPECT_FALSE(doc[single].selected) << "one vertex is no segment";
}

TEST(HitTesting, TextCaughtInsideItsBoxAsMeasured) {
    TDocument doc;
    const auto i = AddBox(doc, elText, 100, 200, 0, 0);
    // Five code units at 8 pixels make the box 40 wide and 15 tall, standing above the anchor
    // (100, 200). Its edges are inclusive.
    doc.SetLabel(i, u"Küche"); // 40 × 15: the box (100, 185) … (140, 200)
    Press press{doc};
    press.At(140, 185);
    EXPECT_TRUE(doc[i].selected);
    press.At(141, 190);
    EXPECT_FALSE(doc[i].selected);
    press.At(120, 184);
    EXPECT_FALSE(doc[i].selected);

    EXPECT_FALSE(OutlineHit(doc, i, press.view, 120, 190, LabelMeasure{}))
        << "without a measure there is no box";
}

TEST(HitTesting, LineAndCurveKindsAreNeverPicked) {
    TDocument doc;
    const auto line = AddBox(doc, elLine, 0, 0, 100, 0);
    Press press{doc};
    press.At(50, 0);
    EXPECT_FALSE(doc[line].selected);
    EXPECT_FALSE(press.pick.inmove);
}

TEST(HitTesting, SnapTestsTheFourStoredPointsInOrder) {
    TDocument doc;
    const auto path = AddVertices(doc, elStrecke, {{500, 500}, {600, 600}});
    doc[path].x1 = 40, doc[path].y1 = 40; // a working slot is a snap target too
    const auto rect = AddBox(doc, elRect, 10, 10, 41, 41);
    doc[rect].x4 = 80, doc[rect].y4 = 90;
    const ViewTransform view{100, 0, 0};

    // Point 2 of the rectangle also sits at (41, 41), but the path element comes first.
    std::optional<TVertex> found = fangpunkt(doc, view, 41, 41);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->x, 40) << "the earlier element wins";
    found = fangpunkt(doc, view, 81, 88);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->y, 90) << "point 4 is tested";
    EXPECT_FALSE(fangpunkt(doc, view, 500, 500)) << "vertices are not snap targets";
    EXPECT_FALSE(fangpunkt(doc, ViewTransform{100, 5, 0}, 41, 41)) << "(41 − 5) is 4 from 40";
}

TEST(HitTesting, LineDistanceIn32BitWithFaultsAbsorbed) {
    // The sign follows the line's direction: swapping the end points turns −40 into 40.
    EXPECT_FLOAT_EQ(linienabstand(100, 100, 300, 100, 200, 60), -40);
    EXPECT_FLOAT_EQ(linienabstand(300, 100, 100, 100, 200, 60), 40);
    // A point, an overflowed normal, a NaN or an infinity all give the sentinel 1000, far beyond
    // any tolerance.
    EXPECT_EQ(linienabstand(5, 5, 5, 5, 0, 0), 1000) << "no line through one point";
    const float huge = 3e38f;
    EXPECT_EQ(linienabstand(0, huge, 0, -huge, 1, 0), 1000) << "the normal overflows";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(linienabstand(0, 0, 10, 0, nan, 0), 1000);
    EXPECT_EQ(linienabstand(0, 0, 10, 0, std::numeric_limits<float>::infinity(), 5), 1000);
}

TEST(HitTesting, SegmentBandIsCutOffPastItsEnds) {
    // Sideways the band is strict: at tolerance 5, offset 4.99 is caught and offset 5 is not.
    EXPECT_TRUE(ClickOnline(5, 0, 0, 100, 0, 50, 4.99f));
    EXPECT_FALSE(ClickOnline(5, 0, 0, 100, 0, 50, 5));
    EXPECT_TRUE(ClickOnline(5, 0, 0, 100, 0, 105, 0));
    EXPECT_FALSE(ClickOnline(5, 0, 0, 100, 0, 105.01f, 0));
    // Past an end the limit is a radius: (103, 4) lies exactly 5 from (100, 0) and is caught,
    // while (105, 4) lies about 6.4 away and is not.
    EXPECT_TRUE(ClickOnline(5, 0, 0, 100, 0, 103, 4)) << "the ends are cut off round";
    EXPECT_FALSE(ClickOnline(5, 0, 0, 100, 0, 105, 4));
    EXPECT_FALSE(ClickOnline(5, 20, 20, 20, 20, 20, 20)) << "a segment of length 0 never accepts";
    EXPECT_FALSE(ClickOnline(2000, 20, 20, 20, 20, 20, 20)) << "not even with a wide tolerance";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(ClickOnline(5, 0, 0, 100, 0, nan, 0));
    EXPECT_FALSE(ClickOnline(nan, 0, 0, 100, 0, 50, 0));
    EXPECT_FALSE(ClickOnline(5, 0, 0, 3e38f, -3e38f, 0, 0)) << "the length overflows 32 bits";
}

TEST(HitTesting, BoxTestIsInclusiveWhicheverCornerComesFirst) {
    // The corners may come in either order, and a point on a corner or an edge counts as inside.
    EXPECT_TRUE(InBox(10, 20, 10, 20, 30, 40));
    EXPECT_TRUE(InBox(30, 40, 30, 40, 10, 20));
    EXPECT_TRUE(InBox(20, 30, 30, 20, 10, 40));
    EXPECT_FALSE(InBox(9, 30, 30, 20, 10, 40));
    EXPECT_FALSE(InBox(20, 41, 30, 20, 10, 40));
}
