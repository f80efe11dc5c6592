// Leaving out elements outside the surface, and the drag layer: the recording
// of a culled pass keeps every call of the unculled one that can show, the
// document comes out the same, and a drag frame shows what a full pass with
// the moving element last would.
#include "core/image_library.h"
#include "core/owned_text.h"
#include "document/element_codec.h"
#include "document/results_rows.h"
#include "render/back_buffer.h"
#include "render/drag_layer.h"
#include "render/paint_pass.h"
#include "render/recording_canvas.h"

#include "../document/element_builders.h"
#include "tests/support/gui_application.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// A document of every kind scattered over a wide field around the surface,
// some selected, some labelled, lines chained and closed.
void FillDocument(TDocument& doc, unsigned seed, int count) {
    // One kind is drawn per element, uniformly from this list.
    const std::int32_t kinds[] = {elRect,    elCircle, elPolygon, elDimension, elMassstab,  elAngle,
                                  elStrecke, elText,   elLine,    elQuadCurve, elCubicCurve};
    // The same seed gives the same document, which the two scenes of the culling test rely on;
    // each random() call consumes a value, so the order of the draws below shapes the document.
    std::mt19937 random(seed);
    // Coordinates far wider than the 800×600 surface, so many elements fall outside it.
    std::uniform_real_distribution<double> where(-2500, 4000);
    std::uniform_real_distribution<double> step(-300, 300);
    for (int n = 0; n < count; ++n) {
        const std::int32_t typ = kinds[random() % std::size(kinds)];
        const double x = where(random), y = where(random);
        std::uint32_t i;
        // An angle gets exactly 3 vertices; polygons and the other vertex kind get 2 to 5 (2 +
        // 0..3).
        if (typ == elPolygon || typ == elAngle || typ == elStrecke) {
            std::vector<TVertex> vertices;
            for (int k = 0; k < (typ == elAngle ? 3 : 2 + int(random() % 4)); ++k)
                vertices.push_back({x + step(random), y + step(random)});
            i = AddVertices(doc, typ, vertices);
        } else {
            i = AddBox(doc, typ, x, y, x + step(random), y + step(random));
        }
        Telemente& e = doc[i];
        e.x3 = x + step(random) / 3, e.y3 = y + step(random) / 3;
        e.x4 = typ == elDimension && random() % 3 == 0 ? 30.0 : x + step(random);
        e.y4 = y + step(random);
        e.selected = random() % 5 == 0;
        // nr is 1 on about half of the lines and quadratic curves, and closed is set only where nr
        // is 1, on about a third of those.
        e.nr = (typ == elLine || typ == elQuadCurve) && random() % 2 ? 1 : 0;
        e.closed = e.nr == 1 && random() % 3 == 0;
        // About two thirds of the elements get a label; the Ü brings a non-ASCII character into
        // the text calls.
        if (random() % 3 != 0)
            doc.SetLabel(i, QStringLiteral("Raum %1 Ü").arg(n));
    }
}

// Conservative surface box of one recorded call: every coordinate it names,
// widened by its pen, or by its text's size.
QRect CallBounds(const QString& call) {
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    const QString name = call.section(QLatin1Char(' '), 0, 0);
    QString head = call;
    // The base margin of 2 is widened by the pen width, or replaced by the text's reach below.
    std::int64_t grow = 2;
    // Only the text between the first and the last quote is the string; the font follows the
    // closing quote, its second '/' part being the height.
    if (name == QLatin1String("Text")) {
        const qsizetype quote = call.indexOf(QLatin1Char('"'));
        const qsizetype end = call.lastIndexOf(QLatin1Char('"'));
        const QStringList font =
            call.mid(end).section(QLatin1Char(' '), 2, 2).split(QLatin1Char('/'));
        // The recording measures each character half the height wide; turned
        // about its corner, the text stays within its width plus height.
        const std::int64_t h = std::abs(font.value(1).toLongLong());
        const std::int64_t height = h == 0 ? 13 : h;
        // A height of 0 counts as 13. For 5 characters at height 12: 5 × max(1, 13 / 2) = 30, plus
        // 12 + 4, gives a margin of 46.
        grow = (end - quote - 1) * std::max<std::int64_t>(1, (height + 1) / 2) + height + 4;
        // Coordinates are read only before the quote, so digits inside the text are not taken as
        // positions.
        head = call.left(quote);
    } else {
        // Coordinates stand before " pen " or " fill "; with neither, left(-1) keeps the whole
        // call.
        const qsizetype style = call.indexOf(QLatin1String(" pen "));
        const qsizetype fill = call.indexOf(QLatin1String(" fill "));
        head = call.left(style >= 0 ? style : fill);
        // + 5 skips " pen "; the width is the second '/' part of the first field after it.
        if (style >= 0)
            grow += call.mid(style + 5)
                        .section(QLatin1Char(' '), 0, 0)
                        .section(QLatin1Char('/'), 1, 1)
                        .toLongLong();
    }
    std::vector<std::int64_t> values;
    for (auto it = number.globalMatch(head); it.hasNext();)
        values.push_back(it.next().captured().toLongLong());
    std::int64_t left = INT64_MAX, right = INT64_MIN, top = INT64_MAX, bottom = INT64_MIN;
    // Numbers are taken as x,y pairs; an odd last number is ignored. With no pair, left stays
    // above right and the box stays inverted.
    for (std::size_t k = 0; k + 1 < values.size(); k += 2) {
        left = std::min(left, values[k]), right = std::max(right, values[k]);
        top = std::min(top, values[k + 1]), bottom = std::max(bottom, values[k + 1]);
    }
    // Clamping to ±1e9 before the int cast keeps the INT64 start values and far-off coordinates
    // from overflowing.
    return QRect(QPoint(int(std::clamp<std::int64_t>(left - grow, -1e9, 1e9)),
                        int(std::clamp<std::int64_t>(top - grow, -1e9, 1e9))),
                 QPoint(int(std::clamp<std::int64_t>(right + grow, -1e9, 1e9)),
                        int(std::clamp<std::int64_t>(bottom + grow, -1e9, 1e9))));
}

