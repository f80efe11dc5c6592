#pragma once

#include "byte_stream.h"

#include <QSaveFile>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// Replaces the file at path with bytes, or leaves it exactly as it was. The
// bytes go to a temporary file in the same folder, which is renamed over the
// old file only once every byte was written. False when the folder cannot be
// written, the disk fills up or the rename fails; the old file is then intact.
bool WriteFileAtomically(const QString& path, std::span<const std::uint8_t> bytes);

// The same for files written piece by piece, too large to assemble in memory
// first (a project holds its picture). Small writes are gathered into large
// ones; large ones go to the file directly. Every write is checked, so a full
// disk is seen at the write it happens in. The commit waits until the file is
// on the disk before it takes the old file's place.
class AtomicFileSink final : public ByteSink {
public:
    explicit AtomicFileSink(const QString& path);
    // Without Commit the temporary file is removed and the old file stays.
    ~AtomicFileSink() override = default;

    // False when the temporary file could not be created.
    bool IsOpen() const { return open_; }
    bool Write(const void* source, std::size_t n) override;
    // Writes the gathered bytes out; false when this or an earlier write failed.
    bool Flush();
    // Renames the temporary file over the old one, only when every write
    // succeeded; false otherwise, with the old file untouched.
    bool Commit();

private:
    bool WriteOut(const char* bytes, qint64 n);

    QSaveFile file_;
    std::vector<std::uint8_t> buffer_;
    qint64 written_ = 0;
    bool open_ = false;
    bool failed_ = false;
};
