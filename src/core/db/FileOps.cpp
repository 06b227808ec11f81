/*
 * Helpers for files on disk, each reporting failure as a DbError whose code is 0 and whose osError
 * holds errno, so a caller can test it with isDiskFull. Whole-file writes go through writeThrough.
 * It makes a private temporary file named target plus ".tmp" and lets a callback fill it. The file
 * is then synced, closed, renamed over the target, and the folder is synced. Any failure removes
 * the temporary file and leaves the target as it was. Fd closes each descriptor on every exit
 * path, including thrown errors.
 */
#include "FileOps.h"

#include "DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace tidewell {

namespace {

// The message reads "what path: system text", for example "Cannot open /x/y: No such file or
// directory"; the statement is left empty.
[[noreturn]] void fail(const QString& what, const QString& path, int error) {
    throw DbError(QStringLiteral("%1 %2: %3").arg(what, path, FileOps::systemText(error)), {}, 0,
                  error);
}

/// Closes the descriptor when the scope ends, whatever path leaves it.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    /// Closes now; the errno of a failed close, or 0.
    int close() {
        // fd_ becomes -1 even when close fails, so the destructor never closes the same number a
        // second time.
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
};

} // namespace

bool FileOps::writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t w = ::write(fd, data, size);
        if (w < 0 && errno == EINTR)
            continue;
        // A write that returns 0 for a non-empty buffer makes no progress; errno is set to ENOSPC
        // so the caller reports a full disk instead of looping forever.
        if (w <= 0) {
            if (w == 0)
                errno = ENOSPC; // no progress: the disk takes no more
            return false;
        }
        // Short writes are resumed: of 100 bytes, a write of 60 leaves the next pass to write the
        // remaining 40.
        data += w;
        size -= static_cast<size_t>(w);
    }
    return true;
}

QString FileOps::systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool FileOps::isDiskFull(int error) {
    return error == ENOSPC || error == EDQUOT;
}

QString FileOps::diskFullText(const QString& folder) {
    return QStringLiteral("the disk that holds %1 is full").arg(QDir::toNativeSeparators(folder));
}

bool FileOps::removeFile(const QString& path) {
    // A dangling link does not "exist", because exists follows the link; the isSymLink test makes
    // such a link get removed too.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    return QFile::remove(path);
}

void FileOps::removeDatabaseFiles(const QString& path) {
    // The empty suffix stands for the database file itself.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        removeFile(path + QLatin1String(suffix));
}

void FileOps::syncFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    Fd fd(::open(native.constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        fail(QStringLiteral("Cannot open"), path, errno);
    if (::fsync(fd.get()) != 0)
        fail(QStringLiteral("Cannot write to disk"), path, errno);
}

void FileOps::syncFolder(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    Fd fd(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems refuse to sync a folder (EINVAL); the rename itself has been made.
    if (fd.get() >= 0 && ::fsync(fd.get()) != 0 && errno != EINVAL)
        fail(QStringLiteral("Cannot write to disk"), folder, errno);
}

void FileOps::replaceFile(const QString& source, const QString& target) {
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    // On POSIX, rename replaces an existing target in one step, so readers see either the old file
    // or the new one.
    if (std::rename(from.constData(), to.constData()) != 0)
        fail(QStringLiteral("Cannot rename %1 to").arg(source), target, errno);
    // Syncing the folder makes the new name survive a crash, not only the file's data.
    syncFolder(QFileInfo(target).path());
}

void FileOps::createPrivateFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes creation fail when the name already exists.
    Fd fd(::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        fail(QStringLiteral("Cannot create"), path, errno);
    if (const int error = fd.close())
        fail(QStringLiteral("Cannot create"), path, error);
}

namespace {

/// Writes target whole: fill writes into a new private file beside it, which is synced and
/// renamed into place; on any failure the temporary file goes and target stays as it was.
void writeThrough(const QString& target, const std::function<void(int fd, const QString&)>& fill) {
    const QString temp = target + QStringLiteral(".tmp");
    // A temporary file left by an earlier run is removed first, since O_EXCL would refuse to
    // create it.
    FileOps::removeFile(temp);
    try {
        // O_NOFOLLOW keeps a link placed at the temporary name from redirecting the write.
        Fd out(::open(QFile::encodeName(temp).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (out.get() < 0)
            fail(QStringLiteral("Cannot create"), temp, errno);
        fill(out.get(), temp);
        // The data is flushed before the rename, so the new name never points at content still
        // unwritten.
        if (::fsync(out.get()) != 0)
            fail(QStringLiteral("Cannot write to disk"), temp, errno);
        // Close can report a delayed write error, so its result is checked too.
        if (const int error = out.close())
            fail(QStringLiteral("Cannot write"), temp, error);
        FileOps::replaceFile(temp, target);
    } catch (...) {
        FileOps::removeFile(temp);
        throw;
    }
}

} // namespace

void FileOps::copyFile(const QString& source, const QString& target) {
    // The source is opened before writeThrough, so a missing source leaves no temporary file
    // behind.
    Fd in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        fail(QStringLiteral("Cannot open"), source, errno);
    writeThrough(target, [&](int out, const QString& temp) {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t r = ::read(in.get(), buffer, sizeof buffer);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                fail(QStringLiteral("Cannot read"), source, errno);
            if (r == 0)
                break;
            if (!writeAll(out, buffer, static_cast<size_t>(r)))
                fail(QStringLiteral("Cannot write"), temp, errno);
        }
    });
}

void FileOps::writeFile(const QString& target, const QByteArray& bytes) {
    writeThrough(target, [&](int out, const QString& temp) {
        if (!writeAll(out, bytes.constData(), static_cast<size_t>(bytes.size())))
            fail(QStringLiteral("Cannot write"), temp, errno);
    });
}

} // namespace tidewell
