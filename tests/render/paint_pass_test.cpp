/*
 * Tests drive PaintElements through a RecordingCanvas that logs each drawing call as a line of
 * text: the call's name, coordinates, then its pen, font or colour. Pass holds a document and the
 * drawing state, builds a fresh PaintContext on each Run and returns the calls of that run alone.
 * Tests filter the log by call name and compare the start of each line, so only coordinates and
 * pens are pinned down. The Primitives and ViewTransform tests check the rounding rules directly:
 * halves go to even, zero sizes become 1, and coordinates that are too large or NaN saturate
 * instead of overflowing.
 */
#include "render/paint_pass.h"
#include "render/primitives.h"
#include "render/recording_canvas.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Pass {
    TDocument document;
    Scale scale;
    DrawingSettings settings;
    VertexTotals calc;
    RecordingCanvas canvas;

    // Sets the third point to the second, so tests only need to set it themselves for curves;
    // returns the new element's index as count − 1.
    std::uint32_t Add(std::int32_t typ, double x1, double y1, double x2, double y2) {
        Telemente* e = document.AppendElement();
        e->typ = typ;
        e->x1 = x1, e->y1 = y1, e->x2 = x2, e->y2 = y2, e->x3 = x2, e->y3 = y2;
        return document.count() - 1;
    }

    // Reset first, so Calls holds only this pass. The zoom is a percentage: 100 draws 1:1 and 200
    // doubles every coordinate.
    QStringList Run(int zoom = 100, int offx = 0, int offy = 0) {
        canvas.Reset();
        PaintContext ctx{document, scale, ViewTransform{zoom, offx, offy}, settings, calc};
        PaintElements(canvas, ctx);
        return canvas.Calls();
    }
};

// The pen of line elements at zoom 100: red as the canvas writes it (clRed is logged as 0000ff),
// width 2.
const QString kRedPen2 = QStringLiteral("pen 0000ff/2");

} // namespace

TEST(PaintPass, LineCoordinatesRoundHalfToEven) {
    Pass pass;
    // 10.5 → 10, 2.5 → 2, 11.5 → 12 and 3.5 → 4: each half goes to the even neighbour.
    pass.Add(elLine, 10.5, 2.5, 11.5, 3.5);
    pass.document[0].nr = 1; // not a chain head: no marker on point 1
    pass.Run();
    const QStringList drawn = pass.canvas.Calls({"LineTo"});
    // Marker of point 2 (two squares, 8 lines), then the line itself.
    ASSERT_EQ(drawn.size(), 9);
    EXPECT_TRUE(drawn.last().startsWith("LineTo 10 2 12 4 " + kRedPen2))
        << drawn.last().toStdString();
}

TEST(PaintPass, ScrollOffsetIsAddedAfterRounding) {
    Pass pass;
    pass.Add(elLine, 10.5, 2.5, 11.5, 3.5);
    pass.document[0].nr = 1;
    // The offsets come after rounding: 10 − 40 = −30, 2 + 20 = 22, 12 − 40 = −28, 4 + 20 = 24.
    pass.Run(100, -40, 20);
    EXPECT_TRUE(pass.canvas.Calls({"LineTo"}).last().startsWith("LineTo -30 22 -28 24"));
}

TEST(PaintPass, MarkerIsWhiteInsideBlack) {
    Pass pass;
    pass.Add(elLine, 50, 50, 80, 50);
    pass.Run();
    const QStringList drawn = pass.canvas.Calls({"LineTo"});
    // Head of a chain: markers on both points, 16 lines, then the line.
    ASSERT_EQ(drawn.size(), 17);
    // Around (50, 50), the white square spans ±3 and the black one ±4, four lines each, white
    // first.
    EXPECT_TRUE(drawn[0].startsWith("LineTo 47 47 53 47 pen ffffff/1"));
    EXPECT_TRUE(drawn[3].startsWith("LineTo 47 53 47 47 pen ffffff/1"));
    EXPECT_TRUE(drawn[4].startsWith("LineTo 46 46 54 46 pen 000000/1"));
    EXPECT_TRUE(drawn[16].startsWith("LineTo 50 50 80 50 " + kRedPen2));

    // With markers hidden only the element's own line is left.
    pass.settings.markersHidden = true; // hand tool down
    pass.Run();
    EXPECT_EQ(pass.canvas.Calls({"LineTo"}).size(), 1);
}

