#include "FileOps.h"

#include "DbError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tidewell {

bool FileOps::removeFile(const QString& path) {
    if (!QFileInfo::exists(path))
        return true;
    return QFile::remove(path);
}

void FileOps::syncFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw DbError(QStringLiteral("Cannot open %1: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))),
                      {});
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        throw DbError(QStringLiteral("Cannot write %1 to disk: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))),
                      {});
}

void FileOps::replaceFile(const QString& source, const QString& target) {
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (std::rename(from.constData(), to.constData()) != 0)
        throw DbError(QStringLiteral("Cannot rename %1 to %2: %3")
                          .arg(source, target, QString::fromLocal8Bit(std::strerror(errno))),
                      {});
}

void FileOps::copyFile(const QString& source, const QString& target) {
    const QString temp = target + QStringLiteral(".tmp");
    removeFile(temp);
    if (!QFile::copy(source, temp)) {
        removeFile(temp);
        throw DbError(QStringLiteral("Cannot copy %1 to %2").arg(source, target), {});
    }
    try {
        syncFile(temp);
        replaceFile(temp, target);
    } catch (...) {
        removeFile(temp);
        throw;
    }
}

} // namespace tidewell
