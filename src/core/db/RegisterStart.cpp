/*
 * Carries a start from the folder to an opened, checked register. lock() makes the folder and
 * takes its instance lock, tidy() settles an interrupted restore and leftovers, open() refuses to
 * make a new register while a safety copy or a set-aside register is there, and check() tests the
 * opened register before the upgrade. Faults found here are thrown as StartFaultError; classify()
 * turns any exception met on the way into a StartFault that tells damage from faults of the
 * surroundings.
 */
#include "RegisterStart.h"

#include "Database.h"
#include "DbError.h"
#include "FileOps.h"
#include "Leftovers.h"
#include "RegisterCheck.h"
#include "Schema.h"
#include "UpgradeSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sqlite3.h>
#include <unistd.h>

namespace tidewell {

namespace {

using Kind = StartFault::Kind;

/// errno of making and removing a small file in the folder; 0 when the folder takes files.
int probeFolder(const QString& folder) {
    // Once made, the probe is removed again whatever the write gave, so it leaves nothing behind;
    // its errno answers what the engine's own error does not say.
    const QByteArray probe =
        QFile::encodeName(QDir(folder).filePath(QStringLiteral(".tidewell-probe")));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = 0;
    // A short write that sets no errno is taken as a full disk.
    if (::write(fd, "probe", 5) != 5 || ::fsync(fd) != 0)
        error = errno == 0 ? ENOSPC : errno;
    ::close(fd);
    ::unlink(probe.constData());
    return error;
}

// Maps an errno to a fault kind; nullopt for any errno that is neither a full disk nor a
// permission error, and each caller picks its own fallback.
std::optional<Kind> kindOfSystemError(int error) {
    if (FileOps::isDiskFull(error))
        return Kind::DiskFull;
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return Kind::NotWritable;
    default:
        return std::nullopt;
    }
}

StartFault folderFault(Kind kind, const DataFolder& folder, int error) {
    return {kind, folder.dir(), FileOps::systemText(error)};
}

/// A folder (or anything but a file) where the register or one of its side files belongs.
void checkNothingInTheWay(const DataFolder& folder) {
    for (const QString& name : {folder.database(), folder.database() + QStringLiteral("-wal"),
                                folder.database() + QStringLiteral("-shm")}) {
        const QFileInfo info(name);
        // A dangling link counts as in the way: exists() is false for it but isSymLink() is true,
        // and it is no file.
        if ((info.exists() || info.isSymLink()) && !info.isFile())
            throw StartFaultError({Kind::NotAFile, name, {}});
    }
}

} // namespace

void RegisterStart::lock(InstanceLock& lock, const DataFolder& folder) {
    std::error_code made;
    // Succeeds when the folder already exists; the error code is read instead of an exception.
    std::filesystem::create_directories(QFile::encodeName(folder.dir()).toStdString(), made);
    if (made) {
        // An errno outside disk-full and permissions is still reported as NotWritable here.
        const Kind kind = kindOfSystemError(made.value()).value_or(Kind::NotWritable);
        throw StartFaultError(folderFault(kind, folder, made.value()));
    }
    const InstanceLock::Result result = lock.acquire();
    switch (result.status) {
    case InstanceLock::Status::Acquired:
        return;
    case InstanceLock::Status::Held:
        throw StartFaultError({Kind::Running, folder.dir(), result.holder});
    case InstanceLock::Status::NotWritable:
        throw StartFaultError({Kind::NotWritable, folder.dir(), result.error});
    case InstanceLock::Status::DiskFull:
        throw StartFaultError({Kind::DiskFull, folder.dir(), result.error});
    // Failed, and any status not listed, end below with the lock file's path and the lock's error
    // text.
    case InstanceLock::Status::Failed:
        break;
    }
    throw StartFaultError({Kind::Other, folder.lockFile(), result.error});
}

RegisterStart::Tidied RegisterStart::tidy(const DataFolder& folder, const QDateTime& runStart) {
    Tidied tidied;
    tidied.restore = RestoreJournal::settle(folder);
    // A swap that could not be settled keeps its staged register for the next try.
    if (tidied.restore.outcome != RestoreJournal::Settled::Outcome::Failed)
        tidied.removed = Leftovers::remove(folder, runStart);
    return tidied;
}

bool RegisterStart::needsTidying(const DataFolder& folder) {
    const QFileInfo journal(folder.restoreJournal());
    // A dangling journal link counts too, since settle() removes it.
    return journal.exists() || journal.isSymLink() || Leftovers::any(folder);
}

QStringList RegisterStart::setAsideRegisters(const DataFolder& folder) {
    const QDir dir(folder.dir());
    // Hidden is needed for names starting with a dot; the results are names relative to the
    // folder, sorted by name.
    QStringList found = dir.entryList(
        {QStringLiteral("Tidewell.brc*_mdb"), QStringLiteral("Tidewell.prerestore*_mdb"),
         QStringLiteral("Tidewell.preupgrade*_mdb"), QStringLiteral("Tidewell.restore-journal")},
        QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& staging :
         dir.entryList({QStringLiteral(".restore-*")}, QDir::Dirs | QDir::Hidden, QDir::Name)) {
        const QString staged = staging + QStringLiteral("/Tidewell.mdb");
        // A restore's private folder counts only when it holds the register file, e.g.
        // ".restore-a1b2/Tidewell.mdb".
        if (QFileInfo(dir.filePath(staged)).isFile())
            found << staged;
    }
    return found;
}