TEST(PaintPass, QuadraticCurveRaisedToCubicWithControlPolygon) {
    Pass pass;
    const auto i = pass.Add(elQuadCurve, 0, 0, 90, 0);
    pass.document[i].x3 = 45, pass.document[i].y3 = 90;
    pass.settings.markersHidden = true;
    pass.Run(200);
    const QStringList calls = pass.canvas.Calls({"LineTo", "Bezier"});
    ASSERT_EQ(calls.size(), 5);
    // At zoom 200 the control polygon (0,0)–(45,90)–(90,0) becomes (0,0)–(90,180)–(180,0), drawn
    // in black at width 3, then in white at width 1 on top.
    EXPECT_TRUE(calls[0].startsWith("LineTo 0 0 90 180 pen 000000/3"));
    EXPECT_TRUE(calls[1].startsWith("LineTo 90 180 180 0 pen 000000/3"));
    EXPECT_TRUE(calls[2].startsWith("LineTo 0 0 90 180 pen ffffff/1"));
    // (0,0) + (45,90)·2/3 = (30,60); (45,90) + (45,−90)/3 = (60,60); at zoom 200.
    EXPECT_TRUE(calls[4].startsWith("Bezier 0 0 60 120 120 120 180 0 pen 0000ff/4"))
        << calls[4].toStdString();
}

TEST(PaintPass, CubicCurveUsesBothControlPoints) {
    Pass pass;
    const auto i = pass.Add(elCubicCurve, 0, 0, 100, 0);
    pass.document[i].x3 = 10, pass.document[i].y3 = 50;
    pass.document[i].x4 = 90, pass.document[i].y4 = 50;
    pass.settings.markersHidden = true;
    pass.Run();
    const QStringList calls = pass.canvas.Calls({"LineTo", "Bezier"});
    ASSERT_EQ(calls.size(), 5);
    // The polygon runs from point 1 to its control point and from the second control point to
    // point 2; there is no line between the two control points.
    EXPECT_TRUE(calls[0].startsWith("LineTo 0 0 10 50 pen 000000/3"));
    EXPECT_TRUE(calls[1].startsWith("LineTo 90 50 100 0 pen 000000/3"));
    EXPECT_TRUE(calls[4].startsWith("Bezier 0 0 10 50 90 50 100 0"));
}

TEST(PaintPass, ClosingLineReturnsToTheChainHead) {
    Pass pass;
    pass.settings.markersHidden = true;
    pass.Add(elLine, 0, 0, 10, 0);
    const auto second = pass.Add(elLine, 10, 0, 10, 10);
    pass.document[second].nr = 1;
    pass.document[second].closed = true;
    pass.Run();
    const QStringList lines = pass.canvas.Calls({"LineTo"});
    // Two element lines and the closing one, from the second element's end (10, 10) back to the
    // head's point 1 (0, 0).
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith("LineTo 10 10 0 0"));

    // A head that closes itself draws back to its own point 1.
    Pass self;
    self.settings.markersHidden = true;
    const auto only = self.Add(elLine, 5, 5, 20, 5);
    self.document[only].closed = true;
    self.Run();
    const QStringList selfLines = self.canvas.Calls({"LineTo"});
    ASSERT_EQ(selfLines.size(), 2);
    EXPECT_TRUE(selfLines[1].startsWith("LineTo 20 5 5 5"));
}

TEST(PaintPass, TextLabelStandsOnItsAnchorAndStoresItsBox) {
    Pass pass;
    const auto i = pass.Add(elText, 100, 200, 0, 0);
    pass.document.SetLabel(i, u"Küche");
    pass.document[i].selected = true;
    pass.Run();
    // Recording metrics: height 15, each code unit 8 wide (15 / 2 rounds to 8).
    const QStringList texts = pass.canvas.Calls({"Text"});
    ASSERT_EQ(texts.size(), 1);
    // The text's top is 15 above the anchor: 200 − 15 = 185, so the text stands on it.
    EXPECT_TRUE(texts[0].startsWith("Text 100 185 \"Küche\" font Tahoma/-15/0 colour 0000ff"))
        << texts[0].toStdString();
    // Drawing writes the label's box back into the element: x2 = 100 + 5 units × 8 = 140 and y2 =
    // 185.
    EXPECT_DOUBLE_EQ(pass.document[i].x2, 140);
    EXPECT_DOUBLE_EQ(pass.document[i].y2, 185);
    EXPECT_EQ(pass.canvas.Calls({"LineTo"}).size(), 8) << "a selected label shows its marker";

    // At zoom 50 the font is Round(−7.5) = −8; the box in picture units stays about the same.
    pass.Run(50);
    // At zoom 50, (100, 185) becomes (50, 92.5), and 92.5 rounds to the even 92.
    EXPECT_TRUE(pass.canvas.Calls({"Text"})[0].startsWith("Text 50 92 \"Küche\" font Tahoma/-8/0"));
    // The box at zoom 50 is 5 × 4 surface pixels wide and 8 high; doubled back into picture units
    // it is 40 × 16.
    EXPECT_DOUBLE_EQ(pass.document[i].x2, 100 + 5 * 4 * 2);
    EXPECT_DOUBLE_EQ(pass.document[i].y2, 200 - 8 * 2);
}

