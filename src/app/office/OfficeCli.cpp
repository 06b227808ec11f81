/*
 * Implements the tidewell-office command line. run answers --help and --version first, takes the
 * connection from --db or TIDEWELL_OFFICE_DB, checks the command name, opens a PgConnection and
 * dispatches to init, import, inbox or vessels. A PgError from any of them becomes an error
 * message. Import and inbox first require the exact schema version through schemaReady, unpack
 * packages in a temporary folder and print one compact JSON line per package. The inbox watch loop
 * shares the stopRequested flag with handlers for SIGTERM and SIGINT, and checks it both inside
 * each pass and while waiting.
 */
#include "OfficeCli.h"

#include "app/cli/CliOptions.h"
#include "core/common/Version.h"
#include "office/Inbox.h"
#include "office/OfficeSchema.h"
#include "office/PackageImport.h"
#include "office/PgConnection.h"
#include "office/PgError.h"
#include "office/VesselList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>

namespace tidewell::office {

namespace {

// The one description of the command line: --help prints it, a usage error repeats it.
const char* const kUsageText =
    "usage: tidewell-office [--db CONNECTION] COMMAND [OPTIONS]\n"
    "       tidewell-office --help | --version\n"
    "\n"
    "The fleet office: takes the packages the ships send into one PostgreSQL database. Results\n"
    "are JSON on standard output, errors go to standard error.\n"
    "\n"
    "Options:\n"
    "  --db CONNECTION\n"
    "      The office database as a libpq connection string, for example\n"
    "      \"host=/var/run/postgresql dbname=fleet user=office\". Without it:\n"
    "      $TIDEWELL_OFFICE_DB.\n"
    "  --help\n"
    "      Print this text.\n"
    "  --version\n"
    "      Print the version.\n"
    "\n"
    "Commands:\n"
    "  init\n"
    "      Create the office schema, or bring it up to date; running it again changes\n"
    "      nothing. Prints {\"schemaVersion\": N}.\n"
    "  import FILE...\n"
    "      Import packages: the send-data archive (Tidewell.bak, *_senddata_Tidewell.bak) or\n"
    "      a backup archive, each a snapshot of a vessel's whole register. Prints one JSON\n"
    "      object per file, one a line: file, vessel (imo, name), kind, result (imported,\n"
    "      duplicate, stale, rejected or failed), reason and the rows taken per table.\n"
    "  inbox DIR [--watch SECONDS]\n"
    "      Import what the ships uploaded into DIR/<vessel>/, then move each package to\n"
    "      DIR/<vessel>/processed/ or, with a .reason file beside it, DIR/<vessel>/rejected/.\n"
    "      A package still being written is left for the next pass. --watch passes again\n"
    "      every SECONDS until ended (SIGTERM or SIGINT end it after the package in hand).\n"
    "  vessels\n"
    "      The vessels held, with their last package and snapshot and the rows of each\n"
    "      table.\n"
    "\n"
    "Environment:\n"
    "  TIDEWELL_OFFICE_DB\n"
    "      The office database when --db is not given.\n"
    "  TMPDIR\n"
    "      Where a package's register is unpacked and checked before it is imported.\n"
    "\n"
    "Exit status:\n"
    "  0\n"
    "      Success.\n"
    "  1\n"
    "      An error, or a package that was rejected or failed.\n"
    "  2\n"
    "      A usage error.\n";

// Written by the signal handler and polled by the inbox loop; volatile sig_atomic_t is the type a
// handler may write.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag; the loop decides when to stop.
void requestStop(int) {
    stopRequested = 1;
}

// Empty text becomes JSON null, so an unknown imo, name or reason shows as null rather than "".
QJsonValue textOrNull(const QString& text) {
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

} // namespace

// Drops the program's own name from the arguments and flushes both streams before handing the exit
// code back.
int OfficeCli::runApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("tidewell-office"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    OfficeCli cli(out, err);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int rc = cli.run(args);
    out.flush();
    err.flush();
    return rc;
}

// With an empty problem only the usage text is printed. The result is kUsage, exit status 2 in the
// text above.
int OfficeCli::usage(const QString& problem) {
    if (!problem.isEmpty())
        err_ << "tidewell-office: " << problem << "\n";
    err_ << kUsageText;
    err_.flush();
    return kUsage;
}

int OfficeCli::fail(const QString& message) {
    err_ << "tidewell-office: " << message << "\n";
    err_.flush();
    return kError;
}

// --help and --version are looked for anywhere in the arguments, before anything else is checked.
// So "import --help" prints the help and needs no database.
int OfficeCli::run(const QStringList& arguments) {
    if (arguments.contains(QStringLiteral("--help"))) {
        out_ << kUsageText;
        return kOk;
    }
    if (arguments.contains(QStringLiteral("--version"))) {
        out_ << "tidewell-office " << kProgramFullVersion << "\n";
        return kOk;
    }
    CliOptions opts(arguments);
    QString connection;
    QString problem;
    // --db is looked for in both its separate and its "=" form before takeValue is asked for it.
    // Given either way, --db wins over the environment variable.
    if (arguments.contains(QStringLiteral("--db")) ||
        std::any_of(arguments.begin(), arguments.end(),
                    [](const QString& a) { return a.startsWith(QLatin1String("--db=")); })) {
        if (!opts.takeValue(QStringLiteral("--db"), connection, problem))
            return usage(problem);
    } else {
        connection = qEnvironmentVariable("TIDEWELL_OFFICE_DB");
    }
    QStringList rest = opts.remaining();
    if (rest.isEmpty())
        return usage(QStringLiteral("no command given"));
    const QString command = rest.takeFirst();
    static const QStringList kCommands = {QStringLiteral("init"), QStringLiteral("import"),
                                          QStringLiteral("inbox"), QStringLiteral("vessels")};
    // The command is checked before the connection, so an unknown command is a usage error even
    // without a database.
    if (!kCommands.contains(command))
        return usage(QStringLiteral("unknown command %1").arg(command));
    // A connection of only whitespace counts as none.
    if (connection.trimmed().isEmpty())
        return usage(QStringLiteral("no office database: give --db or set TIDEWELL_OFFICE_DB"));
    // The connection is made inside the try, so a PgError thrown while connecting ends the same
    // way as one from a command.
    try {
        PgConnection db(connection);
        if (command == QLatin1String("init"))
            return init(db, rest);
        if (command == QLatin1String("import"))
            return importFiles(db, rest);
        if (command == QLatin1String("inbox"))
            return inbox(db, rest);
        return vessels(db, rest);
    } catch (const PgError& e) {
        return fail(QStringLiteral("the office database: %1").arg(e.text()));
    }
}

// Equal versions pass. An older schema asks for init, and a newer one blames a newer program. Both
// of those print their error and return false.
bool OfficeCli::schemaReady(PgConnection& db) {
    const int have = OfficeSchema::current(db);
    if (have == OfficeSchema::latest())
        return true;
    if (have < OfficeSchema::latest())
        fail(QStringLiteral("the office database is not set up for this version (schema %1 of "
                            "%2): run tidewell-office init")
                 .arg(have)
                 .arg(OfficeSchema::latest()));
    else
        fail(QStringLiteral("the office database was set up by a newer tidewell-office (schema "
                            "%1; this one knows %2)")
                 .arg(have)
                 .arg(OfficeSchema::latest()));
    return false;
}

int OfficeCli::init(PgConnection& db, const QStringList& args) {
    if (!args.isEmpty())
        return usage(QStringLiteral("init takes no arguments"));
    // A newer schema is never migrated. schemaReady then prints the "newer" message and init ends
    // with kError.
    if (OfficeSchema::current(db) > OfficeSchema::latest())
        return schemaReady(db) ? kOk : kError;
    // migrate returns the version it reached, which is printed as {"schemaVersion": N}.
    const int version = OfficeSchema::migrate(db);
    out_ << QJsonDocument(QJsonObject{{QStringLiteral("schemaVersion"), version}}).toJson();
    return kOk;
}

// The unconverted entries appear only when there are any, and movedTo only when given. Each line
// is flushed so that a reader sees every package as it is handled.
void OfficeCli::print(const ImportResult& r, const QString& movedTo) {
    QJsonObject rows;
    for (const auto& [table, n] : r.rows)
        rows.insert(table, n);
    QJsonObject o{
        {QStringLiteral("file"), r.file},
        {QStringLiteral("vessel"), QJsonObject{{QStringLiteral("imo"), textOrNull(r.imo)},
                                               {QStringLiteral("name"), textOrNull(r.vesselName)}}},
        {QStringLiteral("kind"), r.kind},
        {QStringLiteral("result"), ImportResult::outcomeName(r.outcome)},
        {QStringLiteral("reason"), textOrNull(r.reason)},
        {QStringLiteral("rows"), rows},
    };
    if (r.unconvertedCount > 0) {
        o.insert(QStringLiteral("unconverted"), QJsonArray::fromStringList(r.unconverted));
        o.insert(QStringLiteral("unconvertedCount"), r.unconvertedCount);
    }
    if (!movedTo.isEmpty())
        o.insert(QStringLiteral("movedTo"), movedTo);
    out_ << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n";
    out_.flush();
}

int OfficeCli::importFiles(PgConnection& db, const QStringList& args) {
    if (args.isEmpty())
        return usage(QStringLiteral("import needs at least one FILE"));
    if (!schemaReady(db))
        return kError;
    // QTemporaryDir fills in the XXXXXX itself and, by default, removes the folder when work goes
    // out of scope.
    QTemporaryDir work(QDir(QDir::tempPath()).filePath(QStringLiteral("tidewell-office-XXXXXX")));
    if (!work.isValid())
        return fail(QStringLiteral("no temporary folder: %1").arg(work.errorString()));
    bool allTaken = true;
    for (const QString& file : args) {
        // Each file gets its own PackageImport over the shared work folder, along with its
        // modification time.
        const ImportResult r =
            PackageImport(db, work.path()).run(file, QFileInfo(file).lastModified());
        // Duplicate and stale still count as taken. Files giving imported and duplicate exit with
        // 0; one rejected file makes it 1, and the remaining files are still imported and printed.
        allTaken =
            allTaken && r.outcome != ImportOutcome::Rejected && r.outcome != ImportOutcome::Failed;
        print(r);
    }
    return allTaken ? kOk : kError;
}

int OfficeCli::inbox(PgConnection& db, const QStringList& args) {
    CliOptions opts(args);
    QString watchText;
    QString problem;
    int watch = 0;
    if (args.contains(QStringLiteral("--watch")) ||
        std::any_of(args.begin(), args.end(),
                    [](const QString& a) { return a.startsWith(QLatin1String("--watch=")); })) {
        if (!opts.takeValue(QStringLiteral("--watch"), watchText, problem))
            return usage(problem);
        bool ok = false;
        watch = watchText.toInt(&ok);
        // "0", "-5" and "abc" are turned down. Without --watch, watch stays 0 and there is a
        // single pass.
        if (!ok || watch <= 0)
            return usage(QStringLiteral("--watch needs a number of seconds above 0"));
    }
    if (opts.remaining().size() != 1)
        return usage(QStringLiteral("inbox needs one DIR"));
    const QString dir = opts.remaining().first();
    if (!QFileInfo(dir).isDir())
        return fail(QStringLiteral("%1 is no folder").arg(dir));
    if (!schemaReady(db))
        return kError;
    QTemporaryDir work(QDir(QDir::tempPath()).filePath(QStringLiteral("tidewell-office-XXXXXX")));
    if (!work.isValid())
        return fail(QStringLiteral("no temporary folder: %1").arg(work.errorString()));

    // Cleared before the handlers are installed, so a stop left over from an earlier run in this
    // process does not end this one.
    stopRequested = 0;
    std::signal(SIGTERM, &requestStop);
    std::signal(SIGINT, &requestStop);
    Inbox box(db, dir, work.path());
    bool allTaken = true;
    const auto report = [&](const Inbox::Handled& h) {
        allTaken = allTaken && h.result.outcome != ImportOutcome::Rejected &&
                   h.result.outcome != ImportOutcome::Failed;
        print(h.result, h.movedTo);
    };
    const auto stop = [] { return stopRequested != 0; };
    // A do-while loop always makes at least one pass. Without --watch, the exit status follows
    // allTaken.
    do {
        box.pass(QDateTime::currentDateTime(), report, stop);
        // Waits in 100 ms steps, watch * 10 of them: --watch 30 means up to 300 sleeps. The flag
        // is checked at each step, so a signal ends the wait within about 100 ms.
        for (int waited = 0; watch > 0 && !stop() && waited < watch * 10; ++waited)
            QThread::msleep(100);
    } while (watch > 0 && !stop());
    // A watch ends when it is told to; what it met on the way was reported line by line.
    return watch > 0 || allTaken ? kOk : kError;
}

int OfficeCli::vessels(PgConnection& db, const QStringList& args) {
    if (!args.isEmpty())
        return usage(QStringLiteral("vessels takes no arguments"));
    if (!schemaReady(db))
        return kError;
    // Prints the vessel list in QJsonDocument's default indented form.
    out_ << QJsonDocument(VesselList::list(db)).toJson();
    return kOk;
}

} // namespace tidewell::office
