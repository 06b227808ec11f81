/*
 * Runs the maintenance register from the command line. run splits the leading program options from
 * the command, sets today, the login user and the data folder, and first tidies what killed runs
 * left (for every command but archive). It then hands the remaining arguments to one handler per
 * command verb. Handlers share that state through members and return kOk, kError or kUsage. A
 * DbError thrown by any handler becomes one error line, naming the disk when it is full. A Refused
 * yields kError without further output from run.
 */
#include "Cli.h"

#include "CliOptions.h"
#include "core/common/Clock.h"
#include "core/common/Version.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/FileOps.h"
#include "core/db/InstanceLock.h"
#include "core/db/MetaStore.h"
#include "core/db/RegisterCheck.h"
#include "core/db/RegisterStart.h"
#include "core/db/SearchIndex.h"
#include "core/demo/DemoVessel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace tidewell {

namespace {

// The one description of the command line: --help prints it, a usage error repeats it, and
// the build turns it into the manual page tidewell-cli(1). Its shape is what that conversion
// reads: a heading ends in a colon at the start of a line, an entry starts two spaces in, and
// an entry's description is indented six.
const char* const kUsageText =
    "usage: tidewell-cli [--data-dir DIR] [--today YYYY-MM-DD] [--user NAME] [--login-stdin]\n"
    "                    COMMAND [OPTIONS]\n"
    "       tidewell-cli --help | --version\n"
    "\n"
    "Runs the Tidewell planned-maintenance register without a window, for automation on board\n"
    "and ashore: the same operations as the program, with results as JSON on standard output\n"
    "(dates as YYYY-MM-DD) and errors on standard error. A command that changes the register,\n"
    "or must first bring an older register to the current schema, refuses to run while the\n"
    "program works on the same folder; a command that only reads a current register runs\n"
    "beside it, also on read-only media.\n"
    "\n"
    "A command that reads or changes the register logs in as the program does at its start.\n"
    "Where the register asks for a login (two or more users, or a password set), it runs only\n"
    "for the user named by --user whose password --login-stdin gives, and only with the right\n"
    "that the same command needs in the program, named with the command below; the others\n"
    "need the login alone. A wrong login is refused with the login's own message. init, info,\n"
    "check, archive and classification list need no login, and a register whose only user is\n"
    "Admin without a password needs none either. The options below come before the command.\n"
    "\n"
    "Options:\n"
    "  --data-dir DIR\n"
    "      The folder of the register Tidewell.mdb. Without it: $TIDEWELL_DATA_DIR, else the\n"
    "      program's own folder when it holds a register, else the user's application data\n"
    "      folder.\n"
    "  --today YYYY-MM-DD\n"
    "      The date taken as today: due states, report dates, backup names.\n"
    "  --user NAME\n"
    "      The user who logs in; Admin unless given.\n"
    "  --login-stdin\n"
    "      Read the user's password as the first line of standard input. send, users add and\n"
    "      users passwd then read their own password from the next line.\n"
    "  --help\n"
    "      Print this text.\n"
    "  --version\n"
    "      Print the version.\n"
    "\n"
    "Register:\n"
    "  init [--vessel NAME] [--imo TEXT] [--demo]\n"
    "      Create a new register; --demo fills it with the demonstration vessel.\n"
    "  info\n"
    "      Vessel identity and the number of rows of every table; only reads.\n"
    "  check\n"
    "      Integrity and schema check of the register, and the state of its search index\n"
    "      beside it; only reads.\n"
    "  upgrade\n"
    "      Bring a register of an earlier release to the current schema. The register as it\n"
    "      was before the upgrade is kept as Tidewell.preupgrade_mdb (a later upgrade keeps\n"
    "      its own as Tidewell.preupgrade2_mdb, ...); an upgrade that hashes plain passwords\n"
    "      takes the safety copy anew.\n"
    "\n"
    "Jobs:\n"
    "  expired [--date YYYY-MM-DD] [--hours N] [--type NAME] [--department NAME] [--from N --to "
    "N]\n"
    "      The jobs expired now, or by the date or running hours given.\n"
    "  tasklist [--type NAME] [--department NAME] [--from N --to N]\n"
    "      The jobs expired now, due in the next 30 and in 31 to 60 days, and completed in the\n"
    "      last 30 days.\n"
    "\n"
    "Components:\n"
    "  duplicate SOURCE --to NEW --name NAME [--specs] [--jobs] [--spares] [--only SUB,...]\n"
    "      Copy a main component with its sub components to a new main number. Right 1, Add,\n"
    "      edit and delete component.\n"
    "  duplicate SOURCE --suggest\n"
    "      The first free main number above SOURCE. Right 1.\n"
    "  classification list [--file PATH]\n"
    "      The components of the classification file c.dat; no login.\n"
    "  classification import NUMBER... [--file PATH]\n"
    "      Import components of the classification file (a sub component brings its main).\n"
    "      Right 1.\n"
    "\n"
    "Users (each with right 11, Change user rights):\n"
    "  users list\n"
    "      Users with their rights.\n"
    "  users add --user NAME --real-name TEXT --initials TEXT --password-stdin [--rights 1,2,...]\n"
    "      Add a user; all thirteen rights unless --rights names some. Admin must have a\n"
    "      password first.\n"
    "  users passwd NAME --password-stdin\n"
    "      Set a password, read as one line from standard input; an empty line removes the\n"
    "      password of Admin while it is the only user.\n"
    "  users delete NAME\n"
    "      Delete a user (never Admin).\n"
    "\n"
    "Reports:\n"
    "  report joborders --pdf FILE [--date YYYY-MM-DD] [--hours N] [--type NAME]\n"
    "         [--department NAME] [--from N --to N]\n"
    "      Job orders of the jobs expired now, or by the date or running hours given.\n"
    "  report components|certificates|rh-mainlist|suppliers --pdf FILE\n"
    "      The component list, the certificates, the running hour main list, the suppliers.\n"
    "  report spares --pdf FILE [--department NAME] [--category NAME] [--critical yes|no]\n"
    "      Spare parts with their stock.\n"
    "  report spares-cost --pdf FILE [--from-date YYYY-MM-DD] [--to-date YYYY-MM-DD]\n"
    "         [--supplier NAME] [--category NAME] [--department NAME]\n"
    "      The cost of the spare parts used (the last 365 days unless dates are given).\n"
    "  report completed-jobs --pdf FILE [--from N --to N] [--from-date YYYY-MM-DD]\n"
    "         [--to-date YYYY-MM-DD]\n"
    "      Jobs signed out (the last 240 days unless dates are given).\n"
    "\n"
    "Backup and transfer:\n"
    "  backup --to DIR\n"
    "      A dated backup archive of the register in DIR, named after the vessel without the\n"
    "      characters a file name cannot hold. Right 8, Create backup.\n"
    "  restore ARCHIVE\n"
    "      Put a backup archive's register in place: only the register is unpacked, checked\n"
    "      and brought up to date before the live one is set aside as\n"
    "      Tidewell.prerestore_mdb (then Tidewell.prerestore2_mdb, ...). Right 13, Restore\n"
    "      backup, in the register replaced.\n"
    "  send --host HOST[:PORT] --password-stdin [--passive] [--tls] [--ca-file FILE]\n"
    "      Send a packed copy of the register to the office by FTP (explicit TLS with --tls,\n"
    "      always in passive mode). The office's Tidewell.bak is replaced only by a complete\n"
    "      upload. Right 9, Send data to server.\n"
    "  archive create [--max-size BYTES] [--level fastest|none|default|max] [--title TEXT]\n"
    "         [--file-list] ARCHIVE FILE...\n"
    "      Pack files into an archive, in volumes of at most BYTES. An archive is never written\n"
    "      through a symbolic link, nor into a device, a pipe or a folder.\n"
    "  archive list ARCHIVE\n"
    "      The files of an archive.\n"
    "  archive extract ARCHIVE --to DIR [--mode all|no-overwrite|newer|existing|existing-newer]\n"
    "         [--full-path]\n"
    "      Unpack an archive into DIR. No file is written through a symbolic link, and\n"
    "      --full-path never enters a folder that is one.\n"
    "\n"
    "Environment:\n"
    "  TIDEWELL_DATA_DIR\n"
    "      The folder of the register when --data-dir is not given.\n"
    "  TIDEWELL_BUSY_TIMEOUT_MS\n"
    "      How long to wait for another program's lock on the register (10000).\n"
    "\n"
    "Files:\n"
    "  Tidewell.mdb, Tidewell._mdb\n"
    "      The register and its safety copy, in the data folder.\n"
    "  Tidewell.restore-journal\n"
    "      A restore's swap while it lasts; every command but archive first finishes or undoes\n"
    "      a restore that was interrupted, and removes what killed runs left.\n"
    "  c.dat\n"
    "      The classification file: beside the program, else in share/tidewell of its\n"
    "      installation (/usr/share/tidewell), else in the data folder.\n"
    "\n"
    "Exit status:\n"
    "  0\n"
    "      Success.\n"
    "  1\n"
    "      An error or a refusal, told on standard error.\n"
    "  2\n"
    "      A usage error.\n";

} // namespace

