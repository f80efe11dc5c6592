// Every output renders the paint pass: in bands as in one buffer, into a
// picture record, onto any painter, as SVG and as picture files.
#include "render/output_render.h"
#include "render/picture_export.h"
#include "render/svg_export.h"

#include "core/byte_stream.h"
#include "core/memory_budget.h"
#include "core/owned_text.h"
#include "tests/document/element_builders.h"
#include "tests/support/output_work.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Opaque red, with alpha 255 from qRgb; pixel() results are compared against it whole, alpha
// included, wherever a line element is expected.
const QRgb kRed = qRgb(255, 0, 0);

// A little of every kind over a picture of stripes: distances with turned
// values, a rectangle, an ellipse, a polygon, a label, a selected line.
void Sketch(TestWork& w) {
    // Every seventh column from x = 0 is painted 0x336699 on all rows, so column 7 carries the
    // picture's colour and the backdrop checks can read pixel (7, 5).
    for (int y = 0; y < DibHeight(w.picture); ++y)
        for (int x = 0; x < DibWidth(w.picture); x += 7)
            setpixel(w.picture, x, y, 0x336699);
    TDocument& d = w.document;
    // Six elements in this order (indices 0 to 5), which the SVG test expects back as element-1 to
    // element-6, and of which index 3, the polygon, gets a label there.
    AddBox(d, elDimension, 20, 30, 180, 110);
    AddBox(d, elRect, 40, 140, 150, 190);
    AddBox(d, elCircle, 160, 20, 230, 90);
    AddVertices(d, elPolygon, {{10, 10}, {90, 20}, {60, 80}});
    // A label is a box of no size at its anchor (120, 130); the name set next is the text the SVG
    // test finds both as a title and in the file's bytes.
    const std::uint32_t text = AddBox(d, elText, 120, 130, 120, 130);
    d[text].name = NewTextCopy(u"Küche");
    const std::uint32_t line = AddBox(d, elLine, 5, 195, 235, 120);
    d[line].selected = true;
}

// Renders the full output surface in one buffer, the reference that banded rendering must equal;
// only the transparent backdrop gets a format with alpha, so the other two always read alpha 255.
QImage Whole(TestWork& w, Backdrop backdrop) {
    OutputWork out = w.Output();
    QImage image(out.Surface(), backdrop == Backdrop::Transparent
                                    ? QImage::Format_ARGB32_Premultiplied
                                    : QImage::Format_RGB32);
    RenderRegion(out, backdrop, image, QPoint(0, 0));
    return image;
}

// A sink that fails after some bytes, as a full disk does.
class FailingSink final : public ByteSink {
public:
    explicit FailingSink(std::size_t room) : room_(room) {}
    // A write is taken only if it fits whole in the room left; one that would overflow fails and
    // takes nothing. With room 100, writes of 60 and 40 pass and any later byte fails.
    bool Write(const void*, std::size_t n) override {
        if (n > room_)
            return false;
        room_ -= n;
        return true;
    }

private:
    // Bytes still accepted before writes start to fail.
    std::size_t room_;
};

// No format is named, so QImageReader tells it from the bytes; unreadable bytes give a null image,
// whose size then fails the size checks.
QImage Decoded(const std::vector<std::uint8_t>& bytes) {
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    return reader.read();
}

} // namespace

TEST(OutputRender, BandsDrawExactlyWhatOneBufferDraws) {
    TestWork w(240, 200);
    Sketch(w);
    for (const Backdrop backdrop : {Backdrop::Picture, Backdrop::White, Backdrop::Transparent}) {
        const QImage whole = Whole(w, backdrop);
        for (const BandOrder order : {BandOrder::TopDown, BandOrder::BottomUp}) {
            // Left uninitialised, so every row must be covered by some band or the comparison with
            // the whole image fails.
            QImage assembled(whole.size(), whole.format());
            std::vector<std::int32_t> tops;
            OutputWork out = w.Output();
            // Bands of 7 rows over the 200-row surface; the taker pastes each band at its top and
            // returns true to ask for the next.
            ASSERT_TRUE(RenderInBands(out, backdrop, 7, order, [&](const QImage& band, int top) {
                tops.push_back(top);
                QPainter painter(&assembled);
                // Source mode copies band pixels as they are, transparent ones included, instead
                // of blending them over the uninitialised buffer.
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(0, top, band);
                return true;
            }));
            ASSERT_EQ(tops.size(), 29u); // 28 bands of 7 rows and one of 4
            // Bottom-up starts with the short band: 28 × 7 = 196, so its four rows begin at 196.
            EXPECT_EQ(tops.front(), order == BandOrder::TopDown ? 0 : 196);
            EXPECT_TRUE(assembled == whole) << int(backdrop);
        }
    }
    // The line work shows, and the picture only with its backdrop.
    EXPECT_EQ(Whole(w, Backdrop::Picture).pixel(7, 5), qRgb(0x33, 0x66, 0x99));
    // Column 7 belongs to the stripes, so with a white backdrop the picture's colour must be gone
    // there.
    EXPECT_EQ(Whole(w, Backdrop::White).pixel(7, 5), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(Whole(w, Backdrop::Transparent).pixel(7, 5)), 0);
}

