#pragma once

#include "translation_row.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// The translations that ship with the program, kept as a UTF-8 text table:
// one row per German text, the columns German, English and Italian separated
// by one tab. Empty lines and lines starting with "#" are comments. Inside a
// text, "\t", "\n", "\r" and "\\" stand for a tab, a line break, a carriage
// return and a backslash.

struct ShippedRow {
    QString german;
    QString english;
    QString italian;
};

struct ShippedTable {
    std::vector<ShippedRow> rows;
    // One line per fault, with its line number: a wrong number of columns, an
    // unknown escape, an empty or repeated German text.
    QStringList faults;
};

ShippedTable ParseShippedTranslations(QByteArrayView utf8);

// The German, English and Italian texts of a table read from a shipped
// "translate.dat" (the build step writes no other columns). Rows without a
// German text are left out.
std::vector<ShippedRow> ShippedRowsOf(const TranslationTable& table);

// Brings the shipped rows into a table that may already hold the user's own
// work: a German text the table lacks becomes a new row at the end; in a row
// the table has (the one a lookup finds), only empty English and Italian
// slots are filled. Nothing the user wrote is replaced. Gives the number of
// rows added plus slots filled: 0 when the table had everything already.
int MergeShippedRows(TranslationTable& table, const std::vector<ShippedRow>& rows);
