// Printing and saving the drawing in the window: the three print commands,
// saving as a picture, the results as CSV and the line work as SVG. Each
// output renders the paint pass itself (render/output_render.h); the window
// asks for files and printers and tells what went wrong.
#include "main_form.h"

#include "busy_cursor.h"
#include "picture_loading.h"
#include "print_job.h"
#include "scale_print_form.h"

#include "core/prompts.h"
#include "core/safe_file.h"
#include "document/results_model.h"
#include "files/csv_export.h"
#include "i18n/message_catalogue.h"
#include "i18n/translateunit.h"
#include "render/page_output.h"
#include "render/picture_export.h"
#include "render/print_form.h"
#include "render/svg_export.h"
#include "render/true_scale.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

#include <memory>

namespace {

// Shows the text with an empty caption, no icon and only an OK button.
void Tell(const QString& text) {
    CurrentPrompts().ShowMessage(text, QString(), MessageIcon::None, MessageButtons::Ok);
}

// Message 17 with the file's name, for every file an output could not write.
void CannotWrite(const QString& fileName) {
    // Native separators show the path the way the platform writes it, for example "C:/out/a.bmp"
    // becomes "C:\out\a.bmp" on Windows.
    Tell(GetMessageText(17) + QLatin1Char(' ') + QDir::toNativeSeparators(fileName));
}

// The printable page of a printer in its own pixels; empty without one.
QSize PrintablePage(const QPrinter* printer) {
    // A null printer and one that Qt reports as invalid both give the default QSize, whose
    // isEmpty() is true.
    if (!printer || !printer->isValid())
        return {};
    return QSize(printer->width(), printer->height());
}

} // namespace

// Connects the output entries that BuildMenus creates, so it must run after that method.
void TMainForm::WireOutput() {
    connect(Drucken1, &QAction::triggered, this, [this] { Drucken1Click(); });
    connect(DruckenohneBild1, &QAction::triggered, this, [this] { DruckenohneBild1Click(); });
    connect(Druckenimeingestellten11Mastab1, &QAction::triggered, this,
            [this] { Druckenimeingestellten11Mastab1Click(); });
    connect(AlsBildspeichern1, &QAction::triggered, this, [this] { AlsBildspeichern1Click(); });
    connect(AlsBildspeichernnurLinien1, &QAction::triggered, this,
            [this] { AlsBildspeichernnurLinien1Click(); });
    connect(MessergebnissealsCSVDateiexportieren1, &QAction::triggered, this,
            [this] { MessergebnissealsCSVDateiexportieren1Click(); });
    connect(LinienalsSVGspeichern1, &QAction::triggered, this,
            [this] { LinienalsSVGspeichern1Click(); });
}

// Each output command builds this bundle anew, so it reflects the document, scale and settings as
// they are when the command starts.
OutputWork TMainForm::Output() {
    return OutputWork{document, di, scale, Settings(), calc};
}

// Uses the project's folder and the file name up to its last dot. For "/p/haus.v2.mpr" with "pdf"
// this gives "/p/haus.v2.pdf". It returns empty when no project file name is set.
QString TMainForm::SuggestedFile(const QString& suffix) const {
    if (project_.fileName.isEmpty())
        return QString();
    const QFileInfo project(project_.fileName);
    return project.dir().filePath(project.completeBaseName() + QLatin1Char('.') + suffix);
}

bool TMainForm::AskPrinter(int pages) {
    // Reset on every call, so a page range chosen for an earlier print does not carry over.
    printer->setPrintRange(QPrinter::AllPages);
    printer->setDocName(GetMessageText(13));
    // Printing into a file suggests one beside the project.
    const QString suggested = SuggestedFile(QStringLiteral("pdf"));
    if (printer->outputFormat() == QPrinter::PdfFormat && printer->outputFileName().isEmpty() &&
        !suggested.isEmpty())
        printer->setOutputFileName(suggested);
    QPrintDialog dialog(printer.get(), this);
    // The page range choice is offered only for more than one page. setMinMax clamps a count of 0
    // to the range 1 to 1.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      (pages > 1 ? QAbstractPrintDialog::PrintPageRange
                                 : QAbstractPrintDialog::PrintDialogOptions()));
    dialog.setMinMax(1, std::max(pages, 1));
    return windowPrompts_->Run(dialog);
}

void TMainForm::Drucken1Click() {
    PrintPlaced(true);
}

void TMainForm::DruckenohneBild1Click() {
    PrintPlaced(false);
}

