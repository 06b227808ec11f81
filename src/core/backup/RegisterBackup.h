#pragma once

#include "WorkHooks.h"

#include <QString>
#include <QStringList>

namespace tidewell {

enum class BackupOutcome { Done, Cancelled, SnapshotFailed, ArchiveFailed };

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::ArchiveFailed;
    QString archive;
    QStringList volumes; ///< every volume written, the first one first
    qint64 bytes = 0;    ///< the size of all volumes together
    QString errorText;   ///< the snapshot's or the archive's error, when it failed
};

/// Archives a consistent snapshot of the register: a copy taken through its own connection
/// (so it may run on any thread and sees every committed transaction, also those still in the
/// write-ahead log), stored under the register's own name, then removed.
class RegisterBackup {
public:
    static BackupResult run(const QString& registerPath, const QString& archivePath,
                            const WorkHooks& hooks = {});
};

} // namespace tidewell
