#include "outputs.h"

#include "export_options.h"
#include "opened_work.h"

#include "core/byte_stream.h"
#include "files/dxf_arc_writer.h"
#include "files/project_file.h"
#include "render/emf_canvas.h"
#include "render/emf_export.h"
#include "render/rectified_picture.h"

#include "core/streamed_picture_writer.h"

#include <optional>

bool WriteResultsText(OpenedWork& work, const ExportOptions&, ByteSink& file) {
    QByteArray text;
    for (const QStringList& cells : work.ResultCells())
        text += cells.join(QLatin1Char('\t')).toUtf8() + '\n';
    return file.Write(text.constData(), std::size_t(text.size()));
}

bool WriteProjectAgain(OpenedWork& work, const ExportOptions&, ByteSink& file) {
    return WriteProject(file, work.document, work.picture, work.Settings(), work.scale);
}

bool WriteDxfArcs(OpenedWork& work, const ExportOptions& options, ByteSink& file) {
    const QByteArray text = DxfArcText(work.document, options.divide);
    return file.Write(text.constData(), std::size_t(text.size()));
}

bool WriteEmf(OpenedWork& work, const ExportOptions& options, ByteSink& file) {
    EmfCanvas canvas;
    DrawToEMFCanvas(canvas, work.document, work.Drawing(),
                    options.zoom > 0 ? options.zoom : work.View().zoom);
    const QByteArray bytes = canvas.Finish();
    return !bytes.isEmpty() && file.Write(bytes.constData(), std::size_t(bytes.size()));
}

namespace {

std::optional<RectifiedLayout> RectifiedLayoutOf(const OpenedWork& work,
                                                 const ExportOptions& options) {
    if (!work.scale.plane)
        return std::nullopt;
    const PlaneScale& plane = *work.scale.plane;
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
    const bool written = WriteRectified(ctx, work.picture, *layout, true, file,
                                        PictureFormatFor(options.rectified), {});
    work.Repaint(); // text boxes as the work's own view measures them
    return written;
}
