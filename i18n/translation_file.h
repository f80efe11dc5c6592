#pragma once

#include "translation_row.h"

#include <QString>

// "translate.dat": Int32 column count C (written as 30), Int32 row count R,
// then R rows of C stored strings each. Little-endian, nothing else.

// Appends the rows of the file at path to table. A file that cannot be opened
// leaves the table as it was, silently. A damaged file shows the corruption
// message once and keeps every row read before the fault, the faulty row with
// the columns read before it.
void LoadTranslationFile(const QString& path, TranslationTable& table);

// Writes the whole table with 30 columns per row. The file is replaced only
// when everything was written, so a failed save keeps the previous file; a
// folder without write access fails silently.
void SaveTranslationFile(const QString& path, const TranslationTable& table);
