/*
 * Checks what the element painter puts on a recording canvas for distances, scale lines, boxes,
 * polygons, paths and angles, by comparing the recorded calls as text. Each case builds elements
 * in the fixture's document, calls Run to paint them through PaintElements, and reads back the
 * lines, filled arrow paths and texts. Some cases also check values that painting writes back into
 * the element, such as lang, winkel and the end points. The helpers ArrowheadVectors,
 * DimensionValueText, BoxCentre and RotatedLabelFont are also called directly, so their numbers
 * can be checked apart from the drawing.
 */
#include "render/draw_area.h"
#include "render/draw_dimension.h"
#include "render/draw_path.h"
#include "render/line_annotation.h"
#include "render/paint_pass.h"
#include "render/recording_canvas.h"

#include "i18n/program_folder.h"
#include "i18n/translateunit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Recording metrics: the label font (height −15) is 8 pixels per code unit
// and 15 high. Texts on the picture come through the translation lookup, so
// each case gets an empty table in a folder of its own.
class ElementDrawing : public ::testing::Test {
protected:
    // The program path points at the fresh empty folder and translations are reset, so every text
    // appears untranslated; einh set to "Pixel" is the unit written after each value.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SetProgpath(folder.path());
        DoneTranslation();
        scale.einh = QStringLiteral("Pixel");
    }
    // Resets translations and clears the program path, so no case inherits the folder of the one
    // before.
    void TearDown() override {
        DoneTranslation();
        SetProgpath(QString());
    }

    // Sets the third point equal to the second, so an element without an offset point lies on its
    // own second point; returns the new element's index.
    std::uint32_t Add(std::int32_t typ, double x1, double y1, double x2, double y2) {
        Telemente* e = document.AppendElement();
        e->typ = typ;
        e->x1 = x1, e->y1 = y1, e->x2 = x2, e->y2 = y2, e->x3 = x2, e->y3 = y2;
        return document.count() - 1;
    }
    // A distance whose third point is the offset point: the dimension line runs through it,
    // parallel to the measured points.
    std::uint32_t AddDistance(double x1, double y1, double x2, double y2, double x3, double y3) {
        const auto i = Add(elDimension, x1, y1, x2, y2);
        document[i].x3 = x3, document[i].y3 = y3;
        return i;
    }
    // The box starts at zero; the vertices carry the shape, appended in the order given.
    std::uint32_t AddVertices(std::int32_t typ, const std::vector<TVertex>& vertices) {
        const auto i = Add(typ, 0, 0, 0, 0);
        for (const TVertex& v : vertices)
            document.AppendVertex(i, v.x, v.y);
        return i;
    }

    // The canvas is reset first, so each run's calls stand alone; ViewTransform gets the zoom in
    // percent and a zero origin.
    void Run(int zoom = 100) {
        canvas.Reset();
        PaintContext ctx{document, scale, ViewTransform{zoom, 0, 0}, settings, calc};
        PaintElements(canvas, ctx);
    }
    // The recorded call without its style suffix ("LineTo 1 2 3 4").
    QStringList Calls(const QString& name, int fields) const {
        // section(' ', 0, fields) keeps the call name and the next `fields` words, so "LineTo"
        // keeps four coordinates and "FillPath" keeps four points.
        QStringList out;
        for (const QString& call : canvas.Calls({name}))
            out << call.section(QLatin1Char(' '), 0, fields);
        return out;
    }
    QStringList Lines() const { return Calls(QStringLiteral("LineTo"), 4); }
    QStringList Paths() const { return Calls(QStringLiteral("FillPath"), 8); }
    QStringList Texts() const {
        QStringList out;
        // Cuts each text call at " colour", keeping position, string and font but not the colours.
        for (const QString& call : canvas.Calls({QStringLiteral("Text")}))
            out << call.section(QStringLiteral(" colour"), 0, 0);
        return out;
    }

    QTemporaryDir folder;
    TDocument document;
    Scale scale;
    DrawingSettings settings;
    VertexTotals calc;
    RecordingCanvas canvas;
};

} // namespace

