#pragma once

#include "WorkHooks.h"
#include "core/db/DataFolder.h"

#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

namespace tidewell {

class Database;

/// How a restore ended. Damaged and NotARegister leave the live register untouched.
enum class RestoreOutcome {
    Restored,
    Cancelled,
    Missing,       ///< the archive file is not there
    Damaged,       ///< the archive cannot be read (header, data marker, a missing volume)
    Failed,        ///< a file of the archive could not be written or inflated
    NotARegister,  ///< the archive holds no register, or its register fails the checks
    ReplaceFailed, ///< the verified register could not be put in place; the old one stands
    ReopenFailed   ///< the restored register would not open; the old one was put back
};

/// A verified restore into a data folder, in two steps. extract() unpacks the archive into a
/// private folder inside the data folder and checks its register (integrity check, the
/// register's tables) — it touches nothing else and may run on a worker thread. replace(),
/// with the register closed and the folder's instance lock held, sets the live register aside
/// as "Tidewell.prerestore_mdb" and puts the verified one in its place; undo() puts the
/// set-aside register back when the restored one cannot be opened.
class RegisterRestore {
public:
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

    /// How a restore ended, in the words the user is told; empty for a cancel.
    static QString message(RestoreOutcome outcome, const QString& errorText);
    static const QString kErrorFound;
    static const QString kCouldNotRestore;

    /// The archive's or the file system's words for the last failure.
    const QString& errorText() const { return errorText_; }
    /// The other files of the archive that were written into the data folder.
    const QStringList& otherFiles() const { return otherFiles_; }
    QString setAsideCopy() const { return folder_.file(QStringLiteral("Tidewell.prerestore_mdb")); }

private:
    RestoreOutcome fail(RestoreOutcome outcome, const QString& text);
    bool verify(const QString& file);
    bool isOwnFile(const QString& name) const;

    DataFolder folder_;
    std::unique_ptr<QTemporaryDir> staging_;
    QString stagedRegister_;
    QStringList stagedOthers_;
    QStringList otherFiles_;
    bool setAside_ = false;
    QString errorText_;
};

} // namespace tidewell
