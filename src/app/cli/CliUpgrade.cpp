// tidewell-cli upgrade, and the upgrade every verb that opens a register runs first
#include "Cli.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/FileOps.h"
#include "core/db/InstanceLock.h"
#include "core/db/RegisterStart.h"
#include "core/db/SafetyCopy.h"
#include "core/db/TUpdateDBForm.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tidewell {

namespace {

/// What the upgrade reports is in its result, which goes to the JSON or to stderr.
UpgradeResult upgradeRegister(Database& db) {
    TUpdateDBForm upgrade;
    upgrade.SetTables(db);
    return upgrade.Run();
}

const char* const kCopyNotRefreshed =
    "the safety copy Tidewell._mdb could not be taken anew and may still hold the passwords the "
    "upgrade has hashed";

} // namespace

std::unique_ptr<Database> Cli::openIfCurrent(Use use) {
    const DataFolder folder(dataDir_);
    // The schema tells whether the upgrade has work to do. A current register is not written
    // and needs no lock: a reader works beside the program and on read-only media.
    auto db = Database::openReadOnly(folder.database());
    if (TUpdateDBForm::needed(*db))
        return nullptr;
    if (use == Use::Write)
        db = Database::openExisting(folder.database());
    // As at the program's start: the login follows the upgrade, which has nothing to do here.
    admit(*db);
    return db;
}

std::unique_ptr<Database> Cli::openRegister(Use use) {
    const DataFolder folder(dataDir_);
    if (auto current = openIfCurrent(use))
        return current;
    // An upgrade never runs under the window of a running program.
    InstanceLock lock(folder.lockFile());
    try {
        RegisterStart::lock(lock, folder);
    } catch (const StartFaultError& e) {
        fault(e.fault());
        return nullptr;
    }
    return openUpgraded();
}

std::unique_ptr<Database> Cli::openUpgraded() {
    const DataFolder folder(dataDir_);
    auto db = Database::openExisting(folder.database());
    const UpgradeResult result = upgradeRegister(*db);
    // As at the program's start: the verb goes on even when a step failed.
    for (const QString& error : result.errors)
        err_ << "tidewell-cli: upgrade: " << error << "\n";
    // With the disk full the verb cannot do its work either.
    if (result.diskFull)
        throw DbError(FileOps::diskFullText(folder.dir()), {});
    if (!SafetyCopy::refreshAfterUpgrade(*db, folder, result))
        err_ << "tidewell-cli: upgrade: " << kCopyNotRefreshed << "\n";
    err_.flush();
    // As at the program's start: the upgrade, then the login.
    admit(*db);
    return db;
}

int Cli::upgrade(const QStringList& args) {
    if (!args.isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(args.first()));
    const DataFolder folder(dataDir_);
    // Nothing is made in a folder that holds no register, not even the lock.
    if (!QFileInfo(folder.database()).isFile())
        return fail(QStringLiteral("The database file %1 does not exist").arg(folder.database()));
    InstanceLock lock(folder.lockFile());
    try {
        RegisterStart::lock(lock, folder);
    } catch (const StartFaultError& e) {
        return fault(e.fault());
    }
    auto db = Database::openExisting(folder.database());
    // Asked for by name, the upgrade waits for the login where the register has users to log
    // in as; a register older than its users gets its first one from the upgrade.
    if (db->hasTable(QStringLiteral("UserAdm")))
        admit(*db);
    const UpgradeResult result = upgradeRegister(*db);
    if (result.diskFull)
        return fail(FileOps::diskFullText(folder.dir()));
    admit(*db);
    const bool copyRefreshed = SafetyCopy::refreshAfterUpgrade(*db, folder, result);
    out_ << QJsonDocument(
                QJsonObject{{QStringLiteral("steps"), QJsonArray::fromStringList(result.steps)},
                            {QStringLiteral("errors"), QJsonArray::fromStringList(result.errors)},
                            {QStringLiteral("failed"), QJsonArray::fromStringList(result.failed)}})
                .toJson(QJsonDocument::Indented);
    if (!copyRefreshed) {
        out_.flush();
        return fail(QLatin1String(kCopyNotRefreshed));
    }
    return result.errors.isEmpty() ? kOk : kError;
}

} // namespace tidewell
