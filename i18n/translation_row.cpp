/*
 * Frees the owned column texts of rows; ReleaseTable frees each row's texts before emptying the
 * array.
 */
#include "translation_row.h"

void ReleaseRowTexts(TranslationRow& row) {
    for (char16_t*& slot : row.columns) {
        FreeText(slot);
        slot = nullptr;
    }
}

void ReleaseTable(TranslationTable& table) {
    for (std::uint32_t r = 0; r < table.count(); ++r)
        ReleaseRowTexts(table.at(r));
    table.Clear();
}
