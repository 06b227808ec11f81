// tidewell-cli upgrade, and the upgrade every verb that opens a register runs first
#include "Cli.h"
#include "core/common/Prompter.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/TUpdateDBForm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tidewell {

namespace {

/// The command line shows no message boxes: what the upgrade reports is in its result, which
/// goes to the JSON or to stderr.
class SilentPrompter final : public Prompter {
public:
    Answer ask(const QString&, const QString&, Icon, Buttons buttons) override {
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
};

UpgradeResult upgradeRegister(Database& db) {
    SilentPrompter prompter;
    TUpdateDBForm upgrade(prompter);
    upgrade.SetTables(db);
    return upgrade.Run();
}

} // namespace

std::unique_ptr<Database> Cli::openRegister() {
    auto db = Database::openExisting(DataFolder(dataDir_).database());
    // As at the program's start: the verb goes on even when a step failed.
    for (const QString& error : upgradeRegister(*db).errors)
        err_ << "tidewell-cli: upgrade: " << error << "\n";
    err_.flush();
    // As at the program's start: the upgrade, then the login.
    admit(*db);
    return db;
}

int Cli::upgrade(const QStringList& args) {
    if (!args.isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(args.first()));
    auto db = Database::openExisting(DataFolder(dataDir_).database());
    // Asked for by name, the upgrade waits for the login where the register has users to log
    // in as; a register older than its users gets its first one from the upgrade.
    if (db->hasTable(QStringLiteral("UserAdm")))
        admit(*db);
    const UpgradeResult result = upgradeRegister(*db);
    admit(*db);
    out_ << QJsonDocument(
                QJsonObject{{QStringLiteral("steps"), QJsonArray::fromStringList(result.steps)},
                            {QStringLiteral("errors"), QJsonArray::fromStringList(result.errors)},
                            {QStringLiteral("failed"), QJsonArray::fromStringList(result.failed)}})
                .toJson(QJsonDocument::Indented);
    return result.errors.isEmpty() ? kOk : kError;
}

} // namespace tidewell
