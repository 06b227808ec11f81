#include "DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace tidewell {

QString DataFolder::resolve(const QString& commandLineDir, const QString& programDir) {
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

QString DataFolder::numbered(const QString& stem, int n) const {
    return file(n <= 1 ? QStringLiteral("Tidewell.%1_mdb").arg(stem)
                       : QStringLiteral("Tidewell.%1%2_mdb").arg(stem).arg(n));
}

QString DataFolder::nextFree(const QString& stem) const {
    for (int n = 1;; ++n) {
        const QString name = numbered(stem, n);
        const QFileInfo main(name);
        const QFileInfo wal(name + QStringLiteral("-wal"));
        if (!main.exists() && !main.isSymLink() && !wal.exists() && !wal.isSymLink())
            return name;
    }
}

QString DataFolder::brokenCopy(int n) const {
    return numbered(QStringLiteral("brc"), n);
}

QString DataFolder::nextBrokenCopy() const {
    return nextFree(QStringLiteral("brc"));
}

QString DataFolder::preRestoreCopy(int n) const {
    return numbered(QStringLiteral("prerestore"), n);
}

QString DataFolder::nextPreRestoreCopy() const {
    return nextFree(QStringLiteral("prerestore"));
}

QString DataFolder::file(const QString& name) const {
    return QDir(dir_).filePath(name);
}

} // namespace tidewell
