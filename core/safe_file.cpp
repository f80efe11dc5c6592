#include "safe_file.h"

#include <fcntl.h>

#include <algorithm>

namespace {

// Writes gather up to this many bytes before they go to the file.
constexpr std::size_t kGatherBytes = std::size_t(1) << 20;
constexpr std::size_t kDirectBytes = std::size_t(8) << 20;

} // namespace

bool WriteFileAtomically(const QString& path, std::span<const std::uint8_t> bytes) {
    AtomicFileSink file(path);
    return file.Write(bytes.data(), bytes.size()) && file.Commit();
}

AtomicFileSink::AtomicFileSink(const QString& path) : file_(path) {
    // Unbuffered, so that a failing write is seen by the write() that made it
    // and cannot surface only in a late flush that commit() would not notice.
    open_ = file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    failed_ = !open_;
    if (open_)
        buffer_.reserve(kGatherBytes);
}

bool AtomicFileSink::WriteOut(const char* bytes, qint64 n) {
    failed_ = file_.write(bytes, n) != n;
    if (failed_)
        return false;
    // The disk starts on what was written while the rest is written: the
    // commit, which waits until the file is on the disk, then waits less.
    sync_file_range(file_.handle(), written_, n, SYNC_FILE_RANGE_WRITE);
    written_ += n;
    return true;
}

bool AtomicFileSink::Flush() {
    if (buffer_.empty() || failed_)
        return !failed_;
    WriteOut(reinterpret_cast<const char*>(buffer_.data()), qint64(buffer_.size()));
    buffer_.clear();
    return !failed_;
}

bool AtomicFileSink::Write(const void* source, std::size_t n) {
    if (failed_)
        return false;
    if (n == 0)
        return true;
    if (buffer_.size() + n > kGatherBytes && !Flush())
        return false;
    if (n < kGatherBytes) {
        const auto* bytes = static_cast<const std::uint8_t*>(source);
        buffer_.insert(buffer_.end(), bytes, bytes + n);
        return true;
    }
    // Large blocks go out in pieces of a size the kernel takes in one go.
    const auto* bytes = static_cast<const char*>(source);
    while (n > 0) {
        const auto piece = static_cast<qint64>(std::min(n, kDirectBytes));
        if (!WriteOut(bytes, piece))
            return false;
        bytes += piece;
        n -= std::size_t(piece);
    }
    return true;
}

bool AtomicFileSink::Commit() {
    if (!Flush())
        return false;
    return file_.commit();
}
