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

QString DataFolder::brokenCopy(int n) const {
    return file(n <= 1 ? QStringLiteral("Tidewell.brc_mdb")
                       : QStringLiteral("Tidewell.brc%1_mdb").arg(n));
}

QString DataFolder::nextBrokenCopy() const {
    for (int n = 1;; ++n) {
        const QString name = brokenCopy(n);
        const QFileInfo main(name);
        const QFileInfo wal(name + QStringLiteral("-wal"));
        if (!main.exists() && !main.isSymLink() && !wal.exists() && !wal.isSymLink())
            return name;
    }
}

QString DataFolder::file(const QString& name) const {
    return QDir(dir_).filePath(name);
}

} // namespace tidewell
