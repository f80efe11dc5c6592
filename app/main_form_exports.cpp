// The line work out of the window: the EMF export and the DXF export for CNC,
// each asking for its file with its save dialog.
#include "main_form.h"

#include "busy_cursor.h"
#include "dxf_export_form.h"
#include "number_spin.h"
#include "picture_loading.h"

#include "core/prompts.h"
#include "files/dxf_arc_writer.h"
#include "i18n/message_catalogue.h"
#include "render/emf_export.h"

#include <QAction>
#include <QSpinBox>

namespace {

// The file an export is written to, asked with its save dialog; empty when
// the user cancels.
QString ExportFile(WindowPrompts& prompts, QWidget* parent, const QString& dialog,
                   const QString& filter, const QString& suffix) {
    return prompts.SaveFileName(parent, {dialog, QtFileFilter(filter), suffix, QString()});
}

} // namespace

void TMainForm::WireExports() {
    connect(LinienalsDXFexportieren1, &QAction::triggered, this,
            [this] { LinienalsDXFexportieren1Click(); });
    connect(LinienDXFfrCNCexportierenKreisbgenkeineSplines1, &QAction::triggered, this,
            [this] { LinienDXFfrCNCexportierenKreisbgenkeineSplines1Click(); });
}

// "Linien als EMF exportieren...": the line work at the zoom shown, whatever
// part of the picture is scrolled into view.
void TMainForm::LinienalsDXFexportieren1Click() {
    const QString fileName =
        ExportFile(*windowPrompts_, this, QStringLiteral("SaveDialog4"),
                   QStringLiteral("EMF Dateien (*.emf)|*.emf"), QStringLiteral("emf"));
    if (fileName.isEmpty())
        return;
    bool written = false;
    {
        const BusyCursor busy;
        written = saveasemf(fileName, document, Settings(), zoomed->value());
    }
    if (!written)
        CurrentPrompts().ShowMessage(GetMessageText(17) + QLatin1Char(' ') + fileName, QString(),
                                     MessageIcon::Error, MessageButtons::Ok);
}

// "Linien als DXF für CNC exportieren (Kreisbögen, keine Splines)...": first
// how finely curves are cut, then the file; cancelling either writes nothing.
void TMainForm::LinienDXFfrCNCexportierenKreisbgenkeineSplines1Click() {
    if (!DXFExportForm || !windowPrompts_->Run(*DXFExportForm))
        return;
    const QString fileName =
        ExportFile(*windowPrompts_, this, QStringLiteral("SaveDialog5"),
                   QStringLiteral("DXF Dateien (*.dxf)|*.dxf"), QStringLiteral("dxf"));
    if (fileName.isEmpty())
        return;
    const BusyCursor busy;
    savedxfArc(fileName, document, DXFExportForm->DivideEd->value());
}
