#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

// The translation machinery: a table of German interface texts with up to 29
// translations each, stored in "translate.dat" (beside the program, or for an
// installed program in the user's folder, see translation_location.h), and
// the lookup that every translated text goes through. The table collects its own
// keys: a text that is looked up and not found is appended and the file is
// rewritten at once.

// Creates the table, loads "translate.dat" from its place and builds the
// index. Whatever an earlier call left is released first.
void InitTranslation();

// Releases the table and the index (program end; tests between cases).
void DoneTranslation();

// Fills the empty table from the file; part of InitTranslation. False when the
// file exists but could not be read or held in memory: the table then keeps
// what was read, and nothing is saved over the file until a load succeeds, so
// new texts and edits stay in memory only. A missing or damaged file counts as
// read. An installed program then merges its shipped rows into the table (only
// rows it lacks and empty English and Italian slots) and saves it once when
// that added anything.
bool LoadTranslation();

// Writes the whole table to the file; fails silently, and does nothing after a
// load that failed or while the file is kept read-only.
void SaveTranslation();

// False after a load that failed.
bool TranslationFileWritable();

// Whether the table may rewrite the file (it may, by default). A program that
// only reads work, such as the export tool, turns this off: texts it looks up
// are added to the table in memory only.
void SetTranslationFileWritable(bool writable);

// The translation of text in the active language, with the caller's outer
// blanks (U+0020) kept. A text of blanks only, a text whose active column is
// empty and any text while German is active come back unchanged and share the
// caller's data, so such a lookup allocates nothing. A text not yet in the
// table comes back unchanged, is appended and the file is rewritten.
void TranslateText(const QString& text, QString& result);
QString TranslateText(const QString& text);

// The column lookups use: 0 German, 1 English, 2 Italian, up to 29. A value
// outside 0 … 29 is kept but reads column 0.
std::int32_t CurrentLanguage();
void SetCurrentLanguage(std::int32_t language);

// Access for the translation editor. Rows are numbered 0 … count − 1 in file
// order, columns 0 … 29. Out-of-range positions read as empty and are ignored
// when written.
std::int32_t TranslationRowCount();
QString TranslationSlot(std::int32_t row, int column);

// Replaces the text of a slot. The index is left alone: a row whose column 0
// changes is still found under its old text until the next start.
void SetTranslationSlot(std::int32_t row, int column, QStringView text);

// Deletes row k with its texts; the rows behind it move up by one and the
// index follows them. False when k is out of range or memory ran out.
bool DeleteTranslationRow(std::int32_t k);
