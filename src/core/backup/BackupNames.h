#pragma once

#include <QDate>
#include <QString>

namespace tidewell {

/// Names and checks of backup archives and send-data packages.
class BackupNames {
public:
    /// Volume limit of every backup and package: a larger register is split into volumes.
    static constexpr int kMaxSize = 999474560;

    /// "<vessel>_<d-m-yyyy>_Tidewell.bak", day and month without leading zeros. The vessel's
    /// name loses "/" and every other character that a disk a backup may go to refuses in a
    /// file name (\ : * ? " < > | and control characters, refused by Windows and USB sticks),
    /// and is cut when the whole name would pass 255 bytes.
    static QString archiveName(const QString& vesselName, const QDate& day);
    /// "<d-m-yyyy>_senddata_Tidewell.bak".
    static QString sendPackageName(const QDate& day);
    /// The file name pattern the restore dialog lists.
    static QString restorePattern() { return QStringLiteral("*Tidewell.bak"); }
    /// A chosen restore file must have ".bak" (exact case) somewhere in its full path.
    static bool looksLikeBackup(const QString& path);
    /// A backup goes into an existing, writable, absolute folder other than the root of the
    /// file system.
    static bool isValidBackupFolder(const QString& path);
    /// "Resulting file is: N kb" (whole KiB, -1 when there is no file) or, above 1024 KiB,
    /// "Resulting file is: N mb".
    static QString packageSizeLine(qint64 bytes);
};

} // namespace tidewell
