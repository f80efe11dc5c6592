// Printing and saving the drawing through the real window: the layout
// dialog and the print dialog into a PDF file, printing at the set scale,
// pictures, CSV and SVG, and what the window says when it cannot.
#include "window_fixture.h"

#include "app/scale_print_form.h"
#include "document/results_model.h"
#include "i18n/translateunit.h"
#include "render/print_form.h"
#include "tests/document/element_builders.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/python_csv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// The grey of the test picture and pure red, which the page checks take as the colour of the drawn
// lines.
const QRgb kGrey = QColor(Qt::gray).rgb();
const QRgb kRed = qRgb(255, 0, 0);

// Sketch builds the drawing the tests share, and ScriptPrint answers the dialogs. Each kind of
// dialog is counted in the fields below, so a test can tell which dialogs a command reached.
class OutputTest : public WindowTest {
protected:
    // A grey picture of 1000 × 500 pixels with a vertical line at x 300 and
    // x 700 and a labelled rectangle; markers of the lines stay at their
    // ends.
    void Sketch() {
        // The picture is written to the temp folder and loaded first, so the elements added after
        // it are measured in its 1000 × 500 pixels.
        ASSERT_TRUE(WritePicture(TempPath("plan.png"), 1000, 500));
        ASSERT_TRUE(Main().LadeBild(TempPath("plan.png")));
        TDocument& d = Main().document;
        AddBox(d, elLine, 300, 0, 300, 500);
        AddBox(d, elLine, 700, 0, 700, 500);
        const std::uint32_t rect = AddBox(d, elRect, 100, 100, 200, 150);
        // The label holds a semicolon and double quotes, so the CSV test can check that a
        // separator inside a cell survives quoting.
        d.SetLabel(rect, u"Keller; \"alt\"");
        // Repainted so the window's derived values follow the new elements; tests that change the
        // scale repaint again for the same reason.
        Main().PaintBox1Paint();
    }

    // The layout dialog confirmed with layout, then the print dialog into
    // a PDF file; true when each was run.
    void ScriptPrint(const QString& pdf, const std::function<void(TPrintForm&)>& layout = {}) {
        // Replaces the fixture's dialog hook. Each dialog that runs is told apart by its type, and
        // the bool returned stands for OK (true) or cancel (false); any other dialog is cancelled.
        dialogs.onRun = [this, pdf, layout](QDialog& dialog) {
            if (auto* form = dynamic_cast<TPrintForm*>(&dialog)) {
                ++layouts;
                form->show();
                if (layout)
                    layout(*form);
                form->hide();
                return true;
            }
            // The scale dialog first reports the ratio it proposes, then gets the test's ratio.
            // Its page label is read after that change, and its OK button decides the answer, so a
            // ratio that needs too many pages cancels the print.
            if (auto* toScale = dynamic_cast<TScalePrintForm*>(&dialog)) {
                ++layouts;
                toScale->show();
                offered = toScale->Ratio();
                toScale->SetRatio(ratio);
                scaleText = toScale->PagesLabel->text();
                toScale->hide();
                return toScale->OkBtn->isEnabled();
            }
            if (auto* print = dynamic_cast<QPrintDialog*>(&dialog)) {
                ++printDialogs;
                // An empty path means the print dialog is cancelled, as
                // CancellingEitherDialogPrintsNothing uses it.
                if (pdf.isEmpty())
                    return false;
                // Printing into a PDF file instead of a printer lets the test read the pages back.
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(pdf);
                return true;
            }
            return false;
        };
    }

    // Counts layout dialogs of both kinds, the free layout and the scale dialog, across all
    // commands of one test.
    int layouts = 0;
    int printDialogs = 0;
    // The ratio the scale dialog is set to; it stays 1 unless a test changes it before the
    // command.
    int ratio = 1;
    // The ratio the scale dialog proposed before the test changed it.
    int offered = 0;
    // The scale dialog's page label as it read after the ratio was set.
    QString scaleText;
};

} // namespace

