/*
 * Turns rows of text into RFC 4180 CSV, and the results list into such rows. ResultsCsv builds the
 * header from the model's titles with units appended. It swaps the decimal mark in the number
 * columns, and it adds an in-plane column only when some row needs one. Then it hands everything
 * to CsvText, which writes each line through AppendLine and Field and puts a UTF-8 byte-order mark
 * in front.
 */
#include "csv_export.h"

#include "document/results_model.h"
#include "i18n/translateunit.h"

namespace {

QString Field(const QString& text, QChar separator) {
    // Leading or trailing whitespace also forces quotes, so it survives reading; an empty text
    // stays unquoted. Example: a"b becomes "a""b".
    const bool quoted = text.contains(separator) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                        (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quoted)
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

void AppendLine(QString& out, const QStringList& fields, QChar separator) {
    for (qsizetype k = 0; k < fields.size(); ++k) {
        if (k > 0)
            out += separator;
        out += Field(fields[k], separator);
    }
    out += QStringLiteral("\r\n");
}

} // namespace

CsvDialect CsvDialectFor(std::int32_t language) {
    // Languages 0 and 2 take ';' and ','; every other number, negative ones included, takes ','
    // and '.'.
    if (language == 0 || language == 2)
        return {QLatin1Char(';'), QLatin1Char(',')};
    return {QLatin1Char(','), QLatin1Char('.')};
}

QByteArray CsvText(const QStringList& header, const std::vector<QStringList>& rows,
                   QChar separator) {
    QString text;
    AppendLine(text, header, separator);
    for (const QStringList& row : rows)
        AppendLine(text, row, separator);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray ResultsCsv(const ResultsModel& model, const QString& unit, CsvDialect dialect) {
    QStringList header = model.Titles();
    // The titles are indexed by column constants, so Titles() must reach at least up to
    // kColumnWinkel.
    header[kColumnLaenge] += QStringLiteral(" [") + unit + QLatin1Char(']');
    header[kColumnFlaeche] += QStringLiteral(" [") + unit + QStringLiteral("²]");
    header[kColumnWinkel] += QStringLiteral(" [°]");
    // Values measured in the plane of a four-corner scale are not plain-scale
    // values: a column says so for each row. Plain lists keep their columns.
    bool anyInPlane = false;
    // A single row measured in the plane is enough to add the column for every row.
    for (int row = 0; row < model.rowCount(); ++row)
        anyInPlane = anyInPlane || model.Row(row).inPlane;
    if (anyInPlane)
        header << TranslateText(QStringLiteral("Perspektivisch gemessen"));
    std::vector<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells = model.RowTexts(row);
        // Numbers are written with "."; labels stay as they are.
        for (int column = kColumnLaenge; column <= kColumnWinkel; ++column)
            cells[column].replace(QLatin1Char('.'), dialect.decimalMark);
        if (anyInPlane)
            cells << (model.Row(row).inPlane ? TranslateText(QStringLiteral("ja")) : QString());
        rows.push_back(cells);
    }
    return CsvText(header, rows, dialect.separator);
}
