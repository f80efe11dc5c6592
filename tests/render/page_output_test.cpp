// Printed pages on a PDF, read back as a reader shows them: lengths at the
// set scale to a tenth of a millimetre, and a plan spread over its pages.
#include "render/page_output.h"

#include "core/safe_file.h"
#include "core/sink_device.h"
#include "tests/document/element_builders.h"
#include "tests/support/output_work.h"
#include "tests/support/pdf_pages.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// 254 dots per inch: a pixel of the page is a tenth of a millimetre.
constexpr int kDotsPerInch = 254;
constexpr double kMmPerDot = 0.1;
constexpr double kMarginMm = 10;

// Vertical lines at these picture columns, from top to bottom.
void Lines(TestWork& w, std::initializer_list<double> columns) {
    for (const double x : columns)
        AddBox(w.document, elLine, x, 0, x, DibHeight(w.picture));
    w.settings.markersHidden = true;
    w.settings.labelFont.color = 0xFF0000; // blue: only lines are red
}

// Prints the work at the set scale 1:ratio onto A4 pages of a PDF.
struct Printed {
    QString file;
    TrueScalePages pages;
    double leftMm = 0; // where the printable area begins: the margin as the PDF has it
};

Printed PrintToScale(TestWork& w, int ratio, const QString& file,
                     QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    Printed printed{file, {}};
    AtomicFileSink sink(file);
    {
        SinkDevice device(sink);
        QPdfWriter pdf(&device);
        pdf.setResolution(1200);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                      QPageLayout::Millimeter));
        OutputWork out = w.Output();
        const std::optional<double> mm = PaperMillimetresPerPixel(w.scale, ratio);
        EXPECT_TRUE(mm);
        printed.pages =
            LayOutTrueScale(out, *mm, ratio, QSize(pdf.width(), pdf.height()), pdf.resolution());
        printed.leftMm =
            pdf.pageLayout().paintRectPixels(pdf.resolution()).x() / printed.pages.devicePerMm;
        EXPECT_TRUE(DrawPages(pdf, 1, int(printed.pages.Pages()), [&](QPainter& p, int page) {
            DrawTrueScalePage(p, printed.pages, page, out, false);
        }));
    }
    EXPECT_TRUE(sink.Commit());
    return printed;
}

// Red line centres across the middle of page, in millimetres from its left
// edge.
std::vector<double> LinesAt(const QString& pdf, int page, double rowMm) {
    const QImage image = PdfPage(pdf, page, kDotsPerInch);
    EXPECT_FALSE(image.isNull());
    std::vector<double> mm;
    for (const double x : RunCentres(image, int(rowMm / kMmPerDot), qRgb(255, 0, 0)))
        mm.push_back(x * kMmPerDot);
    return mm;
}

} // namespace

TEST(PageOutput, LengthsOnPaperAreTheScaleLengthsReduced) {
    QTemporaryDir dir;
    const struct {
        const char* unit;
        double mas1, mas2;
        int ratio;
        QSize picture;
        double from, to; // picture columns of the two lines
        double paperMm;  // their distance on paper
    } cases[] = {
        // 100 pixels are 1 m: a 1 m line is 10.0 mm at 1:100.
        {"m", 100, 1, 100, {400, 300}, 100, 200, 10.0},
        {"cm", 20, 5, 2, {150, 100}, 20, 100, 100.0},
        {"Inch", 300, 1, 1, {400, 100}, 50, 350, 25.4},
        {"Fuß", 100, 1, 10, {300, 100}, 50, 250, 60.96},
        {"km", 1000, 2, 1000, {60, 50}, 10, 50, 80.0},
        {"MM", 10, 1, 1, {400, 100}, 100, 300, 20.0},
    };
    for (const auto& c : cases) {
        TestWork w(c.picture.width(), c.picture.height());
        w.scale = {c.mas1, c.mas2, QString::fromUtf8(c.unit)};
        Lines(w, {c.from, c.to});
        const QString file = dir.filePath(QStringLiteral("%1.pdf").arg(c.unit));
        const Printed printed = PrintToScale(w, c.ratio, file);
        ASSERT_EQ(printed.pages.Pages(), 1) << c.unit;
        ASSERT_EQ(PdfPageCount(file), 1);
        // The plan stands in the middle of the drawing area.
        const double middle =
            kMarginMm + printed.pages.content.center().y() / printed.pages.devicePerMm;
        const std::vector<double> lines = LinesAt(file, 1, middle);
        ASSERT_EQ(lines.size(), 2u) << c.unit;
        EXPECT_NEAR(lines[1] - lines[0], c.paperMm, 0.1) << c.unit;
        // Centred: as far from the left margin as the plan's other side is
        // from the right one.
        const double plan = c.picture.width() * c.paperMm / (c.to - c.from);
        EXPECT_NEAR(lines[0], 105 - plan / 2 + c.from * c.paperMm / (c.to - c.from), 0.2) << c.unit;
    }
}

