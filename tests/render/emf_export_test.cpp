/*
 * Checks the metafile export by drawing documents into an EmfCanvas, reading the finished bytes
 * back through libuemf, and comparing the listed records, the drawn calls, the bounds and the
 * frame. Export wraps the draw-finish-read sequence and requires every result to pass the reader's
 * checks, while Only filters the record list by its leading word. The cases cover pen width
 * rounding with the zoom, curve conversion, chains closed back to their head, agreement with a
 * recording canvas, 16- and 32-bit curve records, the canvas's remaining calls, and a file save
 * that leaves the previous file intact when the write fails.
 */
#include "render/emf_canvas.h"
#include "render/emf_export.h"
#include "render/recording_canvas.h"

#include "tests/document/element_builders.h"
#include "tests/support/emf_records.h"
#include "tests/support/file_conditions.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every metafile here is read back through libuemf and must pass its checks.
EmfReading Export(const TDocument& doc, const DrawingSettings& settings, std::int32_t zoom) {
    // Finish must come after all drawing, since it yields the metafile bytes that ReadEmf parses.
    EmfCanvas canvas;
    DrawToEMFCanvas(canvas, doc, settings, zoom);
    const EmfReading r = ReadEmf(canvas.Finish());
    EXPECT_TRUE(r.safe) << r.problem.toStdString();
    return r;
}

QStringList Only(const QStringList& records, const QString& prefix) {
    // The \b after the prefix means "BezierTo" does not match "BezierTo16"; the prefix is placed
    // into the pattern unescaped.
    return records.filter(QRegularExpression(QStringLiteral("^") + prefix + QStringLiteral("\\b")));
}

// Boxes, distances, texts and polygons draw nothing here; the header's bounds 0 0 −1 −1 mark an
// empty picture.
TEST(EmfExport, MeasurementsLeaveAValidEmptyMetafile) {
    TDocument doc;
    AddBox(doc, elRect, 10, 10, 100, 80);
    AddBox(doc, elDimension, 0, 0, 72, 0);
    AddBox(doc, elText, 5, 5, 6, 6);
    AddVertices(doc, elPolygon, {{0, 0}, {72, 0}, {72, 72}});
    const EmfReading r = Export(doc, {}, 100);
    EXPECT_TRUE(r.drawn.isEmpty());
    // Each element still gets its move to point 1, and nothing else.
    EXPECT_EQ(r.records, (QStringList{"Header 0 0 -1 -1", "MoveTo 10 10", "MoveTo 0 0",
                                      "MoveTo 5 5", "MoveTo 0 0", "EOF"}));
    EXPECT_EQ(r.frame.right, -1);
    EXPECT_EQ(r.frame.bottom, -1);
}

// Zoom 200 doubles the box to 20 40 220 140 and the pen to 4; the header bounds add half the pen,
// 2, on each side.
TEST(EmfExport, EllipseAtZoom200InTheScaledBox) {
    TDocument doc;
    AddBox(doc, elCircle, 10, 20, 110, 70);
    DrawingSettings settings;
    settings.lineColor = 0x00FF8000;
    const EmfReading r = Export(doc, settings, 200);
    // The pen and brush are deleted only after other objects have been selected in their place.
    EXPECT_EQ(
        r.records,
        (QStringList{"Header 18 38 222 142", "MoveTo 20 40", "CreatePen 1 geometric 4 ff8000",
                     "Select 1", "CreateBrush 2 null ffffff", "Select 2", "Ellipse 20 40 220 140",
                     "Select 80000007", "Delete 1", "Select 80000000", "Delete 2", "EOF"}));
    EXPECT_EQ(r.drawn, QStringList{"Ellipse 20 40 220 140 pen ff8000/4 brush ffffff/clear"});
}

// Pen = width × zoom / 100, rounded, at least 1: 2 at zoom 25 gives 0.5 and then 1, 0.1 gives 1,
// 10 at zoom 300 gives 30; 2.5 giving 2 and 3.5 giving 4 show halves going to the even neighbour.
TEST(EmfExport, PenWidthRoundsWithTheZoomAndIsNeverZero) {
    const struct {
        double width;
        std::int32_t zoom;
        int pen;
    } cases[] = {{2, 50, 1},    {2, 25, 1},    {2, 100, 2},  {2.5, 100, 2},
                 {3.5, 100, 4}, {0.1, 100, 1}, {10, 300, 30}};
    for (const auto& c : cases) {
        TDocument doc;
        AddCurve(doc, elLine, {0, 0}, {100, 0});
        DrawingSettings settings;
        settings.lineWidth = c.width;
        const EmfReading r = Export(doc, settings, c.zoom);
        const QStringList pens = Only(r.records, QStringLiteral("CreatePen"));
        ASSERT_EQ(pens.size(), 1) << c.width << " " << c.zoom;
        // A pen 1 wide is cosmetic; any wider pen is geometric.
        EXPECT_EQ(pens[0],
                  QStringLiteral("CreatePen 1 %1 %2 0000ff")
                      .arg(c.pen > 1 ? QStringLiteral("geometric") : QStringLiteral("cosmetic"))
                      .arg(c.pen));
    }
}