// The taker returns true after the first band and false after the second, so RenderInBands stops
// early and reports false, although 50 rows in bands of 10 would need five bands.
TEST(OutputRender, ATakerThatStopsEndsTheBands) {
    TestWork w(50, 50);
    OutputWork out = w.Output();
    int bands = 0;
    EXPECT_FALSE(RenderInBands(out, Backdrop::White, 10, BandOrder::TopDown,
                               [&](const QImage&, int) { return ++bands < 2; }));
    EXPECT_EQ(bands, 2);
}

TEST(OutputRender, APictureRecordOfTheDrawing) {
    // The picture is filled with green, the colour expected wherever the line is not.
    TestWork w(120, 80, QColor(0, 128, 0));
    AddBox(w.document, elLine, 10, 40, 110, 40);
    // Hidden markers leave only the red line on row 40.
    w.settings.markersHidden = true;
    OutputWork out = w.Output();
    dib record = RenderToDib(out, Backdrop::Picture);
    ASSERT_TRUE(record.poi);
    EXPECT_EQ(DibWidth(record), 120);
    EXPECT_EQ(DibHeight(record), 80);
    EXPECT_EQ(DibBitCount(record), 24);
    // Rows are bottom-up: row 40 from the top is memory row 39.
    EXPECT_EQ(getpixel(record, 60, 80 - 1 - 40), 0xFF0000);
    // Memory row 10 is row 69 from the top, away from the line, so it shows the green picture.
    EXPECT_EQ(getpixel(record, 60, 10), 0x008000);
    FreeDib(record);

    record = RenderToDib(out, Backdrop::White);
    EXPECT_EQ(getpixel(record, 60, 10), 0xFFFFFF);
    FreeDib(record);

    // Without the memory for it the record comes at half the size, or a
    // quarter…, and the work keeps its zoom.
    {
        const MemoryBudgetOverride tight((std::int64_t(8) << 20) + 4000);
        record = RenderToDib(out, Backdrop::White);
    }
    EXPECT_EQ(out.zoom, 100);
    // 120 × 80 came out at 30 × 20, each side a quarter, while the work's zoom above stayed 100.
    EXPECT_EQ(DibWidth(record), 30);
    EXPECT_EQ(DibHeight(record), 20);
    FreeDib(record);
    {
        // With no budget at all there is no record: its poi is null.
        const MemoryBudgetOverride none(0);
        EXPECT_FALSE(RenderToDib(out, Backdrop::White).poi);
    }
}

TEST(OutputRender, OntoAPainterTheSurfaceIsStretchedIntoTheTarget) {
    TestWork w(100, 50);
    AddBox(w.document, elLine, 0, 25, 99, 25);
    w.settings.markersHidden = true;
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        OutputWork out = w.Output();
        // A 100 × 50 surface into a 200 × 100 target is a factor of 2 on both axes, placed at
        // (100, 50).
        RenderOnto(painter, QRectF(100, 50, 200, 100), out, false);
    }
    // Doubled: the line lies at y = 50 + 2 × 25, from x = 100 to 298.
    EXPECT_EQ(page.pixel(200, 100), kRed);
    // Row 60 lies between the target's top at 50 and the line at 100, so it stays white.
    EXPECT_EQ(page.pixel(200, 60), qRgb(255, 255, 255));
    // Column 60 is left of the target's left edge at 100, so nothing may be drawn there even on
    // the line's row.
    EXPECT_EQ(page.pixel(60, 100), qRgb(255, 255, 255)) << "clipped to the target";
}