// 200 long: text 12 code units × 8 = 96 wide, so 200 − 48 = 152; the extension lines stop 7 beyond
// the dimension line at y 53; each arrow is 30 long and 7 wide on each side.
TEST_F(ElementDrawing, HorizontalDistanceWithOffsetAbove) {
    const auto i = AddDistance(100, 100, 300, 100, 200, 60);
    document.SetLabel(i, u"Flur");
    Run();
    EXPECT_EQ(Lines(), QStringList({"LineTo 100 60 300 60", "LineTo 100 100 100 53",
                                    "LineTo 300 100 300 53"}));
    // The suffix shows the pen and brush used for the dimension lines.
    EXPECT_TRUE(canvas.Calls({"LineTo"})[0].endsWith("pen 0000ff/2 brush 0000ff/solid"));
    EXPECT_EQ(Paths(), QStringList({"FillPath 100 60 130 67 130 53 100 60",
                                    "FillPath 300 60 270 67 270 53 300 60"}));
    // "200.00 Pixel" is 96 wide: its centre lies on x = 200, its top 7 below
    // the line; the label follows one text height (15) lower.
    EXPECT_EQ(Texts(), QStringList({"Text 152 67 \"200.00 Pixel\" font Tahoma/-15/0",
                                    "Text 184 82 \"Flur\" font Tahoma/-15/0"}));
    // Painting stores the measured value in lang.
    EXPECT_DOUBLE_EQ(document[i].lang, 200);
}

// Only the order of the arrow corners and of the extension lines follows the drawing direction;
// with no label, the empty second text has width 0 and sits at the centre x 200.
TEST_F(ElementDrawing, DistanceDrawnRightToLeftLooksTheSameAndStaysUpright) {
    AddDistance(300, 100, 100, 100, 200, 60);
    Run();
    EXPECT_EQ(Lines(), QStringList({"LineTo 300 60 100 60", "LineTo 300 100 300 53",
                                    "LineTo 100 100 100 53"}));
    EXPECT_EQ(Paths(), QStringList({"FillPath 300 60 270 53 270 67 300 60",
                                    "FillPath 100 60 130 53 130 67 100 60"}));
    EXPECT_EQ(Texts(), QStringList({"Text 152 67 \"200.00 Pixel\" font Tahoma/-15/0",
                                    "Text 200 82 \"\" font Tahoma/-15/0"}));
}

// Four texts, because each distance writes its value and its empty label; 96 long and centred on
// 200 gives y 152; Lines()[3] is the second element's dimension line.
TEST_F(ElementDrawing, VerticalDistanceWritesDownwardsWhicheverWayItWasDrawn) {
    AddDistance(100, 100, 100, 300, 60, 200);
    AddDistance(100, 300, 100, 100, 60, 200);
    Run();
    // Both: dimension line on x = 60, text turned 90° clockwise, its top 7
    // left of the line, centred on y = 200.
    const QStringList texts = Texts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], "Text 53 152 \"200.00 Pixel\" font Tahoma/-15/-900");
    EXPECT_EQ(texts[2], texts[0]);
    EXPECT_EQ(Lines()[0], "LineTo 60 100 60 300");
    EXPECT_EQ(Lines()[3], "LineTo 60 300 60 100");
}

// With the arrow shortened to 40/3 ≈ 13.3, its half width scales the same way, 7·(40/3)/30 ≈ 3.1,
// so the arrows reach x 113 and 127 with corners at y 57 and 63; C is 0 on a horizontal line.
TEST_F(ElementDrawing, ShortDistanceShortensItsArrowsToAThird) {
    const ArrowVectors arrow = ArrowheadVectors(40, 0, 40, 30, 100);
    EXPECT_DOUBLE_EQ(arrow.E, 40.0 / 3);
    EXPECT_DOUBLE_EQ(arrow.B, 7.0 * 40 / 30 / 3);
    EXPECT_EQ(arrow.C, 0);

    AddDistance(100, 100, 140, 100, 120, 60);
    Run();
    EXPECT_EQ(Paths(), QStringList({"FillPath 100 60 113 63 113 57 100 60",
                                    "FillPath 140 60 127 63 127 57 140 60"}));
    // The extension lines keep their full overshoot.
    EXPECT_EQ(Lines()[1], "LineTo 100 100 100 53");
}

