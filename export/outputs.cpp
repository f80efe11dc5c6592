#include "outputs.h"

#include "opened_work.h"

#include "core/byte_stream.h"
#include "files/project_file.h"

bool WriteResultsText(const OpenedWork& work, const ExportOptions&, ByteSink& file) {
    QByteArray text;
    for (const QStringList& cells : work.ResultCells())
        text += cells.join(QLatin1Char('\t')).toUtf8() + '\n';
    return file.Write(text.constData(), std::size_t(text.size()));
}

bool WriteProjectAgain(const OpenedWork& work, const ExportOptions&, ByteSink& file) {
    return WriteProject(file, work.document, work.picture, work.Settings(), work.scale);
}