TEST(PaintPass, EmptyAndMissingLabelsDrawEmptyText) {
    Pass pass;
    pass.Add(elText, 10, 10, 0, 0);
    pass.Run();
    ASSERT_EQ(pass.canvas.Calls({"Text"}).size(), 1);
    // Without a label the text is still drawn, empty, at 10 − 15 = −5.
    EXPECT_TRUE(pass.canvas.Calls({"Text"})[0].startsWith("Text 10 -5 \"\""));
}

TEST(Primitives, ScaledFontAndPenRules) {
    DrawingSettings settings;
    // The default label height −15 at zoom 50 is −7.5, rounded to −8; at zoom 30 it is −4.5,
    // rounded to the even −4.
    EXPECT_EQ(ScaledLabelFont(settings, {50, 0, 0}).height, -8);
    EXPECT_EQ(ScaledLabelFont(settings, {30, 0, 0}).height, -4);
    settings.labelFont.height = -1;
    EXPECT_EQ(ScaledLabelFont(settings, {10, 0, 0}).height, 1) << "Round(−0.1) = 0 becomes 1";
    settings.lineWidth = 0.1;
    // 0.1 at zoom 100 rounds to 0 and is raised to 1.
    EXPECT_EQ(ElementPenWidth(settings, {100, 0, 0}), 1);
    settings.lineWidth = 2;
    EXPECT_EQ(ElementPenWidth(settings, {25, 0, 0}), 1) << "Round(0.5) = 0 becomes 1";
    EXPECT_EQ(ElementPenWidth(settings, {75, 0, 0}), 2) << "1.5 rounds to the even 2";
}

TEST(Primitives, OutlinedTextContrastsWithItsColour) {
    DrawingSettings settings;
    settings.outlineText = true;
    RecordingCanvas canvas;
    canvas.SetTextColor(clRed); // brightness 85: white outline
    mytextout(canvas, settings, 10, 20, u"a");
    QStringList texts = canvas.Calls({"Text"});
    // 49 outline copies at offsets −3 to 3 in both directions (7 × 7), then the text itself.
    ASSERT_EQ(texts.size(), 50);
    // The first copy is offset by (−3, −3): (10, 20) → (7, 17).
    EXPECT_TRUE(texts[0].startsWith("Text 7 17 ") && texts[0].endsWith("colour ffffff"));
    EXPECT_TRUE(texts[1].startsWith("Text 7 18 ")) << "the outer loop runs over dx";
    EXPECT_TRUE(texts[48].startsWith("Text 13 23 "));
    // The last call draws the text at its own place in its own colour, and the canvas keeps its
    // text colour afterwards.
    EXPECT_TRUE(texts[49].startsWith("Text 10 20 ") && texts[49].endsWith("colour 0000ff"));
    EXPECT_EQ(canvas.TextColor(), clRed);

    canvas.Reset();
    canvas.SetTextColor(0x0000FFFF); // yellow, brightness 170: black outline
    mytextout(canvas, settings, 0, 0, u"a");
    EXPECT_TRUE(canvas.Calls({"Text"})[0].endsWith("colour 000000"));
}

TEST(ViewTransform, ConversionsBothWays) {
    const ViewTransform view{250, -40, 20};
    // Surface to picture: (101 − (−40)) / 2.5 = 56.4 and (51 − 20) / 2.5 = 12.4.
    EXPECT_DOUBLE_EQ(view.ToPictureX(101), 56.4);
    EXPECT_DOUBLE_EQ(view.ToPictureY(51), 12.4);
    const ViewTransform plain{100, 0, 0};
    // At zoom 100 without offsets, 10.5 → 10, 11.5 → 12 and −0.5 → 0, all halves to even.
    EXPECT_EQ(plain.ToSurfaceX(10.5), 10);
    EXPECT_EQ(plain.ToSurfaceX(11.5), 12);
    EXPECT_EQ(plain.ToSurfaceY(-0.5), 0);
    EXPECT_EQ(plain.ToSurfaceY(1e300), std::numeric_limits<std::int32_t>::max())
        << "absurd coordinates saturate";
}

TEST(ViewTransform, DamagedCoordinatesSaturateInsteadOfOverflowing) {
    const ViewTransform scrolled{100, -40, 30};
    // Saturation holds with offsets as well: they never push a clamped value past the int32
    // limits.
    EXPECT_EQ(scrolled.ToSurfaceX(-1e30L), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(scrolled.ToSurfaceY(1e30L), std::numeric_limits<std::int32_t>::max());
    // NaN gives 0 before the offset, so only the offset −40 remains.
    EXPECT_EQ(scrolled.ToSurfaceX(std::numeric_limits<long double>::quiet_NaN()), -40);
    EXPECT_EQ(scrolled.ToSurfaceX(10.5), -30);
}