// All three lines and both arrows collapse onto the point, and neither text is turned.
TEST_F(ElementDrawing, ZeroLengthDistanceWritesBothTextsUnrotatedAtItsPoint) {
    const auto i = AddDistance(100, 100, 100, 100, 100, 100);
    document.SetLabel(i, u"Punkt");
    Run();
    EXPECT_EQ(Lines(), QStringList(3, "LineTo 100 100 100 100"));
    EXPECT_EQ(Paths(), QStringList(2, "FillPath 100 100 100 100 100 100 100 100"));
    EXPECT_EQ(Texts(), QStringList({"Text 100 100 \"1.00 Pixel\" font Tahoma/-15/0",
                                    "Text 100 100 \"Punkt\" font Tahoma/-15/0"}));
}

// The end bars reach 7 on each side of the line; the text is 15 × 8 = 120 wide, centred on 200 at
// x 140, 7 below the line.
TEST_F(ElementDrawing, ScaleLineHasBarsAcrossItsEndsAndCanBeHidden) {
    const auto i = Add(elMassstab, 100, 100, 300, 100);
    Run();
    EXPECT_EQ(Lines(), QStringList({"LineTo 100 100 300 100", "LineTo 100 93 100 107",
                                    "LineTo 300 93 300 107"}));
    EXPECT_EQ(Paths()[0], "FillPath 100 100 130 107 130 93 100 100");
    EXPECT_EQ(Texts()[0], "Text 140 107 \"M: 200.00 Pixel\" font Tahoma/-15/0");

    // Hidden: nothing is drawn at all, and lang is not recomputed.
    settings.showScaleLine = false;
    document[i].lang = 5;
    Run();
    EXPECT_TRUE(canvas.Calls().isEmpty());
    EXPECT_EQ(document[i].lang, 5) << "a hidden scale line keeps its last values";
}

// The offset point lies only 3 from the measured line, yet the extension lines still start 7 past
// the points on the far side.
TEST_F(ElementDrawing, SmallOffsetLetsExtensionLinesReachBehindTheMeasuredPoints) {
    AddDistance(100, 100, 100, 300, 97, 200);
    Run();
    // Offset 3 to the left; the extension lines run from 7 right of the
    // measured points to 7 beyond the dimension line.
    EXPECT_EQ(Lines(), QStringList({"LineTo 97 100 97 300", "LineTo 107 100 90 100",
                                    "LineTo 107 300 90 300"}));
}

// A non-zero x4 appends the inclination to the value; decimalsOther has no effect here, and the
// scale-line type adds the "M: " prefix.
TEST_F(ElementDrawing, DistanceValueTextsUseTheLengthDecimals) {
    Telemente e{};
    e.typ = elDimension;
    e.lang = 200;
    e.x4 = 30;
    EXPECT_EQ(DimensionValueText(e, scale, settings), "200.00 Pixel (30.00° Neigung)");
    e.x4 = 0;
    settings.decimalsLength = 0;
    settings.decimalsOther = 6; // not used by distances
    EXPECT_EQ(DimensionValueText(e, scale, settings), "200 Pixel");
    e.typ = elMassstab;
    EXPECT_EQ(DimensionValueText(e, scale, settings), "M: 200 Pixel");

    // An inclination of 60° doubles a horizontal pixel length of 100.
    const auto i = AddDistance(0, 50, 100, 50, 100, 50);
    // 100 / cos 60° = 200; the 29-unit text is 232 wide, centred on x 50 at −66, 7 below y 50.
    document[i].x4 = 60;
    settings.decimalsLength = 2;
    Run();
    EXPECT_TRUE(Texts()[0].startsWith("Text -66 57 \"200.00 Pixel (60.00° Neigung)\""))
        << Texts()[0].toStdString();
}

