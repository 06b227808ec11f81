#include "BackupNames.h"

#include <QDir>
#include <QFileInfo>

namespace tidewell {

namespace {
QString dayText(const QDate& day) {
    return QStringLiteral("%1-%2-%3").arg(day.day()).arg(day.month()).arg(day.year());
}
} // namespace

QString BackupNames::archiveName(const QString& vesselName, const QDate& day) {
    return vesselName + QLatin1Char('_') + dayText(day) + QStringLiteral("_Tidewell.bak");
}

QString BackupNames::sendPackageName(const QDate& day) {
    return dayText(day) + QStringLiteral("_senddata_Tidewell.bak");
}

bool BackupNames::looksLikeBackup(const QString& path) {
    return path.contains(QLatin1String(".bak"), Qt::CaseSensitive);
}

bool BackupNames::isValidBackupFolder(const QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || QDir::isRelativePath(trimmed))
        return false;
    const QFileInfo info(trimmed);
    if (!info.isDir() || !info.isWritable())
        return false;
    // The root of the tree is "the computer", never a place for a backup.
    return !QDir(info.absoluteFilePath()).isRoot();
}

QString BackupNames::packageSizeLine(qint64 bytes) {
    const qint64 kib = bytes < 0 ? -1 : bytes / 1024;
    if (kib < 1025)
        return QStringLiteral("Resulting file is: %1 kb").arg(kib);
    return QStringLiteral("Resulting file is: %1 mb").arg(kib / 1024);
}

} // namespace tidewell
