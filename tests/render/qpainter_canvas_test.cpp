/*
 * Draws through QPainterCanvas onto white QImages and reads back pixels to check lines, box
 * outlines and polygon fills in the pen and brush colours. It also checks that the text extent
 * grows with the font height, and that shapes and turned text starting outside the image still
 * reach into it. Turned text drawn straight onto the image is compared with the same text recorded
 * into a QPicture and replayed, the way a printer receives it. The last test uses the per-thread
 * TextCache directly: a small turned label gets a kept rendering, a huge one gets none, and the
 * huge text is still drawn from its outline. Each test first calls GuiApplication().
 */
#include "render/font_mapping.h"
#include "render/qpainter_canvas.h"
#include "render/text_cache.h"
#include "tests/support/gui_application.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTransform>

#include <gtest/gtest.h>

// The canvas draws through the painter it is given, so the inner block ends that painter before
// any pixel is read.
TEST(QPainterCanvas, DrawsLinesBoxesAndFillsOnTheBackBuffer) {
    GuiApplication();
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPainterCanvas canvas(painter, image.width(), image.height());
        canvas.SetPen(clRed, 1);
        canvas.MoveTo(0, 5);
        canvas.LineTo(59, 5);
        canvas.SetBrush(clBlack, BrushStyle::Clear);
        // The outline covers columns 10 to 19, because the right side is drawn at right − 1; the
        // checks at x 19 and x 20 pin down that edge.
        canvas.Rectangle(10, 10, 20, 20);
        // TColor keeps red in the low byte, so 0x00FF0000 is blue and comes out as qRgb(0, 0,
        // 255), while clRed comes out as qRgb(255, 0, 0).
        canvas.SetBrushColor(0x00FF0000); // blue
        const CanvasPoint triangle[] = {{40, 10}, {50, 30}, {30, 30}};
        // The fill uses only the brush colour; the pen is still red, and the pixel checked at (40,
        // 25) lies well inside the triangle, away from its outline.
        canvas.FillPath(triangle);
    }
    EXPECT_EQ(image.pixel(30, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(10, 15), qRgb(255, 0, 0)) << "left side of the box";
    EXPECT_EQ(image.pixel(19, 15), qRgb(255, 0, 0)) << "right side at right − 1";
    EXPECT_EQ(image.pixel(20, 15), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(15, 15), qRgb(255, 255, 255)) << "clear brush leaves the inside";
    EXPECT_EQ(image.pixel(40, 25), qRgb(0, 0, 255));
}

TEST(QPainterCanvas, TextExtentFollowsTheFontAndTextIsDrawn) {
    GuiApplication();
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPainterCanvas canvas(painter, image.width(), image.height());
    CanvasFont font;
    // A negative height gives the size in pixels; at −20 the extent must be at least 20 high and
    // larger than at −10 in both directions.
    font.height = -20;
    canvas.SetFont(font);
    const QSize big = canvas.TextExtent(u"Abstand");
    font.height = -10;
    canvas.SetFont(font);
    const QSize small = canvas.TextExtent(u"Abstand");
    EXPECT_GT(big.width(), small.width());
    EXPECT_GE(big.height(), 20);
    EXPECT_GT(big.height(), small.height());

    canvas.SetTextColor(clBlack);
    canvas.TextOut(5, 5, u"Abstand");
    // Ends the painter so the image holds the drawn text before it is scanned.
    painter.end();
    bool inked = false;
    // TextOut used the −10 font that was set last, so the search stays within that smaller extent
    // from (5, 5) and stops at the first dark pixel.
    for (int y = 5; y < 5 + small.height() && !inked; ++y)
        for (int x = 5; x < 5 + small.width() && !inked; ++x)
            inked = qGray(image.pixel(x, y)) < 128;
    EXPECT_TRUE(inked);
}

TEST(QPainterCanvas, ShapesAndTurnedTextReachingInFromOutsideAreDrawn) {
    GuiApplication();
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPainterCanvas canvas(painter, image.width(), image.height());
        canvas.SetPen(clBlack, 1);
        // The line starts 500 pixels left of the image and must still colour pixel (0, 10).
        canvas.MoveTo(-500, 10);
        canvas.LineTo(50, 10);
        canvas.SetBrushColor(clBlack);
        // At x = 0 the upper edge is at 70 + 15 × 400 / 430 ≈ 84 and the lower edge at 85 + 14 ×
        // 30 / 430 ≈ 86, so pixel (0, 85) lies inside the wedge.
        const CanvasPoint wedge[] = {{-400, 70}, {30, 85}, {-400, 99}};
        canvas.FillPath(wedge);
        // Turned downwards, starting above the image: its end reaches in.
        CanvasFont font;
        font.height = -20;
        // The escapement is in tenths of a degree: 300 turns the text by 30°, and −900 turns it
        // downwards here.
        font.escapement = -900;
        canvas.SetFont(font);
        canvas.SetTextColor(clBlack);
        canvas.TextOut(70, -60, u"Abstand");
    }
    EXPECT_EQ(image.pixel(0, 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(0, 85), qRgb(0, 0, 0));
    bool inked = false;
    for (int y = 0; y < 20 && !inked; ++y)
        for (int x = 52; x <= 72 && !inked; ++x)
            inked = qGray(image.pixel(x, y)) < 128;
    EXPECT_TRUE(inked);
}