// The picture with the line work, or the line work on white, at picture
// resolution in the layout dialog; then the print dialog; then the page as
// the layout places it.
void TMainForm::PrintPlaced(bool withPicture) {
    if (!PrintForm)
        return;
    OutputWork work = Output();
    {
        const BusyCursor busy;
        PrintForm->SetPicture(RenderToDib(work, withPicture ? Backdrop::Picture : Backdrop::White));
    }
    // These callbacks read the printer when they are called, so after the setup dialog changes the
    // paper, the layout dialog sees the new printable page.
    PrintForm->printablePage = [this] { return PrintablePage(printer.get()); };
    PrintForm->printerSetup = [this] { RunPrinterSetup(PrintForm); };
    // Accepting the dialog is not enough: anything the form reports as missing also stops the
    // print.
    const bool laidOut = windowPrompts_->Run(*PrintForm) && PrintForm->Missing().isEmpty();
    // The choices and the picture size are read before ReleasePicture. The placement below needs
    // only the size, and this happens even when the dialog was cancelled.
    const PrintChoices choices = PrintForm->Choices();
    const QSize picture(DibWidth(PrintForm->Picture()), DibHeight(PrintForm->Picture()));
    PrintForm->ReleasePicture();
    if (!laidOut || !AskPrinter(1))
        return;
    bool printed = false;
    {
        const BusyCursor busy;
        printed = PrintPages(*printer, 1, 1, [&](QPainter& painter, int) {
            // The page is read again from the printer after the print dialog, which may have
            // changed the paper.
            const QRect page(QPoint(0, 0), PrintablePage(printer.get()));
            RenderOnto(painter, PlacePicture(page, picture, choices), work, withPicture);
        });
    }
    PaintBox1Paint(); // the screen's own derived values again
    if (!printed)
        Tell(TranslateText(QStringLiteral("Der Druck ist fehlgeschlagen.")));
}