// An empty problem prints the text alone; a usage error is told first, then the full text, all on
// standard error.
int Cli::usage(const QString& problem) {
    if (!problem.isEmpty())
        err_ << "tidewell-cli: " << problem << "\n";
    err_ << kUsageText;
    err_.flush();
    return kUsage;
}

// Sets the application name before anything resolves a folder, drops the program name from the
// arguments, and flushes both streams before returning the exit code.
int Cli::runApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Tidewell"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    Cli cli(out, err);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int rc = cli.run(args, QCoreApplication::applicationDirPath());
    out.flush();
    err.flush();
    return rc;
}

// Walks the leading program options and returns where the command starts. A value option written
// apart takes two places, "--data-dir=X" and --login-stdin take one, and anything else stops the
// walk. For ["--data-dir", "/d", "--user=Bo", "users", "add", "--user", "X"] it returns 3. A
// trailing "--today" without a value moves i past the end, so the result is clamped to the list's
// size.
qsizetype Cli::commandIndex(const QStringList& arguments) {
    static const QStringList withValue = {QStringLiteral("--data-dir"), QStringLiteral("--today"),
                                          QStringLiteral("--user")};
    qsizetype i = 0;
    while (i < arguments.size()) {
        const QString& argument = arguments[i];
        if (withValue.contains(argument)) {
            i += 2;
            continue;
        }
        const bool joined = std::any_of(withValue.begin(), withValue.end(), [&](const QString& n) {
            return argument.startsWith(n + QLatin1Char('='));
        });
        if (!joined && argument != QLatin1String("--login-stdin"))
            break;
        ++i;
    }
    return std::min(i, arguments.size());
}

