/*
 * Writes a file under a fresh private name beside its target and renames it over the target once
 * complete. open() vets the target and creates the temporary file; the caller writes through
 * file(), then commit() flushes, syncs and renames. temp_ names the file still to be removed:
 * discard() unlinks it, and commit() empties it after the rename so the committed file is never
 * removed.
 */
#include "PrivateSaveFile.h"

#include "DbError.h"
#include "FileOps.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidewell {

PrivateSaveFile::PrivateSaveFile(QString target) : target_(std::move(target)) {}

PrivateSaveFile::~PrivateSaveFile() {
    discard();
}

bool PrivateSaveFile::fail(const QString& text) {
    error_ = text;
    discard();
    return false;
}

// A full disk is named by the folder that ran out of room, in place of the system's bare text.
bool PrivateSaveFile::failSystem(int error) {
    return fail(FileOps::isDiskFull(error)
                    ? FileOps::diskFullText(QFileInfo(target_).absolutePath())
                    : FileOps::systemText(error));
}

void PrivateSaveFile::discard() {
    file_.close();
    if (!temp_.isEmpty())
        ::unlink(QFile::encodeName(temp_).constData());
    temp_.clear();
}

bool PrivateSaveFile::open() {
    const QByteArray target = QFile::encodeName(target_);
    struct stat st {};
    // Only an existing name is vetted; when lstat fails (e.g. there is no target yet) the file is
    // simply made as a new one.
    if (::lstat(target.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return fail(
                QStringLiteral("it is a symbolic link; files are never written through one"));
        if (!S_ISREG(st.st_mode))
            return fail(QStringLiteral("it is not a regular file"));
    }
    const QFileInfo info(target_);
    // A new name of our own beside the target: made here (O_EXCL), never through a link
    // (O_NOFOLLOW), and readable by the user alone.
    int fd = -1;
    // Up to 100 random names are tried: EEXIST only means the name is taken, so another is drawn;
    // e.g. target Tidewell.mdb gives a name like .Tidewell.mdb.0000beef in the same folder.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp_ = info.absoluteDir().filePath(
            QStringLiteral(".%1.%2")
                .arg(info.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        fd = ::open(QFile::encodeName(temp_).constData(),
                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            const int error = errno;
            temp_.clear();
            return failSystem(error);
        }
    }
    if (fd < 0) {
        temp_.clear();
        return failSystem(EEXIST);
    }
    if (!file_.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file_.errorString());
    }
    return true;
}

bool PrivateSaveFile::written() {
    if (!file_.isOpen())
        return fail(error_.isEmpty() ? QStringLiteral("the file is not open") : error_);
    if (file_.flush() && file_.error() == QFileDevice::NoError)
        return true;
    // Qt tells a full disk (ENOSPC) apart as a resource error.
    return file_.error() == QFileDevice::ResourceError ? failSystem(ENOSPC)
                                                       : fail(file_.errorString());
}

bool PrivateSaveFile::commit() {
    if (!written())
        return false;
    // The data reaches the disk before the name points at it, so a crash leaves either the old
    // target or the whole new file.
    if (::fsync(file_.handle()) != 0)
        return failSystem(errno);
    file_.close();
    const QByteArray temp = QFile::encodeName(temp_);
    // A rename replaces whatever has the name, a link too, and never writes through it.
    if (std::rename(temp.constData(), QFile::encodeName(target_).constData()) != 0)
        return failSystem(errno);
    temp_.clear();
    // The rename is done and temp_ is already empty, so a failure here removes nothing and the new
    // file stays at the target.
    try {
        FileOps::syncFolder(QFileInfo(target_).absolutePath());
    } catch (const DbError& e) {
        return fail(e.driverText());
    }
    return true;
}

} // namespace tidewell
