/*
 * Checks that savedxfArc turns a document's lines, Bézier curves and ellipses into DXF polylines
 * whose vertices carry bulges, while measurement elements write nothing. The fixture installs a
 * temporary program folder and a prompt recorder, and Export writes a file, keeps it, parses it
 * back and checks the fixed 50-line header, CRLF line ends and one SEQEND per polyline.
 * Coordinates in the file are the pixel values divided by 72 with y negated, so (72, 72) becomes
 * (1, −1). A table of cases drives most checks; the other tests cover order, joining, degenerate
 * and non-finite input, and failures reported as message 17.
 */
#include "files/dxf_arc_writer.h"

#include "i18n/message_catalogue.h"
#include "i18n/program_folder.h"
#include "tests/document/element_builders.h"
#include "tests/support/dxf_text.h"
#include "tests/support/file_conditions.h"
#include "tests/support/recording_prompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace {

// The fixed start of every export: a line-type table and a layer table, then the opening of the
// ENTITIES section. The leading blanks of some group codes are compared as text, so they must
// match exactly.
const QStringList kHeaderLines = {" 0",  "SECTION",    "  2", "TABLES", " 0", "TABLE",
                                  " 2",  "LTYPE",      "70",  "1",      "0",  "LTYPE",
                                  "2",   "AUSGEZOGEN", "70",  "0",      "3",  "Ausgezogenen Linie",
                                  "72",  "65",         "73",  "0",      "40", "0.0",
                                  "0",   "ENDTAB",     " 0",  "TABLE",  " 2", "LAYER",
                                  "70",  "1",          "0",   "LAYER",  "2",  "0",
                                  "70",  "0",          "62",  "7",      "6",  "AUSGEZOGEN",
                                  " 0",  "ENDTAB",     " 0",  "ENDSEC", " 0", "SECTION",
                                  "  2", "ENTITIES"};

// Writes documents with savedxfArc into a temporary folder and reads them back;
// every file is kept for the check with ezdxf.
class DxfArcWriterTest : public ::testing::Test {
protected:
    // Messages shown during a test land in prompts.shown; the assertion stops the test before
    // anything is installed if a temporary folder could not be made.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid() && programFolder.isValid());
        SetProgpath(programFolder.path()); // the translation file of the messages
        SetPrompts(&prompts);
    }
    // Both are reset because prompts is destroyed with the fixture, and a later test must not
    // reach it.
    void TearDown() override {
        SetPrompts(nullptr);
        SetProgpath(QString());
    }

    // Every export passes through here, so each file gets the common checks too; divide defaults
    // to 4, the value most cases use.
    DxfDrawing Export(const QString& name, std::int32_t divide = 4) {
        const QString path = folder.filePath(name + QStringLiteral(".dxf"));
        EXPECT_TRUE(savedxfArc(path, doc, divide));
        KeepForReadBack(path, name);
        const DxfDrawing d = ReadDxfFile(path);
        EXPECT_TRUE(d.crlfOnly);
        EXPECT_TRUE(d.wellFormed);
        EXPECT_EQ(d.lines.mid(0, 50), kHeaderLines);
        // Each polyline must be closed by its own SEQEND.
        EXPECT_EQ(d.seqends, static_cast<int>(d.polylines.size()));
        return d;
    }

    QTemporaryDir folder;
    QTemporaryDir programFolder;
    RecordingPrompts prompts;
    TDocument doc;
};

double DistanceBetween(double ax, double ay, double bx, double by) {
    return std::hypot(ax - bx, ay - by);
}

// The cases of the DXF export, each as a document, DivideEd, and what the file
// must hold: its polylines' vertex counts, the first vertex and bulge, and
// when given the bulge of every vertex, all up to rounding.
struct DxfCase {
    const char* name;
    std::function<void(TDocument&)> build;
    std::int32_t divide;
    // One entry per expected polyline in file order; an empty list means the file holds no
    // polyline.
    std::vector<std::size_t> vertexCounts;
    std::optional<std::pair<double, double>> firstVertex;
    // Only the first vertex is checked here, for outlines whose bulge varies, while everyBulge
    // must hold at every vertex.
    std::optional<double> firstBulge;
    std::optional<double> everyBulge;
};

