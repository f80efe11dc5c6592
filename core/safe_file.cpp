#include "safe_file.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// Writes gather up to this many bytes before they go to the file.
constexpr std::size_t kGatherBytes = std::size_t(1) << 20;
constexpr std::size_t kDirectBytes = std::size_t(8) << 20;

// The file a save replaces: the target of a symbolic link, not the link.
QString Resolved(const QString& path) {
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : QString();
    return target.isEmpty() ? path : target;
}

// Makes what the rename did durable: the folder's entry is on the disk too.
void SyncFolder(const QByteArray& file) {
    const int folder = ::open(QFile::encodeName(QFileInfo(QFile::decodeName(file)).absolutePath()),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace

bool WriteFileAtomically(const QString& path, std::span<const std::uint8_t> bytes) {
    AtomicFileSink file(path);
    return file.Write(bytes.data(), bytes.size()) && file.Commit();
}

AtomicFileSink::AtomicFileSink(const QString& path) {
    const QString resolved = Resolved(path);
    target_ = QFile::encodeName(resolved);
    pending_ = target_ + kSavingSuffix;
    struct stat old {};
    const bool exists = ::stat(target_.constData(), &old) == 0;
    // A file the user made read-only, or a folder, is not replaced.
    if (exists && (S_ISDIR(old.st_mode) || ::access(target_.constData(), W_OK) != 0))
        return;
    const QByteArray folder = QFile::encodeName(QFileInfo(resolved).absolutePath());
    // Unnamed until the commit names it; that needs /proc to name it by.
    if (::access("/proc/self/fd", X_OK) == 0)
        fd_ = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EACCES && errno != ENOENT && errno != EROFS) {
        fd_ = ::open(pending_.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        named_ = fd_ >= 0;
    }
    if (fd_ < 0)
        return;
    if (exists) // the new file keeps the old one's permissions
        ::fchmod(fd_, old.st_mode & 07777);
}

AtomicFileSink::~AtomicFileSink() {
    Drop();
}

void AtomicFileSink::Drop() {
    if (fd_ >= 0)
        ::close(fd_);
    if (named_)
        ::unlink(pending_.constData());
    fd_ = -1;
    named_ = false;
}

bool AtomicFileSink::WriteOut(const std::uint8_t* bytes, std::size_t n) {
    const std::int64_t start = written_;
    const std::size_t total = n;
    while (n > 0 && !failed_) {
        const ssize_t done = ::write(fd_, bytes, n);
        if (done < 0 && errno == EINTR)
            continue;
        failed_ = done <= 0;
        if (!failed_) {
            bytes += done;
            n -= std::size_t(done);
            written_ += done;
        }
    }
    // The disk starts on what was written while the rest is written: the
    // commit, which waits until the file is on the disk, then waits less.
    if (!failed_)
        ::sync_file_range(fd_, start, std::int64_t(total), SYNC_FILE_RANGE_WRITE);
    return !failed_;
}

bool AtomicFileSink::Flush() {
    if (fd_ < 0)
        return false;
    if (!buffer_.empty() && !failed_)
        WriteOut(buffer_.data(), buffer_.size());
    buffer_.clear();
    return !failed_;
}

bool AtomicFileSink::Write(const void* source, std::size_t n) {
    if (fd_ < 0 || failed_)
        return false;
    if (n == 0)
        return true;
    if (buffer_.size() + n > kGatherBytes && !Flush())
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    if (n < kGatherBytes) {
        buffer_.insert(buffer_.end(), bytes, bytes + n);
        return true;
    }
    // Large blocks go out in pieces of a size the kernel takes in one go.
    while (n > 0) {
        const std::size_t piece = std::min(n, kDirectBytes);
        if (!WriteOut(bytes, piece))
            return false;
        bytes += piece;
        n -= piece;
    }
    return true;
}

bool AtomicFileSink::Commit() {
    if (!Flush() || ::fdatasync(fd_) != 0) {
        Drop();
        return false;
    }
    if (!named_) {
        // What a save killed in this very step left is replaced.
        ::unlink(pending_.constData());
        char self[32];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
        if (::linkat(AT_FDCWD, self, AT_FDCWD, pending_.constData(), AT_SYMLINK_FOLLOW) != 0) {
            Drop();
            return false;
        }
        named_ = true;
    }
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!closed || ::rename(pending_.constData(), target_.constData()) != 0) {
        Drop();
        return false;
    }
    named_ = false;
    SyncFolder(target_);
    return true;
}
