#include "safe_file.h"

#include <cstring>

namespace {

// Writes gather up to this many bytes before they go to the file.
constexpr std::size_t kGatherBytes = std::size_t(1) << 20;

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

bool AtomicFileSink::Flush() {
    if (buffer_.empty() || failed_)
        return !failed_;
    const auto size = static_cast<qint64>(buffer_.size());
    failed_ = file_.write(reinterpret_cast<const char*>(buffer_.data()), size) != size;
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
    const auto size = static_cast<qint64>(n);
    failed_ = file_.write(static_cast<const char*>(source), size) != size;
    return !failed_;
}

bool AtomicFileSink::Commit() {
    if (!Flush())
        return false;
    return file_.commit();
}
