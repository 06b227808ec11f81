#include "InstanceLock.h"

#include "FileOps.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidewell {

namespace {

InstanceLock::Status statusOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return InstanceLock::Status::NotWritable;
    case ENOSPC:
    case EDQUOT:
        return InstanceLock::Status::DiskFull;
    default:
        return InstanceLock::Status::Failed;
    }
}

QString programName() {
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStringLiteral("tidewell");
}

/// "process 1234 (tidewell)" from the holder's lines "1234\ntidewell\nhost\n"; empty when the
/// file says nothing usable (it may be half written).
QString readHolder(int fd) {
    char text[512];
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return {};
    const QStringList lines = QString::fromUtf8(text, n).split(QLatin1Char('\n'));
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    if (!ok || pid <= 0)
        return {};
    const QString program = lines.value(1).trimmed();
    const QString host = lines.value(2).trimmed();
    QString holder = QStringLiteral("process %1").arg(pid);
    if (!program.isEmpty())
        holder += QStringLiteral(" (%1)").arg(program);
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        holder += QStringLiteral(" on %1").arg(host);
    return holder;
}

} // namespace

InstanceLock::InstanceLock(QString lockFilePath) : path_(std::move(lockFilePath)) {}

InstanceLock::~InstanceLock() {
    release();
}

void InstanceLock::release() {
    if (fd_ < 0)
        return;
    // Removed while still held, so that no other program can take a file that is going.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
    fd_ = -1;
}

InstanceLock::Result InstanceLock::acquire() {
    if (fd_ >= 0)
        return {Status::Acquired, {}, {}};
    const QByteArray native = QFile::encodeName(path_);
    // A holder that is ending removes the file after another program opened it; that program
    // then holds a lock on a file that is gone and tries again with the new one.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return {statusOf(errno), {}, FileOps::systemText(errno)};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            Result held{Status::Held, readHolder(fd), {}};
            ::close(fd);
            if (error == EWOULDBLOCK)
                return held;
            return {statusOf(error), {}, FileOps::systemText(error)};
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0 || ::stat(native.constData(), &named) != 0 ||
            opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        const QByteArray owner = QByteArray::number(static_cast<qint64>(::getpid())) + '\n' +
                                 programName().toUtf8() + '\n' +
                                 QSysInfo::machineHostName().toUtf8() + '\n';
        if (::ftruncate(fd, 0) != 0 ||
            !FileOps::writeAll(fd, owner.constData(), static_cast<size_t>(owner.size())) ||
            ::fsync(fd) != 0) {
            const int error = errno;
            release();
            return {statusOf(error), {}, FileOps::systemText(error)};
        }
        return {Status::Acquired, {}, {}};
    }
    return {Status::Failed, {}, QStringLiteral("the lock file keeps changing")};
}

} // namespace tidewell
