// The results list as CSV: quoting, encoding, the dialect of the language,
// and the file read back by Python's csv module.
#include "files/csv_export.h"

#include "core/safe_file.h"
#include "document/results_model.h"
#include "tests/support/python_csv.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The six type names handed to SetRows; the expectations below rely on this list to write elRect
// as "Rechteck", elDimension as "Abstand" and elAngle as "Winkel" in the first column.
ResultTypeNames Names() {
    return {{QStringLiteral("Abstand"), QStringLiteral("Polygon"), QStringLiteral("Strecke"),
             QStringLiteral("Rechteck"), QStringLiteral("Ellipse"), QStringLiteral("Winkel")}};
}

// A list of every kind of row, labels that need quoting among them.
void Fill(ResultsModel& model) {
    // Each row gives type, label, length, area and angle, and a zero value shows as an empty cell
    // below. The labels carry a separator, quotes, a lone line feed, outer blanks and a trailing
    // CRLF, and 1.5e16 is large enough to be written in exponent form.
    std::vector<ResultRow> rows = {
        {elRect, QString(), 300, 5000, 0},
        {elDimension, QStringLiteral("Wand; Nord"), 3.25, 0, -45.5},
        {elAngle, QStringLiteral("Dach \"steil\""), 0, 0, 37.5},
        {elPolygon, QStringLiteral("Küche\nund Flur"), 12.5, 1.5e16, 0},
        {elCircle, QStringLiteral(" Schacht 1.2 "), 6.2832, 3.1416, 0},
        {elStrecke, QStringLiteral("Zaun\r\n"), 1234567.891, 0, 0},
    };
    model.SetRows(rows, Names(), 4);
}

// Decodes the UTF-8 output so that umlauts, "²" and "°" compare equal to the QString literals.
QString Text(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

} // namespace

// Fields are quoted only when they hold the separator, a quote, a CR or LF, or an outer blank;
// quotes inside are doubled, an empty field stays bare, and every record ends in CRLF.
TEST(CsvExport, FieldsAreQuotedAfterRfc4180) {
    const QByteArray csv =
        CsvText({"a", "b"},
                {{"plain", "with;separator"},
                 {"with \"quote\"", "line\nbreak"},
                 {"", " outer blanks "},
                 {"ümlaut", "carriage\rreturn"}},
                QLatin1Char(';'));
    // The three-byte mark comes first, which is why every comparison in this file drops it with
    // mid(3).
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF")) << "byte-order mark";
    EXPECT_EQ(Text(csv.mid(3)), QStringLiteral("a;b\r\n"
                                               "plain;\"with;separator\"\r\n"
                                               "\"with \"\"quote\"\"\";\"line\nbreak\"\r\n"
                                               ";\" outer blanks \"\r\n"
                                               "ümlaut;\"carriage\rreturn\"\r\n"));
    // Whether a character forces quoting depends on the separator passed: a comma is quoted under
    // a comma separator, a semicolon is not. An empty row list gives the header record alone.
    EXPECT_EQ(Text(CsvText({"x,y"}, {}, QLatin1Char(',')).mid(3)), QStringLiteral("\"x,y\"\r\n"));
    EXPECT_EQ(Text(CsvText({"x;y"}, {}, QLatin1Char(',')).mid(3)), QStringLiteral("x;y\r\n"));
}

// Languages 0 and 2 pair a semicolon with a decimal comma, language 1 a comma with a decimal
// point, and index 7, outside those, still yields a comma separator.
TEST(CsvExport, TheLanguageChoosesSeparatorAndDecimalMark) {
    EXPECT_EQ(CsvDialectFor(0).separator, QLatin1Char(';')); // German
    EXPECT_EQ(CsvDialectFor(0).decimalMark, QLatin1Char(','));
    EXPECT_EQ(CsvDialectFor(1).separator, QLatin1Char(',')); // English
    EXPECT_EQ(CsvDialectFor(1).decimalMark, QLatin1Char('.'));
    EXPECT_EQ(CsvDialectFor(2).separator, QLatin1Char(';')); // Italian
    EXPECT_EQ(CsvDialectFor(2).decimalMark, QLatin1Char(','));
    EXPECT_EQ(CsvDialectFor(7).separator, QLatin1Char(','));
}