const std::vector<DxfCase>& Cases() {
    // A 144-pixel circle at divide 4 gives 128 vertices, and divides 1 and 20 give 32 and 640, so
    // the count grows by 32 per unit of divide. Its first vertex (1, 0) is the top of the circle
    // with centre (1, −1). Giving the box right to left flips the sign of the ellipse's bulge,
    // −0.012 to 0.012, and an ellipse's bulge varies along it, so only the circle checks every
    // vertex.
    static const std::vector<DxfCase> cases = {
        {"EmptyDocument", [](TDocument&) {}, 4, {}, {}, {}, {}},
        {"MeasurementsOnly",
         [](TDocument& d) {
             // Rectangles, dimensions, scales, texts, polygons, distances and angles all produce
             // no polyline.
             AddBox(d, elRect, 10, 10, 100, 80);
             AddBox(d, elDimension, 0, 0, 72, 0);
             AddBox(d, elMassstab, 0, 0, 144, 0);
             AddBox(d, elText, 5, 5, 6, 6);
             AddVertices(d, elPolygon, {{0, 0}, {72, 0}, {72, 72}});
             AddVertices(d, elStrecke, {{0, 0}, {72, 72}});
             AddVertices(d, elAngle, {{0, 0}, {72, 0}, {0, 72}});
         },
         4,
         {},
         {},
         {},
         {}},
        {"StraightLine",
         [](TDocument& d) {
             // (72, 72) and (144, 288) become (1, −1) and (2, −4), one straight segment with bulge
             // 0.
             AddCurve(d, elLine, {72, 72}, {144, 288});
         },
         4,
         {2},
         std::pair{1.0, -1.0},
         0.0,
         0.0},
        {"Circle",
         [](TDocument& d) { AddBox(d, elCircle, 0, 0, 144, 144); },
         4,
         {128},
         std::pair{1.0, 0.0},
         -0.025,
         -0.025},
        {"Ellipse",
         [](TDocument& d) { AddBox(d, elCircle, 0, 0, 144, 72); },
         4,
         {128},
         std::pair{1.0, 0.0},
         -0.012,
         {}},
        {"MirroredEllipse",
         [](TDocument& d) { AddBox(d, elCircle, 144, 0, 0, 72); },
         4,
         {128},
         std::pair{1.0, 0.0},
         0.012,
         {}},
        {"DivideOne",
         [](TDocument& d) { AddBox(d, elCircle, 0, 0, 144, 144); },
         1,
         {32},
         std::pair{1.0, 0.0},
         {},
         {}},
        {"DivideTwenty",
         [](TDocument& d) { AddBox(d, elCircle, 0, 0, 144, 144); },
         20,
         {640},
         std::pair{1.0, 0.0},
         {},
         {}},
        {"TwoEllipses",
         [](TDocument& d) {
             AddBox(d, elCircle, 0, 0, 144, 144);
             // The first vertex checked belongs to the first ellipse, the circle, hence its
             // −0.025.
             AddBox(d, elCircle, 288, 0, 432, 72);
         },
         4,
         {128, 128},
         std::pair{1.0, 0.0},
         -0.025,
         {}},
    };
    return cases;
}