QString RegisterStart::setAsideMessage(const StartFault& fault) {
    return QStringLiteral("The register %1 is missing, but the folder holds %2. No new register "
                          "was made: rename the register you want to keep to Tidewell.mdb, or "
                          "restore a backup.")
        .arg(QDir::toNativeSeparators(fault.path), fault.detail);
}

std::unique_ptr<Database> RegisterStart::open(const DataFolder& folder) {
    // The order matters: a register file is opened as it is; with none, the safety copy and then
    // set-aside registers are tested before a new one is created, so a lost register is never
    // quietly replaced by an empty one.
    checkNothingInTheWay(folder);
    if (QFileInfo(folder.database()).isFile())
        return Database::openExisting(folder.database());
    // A safety copy without its register means the register went missing; only a folder
    // with neither, and with no register set aside, is a new installation.
    if (QFileInfo(folder.safetyCopy()).isFile())
        throw StartFaultError({Kind::Missing, folder.database(), {}});
    const QStringList aside = setAsideRegisters(folder);
    if (!aside.isEmpty())
        throw StartFaultError({Kind::SetAside, folder.database(), aside.join(QLatin1String(", "))});
    return Database::createNew(folder.database());
}

void RegisterStart::check(Database& db, const DataFolder& folder) {
    const QString found = damage(db);
    if (!found.isEmpty())
        throw StartFaultError({Kind::Damaged, folder.database(), found});
}

QString RegisterStart::damage(Database& db) {
    const QStringList found = RegisterCheck::integrity(db, RegisterCheck::Depth::Quick);
    // Any answer other than the single "ok" is damage; only the first three findings are kept for
    // the message.
    if (found != QStringList{QStringLiteral("ok")})
        return found.mid(0, 3).join(QLatin1String("; "));
    QStringList missing;
    for (const QString& table : missingTables(db))
        missing << QStringLiteral("table %1 is missing").arg(table);
    return missing.join(QLatin1String("; "));
}

QStringList RegisterStart::missingTables(Database& db) {
    // The tables each step makes. A register that has been through a step, or through any
    // step after it, must have them: the upgrade would otherwise make an empty table in place
    // of a lost one, and an empty user list would even let anyone in with every right.
    static const std::map<QString, QStringList> madeBy = {
        {QStringLiteral("CreateUserTables"),
         {QStringLiteral("UserAdm"), QStringLiteral("UserRights")}},
        {QStringLiteral("CreateSpareConsumeLog"), {QStringLiteral("SpareConsumeLogg")}},
        {QStringLiteral("CreateCodeLists"),
         {QStringLiteral("Departments"), QStringLiteral("JobTypes"),
          QStringLiteral("SparesCategory")}},
        {QStringLiteral("CreateJobSpareConsume"), {QStringLiteral("JobSpareConsume")}}};
    // Tables that no upgrade step creates have been in every register since the first release.
    QStringList required;
    for (const TableDef& table : Schema::tables()) {
        const QString name = QLatin1String(table.name);
        if (!UpgradeSteps::createdTables().contains(name))
            required << name;
    }
    const std::vector<UpgradeStep>& steps = UpgradeSteps::all();
    std::size_t through = 0; // the steps up to the last one that ran
    // through ends just after the last step that is not needed: with steps A, B, C where only B is
    // still needed, through is 3 and the tables of A, B and C are all required.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].needed(db))
            through = i + 1;
    }
    for (std::size_t i = 0; i < through; ++i) {
        // Steps absent from madeBy add no table to check.
        const auto made = madeBy.find(QLatin1String(steps[i].name));
        if (made != madeBy.end())
            required += made->second;
    }
    QStringList missing;
    for (const QString& table : required) {
        if (!db.hasTable(table))
            missing << table;
    }
    return missing;
}

StartFault RegisterStart::classify(const DbError& error, const DataFolder& folder) {
    const QString text = error.driverText();
    if (error.code() == 0) {
        // One of our own file operations: the system's errno tells.
        if (const auto kind = kindOfSystemError(error.osError()))
            return {*kind, folder.dir(), text};
        // An errno that is no disk-full or permission error is reported against the register.
        return {Kind::Other, folder.database(), text};
    }
    switch (error.code()) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return {Kind::Damaged, folder.database(), text};
    case SQLITE_FULL:
        return {Kind::DiskFull, folder.dir(), text};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {Kind::Locked, folder.database(), text};
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return {Kind::NotWritable, folder.dir(), text};
    case SQLITE_CANTOPEN:
    // E.g. a probe failing with EROFS gives NotWritable with the folder's path; a probe that
    // succeeds (0) leaves the engine's text as Other.
    case SQLITE_IOERR: {
        // The engine does not say which file or why; a file made in the folder does.
        const int probe = probeFolder(folder.dir());
        if (const auto kind = kindOfSystemError(probe))
            return folderFault(*kind, folder, probe);
        return {Kind::Other, folder.database(), text};
    }
    default:
        return {Kind::Other, folder.database(), text};
    }
}

StartFault RegisterStart::classify(const std::exception& error, const DataFolder& folder) {
    // A fault found by a start step is passed on unchanged.
    if (const auto* fault = dynamic_cast<const StartFaultError*>(&error))
        return fault->fault();
    if (const auto* db = dynamic_cast<const DbError*>(&error))
        return classify(*db, folder);
    // Any other exception keeps only its what() text, decoded in the local 8-bit encoding.
    return {Kind::Other, folder.database(), QString::fromLocal8Bit(error.what())};
}

} // namespace tidewell