TEST(EmfExport, LinesAndCurvesAtTheirPoints) {
    TDocument doc;
    // At zoom 200 the end (30.5, 40) scales exactly to (61, 80).
    AddCurve(doc, elLine, {10, 10}, {30.5, 40});
    AddCurve(doc, elQuadCurve, {0, 0}, {90, 0}, {45, 60});
    AddCurve(doc, elCubicCurve, {0, 100}, {100, 100}, {20, 150}, {80, 50});
    const EmfReading r = Export(doc, {}, 200);
    // Quadratic: (p1 + (p3 − p1)·2/3, p3 + (p2 − p3)/3, p2) = (30, 40), (60, 40), (90, 0),
    // times 2; cubic: p3, p4, p2.
    EXPECT_EQ(r.drawn, (QStringList{"LineTo 20 20 61 80 pen 0000ff/4 brush ffffff/solid",
                                    "Bezier 0 0 60 80 120 80 180 0 pen 0000ff/4 brush ffffff/solid",
                                    "Bezier 0 200 40 300 160 100 200 200 pen 0000ff/4 brush "
                                    "ffffff/solid"}));
    // Both curves stay within 16-bit coordinates, so both use the short record.
    EXPECT_EQ(Only(r.records, QStringLiteral("BezierTo16")).size(), 2);
    // Each element begins with a move to its own first point.
    EXPECT_EQ(r.moves, (QStringList{"20 20", "0 0", "0 200"}));
    // One pen for all: it is created once.
    EXPECT_EQ(Only(r.records, QStringLiteral("CreatePen")).size(), 1);
}

// A closed element with no chain partners closes on itself, adding a line from 50,10 back to
// 10,10.
TEST(EmfExport, ClosedElementDrawsBackToTheHeadOfItsChain) {
    TDocument doc;
    const auto self = AddCurve(doc, elLine, {10, 10}, {50, 10});
    doc[self].closed = true;
    AddCurve(doc, elLine, {100, 100}, {150, 100});
    const auto second = AddCurve(doc, elLine, {150, 100}, {150, 150});
    // Elements with nr 1 and 2 follow the one before them; the closed cubic then draws from its
    // end 100,150 back to the chain's first point 100,100.
    doc[second].nr = 1;
    const auto third = AddCurve(doc, elCubicCurve, {150, 150}, {100, 150}, {140, 170}, {110, 170});
    doc[third].nr = 2;
    doc[third].closed = true;
    const EmfReading r = Export(doc, {}, 100);
    EXPECT_EQ(r.drawn, (QStringList{"LineTo 10 10 50 10 pen 0000ff/2 brush ffffff/solid",
                                    "LineTo 50 10 10 10 pen 0000ff/2 brush ffffff/solid",
                                    "LineTo 100 100 150 100 pen 0000ff/2 brush ffffff/solid",
                                    "LineTo 150 100 150 150 pen 0000ff/2 brush ffffff/solid",
                                    "Bezier 150 150 140 170 110 170 100 150 pen 0000ff/2 brush "
                                    "ffffff/solid",
                                    "LineTo 100 150 100 100 pen 0000ff/2 brush ffffff/solid"}));
}

// The metafile holds exactly what the drawing asked for: the same document
// drawn by DrawToEMFCanvas on the recording canvas and into the metafile.
TEST(EmfExport, RecordsWhatTheDrawingAsked) {
    // 30 rounds of 5 elements give 150 elements; every third cubic, i = 0, 3, …, 27, is closed,
    // which makes 10.
    TDocument doc;
    for (int i = 0; i < 30; ++i) {
        const double o = i * 37.25;
        AddBox(doc, elCircle, o, o / 2, o + 80.5, o / 2 + 45);
        AddCurve(doc, elLine, {o, 0}, {o + 20, 300});
        AddCurve(doc, elQuadCurve, {o, 10}, {o + 50, 10}, {o + 25, -30});
        const auto c =
            AddCurve(doc, elCubicCurve, {o, 50}, {o + 60, 55}, {o + 10, 90}, {o + 50, 0});
        doc[c].closed = i % 3 == 0;
        AddBox(doc, elRect, o, o, o + 5, o + 5);
    }
    for (std::int32_t zoom : {10, 37, 100, 250}) {
        DrawingSettings settings;
        // Colour and width change with each zoom, so each run creates a different pen.
        settings.lineColor = 0x00123456 + static_cast<TColor>(zoom);
        settings.lineWidth = 1.5 + zoom / 100.0;
        RecordingCanvas recording;
        DrawToEMFCanvas(recording, doc, settings, zoom);
        const EmfReading r = Export(doc, settings, zoom);
        EXPECT_EQ(r.drawn, recording.Calls()) << zoom;
        // One move per element plus one for each of the 10 closed cubics.
        EXPECT_EQ(r.moves.size(), 150 + 10);
    }
}

