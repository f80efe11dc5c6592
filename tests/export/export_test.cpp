// The export tool's logic: its options, its JSON, and runs on real files.
#include "export/export_options.h"
#include "export/export_run.h"
#include "export/json_writer.h"
#include "export/opened_work.h"

#include "core/image_library.h"
#include "core/owned_text.h"
#include "document/plane_measure.h"
#include "document/results_rows.h"
#include "document/setting_limits.h"
#include "files/project_file.h"
#include "i18n/translateunit.h"
#include "render/rectified_picture.h"
#include "tests/document/element_builders.h"
#include "tests/support/checkerboard_photo.h"
#include "tests/support/dxf_text.h"
#include "tests/support/emf_records.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/python_csv.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Outcome = ParsedOptions::Outcome;

// ParseExportOptions expects the program name first, as in a process's argument list, so it is
// added before the options.
ParsedOptions Parse(QStringList arguments) {
    arguments.prepend(QStringLiteral("tarnivo-export"));
    return ParseExportOptions(arguments);
}

// The options may stand in any order around the one input, and --decimals-other accepts -1.
TEST(ExportOptions, EachOptionLandsInItsPlace) {
    const ParsedOptions parsed =
        Parse({"--json", "a.json", "--results", "r.txt", "--project", "p.ver", "--decimals-length",
               "3", "--decimals-other", "-1", "plan.ver"});
    ASSERT_EQ(parsed.outcome, Outcome::Run) << parsed.text.toStdString();
    const ExportOptions& o = parsed.options;
    EXPECT_EQ(o.input, QStringLiteral("plan.ver"));
    EXPECT_EQ(o.json, QStringLiteral("a.json"));
    EXPECT_EQ(o.results, QStringLiteral("r.txt"));
    EXPECT_EQ(o.project, QStringLiteral("p.ver"));
    EXPECT_EQ(o.decimalsLength, 3);
    EXPECT_EQ(o.decimalsOther, -1) << "taken as the decimals dialog takes it";
    // The json, results and project options are the three outputs, with json first.
    ASSERT_EQ(o.Outputs().size(), 3u);
    EXPECT_EQ(o.Outputs()[0].option, QStringLiteral("json"));

    // With only an input given, lengths get two decimals, everything else four, and there is no
    // output.
    const ExportOptions defaults = Parse({"plan.ver"}).options;
    EXPECT_EQ(defaults.decimalsLength, 2);
    EXPECT_EQ(defaults.decimalsOther, 4);
    EXPECT_TRUE(defaults.Outputs().empty());
}

TEST(ExportOptions, UsageErrorsHelpAndVersion) {
    // Each wrong line has one fault: no input, two inputs, an unknown option, an option without
    // its value, a value that is not a whole number, or one file named for two outputs in
    // different spellings.
    const QStringList wrong[] = {
        {},
        {"a.ver", "b.ver"},
        {"--bogus", "a.ver"},
        {"--json"},
        {"--decimals-other", "x", "a.ver"},
        {"--decimals-length", "2.5", "a.ver"},
        {"--json", "same", "--results", "./same", "a.ver"},
    };
    for (const QStringList& arguments : wrong) {
        const ParsedOptions parsed = Parse(arguments);
        // Every usage error comes with a text to show.
        EXPECT_EQ(parsed.outcome, Outcome::UsageError) << arguments.join(' ').toStdString();
        EXPECT_FALSE(parsed.text.isEmpty());
    }
    EXPECT_EQ(Parse({"--help"}).outcome, Outcome::Help);
    EXPECT_TRUE(Parse({"--help"}).text.contains(QStringLiteral("--decimals-other")));
    EXPECT_EQ(Parse({"--version"}).outcome, Outcome::Version);
}

