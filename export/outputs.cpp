/*
 * Implements the export tool's writers and the checks run before writing. Each writer turns an
 * OpenedWork into one file's bytes on a ByteSink. Drawing outputs take an OutputWork from
 * work.Output(), built fresh from the current settings, while the text outputs read the document
 * or a results model directly. The PDF writer and OutputProblem use the same paper layout,
 * resolution and true-scale paging helper, so the page limit is checked against the same layout
 * that is drawn. The rectified picture's layout likewise comes from one helper that both
 * RectifiedProblem and WriteRectifiedPicture use.
 */
#include "outputs.h"

#include "export_options.h"
#include "opened_work.h"

#include "core/byte_stream.h"
#include "core/sink_device.h"
#include "document/results_model.h"
#include "files/csv_export.h"
#include "files/dxf_arc_writer.h"
#include "files/project_file.h"
#include "i18n/message_catalogue.h"
#include "render/emf_canvas.h"
#include "render/emf_export.h"
#include "render/page_output.h"
#include "render/picture_export.h"
#include "render/print_layout.h"
#include "render/rectified_picture.h"
#include "render/svg_export.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

namespace {

// Pages of the tool's PDF: as fine as a good printer, with the margins of one.
constexpr int kPdfResolution = 1200;
constexpr double kPdfMarginMm = 10;

// Pages for a print at the set scale. When the scale's unit gives no paper millimetres per pixel,
// an empty layout is returned instead of calling LayOutTrueScale.
TrueScalePages ScalePages(OutputWork& output, const ExportOptions& options, QSize page,
                          double dotsPerInch) {
    const std::optional<double> mm = PaperMillimetresPerPixel(output.scale, options.ratio);
    return mm ? LayOutTrueScale(output, *mm, options.ratio, page, dotsPerInch) : TrueScalePages{};
}

// The tool's paper, in device pixels of its resolution.
QPageLayout PaperOf(const ExportOptions& options) {
    // Margins are 10 mm on every side, given in millimetres; the orientation follows
    // options.landscape.
    return QPageLayout(
        QPageSize(options.page), options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm), QPageLayout::Millimeter);
}

QSize PrintablePixels(const QPageLayout& layout) {
    // The printable area inside the margins at kPdfResolution, for the check made before any
    // QPdfWriter exists.
    return layout.paintRectPixels(kPdfResolution).size();
}

} // namespace

bool WriteResultsText(OpenedWork& work, const ExportOptions&, ByteSink& file) {
    QByteArray text;
    // Every line, the last one included, ends in '\n'; an empty results list gives an empty text.
    for (const QStringList& cells : work.ResultCells())
        text += cells.join(QLatin1Char('\t')).toUtf8() + '\n';
    return file.Write(text.constData(), std::size_t(text.size()));
}

bool WriteProjectAgain(OpenedWork& work, const ExportOptions&, ByteSink& file) {
    // Settings() is passed rather than shown, so the label font is saved in its stored form.
    return WriteProject(file, work.document, work.picture, work.Settings(), work.scale);
}

bool WriteResultsCsv(OpenedWork& work, const ExportOptions&, ByteSink& file) {
    ResultsModel model;
    work.FillResults(model);
    // CsvDialectFor(0) fixes ';' between fields and ',' as decimal mark, whatever language runs;
    // lengths and areas are labelled with the scale's unit.
    const QByteArray csv = ResultsCsv(model, work.scale.einh, CsvDialectFor(0));
    return file.Write(csv.constData(), std::size_t(csv.size()));
}

bool WriteLinesSvg(OpenedWork& work, const ExportOptions&, ByteSink& file) {
    OutputWork output = work.Output();
    return WriteSvg(output, file);
}

bool WritePicturePng(OpenedWork& work, const ExportOptions&, ByteSink& file) {
    OutputWork output = work.Output();
    // The second argument is true here for the picture under the line work, and false in
    // WriteLinesPng for the line work alone.
    return SavePicture(output, true, PictureFormat{"png", true}, file) == PictureSaved::Saved;
}

bool WriteLinesPng(OpenedWork& work, const ExportOptions&, ByteSink& file) {
    OutputWork output = work.Output();
    return SavePicture(output, false, PictureFormat{"png", true}, file) == PictureSaved::Saved;
}