int Cli::run(const QStringList& arguments, const QString& programDir) {
    arguments_ = arguments;
    // The program's own options come before the command, so that a command's option of the
    // same name (users add --user) stays the command's.
    const qsizetype commandAt = commandIndex(arguments);
    // Only the prefix is parsed here, so the command's own options never reach these checks.
    CliOptions global(arguments.mid(0, commandAt));
    QString dataDir;
    QString todayText;
    QString user;
    QString problem;
    // The first option that fails stops the chain, and its problem is printed with the usage.
    if (!global.takeValue(QStringLiteral("--data-dir"), dataDir, problem) ||
        !global.takeValue(QStringLiteral("--today"), todayText, problem) ||
        !global.takeValue(QStringLiteral("--user"), user, problem))
        return usage(problem);
    loginStdin_ = global.takeFlag(QStringLiteral("--login-stdin"));
    // The prefix holds only these four options, so anything left after each is taken once is a
    // second occurrence.
    if (!global.remaining().isEmpty())
        return usage(QStringLiteral("'%1' is given twice").arg(global.remaining().first()));
    // A null user means --user was not given, and loginUser_ keeps its default.
    if (!user.isNull())
        loginUser_ = user;
    // todayGiven_ records that the date came from the command line and not from the system clock.
    if (!todayText.isEmpty()) {
        today_ = CliOptions::isoDate(todayText);
        todayGiven_ = true;
        if (!today_.isValid())
            return usage(QStringLiteral("--today wants a date as YYYY-MM-DD"));
    } else {
        today_ = SystemClock().today();
    }
    QStringList rest = arguments.mid(commandAt);
    // No command at all prints the usage without a problem line.
    if (rest.isEmpty())
        return usage({});
    const QString verb = rest.takeFirst();
    // Help and version are answered before the data folder is resolved, so they never touch the
    // disk.
    if (verb == QLatin1String("--help") || verb == QLatin1String("-h")) {
        out_ << kUsageText;
        return kOk;
    }
    if (verb == QLatin1String("--version")) {
        out_ << "tidewell-cli " << kProgramFullVersion << "\n";
        return kOk;
    }
    dataDir_ = DataFolder::resolve(dataDir, programDir);
    programDir_ = programDir;
    // Set before dispatch, so every handler sees the right its verb needs.
    neededRight_ = rightFor(verb);

    try {
        // tidyFolder runs before the command is known to be valid, so an unknown verb still tidies
        // the folder before its usage error.
        if (verb != QLatin1String("archive"))
            tidyFolder();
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
        // The engine's words for a full disk ("disk I/O error", "database or disk is full")
        // do not say which disk.
        const StartFault fault = RegisterStart::classify(e, DataFolder(dataDir_));
        return fail(fault.kind == StartFault::Kind::DiskFull ? FileOps::diskFullText(fault.path)
                                                             : e.driverText());
    } catch (const Refused&) {
        return kError;
    }
    return usage(QStringLiteral("unknown command '%1'").arg(verb));
}