struct Scene {
    TDocument doc;
    Scale scale;
    DrawingSettings settings;
    VertexTotals calc;

    // Records one pass onto an 800×600 canvas at the given zoom with the view offset -150, -90;
    // culling limits it to the whole canvas.
    QStringList Pass(int zoom, bool cull) {
        RecordingCanvas canvas(800, 600);
        PaintContext ctx{doc, scale, ViewTransform{zoom, -150, -90}, settings, calc};
        if (cull)
            ctx.cullArea = QRect(0, 0, 800, 600);
        PaintElements(canvas, ctx);
        return canvas.Calls();
    }
    // Encoding each element catches any value the pass computes and writes back, so culled and
    // full passes can be compared byte for byte.
    std::vector<QByteArray> Stored() const {
        std::vector<QByteArray> out;
        for (std::uint32_t i = 0; i < doc.count(); ++i) {
            const StoredElement bytes = EncodeElement(doc[i]);
            out.emplace_back(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        }
        return out;
    }
};

// The element is decoded from its encoded bytes, then its vertices and label are appended by their
// own calls onto the new last index n.
void CopyElement(const TDocument& from, std::uint32_t i, TDocument& to) {
    Telemente* e = to.AppendElement();
    DecodeElement(EncodeElement(from[i]), *e);
    const std::uint32_t n = to.count() - 1;
    for (std::uint32_t k = 0; k < VertexCount(from[i]); ++k)
        to.AppendVertex(n, VertexAt(from[i], k).x, VertexAt(from[i], k).y);
    if (from[i].name)
        to.SetLabel(n, TextView(from[i].name).toString());
}

// Rows must match in count, order and each of type, label, length, area and angle.
bool SameRows(const TDocument& a, const TDocument& b) {
    const auto ra = BuildResultRows(a), rb = BuildResultRows(b);
    if (ra.size() != rb.size())
        return false;
    for (std::size_t k = 0; k < ra.size(); ++k)
        if (ra[k].typ != rb[k].typ || ra[k].label != rb[k].label || ra[k].lang != rb[k].lang ||
            ra[k].flaeche != rb[k].flaeche || ra[k].winkel != rb[k].winkel)
            return false;
    return true;
}

} // namespace