TEST(OutputRender, SvgHoldsEveryElementAsAGroupOfItsOwn) {
    TestWork w(240, 200);
    Sketch(w);
    w.document[0].selected = true;
    // Labels may hold what XML cannot: it becomes a replacement character.
    w.document.SetLabel(3, QString::fromUtf16(u"Flur\0Nord\x01", 10));
    OutputWork out = w.Output();
    MemorySink file;
    ASSERT_TRUE(WriteSvg(out, file));
    const QByteArray svg(reinterpret_cast<const char*>(file.Bytes().data()),
                         qsizetype(file.Bytes().size()));

    QXmlStreamReader xml(svg);
    // The root element must be svg, with a viewBox and width that match the 240 × 200 picture.
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QLatin1String("svg"));
    EXPECT_EQ(xml.attributes().value("viewBox"), QLatin1String("0 0 240 200"));
    EXPECT_EQ(xml.attributes().value("width"), QLatin1String("240"));
    QStringList ids, titles;
    int drawings = 0, images = 0, texts = 0;
    // Only groups directly under the root are collected; any other element at that level is
    // skipped whole.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("g")) {
            xml.skipCurrentElement();
            continue;
        }
        ids << xml.attributes().value("id").toString();
        // Everything inside the group, counted.
        int depth = 1;
        while (depth > 0 && !xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                // A title directly in the group is taken as that element's title; readElementText
                // consumes its end tag as well, so the depth is lowered here by hand.
                if (xml.name() == QLatin1String("title") && depth == 2)
                    titles << xml.readElementText(), --depth;
                else if (xml.name() == QLatin1String("image"))
                    ++images;
                else if (xml.name() == QLatin1String("text"))
                    ++texts;
                else if (xml.name() != QLatin1String("g"))
                    ++drawings;
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
            }
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(ids, (QStringList{"element-1", "element-2", "element-3", "element-4", "element-5",
                                "element-6"}));
    EXPECT_TRUE(titles.contains(QStringLiteral("Abstand")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Küche")));
    EXPECT_TRUE(titles.contains(QString::fromUtf16(u"Polygon: Flur\uFFFDNord\uFFFD")));
    EXPECT_GT(drawings, 20);
    // Upright values and the label are text; turned values are outlines, as
    // on printers.
    EXPECT_GE(texts, 4);
    // The striped picture is never embedded, even though every backdrop check above shows it in
    // raster output.
    EXPECT_EQ(images, 0) << "the picture is left out";
    EXPECT_TRUE(svg.contains("Küche"));
    // QSvgRenderer must also accept the file and take the same viewBox.
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 240, 200));
}

TEST(OutputRender, SavedPicturesHaveThePictureSizeAndTheLineColour) {
    TestWork w(160, 90, QColor(0, 0, 255));
    AddBox(w.document, elLine, 10, 45, 150, 45);
    w.settings.markersHidden = true;
    w.settings.lineWidth = 8; // wide enough to stay red through JPEG's colour subsampling
    // alpha: whether the format is asked to keep transparency; exact: whether it is lossless, so
    // that pixels must match without slack.
    const struct {
        const char* format;
        bool alpha;
        bool exact;
    } formats[] = {
        {"png", true, true}, {"bmp", false, true}, {"tiff", true, true}, {"jpg", false, false}};
    for (const auto& f : formats) {
        for (const bool withPicture : {true, false}) {
            const PictureFormat format{f.format, f.alpha};
            OutputWork out = w.Output();
            MemorySink whole, banded;
            // The default budget gives the one-piece file that the banded one is compared with.
            ASSERT_EQ(SavePicture(out, withPicture, format, whole), PictureSaved::Saved);
            int bands = 0;
            {
                // With little memory the picture goes out in bands.
                const MemoryBudgetOverride tight(64 * 1024);
                ASSERT_EQ(SavePicture(out, withPicture, format, banded,
                                      [&](int done, int total) {
                                          // The progress callback gets consecutive band numbers
                                          // from 1 and a total above 1; returning true lets the
                                          // save go on.
                                          EXPECT_EQ(done, ++bands);
                                          EXPECT_GT(total, 1);
                                          return true;
                                      }),
                          PictureSaved::Saved);
            }
            EXPECT_GT(bands, 1) << f.format;
            const QImage a = Decoded(whole.Bytes());
            const QImage b = Decoded(banded.Bytes());
            ASSERT_EQ(a.size(), QSize(160, 90)) << f.format;
            ASSERT_EQ(b.size(), QSize(160, 90)) << f.format;
            const auto close = [&](QRgb p, QRgb q) {
                // Only JPEG gets 40 per colour channel; alpha must always match exactly.
                const int slack = f.exact ? 0 : 40;
                return std::abs(qRed(p) - qRed(q)) <= slack &&
                       std::abs(qGreen(p) - qGreen(q)) <= slack &&
                       std::abs(qBlue(p) - qBlue(q)) <= slack && qAlpha(p) == qAlpha(q);
            };
            for (const QImage* image : {&a, &b}) {
                EXPECT_TRUE(close(image->pixel(80, 45), kRed)) << f.format;
                const QRgb away = image->pixel(80, 10);
                // Away from the line: the blue picture when it is saved, otherwise transparent for
                // formats with alpha and white for the rest.
                if (withPicture)
                    EXPECT_TRUE(close(away, qRgb(0, 0, 255))) << f.format;
                else if (f.alpha)
                    EXPECT_EQ(qAlpha(away), 0) << f.format << " transparent where nothing is";
                else
                    EXPECT_TRUE(close(away, qRgb(255, 255, 255))) << f.format << " white";
            }
            // Lossless formats must give the same pixels whether saved in bands or in one piece.
            if (f.exact) {
                for (int y = 0; y < 90; ++y)
                    for (int x = 0; x < 160; ++x)
                        ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << f.format << " " << x << "," << y;
            }
        }
    }
}

