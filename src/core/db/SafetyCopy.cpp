/*
 * Keeps a copy of the register beside it and puts that copy back when the register fails. refresh
 * writes the copy through Database::copyTo. refreshAfterUpgrade calls refresh only after the
 * password-hashing step, and only over an undamaged register. recover checks the copy with usable,
 * stages it beside the register, copies the failed register aside and swaps the staged copy in as
 * the last step.
 */
#include "SafetyCopy.h"

#include "DataFolder.h"
#include "Database.h"
#include "DbError.h"
#include "FileOps.h"
#include "RegisterStart.h"
#include "TUpdateDBForm.h"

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

bool SafetyCopy::refreshAfterUpgrade(Database& db, const DataFolder& folder,
                                     const UpgradeResult& upgrade) {
    // With no hashing step, or no copy on disk, there are no plain passwords to replace, so
    // nothing is due and the result is true.
    if (!upgrade.steps.contains(QLatin1String(TUpdateDBForm::kHashStep)) ||
        !QFileInfo::exists(folder.safetyCopy()))
        return true;
    try {
        // A check that throws counts as damage, so the existing copy is kept.
        if (!RegisterStart::damage(db).isEmpty())
            return false;
    } catch (const DbError&) {
        return false;
    }
    return refresh(db, folder);
}

bool SafetyCopy::usable(const DataFolder& folder) {
    if (!QFileInfo(folder.safetyCopy()).isFile())
        return false;
    try {
        Database copy(folder.safetyCopy(), Database::Access::Snapshot);
        return RegisterStart::damage(copy).isEmpty();
    } catch (const DbError&) {
        return false;
    }
}

SafetyCopy::RecoveryResult SafetyCopy::recover(const DataFolder& folder) {
    if (!usable(folder))
        return {RecoveryResult::Status::NoSafetyCopy, {}, {}};
    const QString database = folder.database();
    const QString wal = database + QStringLiteral("-wal");
    const QString shm = database + QStringLiteral("-shm");
    const QString incoming = database + QStringLiteral(".recovered");
    RecoveryResult result{RecoveryResult::Status::Restored, {}, {}};
    try {
        // The copy is ready beside the register before anything of the register is touched.
        FileOps::copyFile(folder.safetyCopy(), incoming);
        if (QFileInfo(database).isFile()) {
            const QString aside = folder.nextBrokenCopy();
            FileOps::copyFile(database, aside);
            // A write-ahead log that was never checkpointed belongs to the failed register.
            if (QFileInfo(wal).isFile())
                FileOps::copyFile(wal, aside + QStringLiteral("-wal"));
            result.setAside = aside;
        }
        // The failed register's log must never be replayed into the copy put in its place.
        FileOps::removeFile(shm);
        // A leftover -shm file is tolerated, but a -wal that stays would meet the copy, so failing
        // to remove it aborts before the register is replaced.
        if (!FileOps::removeFile(wal))
            throw DbError(QStringLiteral("Cannot remove %1").arg(wal), {});
        FileOps::replaceFile(incoming, database);
        return result;
    } catch (const DbError& e) {
        // replaceFile is the last step, so on any failure the register is where it was; only the
        // staged file goes, and a set-aside copy already made is still reported.
        FileOps::removeFile(incoming);
        return {RecoveryResult::Status::Failed, result.setAside, e.driverText()};
    }
}

} // namespace tidewell
