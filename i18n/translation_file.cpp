#include "translation_file.h"

#include "core/byte_stream.h"
#include "core/dyna_memory.h"
#include "core/prompts.h"
#include "core/safe_file.h"

#include <QFile>

#include <algorithm>
#include <memory>

namespace {

constexpr qint64 HeaderBytes = 8;

// Reads the C stored strings of one row into row; columns from 30 on are read
// and dropped. False when the data ends or a count is negative.
bool ReadRowColumns(MemorySource& body, std::int32_t columns, TranslationRow& row) {
    for (std::int32_t c = 0; c < columns; ++c) {
        std::int32_t units = 0;
        if (!body.ReadInt32(units) || units < 0 || std::int64_t{units} * 2 > body.Remaining())
            return false;
        const auto bytes = body.Take(static_cast<std::size_t>(units) * 2);
        // Most slots of a table are empty; they stay null, which reads as
        // empty, instead of costing an allocation each.
        if (c < TranslationColumns && units > 0) {
            // The body is a buffer of code units and every string starts at an
            // even offset, so the bytes are code units in place.
            // A table text ends at its first NUL, as it always has.
            const auto* text = reinterpret_cast<const char16_t*>(bytes.data());
            const QStringView stored(text, units);
            const qsizetype nul = stored.indexOf(QChar(0));
            row.columns[c] = NewTextCopy(nul < 0 ? stored : stored.first(nul));
        }
    }
    return true;
}

// How far a read of the file got.
enum class ReadResult { Complete, Damaged, Unreadable };

// Parses the rows from the body behind the header; the rows read so far stay.
// Running out of memory for the table is no damage of the file (the array has
// reported it), but what was read is not all the file holds.
ReadResult ReadRows(MemorySource& body, std::int32_t columns, std::int32_t rows,
                    TranslationTable& table) {
    for (std::int32_t r = 0; r < rows; ++r) {
        TranslationRow* row = table.Add();
        if (!row)
            return ReadResult::Unreadable;
        if (!ReadRowColumns(body, columns, *row))
            return ReadResult::Damaged;
    }
    return ReadResult::Complete;
}

struct BlockRelease {
    void operator()(void* block) const { dyna::ReleaseBlock(block); }
};

ReadResult ReadTranslation(QFile& file, TranslationTable& table) {
    DeviceSource header(file);
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    if (!header.ReadInt32(columns) || !header.ReadInt32(rows))
        return ReadResult::Damaged;
    // The program always writes 30 columns. Rows without columns would ask
    // for R rows from no data at all, so such a header counts as damaged.
    if (columns < 0 || rows < 0 || (columns == 0 && rows > 0))
        return ReadResult::Damaged;
    if (rows == 0)
        return ReadResult::Complete;

    // The body is read with one read into a buffer of code units (whole
    // units, so that every string starts at an even offset) and parsed there.
    const qint64 bodyBytes = std::max<qint64>(0, file.size() - HeaderBytes);
    if (bodyBytes == 0)
        return ReadResult::Damaged;
    const auto bufferBytes = static_cast<std::size_t>((bodyBytes + 1) / 2) * 2;
    const std::unique_ptr<void, BlockRelease> buffer(dyna::AllocateZeroedBlock(bufferBytes));
    if (!buffer)
        return ReadResult::Unreadable;
    auto* bytes = static_cast<std::uint8_t*>(buffer.get());
    if (file.read(reinterpret_cast<char*>(bytes), bodyBytes) != bodyBytes)
        return ReadResult::Unreadable;
    MemorySource body({bytes, static_cast<std::size_t>(bodyBytes)});
    return ReadRows(body, columns, rows, table);
}

// Memory takes every byte, so the write results need no checks.
void WriteRows(MemorySink& sink, const TranslationTable& table) {
    sink.WriteInt32(TranslationColumns);
    sink.WriteInt32(static_cast<std::int32_t>(table.count()));
    for (std::uint32_t r = 0; r < table.count(); ++r) {
        for (int c = 0; c < TranslationColumns; ++c)
            WriteFileString(sink, SlotText(table.at(r), c));
    }
}

} // namespace

TranslationLoad LoadTranslationFile(const QString& path, TranslationTable& table) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? TranslationLoad::Unreadable : TranslationLoad::Missing;
    switch (ReadTranslation(file, table)) {
    case ReadResult::Complete:
        return TranslationLoad::Loaded;
    case ReadResult::Damaged:
        CurrentPrompts().ShowMessage(QStringLiteral("The file translation.dat has been corrupted."),
                                     QString(), MessageIcon::Error, MessageButtons::Ok);
        return TranslationLoad::Damaged;
    case ReadResult::Unreadable:
        break;
    }
    return TranslationLoad::Unreadable;
}

bool SaveTranslationFile(const QString& path, const TranslationTable& table) {
    MemorySink content;
    WriteRows(content, table);
    return WriteFileAtomically(path, content.Bytes());
}
