#pragma once

#include "WorkHooks.h"
#include "core/db/DataFolder.h"
#include "core/db/MetaStore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTemporaryDir;

namespace tidewell {

class Database;

/// How a restore ended. Every outcome but Restored leaves the live register as it was.
enum class RestoreOutcome {
    Restored,
    Cancelled,
    Missing,       ///< the archive file is not there
    Damaged,       ///< the archive or its register cannot be read (a missing volume, corruption)
    Failed,        ///< the register could not be unpacked (the disk, the private folder)
    NotARegister,  ///< the archive holds no register, or a database that is no register
    Refused,       ///< the archive's register is one the program will not put in place
    ReplaceFailed, ///< the verified register could not be put in place; the old one stands
    ReopenFailed   ///< the restored register would not open; the old one was put back
};

/// A verified restore into a data folder, in two steps. extract() unpacks only the register of
/// the archive into a private folder inside the data folder, checks it as a start checks the
/// register (integrity, the tables its version must have, no object this program did not
/// make), brings it to the current schema there and checks the schema again; it touches nothing
/// else and may run on a worker thread. replace(), with the register closed and the folder's
/// instance lock held, sets the live register aside under a name of its own and puts the
/// verified one in its place through a journal (RestoreJournal), so that a kill at any moment
/// leaves a folder the next start finishes or undoes.
class RegisterRestore {
public:
    /// More entries than a backup could ever hold: such an archive is refused unread.
    static constexpr int kMaxEntries = 1000;
    /// Room the disk keeps beyond the unpacked register, for the upgrade and the engine's log.
    static constexpr qint64 kSpaceMargin = 64 * 1024 * 1024;

    explicit RegisterRestore(DataFolder folder);
    ~RegisterRestore();
    RegisterRestore(const RegisterRestore&) = delete;
    RegisterRestore& operator=(const RegisterRestore&) = delete;

    RestoreOutcome extract(const QString& archivePath, const WorkHooks& hooks = {});
    RestoreOutcome replace();
    /// replace() around an open register: db is closed first, then opened again on the
    /// restored file; when that fails the set-aside register is put back and db opened on it.
    /// Without db the restored file is only opened once to prove it.
    RestoreOutcome install(Database* db);
    /// Puts the set-aside register back; false when that failed too (the error says why).
    bool undo();

    /// What the program takes from the register a restore has put in place, the register db
    /// is open on: its currency from now on, and its vessel identity; a register without a
    /// vessel name keeps the identity shown. Throws DbError.
    static VesselIdentity takeOver(Database& db, const VesselIdentity& shown);

    /// How a restore ended, in the words the user is told; empty for a cancel.
    static QString message(RestoreOutcome outcome, const QString& errorText);
    static const QString kErrorFound;
    static const QString kCouldNotRestore;
    /// The question asked before the register is replaced.
    QString confirmation() const;

    /// The archive's or the file system's words for the last failure.
    const QString& errorText() const { return errorText_; }
    /// After extract(): the vessel the archive's register belongs to, and when it was backed up.
    const QString& vesselName() const { return vesselName_; }
    const QDateTime& backupTime() const { return backupTime_; }
    /// The entries of the archive other than the register: never written anywhere.
    const QStringList& skipped() const { return skipped_; }
    /// After extract(): the staged register, checked and brought up to date, in its private
    /// folder; empty when none was staged or it has been put in place.
    const QString& stagedRegister() const { return stagedRegister_; }
    /// Whether the archive's register was refused as one of a later version of the program:
    /// it carries marks or columns that this version does not know.
    bool fromNewerVersion() const { return newer_; }
    /// The last words of a refusal, which say that the live register is untouched.
    static const QString kNothingRestored;
    /// The upgrade steps the archive's register needed.
    const QStringList& upgradeSteps() const { return upgradeSteps_; }
    /// Where the live register is (or was) set aside.
    const QString& setAsideCopy() const { return aside_; }

    /// The free bytes of the disk that holds a folder (tests make a disk look small).
    using FreeSpace = std::function<qint64(const QString& folder)>;
    void setFreeSpace(FreeSpace freeSpace) { freeSpace_ = std::move(freeSpace); }

private:
    RestoreOutcome fail(RestoreOutcome outcome, const QString& text);
    RestoreOutcome unpack(const QString& archivePath, const WorkHooks& hooks);
    RestoreOutcome check();
    RestoreOutcome checkBeforeUpgrade(Database& db);
    RestoreOutcome upgrade(Database& db);
    RestoreOutcome refuseNewer(const QStringList& unknown);
    /// "the disk that holds DIR is full", for a restore that ran out of room.
    QString diskFull() const;

    DataFolder folder_;
    FreeSpace freeSpace_;
    std::unique_ptr<QTemporaryDir> staging_;
    QString stagedRegister_;
    QStringList skipped_;
    QStringList upgradeSteps_;
    QString vesselName_;
    QDateTime backupTime_;
    QString aside_;
    bool setAside_ = false;
    bool newer_ = false;
    QString errorText_;
};

} // namespace tidewell
