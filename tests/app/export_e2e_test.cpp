/*
 * Drives the EMF and DXF export entries of the main window's file menu with scripted dialogs. It
 * checks the entries, the options dialog's layout and its place among the start-up windows, the
 * files written and the messages shown. Draw puts an ellipse and a line into the document and
 * paints them. ExportDxf sets both dialog answers before it triggers the CNC entry, because the
 * dialogs are answered while the entry runs.
 */
#include "window_fixture.h"

#include "app/about_box.h"
#include "app/dxf_export_form.h"
#include "app/number_spin.h"
#include "editor/massstab_form.h"
#include "i18n/message_catalogue.h"
#include "tests/document/element_builders.h"
#include "tests/support/dxf_text.h"
#include "tests/support/emf_records.h"
#include "tests/support/qt_printers.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

namespace {

// The two exports of the file menu, through the real window with scripted
// dialogs. Every DXF file written is kept for the check with ezdxf.
class ExportEntries : public WindowTest {
protected:
    TDXFExportForm& Form() { return *windows->DXFExportForm; }

    void Draw() {
        AddBox(Main().document, elCircle, 10, 20, 110, 70);
        AddCurve(Main().document, elLine, {72, 72}, {144, 288});
        Main().PaintBox1Paint();
    }

    // Runs the CNC entry; the options dialog gets parts (0: cancelled).
    void ExportDxf(int parts, const QString& answer) {
        // Any dialog other than the options form fails the test. Returning false acts as closing
        // the form, so 0 parts ends the export before any save dialog.
        dialogs.onRun = [this, parts](QDialog& dialog) {
            EXPECT_EQ(&dialog, &Form());
            if (parts > 0)
                Form().DivideEd->setValue(parts);
            return parts > 0;
        };
        // An empty answer stands for a cancelled save dialog.
        dialogs.saveAnswer = answer;
        Main().LinienDXFfrCNCexportierenKreisbgenkeineSplines1->trigger();
    }

    // A file that cannot be opened reads as an empty array.
    QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ExportEntries, ShownAndEnabledInTheFileMenu) {
    TMainForm& m = Main();
    // The first menu of the menu bar is the file menu.
    const QList<QAction*> entries = m.menuBar()->actions().first()->menu()->actions();
    // LinienalsDXFexportieren1 is the EMF entry, as its text check below shows.
    const qsizetype emf = entries.indexOf(m.LinienalsDXFexportieren1);
    ASSERT_GE(emf, 0);
    ASSERT_EQ(entries.at(emf + 1), m.LinienDXFfrCNCexportierenKreisbgenkeineSplines1);
    for (QAction* entry :
         {m.LinienalsDXFexportieren1, m.LinienDXFfrCNCexportierenKreisbgenkeineSplines1}) {
        EXPECT_TRUE(entry->isVisible());
        EXPECT_TRUE(entry->isEnabled());
    }
    EXPECT_EQ(m.LinienalsDXFexportieren1->text(), QStringLiteral("Linien als EMF exportieren..."));
    EXPECT_EQ(m.LinienDXFfrCNCexportierenKreisbgenkeineSplines1->text(),
              QStringLiteral("Linien als DXF für CNC exportieren (Kreisbögen, keine Splines)..."));
    // The separator after them shows, so they stand apart from printing.
    EXPECT_TRUE(entries.at(emf + 2)->isSeparator());
    EXPECT_TRUE(entries.at(emf + 2)->isVisible());
}

TEST_F(ExportEntries, OptionsDialogAsDesignedAndInItsPlace) {
    TDXFExportForm& form = Form();
    EXPECT_EQ(form.objectName(), QStringLiteral("DXFExportForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DXF Export"));
    EXPECT_EQ(form.DivideEd->objectName(), QStringLiteral("DivideEd"));
    EXPECT_EQ(form.DivideEd->minimum(), 1);
    EXPECT_EQ(form.DivideEd->maximum(), 20);
    EXPECT_EQ(form.DivideEd->value(), 4);
    QStringList labels;
    for (const QLabel* label : form.findChildren<QLabel*>())
        labels << label->objectName() + QLatin1Char('=') + label->text();
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"Label1=Splines teilen in:", "Label2=Kreisbögen/Linien"}));
    const QList<QPushButton*> buttons = form.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->objectName(), QStringLiteral("BitBtn1"));
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("OK"));
    // Fourth of the windows made at start-up: after the main window, the
    // print dialog (when there is one) and the about box.
    const QObjectList& order = windows->Owned();
    // The form must directly follow the about box and directly precede the scale form in creation
    // order.
    ASSERT_GE(order.size(), 4);
    EXPECT_EQ(order.indexOf(static_cast<QObject*>(&form)),
              order.indexOf(static_cast<QObject*>(windows->AboutBox.get())) + 1);
    EXPECT_EQ(order.indexOf(static_cast<QObject*>(windows->massstabForm.get())),
              order.indexOf(static_cast<QObject*>(&form)) + 1);
}