TEST(OutputRender, SavedPicturesKeepThePictureResolution) {
    TestWork w(40, 30);
    WriteDibHeader(w.picture.pmi, 40, 30, 24, 0, 11811, 11811); // 300 dpi
    for (const char* format : {"png", "tiff", "bmp", "jpg"}) {
        // −1 sets no override; 64 KiB forces banding, so the resolution must survive both ways of
        // saving.
        for (const std::int64_t budget : {std::int64_t(-1), std::int64_t(64 * 1024)}) {
            OutputWork out = w.Output();
            MemorySink file;
            std::optional<MemoryBudgetOverride> tight;
            if (budget > 0)
                tight.emplace(budget);
            ASSERT_EQ(SavePicture(out, true, PictureFormat{format, false}, file),
                      PictureSaved::Saved);
            // The budget ends before decoding. The check allows 11 per metre: 11811 per metre is
            // 118.11 per centimetre, kept as 118 and read back as 11800.
            tight.reset();
            // JPEG keeps dots per centimetre, whole ones.
            EXPECT_NEAR(Decoded(file.Bytes()).dotsPerMeterX(), 11811, 11) << format;
        }
    }
}

TEST(OutputRender, PictureFormatsComeFromTheSuffix) {
    // The suffix is matched whatever its case and wherever the directory lies.
    EXPECT_EQ(PictureFormatOf(QStringLiteral("/a/plan.PNG"))->name, QByteArray("png"));
    EXPECT_TRUE(PictureFormatOf(QStringLiteral("plan.png"))->alpha);
    EXPECT_TRUE(PictureFormatOf(QStringLiteral("plan.tif"))->alpha);
    EXPECT_FALSE(PictureFormatOf(QStringLiteral("plan.jpeg"))->alpha);
    EXPECT_FALSE(PictureFormatOf(QStringLiteral("plan.bmp"))->alpha);
    // An unknown suffix or none gives an empty optional.
    EXPECT_FALSE(PictureFormatOf(QStringLiteral("plan.xyz")));
    EXPECT_FALSE(PictureFormatOf(QStringLiteral("plan")));
}

TEST(OutputRender, AFailingFileIsTold) {
    TestWork w(60, 40);
    OutputWork out = w.Output();
    for (const char* format : {"png", "bmp", "tiff", "jpg"}) {
        // A sink with room for 100 bytes; the test expects each format's file to need more, so
        // that both one-piece and banded saves report WriteFailed.
        FailingSink full(100);
        EXPECT_EQ(SavePicture(out, true, PictureFormat{format, false}, full),
                  PictureSaved::WriteFailed)
            << format;
        FailingSink fullBanded(100);
        // Declared after the first save, so that only the second one is made in bands; it lasts
        // until the end of the iteration.
        const MemoryBudgetOverride tight(16 * 1024);
        EXPECT_EQ(SavePicture(out, true, PictureFormat{format, false}, fullBanded),
                  PictureSaved::WriteFailed)
            << format << " in bands";
    }
    FailingSink svg(100);
    Sketch(w);
    // WriteSvg reports the failing sink by returning false.
    EXPECT_FALSE(WriteSvg(out, svg));
}

TEST(OutputRender, BandsFromAFormatWithoutABandWriterAreTooLarge) {
    TestWork w(60, 40);
    OutputWork out = w.Output();
    const MemoryBudgetOverride tight(16 * 1024);
    MemorySink file;
    // Under a 16 KiB budget, ppm would need bands, and without a band writer the save is refused
    // as TooLarge before anything is written.
    EXPECT_EQ(SavePicture(out, true, PictureFormat{"ppm", false}, file), PictureSaved::TooLarge);
    EXPECT_TRUE(file.Bytes().empty());
}
