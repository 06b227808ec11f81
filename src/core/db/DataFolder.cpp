/*
 * Resolves the register's folder and names the files kept in it; each set-aside copy kind builds
 * its numbered names through numbered, and firstFree walks them upward from 1 to the first name
 * free of both the file and its write-ahead log.
 */
#include "DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace tidewell {

QString DataFolder::resolve(const QString& commandLineDir, const QString& programDir) {
    // A relative command-line or environment path is made absolute against the working directory.
    if (!commandLineDir.isEmpty())
        return QDir(commandLineDir).absolutePath();
    const QString fromEnv =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("TIDEWELL_DATA_DIR"));
    if (!fromEnv.isEmpty())
        return QDir(fromEnv).absolutePath();
    if (!programDir.isEmpty() &&
        QFileInfo(QDir(programDir).filePath(QStringLiteral("Tidewell.mdb"))).isFile())
        return QDir(programDir).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString DataFolder::brokenCopy(int n) const {
    return numbered("brc", n);
}

QString DataFolder::nextBrokenCopy() const {
    return firstFree("brc");
}

QString DataFolder::preUpgradeCopy(int n) const {
    return numbered("preupgrade", n);
}

QString DataFolder::nextPreUpgradeCopy() const {
    return firstFree("preupgrade");
}

QString DataFolder::numbered(const char* kind, int n) const {
    // Any n of 1 or less names the unnumbered file: 1 gives "Tidewell.brc_mdb", 3 gives
    // "Tidewell.brc3_mdb".
    return file(n <= 1 ? QStringLiteral("Tidewell.%1_mdb").arg(QLatin1String(kind))
                       : QStringLiteral("Tidewell.%1%2_mdb").arg(QLatin1String(kind)).arg(n));
}

QString DataFolder::firstFree(const char* kind) const {
    // No upper bound: the loop ends only at a free name.
    for (int n = 1;; ++n) {
        const QString name = numbered(kind, n);
        const QFileInfo main(name);
        const QFileInfo wal(name + QStringLiteral("-wal"));
        // exists() follows a link and is false for a dangling one, so isSymLink keeps such a name
        // counted as taken.
        if (!main.exists() && !main.isSymLink() && !wal.exists() && !wal.isSymLink())
            return name;
    }
}

QString DataFolder::preRestoreCopy(int n) const {
    return numbered("prerestore", n);
}

QString DataFolder::nextPreRestoreCopy() const {
    return firstFree("prerestore");
}

QString DataFolder::file(const QString& name) const {
    return QDir(dir_).filePath(name);
}

} // namespace tidewell
