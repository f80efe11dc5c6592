#include "reader_checks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr std::size_t kMegabyte = std::size_t(1) << 20;

// Pictures may decode to far more than their file: up to the memory budget
// of 4 MB the picture check sets, and Qt's decoders up to twice that at a
// wider format.
std::size_t PictureLimit(std::size_t) {
    return 12 * kMegabyte;
}

const std::array<ReaderCheck, 6> kChecks = {{
    // Every allocation of a project holds bytes of the file (elements, vertices,
    // labels, rows), or is a list's first step of records.
    {"project", CheckProjectFile, [](std::size_t n) { return 4 * n + 64 * 1024; }},
    // A row of 30 slots (240 bytes) from every 4 bytes of the file, in steps of
    // 100 rows, and the body buffer.
    {"translation", CheckTranslationFile, [](std::size_t n) { return 128 * n + 64 * 1024; }},
    // Four strings (96 bytes) for every 16 bytes.
    {"options", CheckOptionsFile, [](std::size_t n) { return 8 * n + 64 * 1024; }},
    {"settings", CheckSettingsFile, [](std::size_t n) { return 64 * n + kMegabyte; }},
    {"stored_string", CheckStoredStrings, [](std::size_t n) { return 2 * n + 64 * 1024; }},
    {"picture", CheckPictureFile, PictureLimit},
}};

} // namespace

std::span<const ReaderCheck> ReaderChecks() {
    return kChecks;
}

const ReaderCheck* FindReaderCheck(std::string_view name) {
    const auto found = std::find_if(kChecks.begin(), kChecks.end(),
                                    [&](const ReaderCheck& c) { return name == c.name; });
    return found == kChecks.end() ? nullptr : &*found;
}

QString ScratchFile(const QString& name, std::span<const std::uint8_t> bytes) {
    // In memory where the system offers it: fuzzing writes a file per input.
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        const QString shm = QStringLiteral("/dev/shm");
        return QFileInfo(shm).isWritable()
                   ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/tarnivo-fuzz-XXXXXX"))
                   : std::make_unique<QTemporaryDir>();
    }();
    const QString path = folder->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

QByteArray FileContents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
