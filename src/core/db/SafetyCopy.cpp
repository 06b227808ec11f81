#include "SafetyCopy.h"

#include "DataFolder.h"
#include "Database.h"
#include "DbError.h"
#include "FileOps.h"

#include <QFileInfo>

namespace tidewell {

bool SafetyCopy::refresh(Database& db, const DataFolder& folder) {
    try {
        db.copyTo(folder.safetyCopy());
        return true;
    } catch (const DbError&) {
        return false;
    }
}

SafetyCopy::RecoveryResult SafetyCopy::recover(const DataFolder& folder) {
    const QString database = folder.database();
    const QString wal = database + QStringLiteral("-wal");
    const QString shm = database + QStringLiteral("-shm");
    try {
        if (QFileInfo(database).isFile()) {
            FileOps::copyFile(database, folder.brokenCopy());
            // A write-ahead log that was never checkpointed belongs to the broken file.
            if (QFileInfo(wal).isFile())
                FileOps::copyFile(wal, folder.brokenCopy() + QStringLiteral("-wal"));
            else
                FileOps::removeFile(folder.brokenCopy() + QStringLiteral("-wal"));
        }
        if (!QFileInfo(folder.safetyCopy()).isFile())
            return RecoveryResult::NoSafetyCopy;
        // The log of the broken file must not be replayed into the restored copy.
        FileOps::removeFile(wal);
        FileOps::removeFile(shm);
        FileOps::copyFile(folder.safetyCopy(), database);
        return RecoveryResult::Restored;
    } catch (const DbError&) {
        return RecoveryResult::Failed;
    }
}

} // namespace tidewell
