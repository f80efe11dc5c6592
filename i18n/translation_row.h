#pragma once

#include "core/dyna_array.h"
#include "core/owned_text.h"

// Columns of every row: column 0 holds the German text (the key), column c the
// translation used while language c is active.
inline constexpr int TranslationColumns = 30;

// One row of the translation table. Each slot owns a NewTextCopy; a null slot
// reads as empty everywhere.
struct TranslationRow {
    char16_t* columns[TranslationColumns];
};

using TranslationTable = TDynaArray<TranslationRow>;

inline QStringView SlotText(const TranslationRow& row, int column) {
    return TextView(row.columns[column]);
}

// Releases the texts of every slot of row and leaves the columns null.
void ReleaseRowTexts(TranslationRow& row);

// Releases every row with its texts; the table is empty afterwards.
void ReleaseTable(TranslationTable& table);