// 3 seeds × 3 zooms × outline text off and on give 18 pairs of passes.
TEST(Culling, KeepsEveryCallThatCanShowAndTheDocumentComesOutTheSame) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        for (const int zoom : {40, 100, 250}) {
            for (const bool outline : {false, true}) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << " zoom " << zoom);
                // Both scenes are filled from the same seed, so their documents start identical.
                Scene culled, full;
                FillDocument(culled.doc, seed, 400);
                FillDocument(full.doc, seed, 400);
                culled.settings.outlineText = full.settings.outlineText = outline;
                culled.scale.einh = full.scale.einh = QStringLiteral("m");
                const QStringList kept = culled.Pass(zoom, true);
                const QStringList all = full.Pass(zoom, false);
                // At least one call must be culled, or the check below proves nothing.
                ASSERT_LT(kept.size(), all.size()) << "something lies outside";
                // In order, each kept call is the unculled pass's next call
                // that was not left out; what was left out cannot show.
                const QRect surface(0, 0, 800, 600);
                // k walks kept as a subsequence of all: with all = A B C and kept = A C, B counts
                // as dropped and must lie off the surface.
                qsizetype k = 0, dropped = 0;
                for (const QString& call : all) {
                    if (k < kept.size() && kept[k] == call) {
                        ++k;
                        continue;
                    }
                    ++dropped;
                    EXPECT_FALSE(CallBounds(call).intersects(surface)) << call.toStdString();
                }
                // Reaching the end means every kept call matched an unculled call, in order.
                EXPECT_EQ(k, kept.size()) << "a kept call differs from the unculled one";
                EXPECT_GT(dropped, 0);
                // Culling must not skip the values the pass stores, nor change the results.
                EXPECT_EQ(culled.Stored(), full.Stored()) << "values and working points";
                EXPECT_TRUE(SameRows(culled.doc, full.doc));
            }
        }
    }
}

TEST(DragLayer, AFrameShowsTheMovingElementsOverAFullPassOfTheRest) {
    GuiApplication();
    // The repeating k × 7 mod 251 pattern makes any shift or stretch of the picture show up in the
    // pixels.
    dib picture = newdib(300, 200, 24, {}, 0);
    for (std::int64_t k = 0; k < std::int64_t(picture.bytew) * 200; ++k)
        picture.poi[k] = std::uint8_t(k * 7 % 251);
    Scene scene;
    FillDocument(scene.doc, 4, 60);
    // Reordering the list would change which lines close, so closing is switched off everywhere.
    for (std::uint32_t i = 0; i < scene.doc.count(); ++i)
        scene.doc[i].closed = false; // list order decides closing lines
    const std::uint32_t moving[] = {5, 17};

    // The same document with the moving elements last, drawn whole.
    Scene reordered;
    // The reference keeps every other element in order and puts 5, then 17, last.
    for (std::uint32_t i = 0; i < scene.doc.count(); ++i)
        if (i != 5 && i != 17)
            CopyElement(scene.doc, i, reordered.doc);
    CopyElement(scene.doc, 5, reordered.doc);
    CopyElement(scene.doc, 17, reordered.doc);

    const ViewTransform view{150, -20, -10};
    QImage frame, expected;
    PaintContext ctx{scene.doc, scene.scale, view, scene.settings, scene.calc};
    DragLayer layer;
    layer.Render(frame, QSize(640, 400), ctx, picture, moving);
    PaintContext whole{reordered.doc, reordered.scale, view, reordered.settings, reordered.calc};
    RenderBackBuffer(expected, QSize(640, 400), whole, picture);
    // The drag frame must equal, pixel for pixel, a full back buffer drawn from the reordered
    // document.
    EXPECT_EQ(frame, expected);
    EXPECT_EQ(layer.Builds(), 1);

    // Further movements reuse the layer; a change of view or a drop makes it anew.
    scene.doc[5].x1 += 40;
    // Moving an element alone keeps the count of layer builds at 1; a zoom change and a Drop each
    // raise it by one.
    layer.Render(frame, QSize(640, 400), ctx, picture, moving);
    EXPECT_EQ(layer.Builds(), 1);
    ctx.view.zoom = 100;
    layer.Render(frame, QSize(640, 400), ctx, picture, moving);
    EXPECT_EQ(layer.Builds(), 2);
    layer.Drop();
    layer.Render(frame, QSize(640, 400), ctx, picture, moving);
    EXPECT_EQ(layer.Builds(), 3);
    FreeDib(picture);
}

TEST(DragLayer, ClosingLinesOfAMovingChainHeadAreRedrawn) {
    TDocument doc;
    AddBox(doc, elLine, 0, 0, 10, 0); // head
    AddBox(doc, elLine, 10, 0, 10, 10);
    AddBox(doc, elLine, 10, 10, 0, 0); // closes the chain
    AddBox(doc, elRect, 50, 50, 60, 60);
    doc[1].nr = 1, doc[2].nr = 2, doc[2].closed = true;
    const std::uint32_t head[] = {0};
    EXPECT_EQ(RedrawnWhileMoving(doc, head), (std::vector<std::uint32_t>{0, 2}));
    const std::uint32_t rect[] = {3};
    EXPECT_EQ(RedrawnWhileMoving(doc, rect), (std::vector<std::uint32_t>{3}));
}