TEST_F(OutputTest, PrintingWithThePictureGoesIntoAPdfFileAsTheLayoutPlacesIt) {
    Sketch();
    ScriptPrint(TempPath("print.pdf"), [](TPrintForm& form) {
        // The dialog lays out the picture with the line work at its size.
        EXPECT_EQ(DibWidth(form.Picture()), 1000);
        EXPECT_EQ(DibHeight(form.Picture()), 500);
        EXPECT_TRUE(form.Missing().isEmpty());
        form.ZentrCheck->click(); // at the top of the page
    });
    Main().Drucken1->trigger();
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(' ').toStdString();
    // After printing, the layout dialog no longer holds its copy of the picture.
    EXPECT_FALSE(windows->PrintForm->Picture().poi) << "the dialog's copy is released";
    ASSERT_EQ(PdfPageCount(TempPath("print.pdf")), 1);

    // Page one rendered at 50 dots per inch, which is enough to find the lines and the colours.
    const QImage page = PdfPage(TempPath("print.pdf"), 1, 50);
    ASSERT_FALSE(page.isNull());
    // The picture fills the printable width at its proportions, from the
    // top: grey there, white paper below it.
    const int row = page.height() / 5;
    // The two red lines split the grey row into three runs.
    EXPECT_EQ(RunCentres(page, row, kGrey, 8).size(), 3u) << "grey around two lines";
    EXPECT_EQ(page.pixel(page.width() / 2, page.height() * 3 / 4), qRgb(255, 255, 255));
    const std::vector<double> lines = RunCentres(page, row, kRed);
    ASSERT_EQ(lines.size(), 2u);
    // The lines at 30 % and 70 % of the picture's width, which is the page's
    // but for its margins.
    const double width = (lines[1] - lines[0]) / 0.4;
    EXPECT_GT(width, page.width() * 0.85);
    EXPECT_LT(width, page.width());

    // The job has the program's name.
    QProcess info;
    // The PDF's metadata is read with the pdfinfo command, which must be on the path; the wait
    // allows 30 seconds.
    info.start(QStringLiteral("pdfinfo"), {TempPath("print.pdf")});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(info.readAllStandardOutput().contains("Ausdruck Tarnivo"));
}

TEST_F(OutputTest, PrintingWithoutThePictureShowsTheLinesOnWhite) {
    Sketch();
    ScriptPrint(TempPath("lines.pdf"), [](TPrintForm& form) {
        // The preview pixel near the top left stays white: there is no grey picture behind the
        // lines.
        EXPECT_EQ(form.Preview().pixel(95, 95), qRgb(255, 255, 255)) << "no picture in the preview";
    });
    Main().DruckenohneBild1->trigger();
    const QImage page = PdfPage(TempPath("lines.pdf"), 1, 50);
    ASSERT_FALSE(page.isNull());
    // The middle of the page, where the grey picture would be, is white, and the same row still
    // crosses both red lines.
    EXPECT_EQ(page.pixel(page.width() / 2, page.height() / 2), qRgb(255, 255, 255));
    EXPECT_EQ(RunCentres(page, page.height() / 2, kRed).size(), 2u);
}

TEST_F(OutputTest, CancellingEitherDialogPrintsNothing) {
    Sketch();
    // Cancels every dialog while counting them; a bool added to an int counts 1 when the cast
    // succeeds.
    dialogs.onRun = [this](QDialog& dialog) {
        layouts += dynamic_cast<TPrintForm*>(&dialog) != nullptr;
        printDialogs += dynamic_cast<QPrintDialog*>(&dialog) != nullptr;
        return false;
    };
    Main().Drucken1->trigger();
    EXPECT_EQ(layouts, 1);
    // Cancelling the layout dialog stops the command before the print dialog.
    EXPECT_EQ(printDialogs, 0);
    // This time the layout is accepted and the print dialog is cancelled through the empty path.
    ScriptPrint(QString()); // the print dialog is cancelled
    Main().Drucken1->trigger();
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(messages.texts.isEmpty());
    // Neither cancelled print left a PDF in the temp folder.
    EXPECT_EQ(QDir(TempPath(".")).entryList({"*.pdf"}), QStringList());
}