namespace {

// Draws "Neigung" turned by 30° at (60, 70) in colour on a fresh white image,
// either straight into it or, as on a printer, through a recording.
QImage DrawTurnedText(TColor colour, bool recorded) {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    CanvasFont font;
    font.height = -16;
    font.escapement = 300;
    // Both paths share one drawing step, so only the painter's target differs between them.
    const auto draw = [&](QPainter& painter) {
        QPainterCanvas canvas(painter, image.width(), image.height());
        canvas.SetFont(font);
        canvas.SetTextColor(colour);
        canvas.TextOut(60, 70, u"Neigung");
    };
    QPainter painter(&image);
    if (!recorded) {
        draw(painter);
        return image;
    }
    // The text is recorded into a QPicture and then replayed at (0, 0) onto the image.
    QPicture picture;
    {
        QPainter recorder(&picture);
        draw(recorder);
    }
    painter.drawPicture(0, 0, picture);
    painter.end();
    return image;
}

// Returns the largest difference in any single colour channel, from 0 to 255. The second image is
// read at the first image's coordinates, so both must be the same size.
int LargestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

TEST(QPainterCanvas, TurnedTextOnTheBackBufferLooksAsOnAPrinter) {
    GuiApplication();
    const QImage direct = DrawTurnedText(clBlack, false);
    // The second call must give the same pixels exactly.
    const QImage again = DrawTurnedText(clBlack, false); // drawn from the kept rendering
    const QImage printed = DrawTurnedText(clBlack, true);
    EXPECT_EQ(direct, again);
    // Replaying the recording may change each channel by up to 8 levels.
    EXPECT_LE(LargestDifference(direct, printed), 8);
    int inked = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            inked += qRed(direct.pixel(x, y)) < 128;
    EXPECT_GT(inked, 40);
    // Above the anchor and to its right: the text rises at 30°.
    EXPECT_LT(qGray(direct.copy(90, 30, 40, 40)
                        .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .pixel(0, 0)),
              255);

    const QImage red = DrawTurnedText(clRed, false);
    EXPECT_LE(LargestDifference(red, DrawTurnedText(clRed, true)), 8);
    // Red text keeps its red channel at 255 where black text has 0, so the two images differ by
    // far more than 100.
    EXPECT_GT(LargestDifference(red, direct), 100);
}

TEST(QPainterCanvas, TurnedTextAtAVeryHighZoomIsDrawnWithoutKeepingItsPicture) {
    GuiApplication();
    CanvasFont font;
    font.height = -3000; // a label at zoom 20000
    font.escapement = 450;
    const QFont qfont = ToQFont(font);
    const QFontMetrics metrics(qfont);
    TextCache& cache = ThreadTextCache();
    // Lookup returns the cache entry for this font key and text; Turned then gives the kept turned
    // rendering or nullptr.
    CachedText& huge = cache.Lookup(qfont, qfont.key(), metrics, u"12.50 m");
    // At −3000 no turned picture is kept.
    EXPECT_EQ(cache.Turned(huge, qfont, metrics, u"12.50 m", 450, qRgb(0, 0, 0)), nullptr);
    font.height = -15;
    const QFont small = ToQFont(font);
    const QFontMetrics smallMetrics(small);
    CachedText& label = cache.Lookup(small, small.key(), smallMetrics, u"12.50 m");
    EXPECT_NE(cache.Turned(label, small, smallMetrics, u"12.50 m", 450, qRgb(0, 0, 0)), nullptr);

    // The huge text still reaches the back buffer, straight from its outline:
    // three black squares turned by 45°, the middle one over the picture.
    font.height = -3000;
    const QFont squares = ToQFont(font);
    const QFontMetrics squareMetrics(squares);
    CachedText& entry = cache.Lookup(squares, squares.key(), squareMetrics, u"\u25A0\u25A0\u25A0");
    QTransform turn;
    // Rotating by −45° matches escapement 450 on a y-down image. The centre of the turned outline
    // gives the offset that puts the text's middle at (100, 100).
    turn.rotate(-45);
    const QPointF centre =
        turn.map(cache.Outline(entry, squares, squareMetrics, u"\u25A0\u25A0\u25A0"))
            .boundingRect()
            .center();
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPainterCanvas canvas(painter, image.width(), image.height());
        canvas.SetFont(font);
        canvas.TextOut(int(100 - centre.x()), int(100 - centre.y()), u"\u25A0\u25A0\u25A0");
    }
    // The middle square covers the image centre, so that pixel is black.
    EXPECT_EQ(image.pixel(100, 100), qRgb(0, 0, 0));
}
