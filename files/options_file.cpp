#include "options_file.h"

#include "core/byte_stream.h"
#include "core/safe_file.h"
#include "i18n/program_folder.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

const QString OptionsFileName = QStringLiteral("options.dat");

// The four counts of a row of empty strings: no row takes fewer bytes.
constexpr std::int64_t SmallestRowBytes = 4 * 4;

bool ReadRow(ByteSource& file, NamedScale& row) {
    return ReadFileString(file, row.name) && ReadFileString(file, row.pixel) &&
           ReadFileString(file, row.wert) && ReadFileString(file, row.einheit);
}

} // namespace

QString GetProgramDir(bool create) {
    const QString programDir = UserProgramFolder();
    if (programDir.isEmpty())
        return progpath();
    if (create)
        QDir().mkpath(programDir);
    return programDir;
}

bool ReadOptions(ByteSource& file, OptionsData& out) {
    std::int32_t language = 0;
    if (!file.ReadInt32(language))
        return false;
    out.language = language;

    std::int32_t count = 0;
    if (!file.ReadInt32(count))
        return false;
    out.scales.clear();
    if (count <= 0)
        return count == 0;
    // The count is not trusted: reserve only what the data can hold and let
    // the rows end with the data.
    out.scales.reserve(static_cast<std::size_t>(
        std::clamp<std::int64_t>(file.Remaining() / SmallestRowBytes, 0, count)));
    for (std::int32_t i = 0; i < count; ++i) {
        NamedScale row;
        if (!ReadRow(file, row))
            return false;
        out.scales.push_back(std::move(row));
    }
    return true;
}

bool ReadOptionsFile(const QString& path, OptionsData& out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    DeviceSource source(file);
    ReadOptions(source, out);
    return true;
}

bool WriteOptionsFile(const QString& path, const OptionsData& data) {
    // Built in memory first (memory takes every byte, so the writes need no
    // checks), then written in one piece.
    MemorySink content;
    content.WriteInt32(data.language);
    content.WriteInt32(static_cast<std::int32_t>(data.scales.size()));
    for (const NamedScale& row : data.scales) {
        WriteFileString(content, row.name);
        WriteFileString(content, row.pixel);
        WriteFileString(content, row.wert);
        WriteFileString(content, row.einheit);
    }
    return WriteFileAtomically(path, content.Bytes());
}

bool LoadOptions(OptionsData& out) {
    return ReadOptionsFile(GetProgramDir(false) + OptionsFileName, out);
}

bool SaveOptions(const OptionsData& data) {
    return WriteOptionsFile(GetProgramDir(true) + OptionsFileName, data);
}