TEST(ExportOptions, TheDrawingOutputsAndThePrintout) {
    const ParsedOptions parsed =
        Parse({"--csv", "r.csv", "--svg", "l.svg", "--png", "p.png", "--png-lines", "l.png",
               "--pdf", "a.pdf", "--pdf-mode", "scale", "--ratio", "100", "--page", "a3",
               "--landscape", "plan.ver"});
    ASSERT_EQ(parsed.outcome, Outcome::Run) << parsed.text.toStdString();
    const ExportOptions& o = parsed.options;
    EXPECT_EQ(o.csv, QStringLiteral("r.csv"));
    EXPECT_EQ(o.svg, QStringLiteral("l.svg"));
    EXPECT_EQ(o.png, QStringLiteral("p.png"));
    EXPECT_EQ(o.pngLines, QStringLiteral("l.png"));
    EXPECT_EQ(o.pdf, QStringLiteral("a.pdf"));
    EXPECT_EQ(o.pdfMode, ExportOptions::PdfMode::Scale);
    EXPECT_EQ(o.ratio, 100);
    EXPECT_EQ(o.page, QPageSize::A3);
    EXPECT_TRUE(o.landscape);
    QStringList names;
    for (const ExportOptions::Output& output : o.Outputs())
        names << output.option;
    // The drawing outputs are listed in the order csv, svg, png, png-lines, pdf.
    EXPECT_EQ(names, (QStringList{"csv", "svg", "png", "png-lines", "pdf"}));

    // A PDF on its own defaults to picture mode, ratio 1 and A4 portrait.
    const ExportOptions defaults = Parse({"--pdf", "a.pdf", "plan.ver"}).options;
    EXPECT_EQ(defaults.pdfMode, ExportOptions::PdfMode::Picture);
    EXPECT_EQ(defaults.ratio, 1);
    EXPECT_EQ(defaults.page, QPageSize::A4);
    EXPECT_FALSE(defaults.landscape);
    // Page names match regardless of case, so LETTER gives Letter.
    EXPECT_EQ(Parse({"--pdf-mode", "lines", "--page", "LETTER", "plan.ver"}).options.page,
              QPageSize::Letter);

    // Refused are an unknown mode or page, the Custom page size, a ratio of 0 or with a fraction,
    // one file for two outputs, and a value given to --landscape.
    const QStringList wrong[] = {
        {"--pdf-mode", "photo", "a.ver"}, {"--page", "A99", "a.ver"},
        {"--page", "Custom", "a.ver"},    {"--ratio", "0", "a.ver"},
        {"--ratio", "1.5", "a.ver"},      {"--csv", "same", "--svg", "same", "a.ver"},
        {"--landscape=yes", "a.ver"},
    };
    for (const QStringList& arguments : wrong)
        EXPECT_EQ(Parse(arguments).outcome, Outcome::UsageError) << arguments.join(' ').toStdString();
    // The help text must name each of these options.
    const QString help = Parse({"--help"}).text;
    for (const char* option : {"--csv", "--svg", "--png", "--png-lines", "--pdf", "--pdf-mode",
                               "--ratio", "--page", "--landscape"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
}

TEST(ExportOptions, LineWorkOutputsWithTheirNumbers) {
    // --divide and --zoom carry the numbers for the DXF and EMF outputs.
    const ParsedOptions parsed = Parse({"--dxf-arcs", "cnc.dxf", "--divide", "20", "--emf",
                                        "lines.emf", "--zoom", "250", "a.ver"});
    ASSERT_EQ(parsed.outcome, Outcome::Run) << parsed.text.toStdString();
    EXPECT_EQ(parsed.options.dxfArcs, QStringLiteral("cnc.dxf"));
    EXPECT_EQ(parsed.options.emf, QStringLiteral("lines.emf"));
    EXPECT_EQ(parsed.options.divide, 20);
    EXPECT_EQ(parsed.options.zoom, 250);
    const ExportOptions defaults = Parse({"a.ver"}).options;
    EXPECT_EQ(defaults.divide, 4);
    EXPECT_EQ(defaults.zoom, 0) << "the work's own zoom";
    // The ranges of the DXF dialog's field and of the zoom field.
    for (const QStringList& wrong :
         {QStringList{"--divide", "0", "a.ver"}, QStringList{"--divide", "21", "a.ver"},
          QStringList{"--zoom", "9", "a.ver"}, QStringList{"--zoom", "30001", "a.ver"},
          QStringList{"--zoom", "1e3", "a.ver"},
          QStringList{"--dxf-arcs", "x", "--emf", "x", "a.ver"}}) {
        // Values past either end of a range, 1e3 written as a float although 1000 is in range, and
        // one file for two outputs are all usage errors with a text.
        const ParsedOptions p = Parse(wrong);
        EXPECT_EQ(p.outcome, Outcome::UsageError) << wrong.join(' ').toStdString();
        EXPECT_FALSE(p.text.isEmpty());
    }
    const QString help = Parse({"--help"}).text;
    for (const char* option : {"--dxf-arcs", "--divide", "--emf", "--zoom"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
}

// Keys stay in the order they were written, not sorted, and strings keep every UTF-16 code unit.
TEST(JsonWriter, KeepsKeyOrderAndEveryCodeUnit) {
    JsonWriter json;
    json.BeginObject();
    // 0.1 comes out as 0.1, and 1e300 comes out as 1e+300.
    json.Key("z").Number(0.1);
    json.Key("a").Number(1e300);
    // NaN has no JSON form and is written as null.
    json.Key("n").Number(std::numeric_limits<double>::quiet_NaN());
    json.Key("i").Number(-2);
    // Eight code units: a, NUL, quote, backslash, line feed, ä and the emoji's two halves. The
    // length is given so the NUL does not end the string; the first five specials are escaped and
    // ä and the emoji are written as UTF-8.
    json.Key("t").String(QString::fromUtf16(u"a\0\"\\\n\u00e4\U0001F600", 8));
    json.Key("lone").String(QString(QChar(0xD800)));
    // true keeps the array on one line, and the empty array below still comes out as [].
    json.Key("v").BeginArray(true);
    json.Number(5e-324);
    json.Bool(true);
    json.EndArray();
    json.Key("e").BeginArray();
    json.EndArray();
    json.EndObject();
    const QByteArray text = json.Finish();
    EXPECT_EQ(text, QByteArray("{\n"
                               "  \"z\": 0.1,\n"
                               "  \"a\": 1e+300,\n"
                               "  \"n\": null,\n"
                               "  \"i\": -2,\n"
                               "  \"t\": \"a\\u0000\\\"\\\\\\n\xC3\xA4\xF0\x9F\x98\x80\",\n"
                               "  \"lone\": \"\\ud800\",\n"
                               "  \"v\": [5e-324, true],\n"
                               "  \"e\": []\n"
                               "}\n"));
    // Qt's own parser must take the text without error.
    QJsonParseError error;
    QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
}

// Runs in a folder of their own, with every message text looked up in memory.
class ExportRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Writing the translation file is off for each test, and TearDown turns it back on.
        SetTranslationFileWritable(false);
    }
    void TearDown() override { SetTranslationFileWritable(true); }

    QString Path(const QString& name) const { return folder.filePath(name); }

    int Run(QStringList arguments) {
        arguments.prepend(QStringLiteral("tarnivo-export"));
        const ParsedOptions parsed = ParseExportOptions(arguments);
        EXPECT_EQ(parsed.outcome, Outcome::Run) << parsed.text.toStdString();
        // errorText is emptied before each run, so it holds only that run's messages.
        errorText.clear();
        QTextStream errors(&errorText);
        const int status = RunExport(parsed.options, errors);
        // Flushed so the stream's text is in errorText before the caller reads it.
        errors.flush();
        return status;
    }

    QJsonObject Json(const QString& name) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // A project with a scale, a labelled polygon, a dimension and a text.
    void SaveSample(const QString& name, ProjectSettings settings = {}) {
        TDocument doc;
        // 100 × 50 pixels, so 5000 px², closed by repeating its first vertex.
        AddVertices(doc, elPolygon, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
        // A label with a NUL inside, nine code units, to check that it survives the file and the
        // outputs.
        doc.SetLabel(0, QString::fromUtf16(u"Flur\0Nord", 9));
        // 200 pixels long, which the scale below turns into 5 m.
        AddBox(doc, elDimension, 10, 10, 210, 10);
        AddBox(doc, elText, 20, 300, 20, 300);
        doc.SetLabel(2, u"Beschriftung");
        // The dimension is selected, and the JSON reports that.
        doc[1].selected = true;
        dib picture = PlaceholderDib();
        // 200 pixels to 5 m is 40 pixels per metre, so the polygon is 5000 ÷ 40² = 3.125 m².
        const Scale scale{200, 5, QStringLiteral("m")};
        ASSERT_TRUE(saveprojekt(Path(name), doc, picture, settings, scale).Ok());
        // The picture is freed once it has been saved.
        FreeDib(picture);
    }

    QTemporaryDir folder;
    QString errorText;
};

TEST_F(ExportRunTest, AProjectGivesItsElementsDerivedValuesSettingsAndResults) {
    SaveSample(QStringLiteral("plan.ver"));
    ASSERT_EQ(Run({"--json", Path("out.json"), "--results", Path("out.txt"), Path("plan.ver")}),
              kExitDone)
        << errorText.toStdString();
    const QJsonObject json = Json(QStringLiteral("out.json"));
    const QJsonArray elements = json[QStringLiteral("elements")].toArray();
    ASSERT_EQ(elements.size(), 3);
    const QJsonObject polygon = elements[0].toObject();
    EXPECT_EQ(polygon[QStringLiteral("typ")].toInt(), elPolygon);
    EXPECT_EQ(polygon[QStringLiteral("label")].toString(), QString::fromUtf16(u"Flur\0Nord", 9));
    EXPECT_EQ(polygon[QStringLiteral("vertices")].toArray().size(), 5);
    EXPECT_DOUBLE_EQ(polygon[QStringLiteral("flaeche")].toDouble(), 3.125) << "5000 px² at 1:40";
    EXPECT_DOUBLE_EQ(elements[1].toObject()[QStringLiteral("lang")].toDouble(), 5);
    EXPECT_TRUE(elements[1].toObject()[QStringLiteral("selected")].toBool());
    EXPECT_GT(elements[2].toObject()[QStringLiteral("x2")].toDouble(), 20)
        << "the text's box is measured by the repaint";

    const QJsonObject scale = json[QStringLiteral("scale")].toObject();
    EXPECT_EQ(scale[QStringLiteral("einh")].toString(), QStringLiteral("m"));
    const QJsonObject picture = json[QStringLiteral("picture")].toObject();
    EXPECT_EQ(picture[QStringLiteral("width")].toInt(), 320);
    // 960 bytes per row for 320 pixels is three bytes each, and no palette.
    EXPECT_EQ(picture[QStringLiteral("bytew")].toInt(), 960);
    EXPECT_EQ(picture[QStringLiteral("colors")].toInt(), 0);
    const QJsonObject font =
        json[QStringLiteral("settings")].toObject()[QStringLiteral("font")].toObject();
    EXPECT_EQ(font[QStringLiteral("size")].toInt(), 11);
    EXPECT_EQ(font[QStringLiteral("height")].toInt(), -15);

    const QJsonArray results = json[QStringLiteral("results")].toArray();
    // Two rows, the polygon and the dimension; the text element gives no row.
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[1].toArray()[2].toString(), QStringLiteral("5.0000"));
    QFile text(Path("out.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = text.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3) << "two rows, each ending in a line break";
    // Type, empty label, 5.0000 m, no area and angle 0.0000, tab-separated and with a decimal
    // point.
    EXPECT_EQ(lines[1], QByteArray("Abstand\t\t5.0000\t\t0.0000"));
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST_F(ExportRunTest, SettingsAreTheWindowsAfterItsClamps) {
    // Values outside the window's ranges, each expected back clamped as the window would set it.
    ProjectSettings stored;
    stored.lineWidth = 12.5;
    stored.arrowLength = 0.05;
    stored.zoom = 5;
    stored.flags = {false, true, true, false, false, true};
    stored.font.size = 3;
    stored.font.pixelsPerInch = 36;
    SaveSample(QStringLiteral("odd.ver"), stored);
    ASSERT_EQ(Run({"--json", Path("odd.json"), Path("odd.ver")}), kExitDone);
    const QJsonObject s = Json(QStringLiteral("odd.json"))[QStringLiteral("settings")].toObject();
    EXPECT_EQ(s[QStringLiteral("line_width")].toDouble(), 10);
    EXPECT_EQ(s[QStringLiteral("arrow_length")].toDouble(), 0.1);
    EXPECT_EQ(s[QStringLiteral("zoom")].toInt(), 10);
    EXPECT_EQ(s[QStringLiteral("flags")].toArray(),
              (QJsonArray{false, true, true, false, false, true}));
    const QJsonObject font = s[QStringLiteral("font")].toObject();
    EXPECT_EQ(font[QStringLiteral("height")].toInt(), -2) << "3 × 36 ÷ 72 = 1.5 to the even 2";
    EXPECT_EQ(font[QStringLiteral("size")].toInt(), 4) << "what the window would save now";
}

TEST_F(ExportRunTest, APictureOpensWithTheRulesOfAFreshWindow) {
    QImage image(2000, 300, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(Path("wide.png")));
    ASSERT_EQ(Run({"--json", Path("wide.json"), "--project", Path("wide.ver"), Path("wide.png")}),
              kExitDone);
    // The expected zoom, arrow length and font height are what a fresh window of
    // kFreshSurfaceWidth gives a picture 2000 pixels wide.
    const PictureFit fit = FitPicture(kFreshSurfaceWidth, 2000);
    const QJsonObject json = Json(QStringLiteral("wide.json"));
    const QJsonObject s = json[QStringLiteral("settings")].toObject();
    EXPECT_EQ(s[QStringLiteral("zoom")].toInt(), fit.zoom);
    EXPECT_EQ(s[QStringLiteral("arrow_length")].toDouble(), fit.arrowLength);
    EXPECT_EQ(s[QStringLiteral("font")].toObject()[QStringLiteral("height")].toInt(),
              fit.fontHeight);
    // A picture opened without a project has the unit Pixel.
    EXPECT_EQ(json[QStringLiteral("scale")].toObject()[QStringLiteral("einh")].toString(),
              QStringLiteral("Pixel"));

    ProjectData again;
    // The project written from the picture opens again with the whole 2000-pixel picture and the
    // same zoom.
    ASSERT_TRUE(openprojekt(Path("wide.ver"), again).Ok());
    EXPECT_EQ(DibWidth(again.picture), 2000);
    EXPECT_EQ(again.settings.zoom, fit.zoom);
}

TEST_F(ExportRunTest, AnInputThatCannotBeReadWritesNothing) {
    // An existing output with known content, so the test can check that it stays untouched.
    QFile existing(Path("keep.json"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    SaveSample(QStringLiteral("plan.ver"));
    QFile plan(Path("plan.ver"));
    ASSERT_TRUE(plan.open(QIODevice::ReadWrite));
    plan.resize(plan.size() - 30); // ends inside the font
    plan.close();

    // A cut project, a missing project and a missing picture, each with its own message.
    const struct {
        QString input, message;
    } cases[] = {
        {Path("plan.ver"), QStringLiteral("E/A-Fehler 100\n")},
        {Path("missing.ver"), QStringLiteral("Konnte Datei nicht öffnen.\n")},
        {Path("missing.png"), QStringLiteral("Konnte das Bild nicht laden.\n")},
    };
    for (const auto& c : cases) {
        // Both outputs are named in every run, and neither is written when the input fails.
        EXPECT_EQ(Run({"--json", Path("keep.json"), "--results", Path("new.txt"), c.input}),
                  kExitFailed);
        EXPECT_EQ(errorText, c.message);
    }
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(Path("new.txt")));
}

TEST_F(ExportRunTest, OneOutputThatCannotBeWrittenWritesNoneOfThem) {
    SaveSample(QStringLiteral("plan.ver"));
    // A folder that does not exist makes the results file unwritable.
    const QString unwritable = Path("no/such/folder/out.txt");
    EXPECT_EQ(Run({"--json", Path("out.json"), "--results", unwritable, Path("plan.ver")}),
              kExitFailed);
    EXPECT_EQ(errorText, unwritable + QStringLiteral(": Konnte Datei nicht erzeugen.\n"));
    EXPECT_FALSE(QFile::exists(Path("out.json")));
    // Only the input remains in the folder: the JSON that could have been written is not, and no
    // temporary file is left.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"plan.ver"})
        << "no temporary file is left behind";
}

TEST_F(ExportRunTest, TheDrawingsResultsAndPrintoutOfAProject) {
    SaveSample(QStringLiteral("plan.ver"));
    ASSERT_EQ(Run({"--csv", Path("r.csv"), "--svg", Path("l.svg"), "--png", Path("p.png"),
                   "--png-lines", Path("l.png"), "--pdf", Path("a.pdf"), Path("plan.ver")}),
              kExitDone)
        << errorText.toStdString();

    // The results as a German spreadsheet reads them.
    OpenedWork work;
    // The same project, opened and repainted, gives the result cells that the CSV is compared
    // with.
    ASSERT_TRUE(work.OpenProject(Path("plan.ver")).Ok());
    work.Repaint();
    QString error;
    const std::vector<QStringList> rows =
        ReadCsvWithPython(Path("r.csv"), QLatin1Char(';'), &error);
    const std::vector<QStringList> shown = work.ResultCells();
    // One header row more than the results shown.
    ASSERT_EQ(rows.size(), shown.size() + 1) << error.toStdString();
    EXPECT_EQ(rows[0], (QStringList{"Typ", "Bezeichnung", "Länge/Umfang [m]",
                                    "Flächeninhalt [m²]", "Winkel [°]"}));
    EXPECT_EQ(rows[1][1], QString::fromUtf16(u"Flur\0Nord", 9));
    // A decimal comma, with empty cells for the missing label and area.
    EXPECT_EQ(rows[2], (QStringList{"Abstand", "", "5,0000", "", "0,0000"}));

    // The line work: one group per element.
    QFile svg(Path("l.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(svg.readAll());
    // The first start element is the root; each child is then read and skipped, so only top-level
    // elements are counted.
    ASSERT_TRUE(xml.readNextStartElement());
    int groups = 0;
    while (xml.readNextStartElement()) {
        groups += xml.name() == QLatin1String("g");
        xml.skipCurrentElement();
    }
    EXPECT_FALSE(xml.hasError());
    // One group for each of the polygon, the dimension and the text.
    EXPECT_EQ(groups, 3);

    // The pictures at the picture's size; the line colour on the line.
    const QImage picture(Path("p.png"));
    const QImage lines(Path("l.png"));
    ASSERT_EQ(picture.size(), QSize(320, 320));
    ASSERT_EQ(lines.size(), QSize(320, 320));
    // The dimension runs along y = 10 from x = 10 to 210, so (110, 10) lies on it; away from the
    // elements the picture stays white and the lines image transparent.
    EXPECT_EQ(picture.pixel(110, 10), qRgb(255, 0, 0)) << "the dimension line";
    EXPECT_EQ(picture.pixel(300, 200), qRgb(255, 255, 255));
    EXPECT_EQ(lines.pixel(110, 10), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(lines.pixel(300, 200)), 0);

    EXPECT_EQ(PdfPageCount(Path("a.pdf")), 1);
    const QImage page = PdfPage(Path("a.pdf"), 1, 50);
    ASSERT_FALSE(page.isNull());
    // Page 1, rendered at 50, has the side ratio of A4 portrait, 210 by 297 mm, within half a
    // percent.
    EXPECT_NEAR(double(page.width()) / page.height(), 210.0 / 297, 0.005) << "A4 portrait";
}

TEST_F(ExportRunTest, APrintoutAtTheSetScaleSpreadsOverItsPages) {
    // 30 × 10 m at 100 pixels per metre.
    TDocument doc;
    // 1000 pixels, a 10 m dimension across the 30 × 10 m plan.
    AddBox(doc, elDimension, 100, 500, 1100, 500);
    // 3000 × 1000 pixels at 24 bits.
    dib picture = newdib(3000, 1000, 24, {}, 0);
    // 100 pixels to 1 m.
    ASSERT_TRUE(saveprojekt(Path("plan.ver"), doc, picture, {}, Scale{100, 1, "m"}).Ok());
    FreeDib(picture);
    const struct {
        QStringList options;
        int pages;
    } cases[] = {
        {{"--ratio", "100"}, 2},
        {{"--ratio", "100", "--landscape"}, 2},
        {{"--ratio", "100", "--page", "A3", "--landscape"}, 1},
        {{"--ratio", "200"}, 1},
        {{"--ratio", "50"}, 4},
    };
    // At 1:100 the plan is 300 × 100 mm on paper, at 1:200 it is 150 × 50 mm and at 1:50 it is 600
    // × 200 mm; each page count follows from how much fits on one page.
    for (const auto& c : cases) {
        QStringList arguments = {"--pdf", Path("scale.pdf"), "--pdf-mode", "scale"};
        arguments << c.options << Path("plan.ver");
        ASSERT_EQ(Run(arguments), kExitDone) << errorText.toStdString();
        EXPECT_EQ(PdfPageCount(Path("scale.pdf")), c.pages) << c.options.join(' ').toStdString();
    }

    // At 1:1 the plan would take thousands of pages: none are written.
    EXPECT_EQ(Run({"--pdf", Path("huge.pdf"), "--pdf-mode", "scale", Path("plan.ver")}),
              kExitFailed);
    EXPECT_TRUE(errorText.startsWith(QStringLiteral("Der Ausdruck bräuchte mehr als 500 Seiten")));
    EXPECT_FALSE(QFile::exists(Path("huge.pdf")));
}

TEST_F(ExportRunTest, APrintoutAtTheSetScaleNeedsALengthUnit) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(Path("p.png")));
    QFile old(Path("old.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // A picture comes in "Pixel": nothing is written, the PDF nor the rest.
    EXPECT_EQ(Run({"--csv", Path("r.csv"), "--pdf", Path("old.pdf"), "--pdf-mode", "scale",
                   Path("p.png")}),
              kExitFailed);
    EXPECT_EQ(errorText, QStringLiteral("Die angegebene Maßeinheit konnte nicht verarbeitet "
                                        "werden.\n"));
    EXPECT_FALSE(QFile::exists(Path("r.csv")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    // Placed on the page, "Pixel" is as good as any unit.
    EXPECT_EQ(Run({"--pdf", Path("placed.pdf"), "--pdf-mode", "lines", Path("p.png")}), kExitDone);
    EXPECT_EQ(PdfPageCount(Path("placed.pdf")), 1);
}

// A project of line work saved at zoom 150: an ellipse, a line and a curve.
void SaveLineWork(const QString& path) {
    TDocument doc;
    // An ellipse in the box from (10, 20) to (110, 70).
    AddBox(doc, elCircle, 10, 20, 110, 70);
    AddCurve(doc, elLine, {72, 72}, {144, 288});
    AddCurve(doc, elCubicCurve, {0, 0}, {288, 0}, {72, 72}, {216, 72});
    // The dimension gives no polyline: the DXF below holds three polylines for four elements.
    AddBox(doc, elDimension, 0, 0, 100, 0);
    ProjectSettings settings;
    // At the saved zoom of 150, the EMF coordinates come out at 1.5 times the picture's.
    settings.zoom = 150;
    dib picture = PlaceholderDib();
    ASSERT_TRUE(saveprojekt(path, doc, picture, settings, {}).Ok());
    FreeDib(picture);
}

TEST_F(ExportRunTest, LineWorkAsDxfAndEmf) {
    SaveLineWork(Path("lines.ver"));
    ASSERT_EQ(Run({"--dxf-arcs", Path("cnc.dxf"), "--divide", "2", "--emf", Path("lines.emf"),
                   Path("lines.ver")}),
              kExitDone)
        << errorText.toStdString();
    KeepForReadBack(Path("cnc.dxf"), QStringLiteral("ExportTool"));
    const DxfDrawing d = ReadDxfFile(Path("cnc.dxf"));
    EXPECT_TRUE(d.wellFormed);
    // Line, curve and ellipse. With --divide 2 the curve has 4 vertices and the ellipse 64; with
    // 20, in the program test below, they grow to 40 and 640.
    ASSERT_EQ(d.polylines.size(), 3u);
    // The line, the curve in 2 parts, then the ellipse in 16 × 2.
    EXPECT_EQ(d.polylines[0].vertices.size(), 2u);
    EXPECT_EQ(d.polylines[1].vertices.size(), 4u);
    EXPECT_EQ(d.polylines[2].vertices.size(), 64u);
    // At the zoom the project was saved with.
    const EmfReading emf = ReadEmfFile(Path("lines.emf"));
    ASSERT_TRUE(emf.safe) << emf.problem.toStdString();
    ASSERT_EQ(emf.drawn.size(), 3);
    // The box (10, 20)–(110, 70) times 1.5 gives 15 30 165 105, and the line (72, 72)–(144, 288)
    // gives 108 108 216 432.
    EXPECT_EQ(emf.drawn[0],
              QStringLiteral("Ellipse 15 30 165 105 pen 0000ff/3 brush ffffff/clear"));
    EXPECT_TRUE(emf.drawn[1].startsWith(QStringLiteral("LineTo 108 108 216 432 pen 0000ff/3")));

    ASSERT_EQ(Run({"--emf", Path("zoomed.emf"), "--zoom", "200", Path("lines.ver")}), kExitDone);
    const EmfReading zoomed = ReadEmfFile(Path("zoomed.emf"));
    ASSERT_TRUE(zoomed.safe) << zoomed.problem.toStdString();
    // --zoom 200 overrides the saved zoom: the box doubles to 20 40 220 140 and the pen widens
    // from 3 to 4.
    EXPECT_EQ(zoomed.drawn[0],
              QStringLiteral("Ellipse 20 40 220 140 pen 0000ff/4 brush ffffff/clear"));
}

TEST_F(ExportRunTest, TheProjectWrittenAgainHoldsTheSameWork) {
    SaveSample(QStringLiteral("plan.ver"));
    ASSERT_EQ(Run({"--project", Path("again.ver"), "--decimals-other", "2", Path("plan.ver")}),
              kExitDone);
    // Both files are opened the same way so that their types, names, settings and scale can be
    // compared.
    ProjectData first, second;
    ASSERT_TRUE(openprojekt(Path("plan.ver"), first).Ok());
    ASSERT_TRUE(openprojekt(Path("again.ver"), second).Ok());
    ASSERT_EQ(second.document.count(), first.document.count());
    for (std::uint32_t i = 0; i < first.document.count(); ++i) {
        EXPECT_EQ(second.document[i].typ, first.document[i].typ);
        EXPECT_EQ(TextView(second.document[i].name), TextView(first.document[i].name));
    }
    // The settings written are those the first file has once opened, not the ones as stored.
    EXPECT_EQ(second.settings, OpenedSettings(first.settings));
    ASSERT_TRUE(second.scale.has_value());
    EXPECT_EQ(second.scale->einh, QStringLiteral("m"));
}

} // namespace

namespace {

struct Finished {
    // The finished program's exit code, standard output and standard error.
    int status;
    QByteArray out, err;
};

Finished RunProgram(const QStringList& arguments) {
    QProcess program;
    // A display the tool must not need.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The xcb platform with a display that does not exist, so any connection attempt fails and the
    // program has to run without one.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99999"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TARNIVO_EXPORT_PROGRAM), arguments);
    // The program gets up to 30 s to finish, and NormalExit rules out a crash.
    EXPECT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    return {program.exitCode(), program.readAllStandardOutput(), program.readAllStandardError()};
}

TEST(ExportProgram, TheRealProgramWritesDxfAndEmf) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString project = folder.filePath(QStringLiteral("lines.ver"));
    SaveLineWork(project);
    const QString dxf = folder.filePath(QStringLiteral("cnc.dxf"));
    const QString emf = folder.filePath(QStringLiteral("lines.emf"));
    // The input may come before the options.
    const Finished run = RunProgram({project, "--dxf-arcs", dxf, "--divide", "20", "--emf", emf});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    KeepForReadBack(dxf, QStringLiteral("ExportProgram"));
    const DxfDrawing d = ReadDxfFile(dxf);
    EXPECT_TRUE(d.wellFormed);
    EXPECT_EQ(d.VertexCount(), 2u + 40u + 640u);
    const EmfReading r = ReadEmfFile(emf);
    EXPECT_TRUE(r.safe) << r.problem.toStdString();
    EXPECT_EQ(r.drawn.size(), 3);

    // A divide of 0 is a usage error, with exit status 2.
    const Finished usage = RunProgram({project, "--dxf-arcs", dxf, "--divide", "0"});
    EXPECT_EQ(usage.status, 2);
}

TEST(ExportProgram, ExitStatusesAndMessagesOfTheRealProgram) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The exit status is 0 when done, 2 for a usage error and 1 for a failed run, with the message
    // on standard error.
    const Finished version = RunProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QByteArray("tarnivo-export 1.0\n"));

    const Finished usage = RunProgram({"--json"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_FALSE(usage.err.isEmpty());

    const QString out = folder.filePath(QStringLiteral("out.json"));
    const Finished missing =
        RunProgram({folder.filePath(QStringLiteral("plan.ver")), "--json", out});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, QByteArray("Konnte Datei nicht öffnen.\n"));
    EXPECT_FALSE(QFile::exists(out));

    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(folder.filePath(QStringLiteral("p.png"))));
    const Finished picture = RunProgram({folder.filePath(QStringLiteral("p.png")), "--json", out});
    EXPECT_EQ(picture.status, 0);
    EXPECT_TRUE(picture.err.isEmpty()) << picture.err.toStdString();
    EXPECT_TRUE(QFile::exists(out));

    const QString pdf = folder.filePath(QStringLiteral("a.pdf"));
    // A picture's unit is Pixel, so the printout at the set scale fails with status 1.
    const Finished pixels = RunProgram(
        {folder.filePath(QStringLiteral("p.png")), "--pdf", pdf, "--pdf-mode", "scale"});
    EXPECT_EQ(pixels.status, 1);
    EXPECT_EQ(pixels.err, QByteArray("Die angegebene Maßeinheit konnte nicht verarbeitet "
                                     "werden.\n"));
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace

namespace {

// A tilted photograph of a checkerboard, calibrated on one of its cells.
struct PlanePhoto {
    Checkerboard board;
    // A tilted and panned camera whose cx and cy sit at the middle of the 800 × 600 photograph.
    TiltedCamera camera{.tilt = 40, .pan = 10, .focal = 600, .cx = 400, .cy = 300};
    QImage photo = board.Photograph(camera, QSize(800, 600));

    // Board coordinates, counted in cells, are mapped through the camera's plane-to-picture
    // transform into photo pixels.
    QPointF At(double column, double row) const {
        return camera.PlaneToPicture().map(board.Corner(column, row));
    }
    PlaneScale Plane() const {
        std::array<QPointF, 4> sorted;
        // The sorted corners of the cell from (3, 2) to (4, 3) must make a sound quadrilateral.
        EXPECT_EQ(SortCorners({At(3, 2), At(4, 2), At(4, 3), At(3, 3)}, sorted), QuadProblem::None);
        // Both sides of that cell are board.side long; the result is dereferenced, so the plane
        // has to be made.
        return *MakePlaneScale(sorted, board.side, board.side);
    }
};

} // namespace

TEST_F(ExportRunTest, TheRectifiedPictureOfAProjectInAPlane) {
    const PlanePhoto p;
    TDocument doc;
    const QPointF a = p.At(0, 0), b = p.At(1, 0), c = p.At(1, 1), d = p.At(0, 1);
    // A polygon around cell (0, 0), drawn on the photo.
    AddVertices(doc, elPolygon,
                {{a.x(), a.y()}, {b.x(), b.y()}, {c.x(), c.y()}, {d.x(), d.y()}, {a.x(), a.y()}});
    Scale scale{1, 1, QStringLiteral("m")};
    SetPlaneScale(scale, p.Plane());
    dib picture = DibOf(p.photo);
    ASSERT_TRUE(saveprojekt(Path("plane.ver"), doc, picture, {}, scale).Ok());
    FreeDib(picture);

    ASSERT_EQ(Run({"--rectified", Path("top.png"), "--rectified-resolution", "62.5", "--results",
                   Path("r.txt"), Path("plane.ver")}),
              kExitDone)
        << errorText.toStdString();
    const QImage top(Path("top.png"));
    // The layout for 62.5 pixels per metre gives the output size and the map from photo to output.
    const std::optional<RectifiedLayout> layout = LayoutRectified(p.Plane(), p.photo.size(), 62.5);
    ASSERT_TRUE(layout);
    ASSERT_EQ(top.size(), layout->size);
    EXPECT_NEAR(top.dotsPerMeterX(), 62.5, 0.5) << "PNG keeps whole pixels per metre";
    // Seen from above, the board's cells are where the plane puts them: a
    // dark cell's middle is dark, a light one's light.
    const auto shade = [&](double column, double row) {
        // A board point goes into the photo and then through the layout into the rectified output.
        const QPoint at = layout->pictureToOutput.map(p.At(column, row)).toPoint();
        return qGray(top.pixel(at));
    };
    // Cells whose column and row sum to an odd number are dark: (3, 2) dark, (4, 2) light, (0, 0)
    // light, (1, 0) dark.
    EXPECT_LT(shade(3.5, 2.5), 100); // (2 + 3) odd: dark
    EXPECT_GT(shade(4.5, 2.5), 150);
    EXPECT_GT(shade(0.5, 0.5), 150);
    EXPECT_LT(shade(1.5, 0.5), 100);
    // The results say the values are the plane's: area of one cell, 0.25 m².
    QFile results(Path("r.txt"));
    ASSERT_TRUE(results.open(QIODevice::ReadOnly));
    // The first results row is the polygon's, with tab-separated cells.
    const QStringList cells = QString::fromUtf8(results.readLine()).trimmed().split(u'\t');
    ASSERT_GE(cells.size(), 4);
    // The type cell starts with the plane marker.
    EXPECT_TRUE(cells[0].startsWith(QChar(kPlaneMarker))) << cells[0].toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("0.2500"))) << cells.join(' ').toStdString();

    // Without a resolution: as many pixels as the picture gives the cell;
    // JPEG by its suffix.
    ASSERT_EQ(Run({"--rectified", Path("top.jpg"), Path("plane.ver")}), kExitDone);
    const QImage jpeg(Path("top.jpg"), "JPEG");
    EXPECT_EQ(
        jpeg.size(),
        LayoutRectified(p.Plane(), p.photo.size(), DefaultRectifiedResolution(p.Plane()))->size);
}

TEST_F(ExportRunTest, NoRectifiedPictureWithoutAPlaneOrAboveTheLimits) {
    SaveSample(QStringLiteral("plain.ver"));
    // A plain project has no plane, so the rectified output fails and takes the JSON with it.
    EXPECT_EQ(Run({"--rectified", Path("top.png"), "--json", Path("w.json"), Path("plain.ver")}),
              kExitFailed);
    EXPECT_TRUE(errorText.contains(QStringLiteral("no scale from four corners")))
        << errorText.toStdString();
    EXPECT_FALSE(QFile::exists(Path("top.png")));
    EXPECT_FALSE(QFile::exists(Path("w.json"))) << "nothing written when one output cannot be";

    const PlanePhoto p;
    TDocument doc;
    Scale scale{1, 1, QStringLiteral("m")};
    SetPlaneScale(scale, p.Plane());
    dib picture = DibOf(p.photo);
    ASSERT_TRUE(saveprojekt(Path("plane.ver"), doc, picture, {}, scale).Ok());
    FreeDib(picture);
    // A resolution of 1e6 is above the limits, and the message names the option.
    EXPECT_EQ(
        Run({"--rectified", Path("top.png"), "--rectified-resolution", "1e6", Path("plane.ver")}),
        kExitFailed);
    EXPECT_TRUE(errorText.contains(QStringLiteral("--rectified-resolution")))
        << errorText.toStdString();
    EXPECT_FALSE(QFile::exists(Path("top.png")));

    // Zero, negative, non-numeric, infinite and NaN resolutions are usage errors.
    for (const char* wrong : {"0", "-2", "x", "inf", "nan"}) {
        const ParsedOptions parsed =
            Parse({"--rectified", "t.png", "--rectified-resolution", wrong, "a.ver"});
        EXPECT_EQ(parsed.outcome, Outcome::UsageError) << wrong;
    }
    const ParsedOptions parsed =
        Parse({"--rectified", "t.png", "--rectified-resolution", "2.5", "a.ver"});
    ASSERT_EQ(parsed.outcome, Outcome::Run);
    EXPECT_EQ(parsed.options.rectifiedResolution, 2.5);
    // The rectified picture comes last among the outputs.
    EXPECT_EQ(parsed.options.Outputs().back().option, QStringLiteral("rectified"));
    EXPECT_TRUE(Parse({"--help"}).text.contains(QStringLiteral("--rectified-resolution")));
}
