#pragma once

#include "translation_row.h"

#include <QString>

// "translate.dat": Int32 column count C (written as 30), Int32 row count R,
// then R rows of C stored strings each. Little-endian, nothing else.

enum class TranslationLoad {
    Loaded,    // the whole file was read
    Missing,   // there is no file: the table stays as it was
    Damaged,   // the file does not fit the layout; the rows before the fault are in
    Unreadable // the file exists but could not be opened, read or held in memory
};

// Appends the rows of the file at path to table, silently unless the file is
// damaged: that shows the corruption message once and keeps every row read
// before the fault, the faulty row with the columns read before it. After
// Unreadable the table holds only part of the file, perhaps nothing: saving it
// would destroy the rest.
TranslationLoad LoadTranslationFile(const QString& path, TranslationTable& table);

// Writes the whole table with 30 columns per row. The file is replaced only
// when everything was written, so a failed save keeps the previous file; a
// folder without write access fails silently.
bool SaveTranslationFile(const QString& path, const TranslationTable& table);