TEST(PageOutput, APlanLargerThanThePageSpreadsOverThePagesItAnnounces) {
    QTemporaryDir dir;
    // 30 m × 10 m at 100 pixels per metre: 300 × 100 mm at 1:100, wider than
    // the 190 mm an A4 page holds between its margins.
    TestWork w(3000, 1000);
    w.scale = {100, 1, QStringLiteral("m")};
    Lines(w, {50, 2900});
    const QString file = dir.filePath(QStringLiteral("plan.pdf"));
    const Printed printed = PrintToScale(w, 100, file);
    EXPECT_EQ(printed.pages.tiling.columns, 2);
    EXPECT_EQ(printed.pages.tiling.rows, 1);
    EXPECT_EQ(PagesText(printed.pages), QStringLiteral("Seiten: 2 (2 breit, 1 hoch)"));
    ASSERT_EQ(PdfPageCount(file), 2);
    // The plan starts at the top-left of the first page's drawing area; the
    // second page goes on by its width less the overlap (190 − 10 mm). On
    // the page as drawn, positions hold to 0.15 mm.
    const double step = printed.pages.tiling.step.width();
    EXPECT_NEAR(step, 180, 0.2);
    const std::vector<double> first = LinesAt(file, 1, kMarginMm + 50);
    ASSERT_FALSE(first.empty());
    EXPECT_NEAR(first.front(), printed.leftMm + 5.0, 0.15);
    const std::vector<double> second = LinesAt(file, 2, kMarginMm + 50);
    ASSERT_FALSE(second.empty());
    EXPECT_NEAR(second.back(), printed.leftMm + 290.0 - step, 0.15);

    // Turned to landscape, 277 mm wide, the same plan takes two pages too.
    const Printed landscape =
        PrintToScale(w, 100, dir.filePath(QStringLiteral("wide.pdf")), QPageLayout::Landscape);
    EXPECT_EQ(landscape.pages.Pages(), 2);
    // At 1:200 it fits one page.
    const Printed reduced = PrintToScale(w, 200, dir.filePath(QStringLiteral("small.pdf")));
    EXPECT_EQ(reduced.pages.Pages(), 1);
    EXPECT_EQ(PdfPageCount(dir.filePath(QStringLiteral("small.pdf"))), 1);
}

TEST(PageOutput, PagesAreCountedForTheirRowAndColumn) {
    TestWork w(3000, 3000);
    w.scale = {100, 1, QStringLiteral("m")};
    OutputWork out = w.Output();
    // 300 × 300 mm on A4 pages of 1200 dots per inch between margins.
    const TrueScalePages pages = LayOutTrueScale(out, 0.1, 100, QSize(8976, 13086), 1200);
    EXPECT_EQ(pages.tiling.columns, 2);
    EXPECT_EQ(pages.tiling.rows, 2);
    EXPECT_NEAR(pages.footer.height() / pages.devicePerMm, kFooterMm, 1e-9);
    EXPECT_NEAR(pages.drawing.width(), 300, 1e-9);
    EXPECT_EQ(PagesText(pages), QStringLiteral("Seiten: 4 (2 breit, 2 hoch)"));
    EXPECT_EQ(LayOutTrueScale(out, 0.1, 100, QSize(), 1200).Pages(), 0) << "no printer";
    const TrueScalePages many = LayOutTrueScale(out, 10, 1, QSize(8976, 13086), 1200);
    EXPECT_GT(many.Pages(), kMaxPrintPages);
    EXPECT_TRUE(PagesText(many).startsWith(QStringLiteral("Der Ausdruck bräuchte mehr als 500")));
}