// Each marker is 8 lines spanning ±3 around its point, taken in the order point 1, point 2, offset
// point, so markers begin at indexes 3, 11 and 19.
TEST_F(ElementDrawing, SelectedDistanceMarksItsThreePointsInOrder) {
    const auto i = AddDistance(100, 100, 300, 100, 200, 60);
    document[i].selected = true;
    Run();
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 3 + 3 * 8);
    EXPECT_EQ(lines[3], "LineTo 97 97 103 97");
    EXPECT_EQ(lines[11], "LineTo 297 97 303 97");
    EXPECT_EQ(lines[19], "LineTo 197 57 203 57");
}

// Coordinates double too: 100 becomes 200, and the half width 7 becomes 14.
TEST_F(ElementDrawing, DistanceArrowsGrowWithTheZoomOnce) {
    AddDistance(100, 100, 400, 100, 400, 100);
    Run(200);
    // 30 picture pixels are 60 on the surface at zoom 200.
    EXPECT_EQ(Paths()[0], "FillPath 200 200 260 214 260 186 200 200");
}

// 100 × 50 = 5000; "Küche" is 40 wide, centred on 60 at x 40, one text height lower at 75.
TEST_F(ElementDrawing, RectangleValueCentredBelowItsBox) {
    const auto i = Add(elRect, 10, 10, 110, 60);
    document.SetLabel(i, u"Küche");
    Run();
    // The box is drawn with a clear brush, yet the canvas brush is solid again after the run.
    const QStringList boxes = canvas.Calls({"Rectangle"});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Rectangle 10 10 110 60 pen 0000ff/2"));
    EXPECT_TRUE(boxes[0].endsWith("/clear")) << "outline only";
    // "5000.0000 Pixel²" is 128 wide: centred on x = 60, its top on y = 60.
    EXPECT_EQ(Texts(), QStringList({"Text -4 60 \"5000.0000 Pixel²\" font Tahoma/-15/0",
                                    "Text 40 75 \"Küche\" font Tahoma/-15/0"}));
    EXPECT_EQ(canvas.Brush(), BrushStyle::Solid);

    // Drawn from the lower right to the upper left: the same text positions.
    const QStringList forwards = Texts();
    // Swaps the corners so the box is drawn from the lower right to the upper left.
    document[i].x1 = 110, document[i].y1 = 60, document[i].x2 = 10, document[i].y2 = 10;
    Run();
    EXPECT_EQ(Texts(), forwards);
}

// 15.5 and 16.5 both give 16; −2.5 gives −2.
TEST_F(ElementDrawing, BoxCentreRoundsHalfToEven) {
    EXPECT_EQ(BoxCentre(10, 21), 16);
    EXPECT_EQ(BoxCentre(10, 23), 16);
    EXPECT_EQ(BoxCentre(10, 22), 16);
    EXPECT_EQ(BoxCentre(-5, 0), -2);
}

// 2 × 8 marker lines come before the ellipse; its area π·50·25 ≈ 3926.9908 has the same 16-unit
// width as the box text.
TEST_F(ElementDrawing, SelectedEllipseMarksBothCornersBeforeItsOutline) {
    const auto i = Add(elCircle, 10, 10, 110, 60);
    document[i].selected = true;
    Run();
    const QStringList calls = canvas.Calls({"LineTo", "Ellipse"});
    ASSERT_EQ(calls.size(), 17);
    EXPECT_TRUE(calls[0].startsWith("LineTo 7 7 13 7"));
    EXPECT_TRUE(calls[8].startsWith("LineTo 107 57 113 57"));
    EXPECT_TRUE(calls[16].startsWith("Ellipse 10 10 110 60 pen 0000ff/2"));
    EXPECT_TRUE(Texts()[0].startsWith("Text -4 60 \"3926.9908 Pixel²\""));
}

