#pragma once

#include "byte_stream.h"

#include <QByteArray>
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
//
// The new file has no name until the commit: a save that is killed leaves
// nothing behind, except in the instant between naming it and renaming it over
// the old file. It is named after the old file with kSavingSuffix appended, so
// the next save of that file clears it. (Where the file system keeps no
// unnamed files, the new file carries that name from the start.)
class AtomicFileSink final : public ByteSink {
public:
    explicit AtomicFileSink(const QString& path);
    // Without Commit the new file is dropped and the old file stays.
    ~AtomicFileSink() override;
    AtomicFileSink(const AtomicFileSink&) = delete;
    AtomicFileSink& operator=(const AtomicFileSink&) = delete;

    // False when the temporary file could not be created.
    bool IsOpen() const { return fd_ >= 0; }
    bool Write(const void* source, std::size_t n) override;
    // Writes the gathered bytes out; false when this or an earlier write failed.
    bool Flush();
    // Renames the temporary file over the old one, only when every write
    // succeeded; false otherwise, with the old file untouched.
    bool Commit();

private:
    bool WriteOut(const std::uint8_t* bytes, std::size_t n);
    void Drop();

    QByteArray target_;  // the file replaced, symbolic links followed
    QByteArray pending_; // the new file's name until it takes the target's
    int fd_ = -1;
    bool named_ = false; // the new file already carries pending_
    std::vector<std::uint8_t> buffer_;
    std::int64_t written_ = 0;
    bool failed_ = false;
};

inline constexpr char kSavingSuffix[] = ".saving";
