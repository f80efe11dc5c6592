#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class ResultsModel;

// The results list as a spreadsheet reads it: CSV after RFC 4180.

// Separator and decimal mark that a spreadsheet in a language reads numbers
// with: German and Italian ";" and ",", English and every further language
// "," and ".".
struct CsvDialect {
    QChar separator;
    QChar decimalMark;
};
CsvDialect CsvDialectFor(std::int32_t language);

// A header row, then the rows, in CSV: fields holding the separator, a
// quote, a line break or outer blanks are quoted, quotes doubled; UTF-8 with
// a byte-order mark; every line ends in CR LF.
QByteArray CsvText(const QStringList& header, const std::vector<QStringList>& rows,
                   QChar separator);

// The results list: the column titles with the unit of lengths, areas and
// angles in brackets ("Länge/Umfang [m]", "Flächeninhalt [m²]", "Winkel [°]"),
// then each row with its cells as the list shows them, the numbers with the
// dialect's decimal mark.
QByteArray ResultsCsv(const ResultsModel& model, const QString& unit, CsvDialect dialect);
