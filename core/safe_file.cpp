#include "safe_file.h"

#include <QSaveFile>

bool WriteFileAtomically(const QString& path, std::span<const std::uint8_t> bytes) {
    // Unbuffered, so that a failing write is seen by the one write() below and
    // cannot surface only in a late flush that commit() would not notice.
    // Without commit() the temporary file is discarded.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size)
        return false;
    return file.commit();
}
