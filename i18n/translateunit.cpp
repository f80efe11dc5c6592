#include "translateunit.h"

#include "shipped_translations.h"
#include "translation_file.h"
#include "translation_index.h"
#include "translation_location.h"

#include <QDir>

#include <algorithm>

namespace {

// Room for this many rows is reserved at the first append, so normal use never
// moves the table.
constexpr std::uint32_t TableStep = 100000;

TranslationRow* arow = nullptr;
TranslationTable table(&arow);
TranslationIndex translationIndex;
std::int32_t currentLanguage = 0;
// False while the table holds only part of a file that could not be read
// (saving it would replace a good translation file with what little was
// read), and in programs that only read work.
bool fileWritable = true;
// Chosen afresh at every load.
TranslationLocation location;

// The table lives as long as the process; its texts are released at the end
// like everything else the program owns.
struct TableRelease {
    ~TableRelease();
} tableRelease;

// The shipped rows go into the table where it lacks them; a table that
// gained any is written once, so the user's file holds them from now on.
void MergeShipped(const QString& shippedPath) {
    TranslationRow* cursor = nullptr;
    TranslationTable shipped(&cursor);
    LoadTranslationFile(shippedPath, shipped);
    const bool changed = MergeShippedRows(table, ShippedRowsOf(shipped)) > 0;
    ReleaseTable(shipped);
    if (changed)
        SaveTranslation();
}

int ActiveColumn() {
    return currentLanguage >= 0 && currentLanguage < TranslationColumns ? currentLanguage : 0;
}

bool IsSlot(std::int32_t row, int column) {
    return row >= 0 && static_cast<std::uint32_t>(row) < table.count() && column >= 0 &&
           column < TranslationColumns;
}

// A stored translation without the control characters and blanks (every code
// unit up to U+0020) at both ends.
QStringView TrimControls(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

void AppendRow(QStringView key) {
    TranslationRow* row = table.Add();
    if (!row)
        return;
    // Columns 1 … 29 stay null, which reads as empty.
    row->columns[0] = NewTextCopy(key);
    translationIndex.Append(key, static_cast<std::int32_t>(table.count() - 1));
    SaveTranslation();
}

} // namespace

TableRelease::~TableRelease() {
    DoneTranslation();
}

void InitTranslation() {
    DoneTranslation();
    LoadTranslation();
    translationIndex.Build(table);
}

void DoneTranslation() {
    translationIndex.Clear();
    ReleaseTable(table);
    location = {};
}

bool LoadTranslation() {
    table.buffersize = TableStep;
    location = LocateTranslationTable(CurrentTranslationFolders());
    fileWritable = LoadTranslationFile(location.table, table) != TranslationLoad::Unreadable;
    if (!location.shipped.isEmpty())
        MergeShipped(location.shipped);
    return fileWritable;
}

void SaveTranslation() {
    if (!fileWritable)
        return;
    // A table filled before any load goes where a load would have read it.
    if (location.table.isEmpty())
        location = LocateTranslationTable(CurrentTranslationFolders());
    if (!location.folderToCreate.isEmpty())
        QDir().mkpath(location.folderToCreate);
    SaveTranslationFile(location.table, table);
}

void SetTranslationFileWritable(bool writable) {
    fileWritable = writable;
}

bool TranslationFileWritable() {
    return fileWritable;
}

void TranslateText(const QString& text, QString& result) {
    result = text;
    if (text.isEmpty())
        return;
    qsizetype leading = 0;
    while (leading < text.size() && text[leading] == u' ')
        ++leading;
    if (leading == text.size())
        return;
    qsizetype trailing = 0;
    while (text[text.size() - 1 - trailing] == u' ')
        ++trailing;
    const QStringView key = QStringView(text).sliced(leading, text.size() - leading - trailing);

    const std::int32_t found = translationIndex.Find(key);
    if (found < 0) {
        AppendRow(key);
        return;
    }
    const QStringView stored = SlotText(table.at(found), ActiveColumn());
    if (stored.isEmpty())
        return;
    const QStringView translation = TrimControls(stored);
    // The common case (German active, or a translation equal to the key)
    // yields the caller's own text: keep sharing it instead of building a copy.
    if (translation == key)
        return;
    QString translated(leading + translation.size() + trailing, u' ');
    std::copy_n(translation.data(), translation.size(), translated.data() + leading);
    result = std::move(translated);
}

QString TranslateText(const QString& text) {
    QString result;
    TranslateText(text, result);
    return result;
}

std::int32_t CurrentLanguage() {
    return currentLanguage;
}

void SetCurrentLanguage(std::int32_t language) {
    currentLanguage = language;
}

std::int32_t TranslationRowCount() {
    return static_cast<std::int32_t>(table.count());
}

QString TranslationSlot(std::int32_t row, int column) {
    if (!IsSlot(row, column))
        return QString();
    return SlotText(table.at(row), column).toString();
}

void SetTranslationSlot(std::int32_t row, int column, QStringView text) {
    if (!IsSlot(row, column))
        return;
    char16_t*& slot = table.at(row).columns[column];
    FreeText(slot);
    slot = NewTextCopy(text);
}

bool DeleteTranslationRow(std::int32_t k) {
    if (!IsSlot(k, 0))
        return false;
    TranslationRow removed = table.at(k);
    if (!table.Delete(k))
        return false;
    ReleaseRowTexts(removed);
    translationIndex.RemoveRow(k);
    return true;
}
