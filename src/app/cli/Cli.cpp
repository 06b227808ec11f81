#include "Cli.h"

#include "CliOptions.h"
#include "core/common/Clock.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/InstanceLock.h"
#include "core/db/MetaStore.h"
#include "core/db/RegisterCheck.h"
#include "core/db/RegisterStart.h"
#include "core/db/Schema.h"
#include "core/db/SearchIndex.h"
#include "core/demo/DemoVessel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace tidewell {

namespace {

const char* const kUsageText =
    "usage: tidewell-cli [--data-dir DIR] [--today YYYY-MM-DD] COMMAND [OPTIONS]\n"
    "commands:\n"
    "  init [--vessel NAME] [--imo TEXT] [--demo]   create a new register\n"
    "  info                                       vessel identity and row counts (JSON)\n"
    "  check                                      integrity and schema check (JSON)\n"
    "  archive create [--max-size BYTES] [--level fastest|none|default|max] [--title TEXT]\n"
    "                 [--file-list] ARCHIVE FILE...\n"
    "  archive list ARCHIVE\n"
    "  expired [--date YYYY-MM-DD] [--hours N] [--type NAME] [--department NAME] [--from N --to "
    "N]\n"
    "  tasklist [--type NAME] [--department NAME] [--from N --to N]\n"
    "  upgrade                                    bring the register to the current schema\n"
    "  archive extract ARCHIVE --to DIR [--mode all|no-overwrite|newer|existing|existing-newer]\n"
    "                 [--full-path]\n"
    "  users list\n"
    "  users add --user NAME --real-name TEXT --initials TEXT --password-stdin [--rights 1,2,...]\n"
    "  users passwd NAME --password-stdin\n"
    "  users delete NAME\n"
    "  duplicate SOURCE --to NEW --name NAME [--specs] [--jobs] [--spares] [--only SUB,...]\n"
    "  duplicate SOURCE --suggest\n"
    "  classification list [--file PATH]\n"
    "  classification import NUMBER... [--file PATH]\n"
    "  report NAME --pdf FILE [OPTIONS]              write a report as PDF; NAME and OPTIONS:\n"
    "    joborders [--date YYYY-MM-DD] [--hours N] [--type NAME] [--department NAME]\n"
    "              [--from N --to N]\n"
    "    components | certificates | rh-mainlist | suppliers\n"
    "    spares [--department NAME] [--category NAME] [--critical yes|no]\n"
    "    spares-cost [--from-date YYYY-MM-DD] [--to-date YYYY-MM-DD] [--supplier NAME]\n"
    "                [--category NAME] [--department NAME]\n"
    "    completed-jobs [--from N --to N] [--from-date YYYY-MM-DD] [--to-date YYYY-MM-DD]\n"
    "  backup --to DIR                            dated backup archive of the register (JSON)\n"
    "  restore ARCHIVE                            verified restore of a backup archive (JSON)\n"
    "  send --host HOST[:PORT] --password-stdin [--passive] [--tls] [--ca-file FILE]\n"
    "                                             send the register to the office by FTP\n";

} // namespace

int Cli::usage(const QString& problem) {
    if (!problem.isEmpty())
        err_ << "tidewell-cli: " << problem << "\n";
    err_ << kUsageText;
    err_.flush();
    return kUsage;
}

int Cli::run(const QStringList& arguments, const QString& programDir) {
    CliOptions global(arguments);
    QString dataDir;
    QString todayText;
    QString problem;
    if (!global.takeValue(QStringLiteral("--data-dir"), dataDir, problem) ||
        !global.takeValue(QStringLiteral("--today"), todayText, problem))
        return usage(problem);
    if (!todayText.isEmpty()) {
        today_ = QDate::fromString(todayText, Qt::ISODate);
        todayGiven_ = true;
        if (!today_.isValid())
            return usage(QStringLiteral("--today wants a date as YYYY-MM-DD"));
    } else {
        today_ = SystemClock().today();
    }
    QStringList rest = global.remaining();
    if (rest.isEmpty())
        return usage({});
    const QString verb = rest.takeFirst();
    dataDir_ = DataFolder::resolve(dataDir, programDir);
    programDir_ = programDir;

    try {
        if (verb == QLatin1String("init"))
            return init(rest);
        if (verb == QLatin1String("info"))
            return info(rest);
        if (verb == QLatin1String("check"))
            return check(rest);
        if (verb == QLatin1String("archive"))
            return archiveCommand(rest);
        if (verb == QLatin1String("expired"))
            return expired(rest);
        if (verb == QLatin1String("tasklist"))
            return tasklist(rest);
        if (verb == QLatin1String("users"))
            return users(rest);
        if (verb == QLatin1String("duplicate"))
            return duplicate(rest);
        if (verb == QLatin1String("classification"))
            return classification(rest);
        if (verb == QLatin1String("upgrade"))
            return upgrade(rest);
        if (verb == QLatin1String("report"))
            return report(rest);
        if (verb == QLatin1String("backup"))
            return backup(rest);
        if (verb == QLatin1String("restore"))
            return restore(rest);
        if (verb == QLatin1String("send"))
            return send(rest);
    } catch (const DbError& e) {
        err_ << "tidewell-cli: " << e.driverText() << "\n";
        err_.flush();
        return kError;
    }
    return usage(QStringLiteral("unknown command '%1'").arg(verb));
}