bool WritePrintPdf(OpenedWork& work, const ExportOptions& options, ByteSink& file) {
    OutputWork output = work.Output();
    // QPdfWriter writes through a device over the sink, and the device's failure state is checked
    // after drawing. A failed write then gives false even when pages were drawn.
    SinkDevice device(file);
    QPdfWriter pdf(&device);
    pdf.setResolution(kPdfResolution);
    pdf.setPageLayout(PaperOf(options));
    pdf.setTitle(GetMessageText(13));
    pdf.setCreator(QStringLiteral("tarnivo-export"));
    // The page size is read only after resolution and layout are set, so it is in device pixels at
    // 1200 dpi.
    const QSize page(pdf.width(), pdf.height());
    bool drawn = false;
    if (options.pdfMode == ExportOptions::PdfMode::Scale) {
        const TrueScalePages pages = ScalePages(output, options, page, kPdfResolution);
        // With no pages, because the unit is no length, nothing is drawn and false is returned;
        // OutputProblem reports this case beforehand.
        drawn = pages.Pages() > 0 &&
                DrawPages(pdf, 1, int(pages.Pages()), [&](QPainter& painter, int number) {
                    DrawTrueScalePage(painter, pages, number, output, true);
                });
    } else {
        // Any mode other than Scale prints a single page, and only Picture mode puts the picture
        // under the line work.
        const bool withPicture = options.pdfMode == ExportOptions::PdfMode::Picture;
        // As the print layout dialog places it at first: the whole page at
        // the picture's proportions, centred.
        const QRect placed =
            PlacePicture(QRect(QPoint(0, 0), page), output.Surface(), PrintChoices{});
        drawn = DrawPages(pdf, 1, 1, [&](QPainter& painter, int) {
            RenderOnto(painter, placed, output, withPicture);
        });
    }
    return drawn && !device.Failed();
}

bool WriteDxfArcs(OpenedWork& work, const ExportOptions& options, ByteSink& file) {
    // options.divide is the number of parts each curve is cut into before arcs replace them.
    const QByteArray text = DxfArcText(work.document, options.divide);
    return file.Write(text.constData(), std::size_t(text.size()));
}

bool WriteEmf(OpenedWork& work, const ExportOptions& options, ByteSink& file) {
    EmfCanvas canvas;
    // A positive --zoom wins; 0 or less falls back to the whole per cent zoom that View() takes
    // from shown.zoom.
    DrawToEMFCanvas(canvas, work.document, work.Drawing(),
                    options.zoom > 0 ? options.zoom : work.View().zoom);
    const QByteArray bytes = canvas.Finish();
    // An empty metafile counts as a failure, and nothing is written.
    return !bytes.isEmpty() && file.Write(bytes.constData(), std::size_t(bytes.size()));
}

QString OutputProblem(OpenedWork& work, const ExportOptions& options) {
    // Only a PDF in Scale mode is checked here; an empty options.pdf or any other mode gives no
    // problem.
    if (options.pdf.isEmpty() || options.pdfMode != ExportOptions::PdfMode::Scale)
        return QString();
    if (!PaperMillimetresPerPixel(work.scale, options.ratio))
        return GetMessageText(28);
    OutputWork output = work.Output();
    const TrueScalePages pages =
        ScalePages(output, options, PrintablePixels(PaperOf(options)), kPdfResolution);
    // Only more than kMaxPrintPages pages is a problem; exactly kMaxPrintPages still passes.
    return pages.Pages() > kMaxPrintPages ? PagesText(pages) : QString();
}

namespace {

// Empty when the work has no four-corner plane, or when LayoutRectified gives no layout.
// RectifiedProblem reads the second case as a picture that would be too large.
std::optional<RectifiedLayout> RectifiedLayoutOf(const OpenedWork& work,
                                                 const ExportOptions& options) {
    if (!work.scale.plane)
        return std::nullopt;
    const PlaneScale& plane = *work.scale.plane;
    // The resolution is options.rectifiedResolution when it is positive, otherwise the default for
    // the plane; the picture's pixel size goes into the layout.
    return LayoutRectified(plane, QSize(DibWidth(work.picture), DibHeight(work.picture)),
                           options.rectifiedResolution > 0 ? options.rectifiedResolution
                                                           : DefaultRectifiedResolution(plane));
}

} // namespace

QString RectifiedProblem(const OpenedWork& work, const ExportOptions& options) {
    if (!work.scale.plane)
        return QStringLiteral("the work has no scale from four corners to rectify.");
    if (!RectifiedLayoutOf(work, options))
        return QStringLiteral("the rectified picture would exceed %1 pixels a side or %2 pixels "
                              "in all; choose a smaller --rectified-resolution.")
            .arg(kMostRectifiedSide)
            .arg(kMostRectifiedPixels);
    return QString();
}

bool WriteRectifiedPicture(OpenedWork& work, const ExportOptions& options, ByteSink& file) {
    const std::optional<RectifiedLayout> layout = RectifiedLayoutOf(work, options);
    if (!layout)
        return false;
    const DrawingSettings settings = work.Drawing();
    PaintContext ctx{work.document, work.scale, work.View(), settings, work.calc};
    // The pass gets the work's document, scale and calc through a context built here with the
    // work's view and drawing settings; the repaint below follows it.
    const bool written = WriteRectified(ctx, work.picture, *layout, true, file,
                                        RectifiedFormatFor(options.rectified), {});
    work.Repaint(); // text boxes as the work's own view measures them
    return written;
}