// Lengths on paper are the scale's real lengths, reduced as chosen, over as
// many pages as the drawing needs.
void TMainForm::Druckenimeingestellten11Mastab1Click() {
    // A ratio of 1 serves only to test whether the scale yields a paper length at all; an empty
    // result shows message 28 and ends the command.
    if (!PaperMillimetresPerPixel(scale, 1)) {
        Tell(GetMessageText(28));
        return;
    }
    if (!ScalePrintForm)
        return;
    OutputWork work = Output();
    // Maps a reduction ratio to the page layout for the current printer page and resolution. It
    // gives an empty layout when the scale yields no paper length for that ratio. The dialog and
    // the two calls below share this one function.
    const auto layOut = [this, &work](int ratio) {
        const std::optional<double> mm = PaperMillimetresPerPixel(scale, ratio);
        if (!mm)
            return TrueScalePages{};
        return LayOutTrueScale(work, *mm, ratio, PrintablePage(printer.get()),
                               printer->resolution());
    };
    ScalePrintForm->layOut = layOut;
    ScalePrintForm->printerSetup = [this] { RunPrinterSetup(ScalePrintForm); };
    if (!windowPrompts_->Run(*ScalePrintForm))
        return;
    const int ratio = ScalePrintForm->Ratio();
    // The page count before the print dialog decides whether the dialog offers a page range. A
    // count of zero, or one above kMaxPrintPages, ends the command here.
    const long long told = layOut(ratio).Pages();
    if (told <= 0 || told > kMaxPrintPages || !AskPrinter(int(told)))
        return;
    // The print dialog may have changed the paper.
    const TrueScalePages pages = layOut(ratio);
    if (pages.Pages() <= 0 || pages.Pages() > kMaxPrintPages) {
        // No pages means the printer has no printable page, so "no printer set up" is shown; a
        // count that is too high is explained by PagesText instead.
        Tell(pages.Pages() <= 0 ? TranslateText(QStringLiteral("Es ist kein Drucker eingerichtet."))
                                : PagesText(pages));
        return;
    }
    // Asks only when the count changed. For example, 4 pages before the dialog and 6 after
    // switching to smaller paper asks before printing 6.
    if (pages.Pages() != told &&
        CurrentPrompts().ShowMessage(
            TranslateText(QStringLiteral("Mit diesem Papier braucht der Ausdruck %1 Seiten. "
                                         "Drucken?"))
                .arg(pages.Pages()),
            QString(), MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // The range the user picked in the print dialog is read against the final page count.
    const PageRange range = ChosenPages(*printer, int(pages.Pages()));
    // Whether the picture is printed follows the window's show-picture setting, not a separate
    // choice.
    const bool withPicture = work.settings.showPicture;
    bool printed = false;
    {
        const BusyCursor busy;
        printed = PrintPages(*printer, range.first, range.last, [&](QPainter& painter, int page) {
            DrawTrueScalePage(painter, pages, page, work, withPicture);
        });
    }
    PaintBox1Paint();
    if (!printed)
        Tell(TranslateText(QStringLiteral("Der Druck ist fehlgeschlagen.")));
}

void TMainForm::AlsBildspeichern1Click() {
    SaveAsPicture(true);
}

void TMainForm::AlsBildspeichernnurLinien1Click() {
    SaveAsPicture(false);
}

void TMainForm::SaveAsPicture(bool withPicture) {
    const QString fileName = windowPrompts_->SaveFileName(
        this, {QStringLiteral("SaveDialog1"), QString(), QStringLiteral("bmp"),
               SuggestedFile(QStringLiteral("bmp"))});
    if (fileName.isEmpty())
        return;
    // The format comes from the file name alone. An unknown suffix shows the message with that
    // suffix, and nothing is opened.
    const std::optional<PictureFormat> format = PictureFormatOf(fileName);
    if (!format) {
        Tell(TranslateText(QStringLiteral("Dieses Bildformat kann nicht geschrieben werden:")) +
             QLatin1Char(' ') + QFileInfo(fileName).suffix());
        return;
    }
    // The file only receives the picture once Commit succeeds. A failed Commit is counted as a
    // write failure below.
    AtomicFileSink file(fileName);
    if (!file.IsOpen()) {
        CannotWrite(fileName);
        return;
    }
    // A large picture is written in bands; meanwhile a progress dialog can
    // stop it.
    std::unique_ptr<QProgressDialog> progress;
    // The dialog is created on the first band report, with the total from that call.
    // setMinimumDuration makes Qt show it only after half a second, so short saves show nothing.
    // Returning false after a cancel asks SavePicture to stop.
    const SaveProgress bands = [this, &progress](std::int32_t done, std::int32_t total) {
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(
                TranslateText(QStringLiteral("Bild wird gespeichert …")),
                TranslateText(QStringLiteral("Abbrechen")), 0, total, this);
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(500);
        }
        progress->setValue(done);
        return !progress->wasCanceled();
    };
    OutputWork work = Output();
    PictureSaved saved;
    {
        const BusyCursor busy;
        saved = SavePicture(work, withPicture, *format, file, bands);
        // Commit runs only after a complete save, so a cancelled or failed save never replaces the
        // file.
        if (saved == PictureSaved::Saved && !file.Commit())
            saved = PictureSaved::WriteFailed;
    }
    // The progress dialog is closed before any message appears.
    progress.reset();
    PaintBox1Paint();
    if (saved == PictureSaved::TooLarge)
        Tell(TranslateText(QStringLiteral("Das Bild ist für dieses Format zu groß. Speichern Sie "
                                          "es als PNG, TIFF, BMP oder JPEG.")));
    else if (saved == PictureSaved::WriteFailed)
        CannotWrite(fileName);
}

void TMainForm::MessergebnissealsCSVDateiexportieren1Click() {
    const QString fileName = windowPrompts_->SaveFileName(
        this, {QStringLiteral("SaveDialog6"),
               QtFileFilter(TranslateText(QStringLiteral("CSV-Dateien (*.csv)|*.csv"))),
               QStringLiteral("csv"), SuggestedFile(QStringLiteral("csv"))});
    if (fileName.isEmpty())
        return;
    // The CSV dialect follows the current language, and the unit passed in is the scale's current
    // one.
    const QByteArray csv = ResultsCsv(*results, scale.einh, CsvDialectFor(CurrentLanguage()));
    if (!WriteFileAtomically(fileName, std::span(reinterpret_cast<const std::uint8_t*>(csv.data()),
                                                 std::size_t(csv.size()))))
        CannotWrite(fileName);
}

void TMainForm::LinienalsSVGspeichern1Click() {
    const QString fileName = windowPrompts_->SaveFileName(
        this, {QStringLiteral("SaveDialog2"),
               QtFileFilter(TranslateText(QStringLiteral("SVG-Dateien (*.svg)|*.svg"))),
               QStringLiteral("svg"), SuggestedFile(QStringLiteral("svg"))});
    if (fileName.isEmpty())
        return;
    OutputWork work = Output();
    AtomicFileSink file(fileName);
    // Short-circuit evaluation skips WriteSvg when the file did not open, and Commit runs only
    // after a successful write; any failing step gives the same message.
    const bool written = file.IsOpen() && WriteSvg(work, file) && file.Commit();
    PaintBox1Paint();
    if (!written)
        CannotWrite(fileName);
}