// One segment of length 0, and zero area; "0.0000 Pixel²" is 104 wide, so 50 − 52 = −2.
TEST_F(ElementDrawing, PolygonOfOneRepeatedPointShowsZeroAreaOnThatPoint) {
    AddVertices(elPolygon, {{50, 50}, {50, 50}});
    Run();
    EXPECT_EQ(Lines(), QStringList({"LineTo 50 50 50 50"}));
    EXPECT_EQ(Texts()[0], "Text -2 50 \"0.0000 Pixel²\" font Tahoma/-15/0");
}

// Shoelace area: (200 − 4800) + (10800 − 800) + (3200 − 1800) = 6800, halved to 3400; the text is
// 128 wide, centred on 70 at x 6.
TEST_F(ElementDrawing, PolygonBoxSpansAllVertices) {
    const auto i = AddVertices(elPolygon, {{20, 40}, {120, 10}, {80, 90}, {20, 40}});
    document[i].selected = true;
    Run();
    EXPECT_EQ(Lines().mid(0, 3),
              QStringList({"LineTo 20 40 120 10", "LineTo 120 10 80 90", "LineTo 80 90 20 40"}));
    // The closing vertex repeats the first, yet it gets its own marker: 4 markers.
    EXPECT_EQ(Lines().size(), 3 + 4 * 8) << "a marker on every vertex";
    // "3400.0000 Pixel²" centred on x = 70 below y = 90.
    EXPECT_EQ(Texts()[0], "Text 6 90 \"3400.0000 Pixel²\" font Tahoma/-15/0");
}

// The total is 150 + 150 = 300; the text is 112 wide, centred on the last segment's midpoint 325
// at x 269, 7 below.
TEST_F(ElementDrawing, TotalPathHasBarsAndArrowsAtBothEnds) {
    AddVertices(elStrecke, {{100, 100}, {250, 100}, {400, 100}});
    Run();
    EXPECT_EQ(Lines(), QStringList({"LineTo 100 100 250 100", "LineTo 250 100 400 100",
                                    "LineTo 100 93 100 107", "LineTo 400 93 400 107"}));
    EXPECT_EQ(Paths(), QStringList({"FillPath 100 100 130 107 130 93 100 100",
                                    "FillPath 400 100 370 107 370 93 400 100"}));
    EXPECT_EQ(Texts()[0], "Text 269 107 \"300.0000 Pixel\" font Tahoma/-15/0");
}

// The last segment's midpoint is 500 on the surface; 14 units × 15 = 210 wide gives 500 − 105 =
// 395, with its top 28 below the line.
TEST_F(ElementDrawing, TotalPathArrowsGrowWithTheSquareOfTheZoom) {
    AddVertices(elStrecke, {{100, 100}, {400, 100}});
    Run(200);
    // Zoom 200: 4 × 30 = 120 surface pixels long, 4 × 7 wide on each side.
    EXPECT_EQ(Paths()[0], "FillPath 200 200 320 228 320 172 200 200");
    EXPECT_EQ(Lines()[1], "LineTo 200 172 200 228");
    EXPECT_TRUE(canvas.Calls({"LineTo"})[1].contains("pen 0000ff/4"));
    // The rotated font is −30 high, 15 per code unit: 210 wide, J = 52.5.
    EXPECT_EQ(Texts()[0], "Text 395 228 \"300.0000 Pixel\" font Tahoma/-30/0");
}

// Same third-length arrows as the 40-long distance: x 113 and 127, ±3 wide.
TEST_F(ElementDrawing, ShortTotalPathShortensItsArrowsLikeADistance) {
    AddVertices(elStrecke, {{100, 100}, {140, 100}});
    Run();
    EXPECT_EQ(Paths(), QStringList({"FillPath 100 100 113 103 113 97 100 100",
                                    "FillPath 140 100 127 103 127 97 140 100"}));
}