TEST(CsvExport, TheResultsListWithTitlesUnitsAndItsCells) {
    ResultsModel model;
    Fill(model);
    const QString csv = Text(ResultsCsv(model, QStringLiteral("m"), CsvDialectFor(0)).mid(3));
    const QStringList lines = csv.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("Typ;Bezeichnung;Länge/Umfang [m];Flächeninhalt [m²];"
                                       "Winkel [°]"));
    EXPECT_EQ(lines[1], QStringLiteral("Rechteck;;300,0000;5000,0000;"));
    EXPECT_EQ(lines[2], QStringLiteral("Abstand;\"Wand; Nord\";3,2500;;-45,5000"));
    // The angle cell holds the angle and its complement to 360, 360 − 37.5 = 322.5, both with the
    // decimal comma and the degree sign.
    EXPECT_EQ(lines[3], QStringLiteral("Winkel;\"Dach \"\"steil\"\"\";;;37,5000° / 322,5000°"));
    // 1.5e16 keeps its exponent form, with only its point turned into the comma.
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral(";12,5000;1,5E16;"))) << lines[4].toStdString();
    // section can cut out field 1 because this quoted label holds no semicolon.
    EXPECT_EQ(lines[5].section(QLatin1Char(';'), 1, 1), QStringLiteral("\" Schacht 1.2 \""))
        << "labels keep their points";
    // In English the list's own points stay, and commas separate.
    const QString english = Text(ResultsCsv(model, QStringLiteral("ft"), CsvDialectFor(1)).mid(3));
    EXPECT_TRUE(english.startsWith(QStringLiteral("Typ,Bezeichnung,Länge/Umfang [ft],")));
    EXPECT_TRUE(english.contains(QStringLiteral("\r\nRechteck,,300.0000,5000.0000,\r\n")));
    // An empty list is the header alone.
    ResultsModel empty;
    // The unit enters the header as given, with "²" appended for the area column.
    EXPECT_EQ(Text(ResultsCsv(empty, QStringLiteral("Pixel"), CsvDialectFor(0)).mid(3)),
              QStringLiteral("Typ;Bezeichnung;Länge/Umfang [Pixel];Flächeninhalt [Pixel²];"
                             "Winkel [°]\r\n"));
}

// The extra column appears only when some row sets the last flag of ResultRow, and each such row
// then ends in "ja".
TEST(CsvExport, ValuesMeasuredInAPlaneGetAColumnSayingSo) {
    const std::vector<ResultRow> plain = {{elDimension, QString(), 3.25, 0, 0}};
    const std::vector<ResultRow> inPlane = {{elDimension, QString(), 3.25, 0, 0, 0, false, true},
                                            {elPolygon, QString(), 12.5, 9.75, 0, 1, false, true}};
    ResultsModel model;
    model.SetRows(plain, Names(), 2);
    // contains searches the whole text, so the byte-order mark needs no stripping here.
    EXPECT_FALSE(Text(ResultsCsv(model, QStringLiteral("m"), CsvDialectFor(0)))
                     .contains(QStringLiteral("Perspektivisch")));
    model.SetRows(inPlane, Names(), 2);
    const QStringList lines = Text(ResultsCsv(model, QStringLiteral("m"), CsvDialectFor(0)).mid(3))
                                  .split(QStringLiteral("\r\n"));
    // The CRLF after the last record leaves an empty fourth element from split.
    ASSERT_EQ(lines.size(), 4); // the header, two rows, and after the last line end nothing
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(";Winkel [°];Perspektivisch gemessen")))
        << lines[0].toStdString();
    for (int row = 1; row <= 2; ++row) {
        EXPECT_TRUE(lines[row].endsWith(QStringLiteral(";ja"))) << lines[row].toStdString();
        EXPECT_TRUE(lines[row].startsWith(QChar(kPlaneMarker))) << "the list's marker stays";
    }
}

// Each dialect's file is written to disk and parsed back, so the quoting of labels with
// separators, quotes and line breaks must survive a real reader.
TEST(CsvExport, PythonsCsvModuleReadsTheCellsOfTheList) {
    QTemporaryDir dir;
    ResultsModel model;
    Fill(model);
    for (const int language : {0, 1}) {
        const CsvDialect dialect = CsvDialectFor(language);
        const QString file = dir.filePath(QStringLiteral("results%1.csv").arg(language));
        const QByteArray csv = ResultsCsv(model, QStringLiteral("m"), dialect);
        ASSERT_TRUE(WriteFileAtomically(
            file, {reinterpret_cast<const std::uint8_t*>(csv.data()), std::size_t(csv.size())}));
        QString error;
        const std::vector<QStringList> rows = ReadCsvWithPython(file, dialect.separator, &error);
        ASSERT_EQ(rows.size(), std::size_t(model.rowCount() + 1)) << error.toStdString();
        EXPECT_EQ(rows[0][2], QStringLiteral("Länge/Umfang [m]"));
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList shown = model.RowTexts(row);
            // Labels keep their points, so only the columns kColumnLaenge to kColumnWinkel get the
            // dialect's decimal mark before the comparison.
            for (int column = kColumnLaenge; column <= kColumnWinkel; ++column)
                shown[column].replace(QLatin1Char('.'), dialect.decimalMark);
            EXPECT_EQ(rows[std::size_t(row) + 1], shown) << row;
        }
    }
}
