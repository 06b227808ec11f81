#include "BackupNames.h"

#include <QDir>
#include <QFileInfo>

namespace tidewell {

namespace {

QString dayText(const QDate& day) {
    return QStringLiteral("%1-%2-%3").arg(day.day()).arg(day.month()).arg(day.year());
}

/// Longest file name, in bytes, that the file systems take.
constexpr qsizetype kMaxNameBytes = 255;

/// A character no file name may hold on the disks a backup goes to: "/" separates folders
/// here, and the file systems of Windows and of USB sticks (FAT, exFAT, NTFS) refuse
/// \ : * ? " < > | and the control characters.
bool refused(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c);
}

/// prefix + suffix as a file name that every disk a backup may go to takes: the refused
/// characters go from the prefix, and a prefix too long for a file name is cut.
QString fileName(const QString& prefix, const QString& suffix) {
    QString name = prefix;
    name.removeIf(refused);
    // A long vessel name is cut, never the date and the ending the restore looks for.
    while (!name.isEmpty() && (name + suffix).toUtf8().size() > kMaxNameBytes)
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    return name + suffix;
}

} // namespace

QString BackupNames::archiveName(const QString& vesselName, const QDate& day) {
    return fileName(vesselName, QLatin1Char('_') + dayText(day) + QStringLiteral("_Tidewell.bak"));
}

QString BackupNames::sendPackageName(const QDate& day) {
    return fileName(dayText(day), QStringLiteral("_senddata_Tidewell.bak"));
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