TEST_F(DxfArcWriterTest, CasesOfTheExport) {
    for (const DxfCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // doc is shared by the whole loop, so it is cleared before each case is built.
        doc.Clear();
        c.build(doc);
        const DxfDrawing d = Export(QString::fromLatin1(c.name), c.divide);
        ASSERT_EQ(d.polylines.size(), c.vertexCounts.size());
        for (std::size_t p = 0; p < d.polylines.size(); ++p)
            EXPECT_EQ(d.polylines[p].vertices.size(), c.vertexCounts[p]);
        // A file without polylines is the 50 header lines plus the four-line trailer, 54 in all.
        if (d.polylines.empty()) {
            EXPECT_EQ(d.lines.size(), 54);
            EXPECT_EQ(d.lines.mid(50), (QStringList{"  0", "ENDSEC", "  0", "EOF"}));
            continue;
        }
        // The file ends with the last polyline's SEQEND and the trailer.
        EXPECT_EQ(d.lines.mid(d.lines.size() - 6),
                  (QStringList{"0", "SEQEND", "  0", "ENDSEC", "  0", "EOF"}));
        const DxfVertex& first = d.polylines.front().vertices.front();
        if (c.firstVertex) {
            EXPECT_NEAR(first.X(), c.firstVertex->first, 1e-12);
            EXPECT_NEAR(first.Y(), c.firstVertex->second, 1e-12);
        }
        if (c.firstBulge) {
            EXPECT_NEAR(first.Bulge(), *c.firstBulge, 1e-9);
        }
        // Cases without everyBulge stop after the first vertex.
        if (!c.everyBulge)
            continue;
        for (const DxfPolyline& p : d.polylines)
            for (const DxfVertex& v : p.vertices)
                EXPECT_NEAR(v.Bulge(), *c.everyBulge, 1e-9) << v.bulge.toStdString();
    }
}