// Creates a register in the data folder, refusing when one exists or registers set aside remain.
// The lock is taken before the existence check, so the check runs while the folder is held.
int Cli::init(const QStringList& args) {
    CliOptions opts(args);
    QString vessel;
    QString imo;
    QString problem;
    // Empty names are accepted; an empty value leaves the identity's default in place, as the
    // checks below skip it.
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
    // Registers left aside in the folder block creation, and the names found are joined into the
    // fault's detail.
    const QStringList aside = RegisterStart::setAsideRegisters(folder);
    if (!aside.isEmpty())
        return fault({StartFault::Kind::SetAside, folder.database(), aside.join(", ")});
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

// Writes one error line for a start fault and always returns kError. Running and NotWritable
// append the detail in parentheses only when it is non-empty; DiskFull adds that nothing was
// changed; other kinds print the path and the detail.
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
        err_ << FileOps::diskFullText(fault.path) << "; nothing was changed";
        break;
    case Kind::SetAside:
        err_ << RegisterStart::setAsideMessage(fault);
        break;
    default:
        err_ << fault.path << ": " << fault.detail;
        break;
    }
    err_ << "\n";
    err_.flush();
    return kError;
}

// Opens the register read-only and takes no lock, so it runs beside the program and on read-only
// media. Every table's row count goes into the JSON "tables" object.
int Cli::info(const QStringList& args) {
    if (!args.isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(args.first()));
    const DataFolder folder(dataDir_);
    auto db = Database::openReadOnly(folder.database());
    const VesselIdentity identity = MetaStore(*db).vesselIdentity();
    QJsonObject tables;
    for (const auto& [table, rows] : RegisterCheck::rowCounts(*db))
        tables.insert(table, rows);
    QJsonObject result{{QStringLiteral("dataDir"), dataDir_},
                       {QStringLiteral("vesselName"), identity.name},
                       {QStringLiteral("imoNumber"), identity.imoNumber},
                       {QStringLiteral("currency"), MetaStore(*db).currency()},
                       {QStringLiteral("tables"), tables}};
    out_ << QJsonDocument(result).toJson(QJsonDocument::Indented);
    return kOk;
}

// The exit status follows report.ok() alone. The JSON is printed either way, and standard output
// is flushed before the failure line so the report comes first.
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

// Finishes or undoes an interrupted restore and clears what killed runs left, but only when
// RegisterStart::needsTidying finds something to do.
void Cli::tidyFolder() {
    const DataFolder folder(dataDir_);
    // Only a folder that holds what a killed run left is locked for it: a verb that reads a
    // register on a read-only medium never tries to write there.
    if (!RegisterStart::needsTidying(folder))
        return;
    InstanceLock lock(folder.lockFile());
    // When the lock is held elsewhere, nothing is tidied and nothing is said.
    if (!lock.acquire().acquired())
        return; // the program that holds the folder settles it
    const RegisterStart::Tidied tidied = RegisterStart::tidy(folder, started_);
    // A message is written only when the restore outcome produced one.
    const QString said = RestoreJournal::message(tidied.restore, folder);
    if (!said.isEmpty())
        err_ << "tidewell-cli: " << said << "\n";
    err_.flush();
}

// Writes one prefixed error line, flushes it, and returns kError.
int Cli::fail(const QString& message) {
    err_ << "tidewell-cli: " << message << "\n";
    err_.flush();
    return kError;
}

// The lock is handed back through the caller's pointer, so it stays held for as long as the caller
// keeps it, beyond this call. On a lock fault the message is already written and nullptr is
// returned.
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
    return openUpgraded();
}

} // namespace tidewell
