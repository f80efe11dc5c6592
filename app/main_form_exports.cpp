// The line work out of the window: the EMF export and the DXF export for CNC,
// each asking for its file with its save dialog.
#include "main_form.h"

#include "dxf_export_form.h"
#include "number_spin.h"
#include "picture_loading.h"

#include "core/prompts.h"
#include "files/dxf_arc_writer.h"
#include "i18n/message_catalogue.h"
#include "render/emf_export.h"

#include <QAction>
#include <QGuiApplication>
#include <QSpinBox>

namespace {

// The wait cursor while a file is written.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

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
    const QString fileName = windowPrompts_->SaveFileName(
        this,
        {QStringLiteral("SaveDialog4"), QtFileFilter(QStringLiteral("EMF Dateien (*.emf)|*.emf")),
         QStringLiteral("emf"), QString()});
    if (fileName.isEmpty())
        return;
    bool written = false;
    {
        BusyCursor busy;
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
    const QString fileName = windowPrompts_->SaveFileName(
        this,
        {QStringLiteral("SaveDialog5"), QtFileFilter(QStringLiteral("DXF Dateien (*.dxf)|*.dxf")),
         QStringLiteral("dxf"), QString()});
    if (fileName.isEmpty())
        return;
    BusyCursor busy;
    savedxfArc(fileName, document, DXFExportForm->DivideEd->value());
}