// The ellipse box has its x values reversed, 120 to 20, yet the bounds still span 20..120.
TEST(EmfExport, BoundsAndFrameFromWhatWasDrawn) {
    TDocument doc;
    AddCurve(doc, elLine, {10, 12}, {100, 50});
    AddBox(doc, elCircle, 120, 60, 20, 90);
    DrawingSettings settings;
    settings.lineWidth = 4;
    const EmfReading r = Export(doc, settings, 100);
    // Half the pen's width around the line's ends and the ellipse's box.
    EXPECT_EQ(emf_reading::Box(r.bounds), QStringLiteral("8 10 122 92"));
    // Frame units are hundredths of a millimetre at 96 pixels per inch: 8 → 8 × 2540 / 96 ≈ 211.7,
    // which rounds to 212.
    const auto mm = [](int v) { return static_cast<int>(std::lround(v * 2540.0 / 96)); };
    EXPECT_EQ(emf_reading::Box(r.frame),
              QStringLiteral("%1 %2 %3 %4").arg(mm(8)).arg(mm(10)).arg(mm(122)).arg(mm(92)));
    // 1920 × 1080 pixels at 96 per inch are 508 × 285.75 mm, and 285.75 rounds to 286.
    EXPECT_EQ(r.device.cx, 1920);
    EXPECT_EQ(r.device.cy, 1080);
    EXPECT_EQ(r.millimetres.cx, 508);
    EXPECT_EQ(r.millimetres.cy, 286);
    EXPECT_GE(r.handles, 3u);
}

// Coordinates beyond 16 bits go into the 32-bit form of the record.
TEST(EmfExport, FarCurvesUseTheWideBezierRecord) {
    TDocument doc;
    AddCurve(doc, elCubicCurve, {0, 0}, {20000, 0}, {5000, 100}, {15000, 100});
    const EmfReading r = Export(doc, {}, 200);
    EXPECT_EQ(Only(r.records, QStringLiteral("BezierTo")),
              QStringList{"BezierTo 10000 200 30000 200 40000 0"});
    EXPECT_TRUE(Only(r.records, QStringLiteral("BezierTo16")).isEmpty());
}

// The canvas's other calls, which the line work does not use, record valid
// metafiles too.
TEST(EmfCanvas, BoxesFillsAndText) {
    EmfCanvas canvas;
    // Calls each remaining canvas operation once and then checks that the finished metafile reads
    // back.
    canvas.SetPen(clRed, 3);
    canvas.SetBrush(0x00FF0000, BrushStyle::Solid);
    canvas.Rectangle(10, 10, 50, 40);
    // FillRect 60 10 70 20 is recorded as 60 10 69 19: the right and bottom edges are left out.
    canvas.FillRect(60, 10, 70, 20);
    const CanvasPoint triangle[] = {{100, 10}, {120, 40}, {80, 40}};
    canvas.FillPath(triangle);
    CanvasFont font;
    font.height = -20;
    // Escapement 900 turns the text, so it reaches above its y of 100 and the bounds' top falls
    // below 90.
    font.escapement = 900;
    canvas.SetFont(font);
    canvas.SetTextColor(clWhite);
    canvas.TextOut(200, 100, u"Wand 3.50 m");
    EXPECT_GT(canvas.TextExtent(u"Wand").width(), 0);
    const EmfReading r = ReadEmf(canvas.Finish());
    ASSERT_TRUE(r.safe) << r.problem.toStdString();
    EXPECT_TRUE(r.records.contains(QStringLiteral("Rectangle 10 10 50 40")));
    EXPECT_EQ(Only(r.records, QStringLiteral("FillPath")),
              (QStringList{"FillPath 60 10 69 19", "FillPath 80 10 120 40"}));
    EXPECT_TRUE(r.records.contains(QStringLiteral("CreateFont 3 -20 900")));
    EXPECT_TRUE(r.records.contains(QStringLiteral("TextColor ffffff")));
    EXPECT_TRUE(r.records.contains(QStringLiteral("Text 200 100 \"Wand 3.50 m\"")));
    // The turned text reaches upwards from its corner.
    EXPECT_LT(r.bounds.top, 90);
}

// The first save succeeds; then 2000 added lines make the next metafile larger than the size limit
// allows.
TEST(EmfExport, SavesAtomically) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TDocument doc;
    AddBox(doc, elCircle, 10, 20, 110, 70);
    const QString path = folder.filePath(QStringLiteral("lines.emf"));
    ASSERT_TRUE(saveasemf(path, doc, {}, 100));
    const EmfReading first = ReadEmfFile(path);
    EXPECT_TRUE(first.safe) << first.problem.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    for (int i = 0; i < 2000; ++i)
        AddCurve(doc, elLine, {0, 0}, {i * 1.0, 100});
    {
        // The size limit lasts only for this block and caps files at 100 bytes past the first
        // save, so the second save must fail.
        FileSizeLimit full(before.size() + 100);
        ASSERT_TRUE(full.Applied());
        EXPECT_FALSE(saveasemf(path, doc, {}, 100));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed save leaves the earlier bytes untouched and no extra file, hidden ones included,
    // in the folder.
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("lines.emf")});
    // A path in /proc cannot be written, and saveasemf reports false.
    EXPECT_FALSE(saveasemf(QStringLiteral("/proc/lines.emf"), doc, {}, 100));
}

} // namespace