int Cli::init(const QStringList& args) {
    CliOptions opts(args);
    QString vessel;
    QString imo;
    QString problem;
    if (!opts.takeValue(QStringLiteral("--vessel"), vessel, problem, CliOptions::Empty::Allowed) ||
        !opts.takeValue(QStringLiteral("--imo"), imo, problem, CliOptions::Empty::Allowed))
        return usage(problem);
    const bool demo = opts.takeFlag(QStringLiteral("--demo"));
    if (!opts.remaining().isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(opts.remaining().first()));

    const DataFolder folder(dataDir_);
    InstanceLock lock(folder.lockFile());
    try {
        RegisterStart::lock(lock, folder);
    } catch (const StartFaultError& e) {
        return fault(e.fault());
    }
    if (QFileInfo::exists(folder.database())) {
        err_ << "tidewell-cli: a register already exists in " << dataDir_
             << "; it is left as it is\n";
        return kError;
    }
    try {
        // Everything goes in before the register is renamed into place: an init that fails
        // leaves no register behind, and can simply be run again.
        Database::createNew(folder.database(), [&](Database& db) {
            if (demo)
                DemoVessel::fill(db, today_);
            MetaStore meta(db);
            VesselIdentity identity = meta.vesselIdentity();
            if (!vessel.isEmpty())
                identity.name = vessel;
            if (!imo.isEmpty())
                identity.imoNumber = imo;
            meta.saveVesselIdentity(identity);
        });
    } catch (const DbError& e) {
        return fault(RegisterStart::classify(e, folder));
    }
    out_ << "Created " << folder.database() << "\n";
    return kOk;
}

int Cli::fault(const StartFault& fault) {
    using Kind = StartFault::Kind;
    err_ << "tidewell-cli: ";
    switch (fault.kind) {
    case Kind::Running:
        err_ << "Tidewell is already running on " << fault.path;
        if (!fault.detail.isEmpty())
            err_ << " (" << fault.detail << ")";
        break;
    case Kind::NotWritable:
        err_ << "the folder " << fault.path << " cannot be written";
        if (!fault.detail.isEmpty())
            err_ << " (" << fault.detail << ")";
        break;
    case Kind::DiskFull:
        err_ << "the disk that holds " << fault.path << " is full; nothing was created";
        break;
    default:
        err_ << fault.path << ": " << fault.detail;
        break;
    }
    err_ << "\n";
    err_.flush();
    return kError;
}

int Cli::info(const QStringList& args) {
    if (!args.isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(args.first()));
    const DataFolder folder(dataDir_);
    auto db = Database::openReadOnly(folder.database());
    const VesselIdentity identity = MetaStore(*db).vesselIdentity();
    QJsonObject tables;
    for (const QString& table : db->tableNames()) {
        if (Schema::isSearchObject(table))
            continue;
        // A table name from the file's own catalogue, quoted as an identifier.
        QString quoted = table;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        tables.insert(
            table,
            db->scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(quoted)).toLongLong());
    }
    QJsonObject result{{QStringLiteral("dataDir"), dataDir_},
                       {QStringLiteral("vesselName"), identity.name},
                       {QStringLiteral("imoNumber"), identity.imoNumber},
                       {QStringLiteral("tables"), tables}};
    out_ << QJsonDocument(result).toJson(QJsonDocument::Indented);
    return kOk;
}

int Cli::check(const QStringList& args) {
    if (!args.isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(args.first()));
    const DataFolder folder(dataDir_);
    auto db = Database::openReadOnly(folder.database());
    const RegisterCheckReport report = RegisterCheck::run(*db);
    // The search index is derived data the program builds anew when it must: its state is told
    // apart, and never makes the register fail the check.
    const SearchIndex::Report index = SearchIndex::inspect(*db);
    QJsonObject searchIndex{{QStringLiteral("state"), SearchIndex::stateName(index.state)},
                            {QStringLiteral("rows"), index.rows}};
    if (!index.detail.isEmpty())
        searchIndex.insert(QStringLiteral("detail"), index.detail);
    QJsonObject result{
        {QStringLiteral("integrity"), QJsonArray::fromStringList(report.integrity)},
        {QStringLiteral("schemaDifferences"), QJsonArray::fromStringList(report.schemaDifferences)},
        {QStringLiteral("searchIndex"), searchIndex},
        {QStringLiteral("ok"), report.ok()}};
    out_ << QJsonDocument(result).toJson(QJsonDocument::Indented);
    if (report.ok())
        return kOk;
    out_.flush();
    err_ << "tidewell-cli: the register failed the check\n";
    return kError;
}

int Cli::fail(const QString& message) {
    err_ << "tidewell-cli: " << message << "\n";
    err_.flush();
    return kError;
}

std::unique_ptr<Database> Cli::openForChange(std::unique_ptr<InstanceLock>& lock) {
    const DataFolder folder(dataDir_);
    // A change never happens under the window of a running program.
    lock = std::make_unique<InstanceLock>(folder.lockFile());
    try {
        RegisterStart::lock(*lock, folder);
    } catch (const StartFaultError& e) {
        fault(e.fault());
        return nullptr;
    }
    return openRegister();
}

} // namespace tidewell