TEST_F(ExportEntries, CncEntryAsksForThePartsThenForTheFile) {
    Draw();
    const QString path = TempPath(QStringLiteral("cnc.dxf"));
    ExportDxf(2, path);
    EXPECT_EQ(dialogs.runs, 1);
    EXPECT_EQ(dialogs.saves, 1);
    EXPECT_EQ(dialogs.lastQuestion.dialogName, QStringLiteral("SaveDialog5"));
    EXPECT_EQ(dialogs.lastQuestion.filter, QStringLiteral("DXF Dateien (*.dxf)"));
    EXPECT_EQ(dialogs.lastQuestion.defaultSuffix, QStringLiteral("dxf"));
    KeepForReadBack(path, QStringLiteral("WindowCnc"));
    const DxfDrawing d = ReadDxfFile(path);
    EXPECT_TRUE(d.wellFormed);
    ASSERT_EQ(d.polylines.size(), 2u);
    // The line first, then the ellipse in 16 pieces of 2 arcs each.
    EXPECT_EQ(d.polylines[0].vertices.size(), 2u);
    // Coordinates are compared as the text written to the file. The line's picture x of 72 is
    // written as 1, and its y of 288 as -4.
    EXPECT_EQ(d.polylines[0].vertices[0].x, QStringLiteral("1"));
    EXPECT_EQ(d.polylines[0].vertices[1].y, QStringLiteral("-4"));
    EXPECT_EQ(d.polylines[1].vertices.size(), 64u);
    EXPECT_TRUE(messages.texts.isEmpty());
    // The dialog keeps the parts for the next export.
    EXPECT_EQ(Form().DivideEd->value(), 2);
}

TEST_F(ExportEntries, CancellingEitherDialogWritesNothing) {
    Draw();
    const QString path = TempPath(QStringLiteral("kept.dxf"));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("not touched");
    kept.close();
    // Closing the options dialog shows no save dialog. A cancelled save dialog counts one save
    // question, and the cancelled EMF question counts the next one.
    ExportDxf(0, path); // the options dialog is closed
    EXPECT_EQ(dialogs.saves, 0);
    ExportDxf(3, QString()); // the save dialog is cancelled
    EXPECT_EQ(dialogs.saves, 1);
    dialogs.saveAnswer.clear();
    Main().LinienalsDXFexportieren1->trigger();
    EXPECT_EQ(dialogs.saves, 2);
    // The existing file keeps its bytes, and no other DXF or EMF file appears in the directory.
    EXPECT_EQ(Bytes(path), QByteArray("not touched"));
    EXPECT_EQ(
        QDir(dir.path()).entryList({QStringLiteral("*.dxf"), QStringLiteral("*.emf")}, QDir::Files),
        QStringList{QStringLiteral("kept.dxf")});
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ExportEntries, EmfEntryWritesTheLineWorkAtTheZoomShown) {
    Draw();
    TMainForm& m = Main();
    m.zoomed->setValue(200);
    // Both scroll bars sit at their maximum, yet the output must show no scroll offset.
    m.ScrollBar1->setValue(m.ScrollBar1->maximum());
    m.ScrollBar2->setValue(m.ScrollBar2->maximum());
    const QString path = TempPath(QStringLiteral("lines.emf"));
    dialogs.saveAnswer = path;
    m.LinienalsDXFexportieren1->trigger();
    EXPECT_EQ(dialogs.lastQuestion.dialogName, QStringLiteral("SaveDialog4"));
    EXPECT_EQ(dialogs.lastQuestion.filter, QStringLiteral("EMF Dateien (*.emf)"));
    EXPECT_EQ(dialogs.lastQuestion.defaultSuffix, QStringLiteral("emf"));
    const EmfReading r = ReadEmfFile(path);
    ASSERT_TRUE(r.safe) << r.problem.toStdString();
    // Scrolled or not, the ellipse sits at twice its picture coordinates.
    EXPECT_EQ(r.drawn, (QStringList{"Ellipse 20 40 220 140 pen 0000ff/4 brush ffffff/clear",
                                    "LineTo 144 144 288 576 pen 0000ff/4 brush ffffff/clear"}));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ExportEntries, UnwritableFilesShowMessage17WithTheirName) {
    Draw();
    // Files cannot be created under /proc, so both exports fail. Each failure shows message 17
    // followed by a space and the path.
    const QString emf = QStringLiteral("/proc/lines.emf");
    dialogs.saveAnswer = emf;
    Main().LinienalsDXFexportieren1->trigger();
    const QString dxf = QStringLiteral("/proc/cnc.dxf");
    ExportDxf(4, dxf);
    EXPECT_EQ(messages.texts, (QStringList{GetMessageText(17) + QStringLiteral(" ") + emf,
                                           GetMessageText(17) + QStringLiteral(" ") + dxf}));
}

} // namespace
