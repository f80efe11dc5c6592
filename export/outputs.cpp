#include "outputs.h"

#include "export_options.h"
#include "opened_work.h"

#include "core/byte_stream.h"
#include "files/dxf_arc_writer.h"
#include "files/project_file.h"
#include "render/emf_canvas.h"
#include "render/emf_export.h"

bool WriteResultsText(const OpenedWork& work, const ExportOptions&, ByteSink& file) {
    QByteArray text;
    for (const QStringList& cells : work.ResultCells())
        text += cells.join(QLatin1Char('\t')).toUtf8() + '\n';
    return file.Write(text.constData(), std::size_t(text.size()));
}

bool WriteProjectAgain(const OpenedWork& work, const ExportOptions&, ByteSink& file) {
    return WriteProject(file, work.document, work.picture, work.Settings(), work.scale);
}

bool WriteDxfArcs(const OpenedWork& work, const ExportOptions& options, ByteSink& file) {
    const QByteArray text = DxfArcText(work.document, options.divide);
    return file.Write(text.constData(), std::size_t(text.size()));
}

bool WriteEmf(const OpenedWork& work, const ExportOptions& options, ByteSink& file) {
    EmfCanvas canvas;
    DrawToEMFCanvas(canvas, work.document, work.Drawing(),
                    options.zoom > 0 ? options.zoom : work.View().zoom);
    const QByteArray bytes = canvas.Finish();
    return !bytes.isEmpty() && file.Write(bytes.constData(), std::size_t(bytes.size()));
}
