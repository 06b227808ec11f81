/*
 * Restores a register from a backup archive in two phases. extract() unpacks only the entry named
 * Tidewell.mdb into a private temporary folder inside the data folder, checks it, upgrades it
 * there and checks it again, and records the vessel name, backup time and set-aside name that
 * confirmation() shows. replace(), or install() around an open connection, then swaps it for the
 * live register through RestoreJournal, and undo() puts the old one back. Every failing step
 * returns through fail(), which keeps the words in errorText_, so the first failure ends the chain
 * and message() turns its outcome into what the user is told.
 */
#include "RegisterRestore.h"

#include "archive/ArchiveFormat.h"
#include "archive/TBackupFile.h"
#include "core/common/AppLocale.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/FileOps.h"
#include "core/db/MetaStore.h"
#include "core/db/RegisterCheck.h"
#include "core/db/RegisterMarks.h"
#include "core/db/RegisterStart.h"
#include "core/db/RestoreJournal.h"
#include "core/db/Schema.h"
#include "core/db/StoredSchema.h"
#include "core/db/TUpdateDBForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <sqlite3.h>

namespace tidewell {

namespace {

// The only entry name unpack() restores, compared without regard to case; it is also the exact
// file name the staged register is given.
const QLatin1String kRegisterName("Tidewell.mdb");
/// Tables every register has had since the first release: a database without one of them is
/// no register at all.
const char* const kRegisterTables[] = {"HovedComp", "UnderComp", "Jobber", "Meta"};

// Turns a Qt path into the file system's bytes, the form the archive reader takes.
std::string native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The default FreeSpace: the bytes QStorageInfo reports free for this user on the disk that holds
// the folder.
qint64 bytesAvailable(const QString& folder) {
    return QStorageInfo(folder).bytesAvailable();
}

/// Columns of the register's tables that this version does not declare. After the upgrade
/// (which takes away the columns of earlier releases) only a later version can have put one
/// there.
QStringList undeclaredColumns(Database& db) {
    // Only the tables the schema declares are walked; objects of other names are refused before
    // the upgrade by checkBeforeUpgrade().
    QStringList found;
    for (const TableDef& t : Schema::tables()) {
        const QString table = QLatin1String(t.name);
        for (const QString& column : StoredSchema::columnNames(db, table)) {
            if (!Schema::column(table, column))
                found << QStringLiteral("the column %1.%2").arg(table, column);
        }
    }
    return found;
}

} // namespace

// Begins with a space because it is appended directly after the last sentence of a refusal.
const QString RegisterRestore::kNothingRestored = QStringLiteral(" Nothing was restored.");
const QString RegisterRestore::kErrorFound =
    QStringLiteral("An error was found, contact the author of report the error!");
const QString RegisterRestore::kCouldNotRestore = QStringLiteral(
    "Could not restore backup. Make sure you only have one instance of the program running at a "
    "time, and that the backup file is valid Tidewell backup file.");

// Refused shows errorText unchanged, since every refusal text already ends in kNothingRestored;
// Cancelled gives an empty text so nothing is shown.
QString RegisterRestore::message(RestoreOutcome outcome, const QString& errorText) {
    switch (outcome) {
    case RestoreOutcome::Restored:
        return QStringLiteral("Restore done.");
    case RestoreOutcome::Cancelled:
        return {};
    case RestoreOutcome::Missing:
    case RestoreOutcome::Failed:
        return kErrorFound;
    case RestoreOutcome::Damaged:
    case RestoreOutcome::NotARegister:
        return kCouldNotRestore;
    case RestoreOutcome::Refused:
        return errorText;
    case RestoreOutcome::ReplaceFailed:
    case RestoreOutcome::ReopenFailed:
        // The two put-in-place failures leave the switch and share the text below, which wraps
        // errorText.
        break;
    }
    return QStringLiteral("The restored register could not be put in place (%1). The register "
                          "as it was before the restore is kept.")
        .arg(errorText);
}

// freeSpace_ starts as the real disk query; setFreeSpace() can replace it.
RegisterRestore::RegisterRestore(DataFolder folder)
    : folder_(std::move(folder)), freeSpace_(&bytesAvailable) {}

RegisterRestore::~RegisterRestore() = default;

// Keeps the words and hands the outcome back unchanged, so each failing step is a single return
// statement.
RestoreOutcome RegisterRestore::fail(RestoreOutcome outcome, const QString& text) {
    errorText_ = text;
    return outcome;
}

// Built from what extract() found: a blank vessel name becomes "an unnamed vessel" (" Ran " is
// shown as "Ran"), an invalid time "an unknown date"; the sentence about the kept copy is added
// only while a live register exists, naming aside_ by its file name alone.
QString RegisterRestore::confirmation() const {
    const QString when = backupTime_.isValid() ? AppLocale::dateToText(backupTime_.date())
                                               : QStringLiteral("an unknown date");
    QString text = QStringLiteral("Replace the register with the backup of %1, %2?")
                       .arg(vesselName_.trimmed().isEmpty() ? QStringLiteral("an unnamed vessel")
                                                            : vesselName_.trimmed(),
                            when);
    if (QFileInfo::exists(folder_.database()))
        text += QStringLiteral(" The register as it is now is kept as %1.")
                    .arg(QFileInfo(aside_).fileName());
    return text;
}

// Each step stops the chain at its first outcome other than Restored. The archive's modification
// time stands in only when the entry's own date could not be read. aside_ is filled last so
// confirmation() can name the copy; replace() asks the folder for the name again.
RestoreOutcome RegisterRestore::extract(const QString& archivePath, const WorkHooks& hooks) {
    if (!QFileInfo(archivePath).isFile())
        return fail(RestoreOutcome::Missing,
                    QStringLiteral("The file %1 does not exist").arg(archivePath));
    const RestoreOutcome unpacked = unpack(archivePath, hooks);
    if (unpacked != RestoreOutcome::Restored)
        return unpacked;
    const RestoreOutcome checked = check();
    if (checked != RestoreOutcome::Restored)
        return checked;
    if (!backupTime_.isValid())
        backupTime_ = QFileInfo(archivePath).lastModified();
    aside_ = folder_.nextPreRestoreCopy();
    return RestoreOutcome::Restored;
}

// Only the register is unpacked, into a private folder inside the data folder (so that it is
// renamed into place on the same disk); every other entry is skipped unread.
RestoreOutcome RegisterRestore::unpack(const QString& archivePath, const WorkHooks& hooks) {
    // The margin is taken off first: 100 MiB free leaves at most 36 MiB for the unpacked register,
    // while 50 MiB free gives a negative room that is refused before the archive is opened.
    const qint64 room = freeSpace_(folder_.dir()) - kSpaceMargin;
    const QString noRoom =
        QStringLiteral("The register in the archive needs more space than the disk that holds "
                       "%1 has free.")
            .arg(QDir::toNativeSeparators(folder_.dir())) +
        kNothingRestored;
    if (room <= 0)
        return fail(RestoreOutcome::Refused, noRoom);
    // Held in staging_, the folder and anything still staged in it are removed when this object is
    // destroyed, so replace() must run on the same object as extract().
    staging_ = std::make_unique<QTemporaryDir>(
        QDir(folder_.dir()).filePath(QStringLiteral(".restore-XXXXXX")));
    if (!staging_->isValid())
        return fail(RestoreOutcome::Failed, staging_->errorString());

    archive::TBackupFile reader;
    reader.RestoreMode = archive::TRestoreMode::rmAll;
    // Both limits stop the reader early; their errors become Refused below rather than Failed.
    reader.MaxFiles = kMaxEntries;
    reader.MaxRestoreBytes = room;
    // Only the file name of the entry reaches the hook; a false answer from it stops the restore,
    // which ends as Cancelled.
    reader.OnProgress = [&](const std::string& file, int percent, bool& cont) {
        if (hooks.progress &&
            !hooks.progress(QFileInfo(QString::fromLocal8Bit(file.c_str())).fileName(), percent))
            cont = false;
    };
    // Set only when a hook is given; otherwise the reader's callback is left as it is.
    if (hooks.needDisk) {
        reader.OnNeedDisk = [&](std::uint16_t volume, bool& cont) {
            cont = hooks.needDisk(volume);
        };
    }
    reader.OnError = [](int, const std::string&) {
        // Reported once through the outcome.
    };
    std::string unpackedAs;
    std::uint32_t entryDate = 0;
    // The first entry whose file name is Tidewell.mdb, in any case, is restored and its target
    // path and DOS date are kept; every other entry, a second register among them, is declined and
    // listed in skipped_.
    reader.OnRestoreFile = [&](std::string& target, std::int32_t date, bool& restore) {
        const QString name = QFileInfo(QString::fromLocal8Bit(target.c_str())).fileName();
        restore = unpackedAs.empty() && name.compare(kRegisterName, Qt::CaseInsensitive) == 0;
        if (restore) {
            unpackedAs = target;
            entryDate = static_cast<std::uint32_t>(date);
        } else {
            skipped_ << name;
        }
    };
    // Every entry lands in the private folder under its file name alone, never outside it.
    if (!reader.Restore(native(archivePath), native(staging_->path() + QLatin1Char('/')))) {
        const int error = reader.LastError();
        // A failed restore with no error code means a callback asked to stop, which counts as a
        // cancel.
        if (error == 0)
            return fail(RestoreOutcome::Cancelled, {});
        QString text = QString::fromStdString(reader.LastErrorText());
        if (!reader.LastErrorDetail().empty())
            text += QStringLiteral(" (%1)").arg(
                QString::fromLocal8Bit(reader.LastErrorDetail().c_str()));
        // Too many entries and too many bytes are refusals, an unreadable archive or one of the
        // wrong type is Damaged, and anything else is Failed, with a full disk or exhausted quota
        // reported as the data folder's full disk.
        switch (error) {
        case archive::TBackupFile::errTooManyFiles:
            return fail(RestoreOutcome::Refused,
                        QStringLiteral("The archive holds more than %1 files; a backup holds the "
                                       "register alone.")
                                .arg(kMaxEntries) +
                            kNothingRestored);
        case archive::TBackupFile::errTooLarge:
            return fail(RestoreOutcome::Refused, noRoom);
        case archive::TBackupFile::errCannotReadArchive:
        case archive::TBackupFile::errInvalidArchiveType:
            return fail(RestoreOutcome::Damaged, text);
        default:
            if (reader.LastSystemError() == ENOSPC || reader.LastSystemError() == EDQUOT)
                return fail(RestoreOutcome::Failed, diskFull());
            return fail(RestoreOutcome::Failed, text);
        }
    }
    // The reader succeeded but the callback never chose an entry: the archive holds no register.
    if (unpackedAs.empty())
        return fail(RestoreOutcome::NotARegister,
                    QStringLiteral("The archive holds no Tidewell.mdb"));
    // The entry may have been written under another case, such as TIDEWELL.MDB; renaming it to the
    // exact kRegisterName lets every later step use one fixed path.
    stagedRegister_ = QDir(staging_->path()).filePath(kRegisterName);
    try {
        const QString unpackedPath = QFile::decodeName(QByteArray::fromStdString(unpackedAs));
        if (unpackedPath != stagedRegister_)
            FileOps::replaceFile(unpackedPath, stagedRegister_);
    } catch (const DbError& e) {
        return fail(RestoreOutcome::Failed, e.driverText());
    }
    // The stored date is DOS date-time; fromDosDateTime() gives -1 when it cannot be converted,
    // leaving backupTime_ invalid so extract() falls back to the archive's modification time.
    const std::time_t when = archive::fromDosDateTime(entryDate);
    if (when != -1)
        backupTime_ = QDateTime::fromSecsSinceEpoch(when);
    return RestoreOutcome::Restored;
}

// The staged register is checked as a start checks the register, brought to the current
// schema where it lies, and checked again; then it holds everything in its own file.
RestoreOutcome RegisterRestore::check() {
    try {
        // The staged copy is opened here and the upgrade writes to it; the live register is not
        // opened by any part of check().
        Database db(stagedRegister_);
        RestoreOutcome outcome = checkBeforeUpgrade(db);
        if (outcome == RestoreOutcome::Restored)
            outcome = upgrade(db);
        if (outcome != RestoreOutcome::Restored)
            return outcome;
        // After the upgrade any column the schema does not declare counts as a sign of a later
        // version, so refuseNewer() also sets newer_.
        const QStringList unknown = undeclaredColumns(db);
        if (!unknown.isEmpty())
            return refuseNewer(unknown);
        // Whatever still differs from the declared schema after the upgrade refuses the restore,
        // with every difference listed.
        const QStringList differences = Schema::compare(db);
        if (!differences.isEmpty())
            return fail(RestoreOutcome::Refused,
                        QStringLiteral("The register in the archive does not pass the check "
                                       "after it was brought up to date: %1.")
                                .arg(differences.join(QLatin1String("; "))) +
                            kNothingRestored);
        // Read now so that confirmation() can name the vessel before anything is replaced.
        vesselName_ = MetaStore(db).vesselIdentity().name;
        const QString mode = db.scalar(QStringLiteral("PRAGMA journal_mode=DELETE")).toString();
        if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            return fail(RestoreOutcome::Failed,
                        QStringLiteral("The restored register could not be completed"));
    } catch (const DbError& e) {
        // SQLITE_CORRUPT means a damaged register; full, I/O and cannot-open errors are the disk's
        // fault, worded as a full disk when classify() says so; any other engine error, such as
        // SQLITE_NOTADB for a file that is no database, means no register.
        switch (e.code()) {
        case SQLITE_CORRUPT:
            return fail(
                RestoreOutcome::Damaged,
                QStringLiteral("The register in the archive is damaged: %1").arg(e.driverText()));
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return fail(RestoreOutcome::Failed,
                        RegisterStart::classify(e, folder_).kind == StartFault::Kind::DiskFull
                            ? diskFull()
                            : e.driverText());
        default:
            return fail(RestoreOutcome::NotARegister, e.driverText());
        }
    }
    // Runs after db's scope has ended, so the flush to disk comes once that connection is gone and
    // before the file is swapped into place.
    try {
        FileOps::syncFile(stagedRegister_);
    } catch (const DbError& e) {
        return fail(RestoreOutcome::Failed, e.driverText());
    }
    return RestoreOutcome::Restored;
}

// Names the disk of the data folder, where both the staging folder and the register lie.
QString RegisterRestore::diskFull() const {
    return FileOps::diskFullText(folder_.dir()) + kNothingRestored;
}

// applyCurrency() changes the program's currency from the restored register; a blank vessel name
// returns the whole shown identity, not only its name.
VesselIdentity RegisterRestore::takeOver(Database& db, const VesselIdentity& shown) {
    MetaStore meta(db);
    meta.applyCurrency();
    const VesselIdentity identity = meta.vesselIdentity();
    return identity.name.trimmed().isEmpty() ? shown : identity;
}

RestoreOutcome RegisterRestore::checkBeforeUpgrade(Database& db) {
    // The quick check must answer with the single line "ok"; otherwise at most its first three
    // lines go into the message.
    const QStringList integrity = RegisterCheck::integrity(db, RegisterCheck::Depth::Quick);
    if (integrity != QStringList{QStringLiteral("ok")})
        return fail(RestoreOutcome::Damaged,
                    QStringLiteral("The register in the archive is damaged: %1")
                        .arg(integrity.mid(0, 3).join(QLatin1String("; "))));
    // Checks run from the most basic to the finest, so a damaged file is reported as damaged
    // rather than as lacking tables.
    for (const char* table : kRegisterTables) {
        if (!db.hasTable(QLatin1String(table)))
            return fail(RestoreOutcome::NotARegister,
                        QStringLiteral("The database in the archive is no Tidewell register (it "
                                       "has no table %1)")
                            .arg(QLatin1String(table)));
    }
    // The unknown marks come as a nonzero number shown in hex: 20 is reported as "the marks 0x14".
    if (const int marks = RegisterMarks::unknown(db))
        return refuseNewer({QStringLiteral("the marks 0x%1 in its header").arg(marks, 0, 16)});
    // The tables required depend on the version the register carries, unlike the four fixed ones
    // above.
    const QStringList missing = RegisterStart::missingTables(db);
    if (!missing.isEmpty())
        return fail(RestoreOutcome::Refused,
                    QStringLiteral("The register in the archive lacks tables that every register "
                                   "of its version has: %1.")
                            .arg(missing.join(QLatin1String(", "))) +
                        kNothingRestored);
    // A trigger would run while the register is upgraded and used; a view or a table of
    // another name is nothing this program reads. None of them comes from a backup of ours.
    const QStringList strangers = Schema::undeclaredObjects(db);
    if (!strangers.isEmpty())
        return fail(RestoreOutcome::Refused,
                    QStringLiteral("The backup holds database objects this program did not "
                                   "make: %1.")
                            .arg(strangers.join(QLatin1String(", "))) +
                        kNothingRestored);
    return RestoreOutcome::Restored;
}

// Sets newer_ so the caller can tell this refusal apart through fromNewerVersion(); the unknown
// items are joined with commas.
RestoreOutcome RegisterRestore::refuseNewer(const QStringList& unknown) {
    newer_ = true;
    return fail(RestoreOutcome::Refused,
                QStringLiteral("The register in the archive comes from a newer version of the "
                               "program: it has %1, which this version does not know.")
                        .arg(unknown.join(QLatin1String(", "))) +
                    kNothingRestored);
}

RestoreOutcome RegisterRestore::upgrade(Database& db) {
    // The triggers of the search index that earlier releases kept inside the register go
    // before any history row is changed; the upgrade removes the rest of that index.
    Schema::dropRetiredSearchTriggers(db);
    TUpdateDBForm upgrade; // its failures refuse the restore below
    upgrade.SetTables(db);
    // No copy before the upgrade: the staged file is itself unpacked from the archive, which stays
    // as it was.
    upgrade.setPreUpgradeCopy(TUpdateDBForm::PreUpgradeCopy::None);
    const UpgradeResult result = upgrade.Run();
    if (!result.errors.isEmpty())
        return fail(RestoreOutcome::Refused,
                    QStringLiteral("The register in the archive could not be brought up to "
                                   "date: %1.")
                            .arg(result.errors.join(QLatin1String("; "))) +
                        kNothingRestored);
    // Kept for upgradeSteps(), read only after a successful upgrade.
    upgradeSteps_ = result.steps;
    return RestoreOutcome::Restored;
}

RestoreOutcome RegisterRestore::replace() {
    // Empty when extract() did not succeed or this register was already put in place.
    if (stagedRegister_.isEmpty())
        return fail(RestoreOutcome::ReplaceFailed, QStringLiteral("Nothing was extracted"));
    // The name asked about is still the first free one: the folder's lock is held.
    aside_ = folder_.nextPreRestoreCopy();
    // Recorded before the swap so that setAside_ is true only when a live register was set aside;
    // with none, undo() has nothing to put back.
    const bool hadRegister = QFileInfo::exists(folder_.database());
    try {
        RestoreJournal::swap(folder_, {aside_, stagedRegister_, QFileInfo(stagedRegister_).size()});
    } catch (const DbError& e) {
        const bool full = RegisterStart::classify(e, folder_).kind == StartFault::Kind::DiskFull;
        return fail(RestoreOutcome::ReplaceFailed,
                    full ? FileOps::diskFullText(folder_.dir()) : e.driverText());
    }
    // Cleared so a second replace() fails instead of swapping the same file twice.
    stagedRegister_.clear();
    setAside_ = hadRegister;
    return RestoreOutcome::Restored;
}

RestoreOutcome RegisterRestore::install(Database* db) {
    // The connection is closed before the swap and opened again afterwards; the lambda appends a
    // reopen error to errorText_ so the first cause stays in front.
    if (db)
        db->close();
    // Whatever happens below, db ends open on a register: the restored one or the old one.
    const auto reopen = [&] {
        if (!db)
            return;
        try {
            db->reopen();
        } catch (const DbError& e) {
            errorText_ += QStringLiteral("; ") + e.driverText();
        }
    };
    const RestoreOutcome replaced = replace();
    if (replaced != RestoreOutcome::Restored) {
        // If replace() fails, db is reopened on the old register and replace()'s outcome is
        // returned.
        reopen(); // replace() left the old register in its place
        return replaced;
    }
    try {
        if (db)
            db->reopen();
        else
            Database probe(folder_.database());
        return RestoreOutcome::Restored;
    } catch (const DbError& e) {
        errorText_ = e.driverText();
    }
    // When the old register cannot be put back, ReopenFailed is returned at once and db stays
    // closed; otherwise db is reopened on the old register.
    if (!undo())
        return RestoreOutcome::ReopenFailed;
    reopen();
    return RestoreOutcome::ReopenFailed;
}

bool RegisterRestore::undo() {
    // Nothing was set aside, so there is nothing to put back. setAside_ is cleared after a
    // successful put-back, so a second call does nothing.
    if (!setAside_)
        return true;
    try {
        RestoreJournal::putBack(folder_, aside_);
    } catch (const DbError& e) {
        errorText_ = e.driverText();
        return false;
    }
    setAside_ = false;
    return true;
}

} // namespace tidewell