// Angle elements draw their two legs but no arrows; winkel gets the angle, and x1..y2 end up on
// the last segment.
TEST_F(ElementDrawing, AngleShowsLegsAndTextOnlyAndKeepsItsLastSegment) {
    const auto i = AddVertices(elAngle, {{200, 100}, {100, 100}, {100, 200}});
    Run();
    EXPECT_EQ(Lines(), QStringList({"LineTo 200 100 100 100", "LineTo 100 100 100 200"}));
    EXPECT_TRUE(Paths().isEmpty());
    const QStringList texts = Texts();
    ASSERT_EQ(texts.size(), 2);
    // 21 code units, 168 wide, along the vertical second leg.
    EXPECT_EQ(texts[0], "Text 93 66 \"90.0000° / 270.0000 °\" font Tahoma/-15/-900");
    EXPECT_DOUBLE_EQ(document[i].winkel, 90);
    EXPECT_EQ(document[i].x1, 100);
    EXPECT_EQ(document[i].y1, 100);
    EXPECT_EQ(document[i].x2, 100);
    EXPECT_EQ(document[i].y2, 200);
}

// 50 + 300 = 350; the text is centred on the reversed last segment's midpoint 250 at x 194, and
// x1/x2 keep that segment's drawing direction.
TEST_F(ElementDrawing, PathRunningRightToLeftReadsLeftToRight) {
    const auto i = AddVertices(elStrecke, {{400, 50}, {400, 100}, {100, 100}});
    Run();
    EXPECT_EQ(Texts()[0], "Text 194 107 \"350.0000 Pixel\" font Tahoma/-15/0");
    EXPECT_EQ(document[i].x1, 400);
    EXPECT_EQ(document[i].x2, 100);
}

TEST_F(ElementDrawing, PathWithCoincidingFirstVerticesStillDrawsTheRest) {
    AddVertices(elStrecke, {{100, 100}, {100, 100}, {200, 100}});
    Run();
    EXPECT_EQ(Lines()[2], "LineTo 100 100 100 100") << "start bar without extent";
    EXPECT_EQ(Paths(), QStringList({"FillPath 100 100 100 100 100 100 100 100",
                                    "FillPath 200 100 170 107 170 93 200 100"}));
    EXPECT_EQ(Texts().size(), 2);
}

// With a single vertex there is no segment, so no bars, arrows or texts are drawn.
TEST_F(ElementDrawing, PathWithOneVertexDrawsNoEnds) {
    const auto i = AddVertices(elStrecke, {{100, 100}});
    document[i].selected = true;
    Run();
    EXPECT_EQ(Lines().size(), 8) << "only the marker";
    EXPECT_TRUE(Paths().isEmpty());
    EXPECT_TRUE(Texts().isEmpty());
}

// The segment rises 100 over 200, atan(0.5) ≈ 26.57°, so the escapement is −266; the canvas's own
// Courier font is left as it was before the run.
TEST_F(ElementDrawing, RotatedTextKeepsTheCanvasFont) {
    AddDistance(100, 100, 300, 200, 300, 200);
    canvas.SetFont(CanvasFont{QStringLiteral("Courier"), -20});
    settings.labelFont.bold = true;
    settings.labelFont.italic = true;
    Run();
    EXPECT_TRUE(Texts()[0].endsWith("font Tahoma/-15/-266/bold/italic"))
        << Texts()[0].toStdString();
    EXPECT_EQ(canvas.Font().face, "Courier");
    EXPECT_EQ(canvas.Brush(), BrushStyle::Clear);

    settings.labelFont.underline = true;
    settings.labelFont.height = -1;
    // Zoom 10 scales height −1 to −0.1, which rounds to 0; underline is dropped from the rotated
    // font and 90° becomes −900.
    const CanvasFont tiny = RotatedLabelFont(settings, {10, 0, 0}, 90);
    EXPECT_FALSE(tiny.underline);
    EXPECT_EQ(tiny.height, 0) << "the rotated font keeps a height that rounds to 0";
    EXPECT_EQ(tiny.escapement, -900);
}