TEST_F(OutputTest, AtTheSetScaleAMetreIsTenMillimetresAtOneToHundred) {
    Sketch();
    Main().scale = {100, 1, QStringLiteral("m")}; // 100 pixels are 1 m
    Main().PaintBox1Paint();
    // The scale dialog will be set to 1:100.
    ratio = 100;
    ScriptPrint(TempPath("scale.pdf"));
    Main().Druckenimeingestellten11Mastab1->trigger();
    EXPECT_EQ(layouts, 1);
    // Worked: 10 m at 1:50 is 200 mm, the plan's long side on paper.
    EXPECT_EQ(offered, 50) << "the least reduction that fits the 10 × 5 m plan on A4";
    EXPECT_EQ(scaleText, QStringLiteral("Seiten: 1 (1 breit, 1 hoch)"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(' ').toStdString();
    ASSERT_EQ(PdfPageCount(TempPath("scale.pdf")), 1);
    // 254 dots per inch: ten dots a millimetre. The lines are 4 m apart.
    const QImage page = PdfPage(TempPath("scale.pdf"), 1, 254);
    const std::vector<double> lines = RunCentres(page, page.height() / 2, kRed);
    ASSERT_EQ(lines.size(), 2u);
    // Worked: the lines are 400 pixels apart, which is 4 m at 100 pixels a metre. At 1:100 that is
    // 40 mm, or 400 dots at ten a millimetre, and dividing by ten gives 40 again.
    EXPECT_NEAR((lines[1] - lines[0]) / 10, 40.0, 0.1);

    // At 1:10 the 10 × 5 m plan is 1 × 0.5 m on paper: it takes as many
    // pages as the dialog says.
    ratio = 10;
    ScriptPrint(TempPath("pages.pdf"));
    Main().Druckenimeingestellten11Mastab1->trigger();
    const QRegularExpressionMatch told =
        QRegularExpression(QStringLiteral("^Seiten: (\\d+) \\((\\d+) breit, (\\d+) hoch\\)$"))
            .match(scaleText);
    ASSERT_TRUE(told.hasMatch()) << scaleText.toStdString();
    // More than four pages, and the total must equal the pages across times the pages down.
    EXPECT_GT(told.captured(1).toInt(), 4);
    EXPECT_EQ(told.captured(1).toInt(), told.captured(2).toInt() * told.captured(3).toInt());
    // The PDF has as many pages as the label promised.
    EXPECT_EQ(PdfPageCount(TempPath("pages.pdf")), told.captured(1).toInt());
    // At 1:1 it would take too many: OK cannot be chosen.
    ratio = 1;
    ScriptPrint(TempPath("none.pdf"));
    Main().Druckenimeingestellten11Mastab1->trigger();
    // Only the start of the label is checked. OK is disabled, so the hook answers cancel and no
    // file is written.
    EXPECT_TRUE(scaleText.startsWith(QStringLiteral("Der Ausdruck bräuchte mehr als 500")));
    EXPECT_FALSE(QFile::exists(TempPath("none.pdf")));
}

TEST_F(OutputTest, AtTheSetScaleAUnitThatIsNoLengthPrintsNothing) {
    Sketch(); // "Pixel"
    ScriptPrint(TempPath("scale.pdf"));
    // The unit is checked before any dialog runs: there is one message, no layout or print dialog,
    // and no file.
    Main().Druckenimeingestellten11Mastab1->trigger();
    EXPECT_EQ(messages.texts,
              QStringList{QStringLiteral("Die angegebene Maßeinheit konnte nicht verarbeitet werden.")});
    EXPECT_EQ(layouts + printDialogs, 0);
    EXPECT_FALSE(QFile::exists(TempPath("scale.pdf")));
    // A length in any case, with blanks around it, is one.
    messages.texts.clear();
    // With a length unit, even in capitals and padded with blanks, the command goes on to the
    // layout dialog.
    Main().scale = {100, 1, QStringLiteral(" CM ")};
    Main().Druckenimeingestellten11Mastab1->trigger();
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(layouts, 1);
}

TEST_F(OutputTest, SavingAsAPictureWithAndWithoutTheBackground) {
    Sketch();
    // saveAnswer is the file name the save dialog hands back.
    dialogs.saveAnswer = TempPath("with.png");
    Main().AlsBildspeichern1->trigger();
    EXPECT_EQ(dialogs.lastQuestion.dialogName, QStringLiteral("SaveDialog1"));
    // The default suffix is bmp, yet the tests save other formats: the suffix of the chosen name
    // decides the format.
    EXPECT_EQ(dialogs.lastQuestion.defaultSuffix, QStringLiteral("bmp"));
    const QImage with(TempPath("with.png"));
    ASSERT_EQ(with.size(), QSize(1000, 500)) << "the picture's size, whatever the zoom";
    // Pixel 300 lies on the first line; pixel 500 lies between the lines, on grey.
    EXPECT_EQ(with.pixel(300, 250), kRed);
    EXPECT_EQ(with.pixel(500, 250), kGrey);

    dialogs.saveAnswer = TempPath("lines.png");
    Main().AlsBildspeichernnurLinien1->trigger();
    const QImage lines(TempPath("lines.png"));
    ASSERT_EQ(lines.size(), QSize(1000, 500));
    EXPECT_EQ(lines.pixel(700, 250), kRed);
    EXPECT_EQ(qAlpha(lines.pixel(500, 250)), 0) << "transparent where nothing is drawn";

    dialogs.saveAnswer = TempPath("lines.bmp");
    Main().AlsBildspeichernnurLinien1->trigger();
    // Saved as BMP, the spot that PNG left transparent comes out white.
    EXPECT_EQ(QImage(TempPath("lines.bmp")).pixel(500, 250), qRgb(255, 255, 255));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(' ').toStdString();

    // What cannot be written is said, and nothing is left behind.
    dialogs.saveAnswer = TempPath("plan.xyz");
    Main().AlsBildspeichern1->trigger();
    dialogs.saveAnswer = TempPath("no/such/folder/plan.png");
    Main().AlsBildspeichern1->trigger();
    EXPECT_EQ(messages.texts,
              (QStringList{QStringLiteral("Dieses Bildformat kann nicht geschrieben werden: xyz"),
                           QStringLiteral("Konnte diese Datei nicht erstellen: ") +
                               TempPath("no/such/folder/plan.png")}));
    // The unknown format leaves no file behind.
    EXPECT_FALSE(QFile::exists(TempPath("plan.xyz")));
}

TEST_F(OutputTest, TheResultsAsCsvAreTheCellsOfTheList) {
    Sketch();
    // 100 pixels a metre, so the 100 × 50 pixel rectangle is 1 × 0.5 m.
    Main().scale = {100, 1, QStringLiteral("m")};
    Main().PaintBox1Paint();
    dialogs.saveAnswer = TempPath("results.csv");
    Main().MessergebnissealsCSVDateiexportieren1->trigger();
    EXPECT_EQ(dialogs.lastQuestion.dialogName, QStringLiteral("SaveDialog6"));
    EXPECT_EQ(dialogs.lastQuestion.filter, QStringLiteral("CSV-Dateien (*.csv)"));
    QString error;
    const std::vector<QStringList> rows =
        ReadCsvWithPython(TempPath("results.csv"), QLatin1Char(';'), &error);
    // A header plus one row: only the rectangle gives a row, and the two lines give none.
    ASSERT_EQ(rows.size(), 2u) << error.toStdString();
    EXPECT_EQ(rows[0][3], QStringLiteral("Flächeninhalt [m²]"));
    // Worked: the perimeter is 2 × (1 + 0.5) = 3 m and the area is 0.5 m², both with a decimal
    // comma and four places; the label comes back whole.
    EXPECT_EQ(rows[1], (QStringList{"Rechteck", "Keller; \"alt\"", "3,0000", "0,5000", ""}));

    // The export tool writes the same bytes from the saved project.
    dialogs.saveAnswer = TempPath("plan.ver");
    // The project is saved so that the separate export program can read it.
    ASSERT_TRUE(Main().Projektspeichern1Click());
    QProcess tool;
    // TARNIVO_EXPORT_PROGRAM is the build's path to the export program. Both exit code 0 and
    // byte-equal CSV are required.
    tool.start(QStringLiteral(TARNIVO_EXPORT_PROGRAM),
               {TempPath("plan.ver"), "--csv", TempPath("tool.csv")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0);
    QFile window(TempPath("results.csv")), exported(TempPath("tool.csv"));
    ASSERT_TRUE(window.open(QIODevice::ReadOnly));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(window.readAll(), exported.readAll());
}

TEST_F(OutputTest, TheLineWorkAsSvgHasAGroupPerElement) {
    Sketch();
    // The SVG entry is shown once this drawing exists.
    EXPECT_TRUE(Main().LinienalsSVGspeichern1->isVisible());
    dialogs.saveAnswer = TempPath("lines.svg");
    Main().LinienalsSVGspeichern1->trigger();
    EXPECT_EQ(dialogs.lastQuestion.dialogName, QStringLiteral("SaveDialog2"));
    EXPECT_EQ(dialogs.lastQuestion.defaultSuffix, QStringLiteral("svg"));
    QFile svg(TempPath("lines.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(svg.readAll());
    // The first start element is the root, whose viewBox is checked.
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.attributes().value("viewBox"), QLatin1String("0 0 1000 500"))
        << "picture pixels, whatever the zoom";
    QStringList ids;
    // Only direct children of the root are visited: skipCurrentElement jumps past each child's
    // contents, so nested groups are not counted.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("g"))
            ids << xml.attributes().value("id").toString();
        xml.skipCurrentElement();
    }
    EXPECT_FALSE(xml.hasError());
    // One group per element, numbered from 1 in the order added: the two lines, then the
    // rectangle.
    EXPECT_EQ(ids, (QStringList{"element-1", "element-2", "element-3"}));
}

TEST_F(OutputTest, InEnglishTheCsvSeparatesByCommas) {
    Sketch();
    // Language 1 is used for the export; 0 is set back right after, so later code runs in the
    // default language.
    SetCurrentLanguage(1);
    dialogs.saveAnswer = TempPath("english.csv");
    Main().MessergebnissealsCSVDateiexportieren1->trigger();
    SetCurrentLanguage(0);
    QString error;
    const std::vector<QStringList> rows =
        ReadCsvWithPython(TempPath("english.csv"), QLatin1Char(','), &error);
    ASSERT_EQ(rows.size(), 2u) << error.toStdString();
    // No scale is set, so lengths stay in pixels. The perimeter is 2 × (100 + 50) = 300, written
    // with a decimal point.
    EXPECT_EQ(rows[1][2], QStringLiteral("300.0000"));
}