// The bytes must be exactly the header and trailer lines in Latin-1, each ended by CRLF, the last
// one included.
TEST_F(DxfArcWriterTest, EmptyDocumentIsTheHeaderAndTrailerExactly) {
    const DxfDrawing d = Export(QStringLiteral("Empty"));
    QFile file(folder.filePath(QStringLiteral("Empty.dxf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), (kHeaderLines + QStringList{"  0", "ENDSEC", "  0", "EOF"})
                                      .join(QStringLiteral("\r\n"))
                                      .toLatin1() +
                                  "\r\n");
}

// After the header comes POLYLINE on layer 0 with group 66 set to 1, then for each VERTEX its
// layer, x (10), y (20) and bulge (42): 72 ÷ 72 = 1 and −(72 ÷ 72) = −1, then 144 ÷ 72 = 2 and
// −(288 ÷ 72) = −4.
TEST_F(DxfArcWriterTest, StraightLineVerticesAsWritten) {
    AddCurve(doc, elLine, {72, 72}, {144, 288});
    const DxfDrawing d = Export(QStringLiteral("StraightLineText"));
    ASSERT_EQ(d.polylines.size(), 1u);
    EXPECT_EQ(d.lines.mid(50, 26),
              (QStringList{"0", "POLYLINE", "8",  "0",  "66", "1",  "0",  "VERTEX", "8",
                           "0", "10",       "1",  "20", "-1", "42", "0",  "0",      "VERTEX",
                           "8", "0",        "10", "2",  "20", "-4", "42", "0"}));
}

TEST_F(DxfArcWriterTest, CircleClosesOnItselfUpToRounding) {
    AddBox(doc, elCircle, 0, 0, 144, 144);
    const DxfDrawing d = Export(QStringLiteral("CircleEnds"));
    ASSERT_EQ(d.polylines.size(), 1u);
    // The outline ends where it began, at (1, 0).
    const DxfVertex& last = d.polylines[0].vertices.back();
    EXPECT_NEAR(last.X(), 1, 1e-12);
    EXPECT_NEAR(last.Y(), 0, 1e-12);
    // Every vertex lies on the circle of centre (1, −1) and radius 1.
    for (const DxfVertex& v : d.polylines[0].vertices)
        EXPECT_NEAR(DistanceBetween(v.X(), v.Y(), 1, -1), 1, 1e-3);
}

// A line joins the current polyline only when it starts where the previous one ended: the second
// starts at (72, 0), the third at (144, 144) rather than (72, 72).
TEST_F(DxfArcWriterTest, SegmentsThatJoinStayInOnePolyline) {
    AddCurve(doc, elLine, {0, 0}, {72, 0});
    AddCurve(doc, elLine, {72, 0}, {72, 72});  // starts where the last ended
    AddCurve(doc, elLine, {144, 144}, {0, 0}); // does not
    const DxfDrawing d = Export(QStringLiteral("Joints"));
    ASSERT_EQ(d.polylines.size(), 2u);
    ASSERT_EQ(d.polylines[0].vertices.size(), 4u);
    EXPECT_EQ(d.polylines[1].vertices.size(), 2u);
    // The joint appears twice: end of one segment, start of the next.
    EXPECT_EQ(d.polylines[0].vertices[1].x, QStringLiteral("1"));
    EXPECT_EQ(d.polylines[0].vertices[2].x, QStringLiteral("1"));
    // -(0 ÷ 72) is written "0", never "-0".
    EXPECT_EQ(d.polylines[0].vertices[0].y, QStringLiteral("0"));
}

// The circle is added first yet written second, and the rectangle writes nothing.
TEST_F(DxfArcWriterTest, LinesAndCurvesComeBeforeEllipses) {
    AddBox(doc, elCircle, 0, 0, 144, 144);
    AddCurve(doc, elLine, {0, 0}, {72, 0});
    AddBox(doc, elRect, 0, 0, 10, 10);
    const DxfDrawing d = Export(QStringLiteral("Order"));
    ASSERT_EQ(d.polylines.size(), 2u);
    EXPECT_EQ(d.polylines[0].vertices.size(), 2u);
    EXPECT_EQ(d.polylines[1].vertices.size(), 128u);
}

// Each part of a curve becomes an arc whose middle is the candidate nearest to
// the piece's middle: along the chord's bisector, within half a candidate step
// (a thousandth of the half chord) of the piece's middle.
void ExpectArcsFollow(const DxfPolyline& p,
                      const std::function<std::pair<double, double>(double)>& b, int divide) {
    // Each of the divide parts is written as its own start and end vertex, both carrying the
    // part's bulge.
    ASSERT_EQ(p.vertices.size(), 2u * divide);
    for (int i = 0; i < divide; ++i) {
        const DxfVertex& s = p.vertices[2u * i];
        const DxfVertex& e = p.vertices[2u * i + 1];
        EXPECT_EQ(s.bulge, e.bulge);
        // The curve's point at the middle parameter of part i, for example t = 1/12 for i = 0 at
        // divide 6.
        const auto [mx, my] = b((i + 0.5) / divide);
        const double hx = (e.X() - s.X()) / 2, hy = (e.Y() - s.Y()) / 2;
        // The arc's middle lies on the chord's bisector at bulge × half chord from the chord's
        // midpoint, in the direction (hy, −hx).
        const double arcMiddleX = s.X() + hx + s.Bulge() * hy;
        const double arcMiddleY = s.Y() + hy - s.Bulge() * hx;
        const double half = std::hypot(hx, hy);
        // The cross product with the half chord, divided by its length, measures the gap along the
        // bisector between the curve's middle and the arc's.
        const double along = ((mx - arcMiddleX) * hy - (my - arcMiddleY) * hx) / half;
        EXPECT_LE(std::fabs(along), half * 0.0005 + 1e-12);
        EXPECT_NE(s.bulge, QStringLiteral("0"));
    }
}

TEST_F(DxfArcWriterTest, CurvesBecomeArcsThroughTheirMiddles) {
    // In pixels the quadratic runs from (0, 0) to (144, 0) with control (72, −72); the cubic takes
    // start, end, then its two controls, as the formula below shows.
    AddCurve(doc, elQuadCurve, {0, 0}, {144, 0}, {72, -72});
    AddCurve(doc, elCubicCurve, {0, 144}, {288, 144}, {0, 288}, {288, 360});
    const DxfDrawing d = Export(QStringLiteral("Curves"), 6);
    ASSERT_EQ(d.polylines.size(), 2u);
    // The quadratic curve in DXF units: (0, 0), control (1, 1), end (2, 0).
    ExpectArcsFollow(
        d.polylines[0],
        [](double t) {
            return std::pair{2 * t, 2 * t * (1 - t)};
        },
        6);
    // The cubic in DXF units: start (0, −2), controls (0, −4) and (4, −5), end (4, −2), with y
    // negated as a whole.
    const auto cubic = [](double t) {
        const double s = 1 - t;
        const double x = 3 * t * t * s * 4 + t * t * t * 4;
        const double y = -(s * s * s * 2 + 3 * t * s * s * 4 + 3 * t * t * s * 5 + t * t * t * 2);
        return std::pair{x, y};
    };
    ExpectArcsFollow(d.polylines[1], cubic, 6);
}

TEST_F(DxfArcWriterTest, StraightCurvesFallBackToLines) {
    // All four points lie on y = 0, so no arc fits: each of the 4 parts is a pair of vertices with
    // bulge 0, 8 in all, ending at 288 ÷ 72 = 4.
    AddCurve(doc, elCubicCurve, {0, 0}, {288, 0}, {72, 0}, {216, 0});
    const DxfDrawing d = Export(QStringLiteral("StraightCubic"));
    ASSERT_EQ(d.polylines.size(), 1u);
    ASSERT_EQ(d.polylines[0].vertices.size(), 8u);
    for (const DxfVertex& v : d.polylines[0].vertices)
        EXPECT_EQ(v.bulge, QStringLiteral("0"));
    EXPECT_EQ(d.polylines[0].vertices.back().x, QStringLiteral("4"));
}

TEST_F(DxfArcWriterTest, NoPartsWriteNoCurvesButLines) {
    AddCurve(doc, elCubicCurve, {0, 0}, {288, 0}, {72, 72}, {216, 72});
    AddBox(doc, elCircle, 0, 0, 144, 144);
    AddCurve(doc, elLine, {0, 0}, {72, 0});
    // At divide 0 the curve and the ellipse write nothing, and only the line remains as one
    // two-vertex polyline.
    const DxfDrawing d = Export(QStringLiteral("DivideZero"), 0);
    ASSERT_EQ(d.polylines.size(), 1u);
    EXPECT_EQ(d.polylines[0].vertices.size(), 2u);
}

// An ellipse of no width or no height collapses onto its middle line, traced
// there and back in straight segments.
TEST_F(DxfArcWriterTest, FlatEllipsesCollapseOntoTheirMiddleLine) {
    // The first box has no width, the second no height.
    AddBox(doc, elCircle, 72, 0, 72, 144);
    AddBox(doc, elCircle, 0, 72, 144, 72);
    const DxfDrawing d = Export(QStringLiteral("FlatEllipses"));
    ASSERT_EQ(d.polylines.size(), 2u);
    for (const DxfPolyline& p : d.polylines) {
        EXPECT_EQ(p.vertices.size(), 128u);
        for (const DxfVertex& v : p.vertices)
            EXPECT_EQ(v.bulge, QStringLiteral("0"));
    }
    // The vertical one stays at x = 1 between y = 0 and −2, reaching −2 at vertex 64, halfway
    // through its 128.
    for (const DxfVertex& v : d.polylines[0].vertices) {
        EXPECT_NEAR(v.X(), 1, 1e-12);
        EXPECT_GE(v.Y(), -2 - 1e-12);
        EXPECT_LE(v.Y(), 1e-12);
    }
    EXPECT_NEAR(d.polylines[0].vertices.front().Y(), 0, 1e-12);
    EXPECT_NEAR(d.polylines[0].vertices[64].Y(), -2, 1e-12);
    // The horizontal one lies on y = −(72 ÷ 72) = −1.
    for (const DxfVertex& v : d.polylines[1].vertices)
        EXPECT_NEAR(v.Y(), -1, 1e-12);
}

// An element with any non-finite point is dropped whole; only the last line survives, and no
// coordinate is written as NAN or INF.
TEST_F(DxfArcWriterTest, DamagedPointsAreLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    AddCurve(doc, elLine, {nan, 0}, {72, 0});
    AddCurve(doc, elCubicCurve, {0, 0}, {inf, 0}, {72, 72}, {216, 72});
    AddBox(doc, elCircle, 0, 0, nan, 144);
    AddCurve(doc, elLine, {0, 0}, {72, 0});
    const DxfDrawing d = Export(QStringLiteral("Damaged"));
    ASSERT_EQ(d.polylines.size(), 1u);
    EXPECT_EQ(d.polylines[0].vertices.size(), 2u);
    for (const QString& line : d.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("NAN")) || line.contains(QStringLiteral("INF")));
}

// The new file is far shorter than the old 100000 bytes yet reads back as a single polyline, and
// replacing raises no prompt.
TEST_F(DxfArcWriterTest, ReplacesAnExistingFile) {
    const QString path = folder.filePath(QStringLiteral("old.dxf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    AddCurve(doc, elLine, {0, 0}, {72, 0});
    ASSERT_TRUE(savedxfArc(path, doc, 4));
    KeepForReadBack(path, QStringLiteral("Replaced"));
    EXPECT_EQ(ReadDxfFile(path).polylines.size(), 1u);
    EXPECT_TRUE(prompts.shown.empty());
}

// The folder is readable and enterable but not writable by its owner, so creating the file inside
// it fails; user.Active() must hold first.
TEST_F(DxfArcWriterTest, UncreatableFileShowsMessage17WithItsName) {
    AsOrdinaryUser user;
    ASSERT_TRUE(user.Active());
    QDir(folder.path()).mkdir(QStringLiteral("locked"));
    const QString locked = folder.filePath(QStringLiteral("locked"));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString path = locked + QStringLiteral("/out.dxf");
    AddCurve(doc, elLine, {0, 0}, {72, 0});
    EXPECT_FALSE(savedxfArc(path, doc, 4));
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The message is text 17, a blank and the path, with no caption, an error icon and an OK
    // button.
    EXPECT_EQ(prompts.shown[0].text, GetMessageText(17) + QStringLiteral(" ") + path);
    EXPECT_EQ(prompts.shown[0].text.left(35),
              QStringLiteral("Konnte diese Datei nicht erstellen:"));
    EXPECT_TRUE(prompts.shown[0].caption.isEmpty());
    EXPECT_EQ(prompts.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(prompts.shown[0].buttons, MessageButtons::Ok);
    EXPECT_FALSE(QFile::exists(path));
    // Hidden files are listed too, so no temporary file may remain in the folder.
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A write that fails on the way (here: the disk is full) leaves the file that
// was there as it was, instead of a partial DXF.
TEST_F(DxfArcWriterTest, FailedWriteLeavesTheOldFile) {
    const QString path = folder.filePath(QStringLiteral("kept.dxf"));
    AddCurve(doc, elLine, {0, 0}, {72, 0});
    ASSERT_TRUE(savedxfArc(path, doc, 4));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    // Fifty circles at divide 20, 640 vertices each, far exceed the 4096-byte limit.
    for (int i = 0; i < 50; ++i)
        AddBox(doc, elCircle, i * 10, 0, i * 10 + 144, 144);
    {
        // The braces end full's lifetime before the old file is read back.
        FileSizeLimit full(4096);
        ASSERT_TRUE(full.Applied());
        EXPECT_FALSE(savedxfArc(path, doc, 20));
    }
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, GetMessageText(17) + QStringLiteral(" ") + path);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The old file's bytes must be untouched, and kept.dxf must be the only file left.
    EXPECT_EQ(after.readAll(), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kept.dxf")});
}

} // namespace
