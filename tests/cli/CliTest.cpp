/*
 * Runs the built tidewell-cli as a child process and checks its exit codes, its JSON on standard
 * output, its messages on standard error, and the files it leaves in temporary data folders. Exit
 * code 0 is success, 1 a refusal or failure, and 2 a usage error. Runs that need a broken
 * environment (a read-only folder, a full disk, a kill after some number of changes, an unreadable
 * file) go through runCliWithFault and the faultfs build instead of the plain one. Several tests
 * open the register directly through Database between runs, either to seed rows the command must
 * see or to check what the command left. main builds the Qt application object before handing
 * control to GoogleTest.
 */
#include "CliProcess.h"
#include "HistoricalRegister.h"
#include "RegisterBuilder.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/InstanceLock.h"
#include "core/db/SafetyCopy.h"
#include "core/db/Schema.h"
#include "core/db/SearchIndex.h"
#include "core/db/UpgradeSteps.h"
#include "core/users/PasswordHash.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidewell;

namespace {

using test::CliRun;

// Passes the arguments through unchanged; unlike CliTest::at, it adds no --data-dir, so the
// archive tests use it with full paths only.
CliRun cli(const QStringList& args, const QByteArray& input = {}) {
    return test::runCli(args, input);
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT here only returns from this helper, as GoogleTest's fatal assertions do in void
// functions, so the calling test carries on after the failure is recorded.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Every kind of character JSON escapes or carries: quotes, backslash, the short escapes, other
// control characters, text beyond ASCII and beyond the 16-bit plane.
const QString kDoneText =
    QStringLiteral("done \"as planned\"\n\tøl\\ \x01 \u2013 end\r\b\f\x1f\x7f ⚓ \U0001F6A2");

// Each test gets its own empty data folder. at() puts --data-dir before the given arguments but
// adds no --today, so tests that depend on the day pass it themselves, before the verb.
class CliTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QStringList at(QStringList args) const {
        return QStringList{QStringLiteral("--data-dir"), dir.path()} + args;
    }
};

// --help prints to standard output and exits 0 with nothing on standard error. An unknown verb
// exits 2, prints nothing on standard output, and writes the error line followed by the same help
// text on standard error.
TEST(CliUsageTest, HelpOnStandardOutputUsageErrorsOnStandardError) {
    // --help is asked for: the text goes to stdout with success. A usage error repeats the
    // same text on stderr, after the problem, with exit code 2.
    const CliRun help = cli({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("usage: tidewell-cli [--data-dir DIR]"));
    // Each verb must start a line of the help, indented by two spaces and followed by a space or a
    // newline, so a verb mentioned only inside another verb's description does not count.
    for (const char* verb :
         {"init", "info", "check", "upgrade", "expired", "tasklist", "duplicate", "classification",
          "users", "report", "backup", "restore", "send", "archive"})
        EXPECT_TRUE(QString::fromUtf8(help.out).contains(
            QRegularExpression(QStringLiteral("\n  %1[ \n]").arg(QLatin1String(verb)))))
            << verb;

    const CliRun wrong = cli({"frobnicate"});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_TRUE(wrong.out.isEmpty());
    // The whole of standard error is compared, so the help text after the error must match --help
    // byte for byte.
    EXPECT_EQ(wrong.err, "tidewell-cli: unknown command 'frobnicate'\n" + help.out);

    const CliRun version = cli({"--version"});
    EXPECT_EQ(version.code, 0);
    // TIDEWELL_VERSION is a string macro from the build, joined at compile time to the program
    // name and a newline.
    EXPECT_EQ(version.out, QByteArray("tidewell-cli " TIDEWELL_VERSION "\n"));
}

TEST_F(CliTest, InitDemoThenInfoAndCheck) {
    const CliRun init = cli(at({"--today", "2026-12-13", "init", "--demo"}));
    ASSERT_EQ(init.code, 0) << init.err.toStdString();

    const CliRun info = cli(at({"info"}));
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    const QJsonObject j = info.json();
    EXPECT_EQ(j.value("vesselName").toString(), QStringLiteral("MV Demo"));
    EXPECT_FALSE(j.value("imoNumber").toString().isEmpty());
    // The count of tables in info must equal the schema's declared tables, so the search index
    // table SQLite keeps in the same file must not be reported.
    const QJsonObject tables = j.value("tables").toObject();
    // The register's tables, not the search index SQLite keeps beside them.
    EXPECT_EQ(tables.size(), static_cast<qsizetype>(Schema::tables().size()));
    EXPECT_FALSE(tables.contains("HistorikkSearch_data"));
    // The lower bounds only check that the demo filled each table; the exact demo counts may
    // change without breaking the test.
    EXPECT_GE(tables.value("HovedComp").toInt(), 40);
    EXPECT_GE(tables.value("Jobber").toInt(), 150);
    EXPECT_GT(tables.value("Gangtimer").toInt(), 0);
    EXPECT_GT(tables.value("ResDeler").toInt(), 0);
    EXPECT_GT(tables.value("Leverandoer").toInt(), 0);
    EXPECT_GT(tables.value("Historikk").toInt(), 0);

    const CliRun check = cli(at({"check"}));
    EXPECT_EQ(check.code, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.json().value("ok").toBool());
}

// With --today 2026-12-13, today plus 30 days is 2027-01-12 and plus 60 days is 2027-02-11. The
// demo must put date jobs in each window: expired, within 30 days, and 31 to 60 days. ForfDato is
// compared as text, which orders ISO dates correctly.
TEST_F(CliTest, DemoVesselSpreadsJobsAroundToday) {
    ASSERT_EQ(cli(at({"--today", "2026-12-13", "init", "--demo"})).code, 0);
    auto db = Database::openExisting(QDir(dir.path()).filePath("Tidewell.mdb"));
    auto count = [&](const char* where) {
        return db
            ->scalar(QStringLiteral("SELECT count(*) FROM Jobber WHERE IsDeleted = 0 AND ") +
                     QLatin1String(where))
            .toInt();
    };
    EXPECT_GT(count("IsDateJob = 1 AND ForfDato <= '2026-12-13'"), 0) << "some expired";
    EXPECT_GT(count("IsDateJob = 1 AND ForfDato > '2026-12-13' AND ForfDato <= '2027-01-12'"), 0)
        << "due within 30 days";
    EXPECT_GT(count("IsDateJob = 1 AND ForfDato > '2027-01-12' AND ForfDato <= '2027-02-11'"), 0)
        << "due in 31-60 days";
    EXPECT_GT(count("IsDateJob = 0 AND HListGTID <> '0'"), 0) << "running-hour jobs on counters";
    EXPECT_GT(count("UNDERCOMPN = '112'"), 0) << "certificates";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT max(length(UnderKompNr) - "
                                        "length(replace(UnderKompNr, '.', ''))) FROM UnderComp"))
                  .toInt(),
              3);
    // Components whose number starts with 112 have jobs above but no running-hour counters.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Gangtimer WHERE CompNr LIKE '112%'"))
                  .toInt(),
              0);
    // Every sub component's parent exists.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM UnderComp u WHERE NOT EXISTS (SELECT "
                                        "1 FROM UnderComp p WHERE p.UnderKompNr = u.ParentNodeNr) "
                                        "AND NOT EXISTS (SELECT 1 FROM HovedComp h WHERE "
                                        "CAST(h.CompNr AS TEXT) = u.ParentNodeNr)"))
                  .toInt(),
              0);
}

// The apostrophe in the vessel name must be stored and read back unchanged. A second init, even
// with --demo, is refused with exit 1, and the register keeps its zero jobs.
TEST_F(CliTest, InitWithIdentityAndRefusalToOverwrite) {
    ASSERT_EQ(cli(at({"init", "--vessel", "MV O'Hara", "--imo", "1234567"})).code, 0);
    EXPECT_EQ(cli(at({"info"})).json().value("vesselName").toString(), QStringLiteral("MV O'Hara"));
    const CliRun again = cli(at({"init", "--demo"}));
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains("already exists")) << again.err.toStdString();
    EXPECT_EQ(cli(at({"info"})).json().value("tables").toObject().value("Jobber").toInt(), 0)
        << "the existing register is left as it was";
}

// Removing one declared index makes check exit 1 with ok false and name that index in
// schemaDifferences.
TEST_F(CliTest, CheckFailsOnATamperedRegister) {
    ASSERT_EQ(cli(at({"init"})).code, 0);
    {
        auto db = Database::openExisting(QDir(dir.path()).filePath("Tidewell.mdb"));
        db->exec(QStringLiteral("DROP INDEX idx_Jobber_UNDERCOMPN"));
    }
    const CliRun check = cli(at({"check"}));
    EXPECT_EQ(check.code, 1);
    EXPECT_FALSE(check.json().value("ok").toBool());
    EXPECT_TRUE(check.json()
                    .value("schemaDifferences")
                    .toArray()
                    .contains(QJsonValue("index idx_Jobber_UNDERCOMPN is missing")));
}

// Every case must exit with its given code, say something on standard error, and print nothing on
// standard output. Cases with code 1 are the verbs that need a register, run in a folder that has
// none.
TEST_F(CliTest, ErrorsAndUsage) {
    const std::pair<QStringList, int> cases[] = {
        {{}, 2},
        {{"frobnicate"}, 2},
        {{"--today", "13.12.2026", "info"}, 2},
        {{"--today=", "info"}, 2}, // an empty date is no date, not today
        {{"--today", "", "info"}, 2},
        {{"--today", "2026-02-01T10:00", "info"}, 2}, // a date only, no time of day
        {{"--today", "2026-02-01 10:00:00", "info"}, 2},
        {{"--today", "2026-02-30", "info"}, 2},
        {{"info", "--today", "2026-02-01"}, 2}, // the program's options come before the command
        {{"--user", "", "info"}, 2},
        {{"init", "--vessel"}, 2},
        {{"init", "extra"}, 2},
        {{"info"}, 1}, // no register in the folder
        {{"check"}, 1},
        {{"upgrade"}, 1},
        {{"upgrade", "extra"}, 2},
    };
    for (const auto& [args, code] : cases) {
        const CliRun r = cli(at(args));
        EXPECT_EQ(r.code, code) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
    }
}

// A copy of the program placed alone in bin/ of an empty tree looks for tidewell-cli-full beside
// itself and then in libexec/tidewell of the same tree. It exits 1 and names both paths. The data
// folder holds a register, so the refusal cannot come from a missing register.
TEST_F(CliTest, ReportsAndSendingWithoutTheFullProgramAreRefusedByName) {
    // tidewell-cli hands report and send on to tidewell-cli-full beside it (or in the
    // installation's libexec/tidewell); alone, it says which program is missing.
    QTemporaryDir alone;
    const QString program = QDir(alone.path()).filePath("bin/tidewell-cli");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TIDEWELL_CLI_PATH), program));
    ASSERT_EQ(cli(at({"init"})).code, 0);
    for (const QStringList& args :
         {QStringList{"report", "components", "--pdf", dir.filePath("c.pdf")},
          QStringList{"send", "--host", "127.0.0.1", "--password-stdin"}}) {
        QProcess p;
        p.start(program, at(args));
        // Closing standard input at once means any attempt by the send case to read its password
        // sees end of input instead of waiting.
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(120000));
        const QByteArray err = p.readAllStandardError();
        EXPECT_EQ(p.exitCode(), 1) << args.join(' ').toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        EXPECT_EQ(
            err.toStdString(),
            "tidewell-cli: the program for reports and sending (tidewell-cli-full) is "
            "missing: looked for " +
                QDir(alone.path()).filePath("bin/tidewell-cli-full").toStdString() + " and " +
                QDir(alone.path()).filePath("libexec/tidewell/tidewell-cli-full").toStdString() +
                "\n");
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("c.pdf")));
}

TEST_F(CliTest, ArchiveCreateListExtract) {
    const QDir d(dir.path());
    QFile f(d.filePath("Tidewell.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(50000, 'x') + QByteArray("tail"));
    f.close();
    const QString archive = d.filePath("ship.bak");
    const CliRun create = cli({"archive", "create", "--title", "MV Demo", "--level", "max",
                               "--file-list", archive, d.filePath("Tidewell.mdb")});
    ASSERT_EQ(create.code, 0) << create.err.toStdString();

    const CliRun list = cli({"archive", "list", archive});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    const QJsonObject j = list.json();
    EXPECT_EQ(j.value("title").toString(), QStringLiteral("MV Demo"));
    EXPECT_EQ(j.value("fileCount").toInt(), 1);
    const QJsonArray entries = j.value("entries").toArray();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].toObject().value("name").toString(), QStringLiteral("FILE:LIST"));
    EXPECT_EQ(entries[1].toObject().value("name").toString(), d.filePath("tidewell.mdb").toLower());
    EXPECT_EQ(entries[1].toObject().value("size").toInt(), 50004);
    EXPECT_EQ(
        QDateTime::fromString(entries[1].toObject().value("date").toString(), Qt::ISODate).date(),
        QDate::currentDate());
    // The total is the file's 50004 bytes plus the size of the FILE:LIST entry.
    EXPECT_EQ(j.value("totalSize").toInt(), 50004 + entries[0].toObject().value("size").toInt());

    const CliRun extract =
        cli({"archive", "extract", archive, "--to", d.filePath("out"), "--mode", "no-overwrite"});
    ASSERT_EQ(extract.code, 0) << extract.err.toStdString();
    // The file is extracted under the lower-case base name into the --to folder, not under its
    // full stored path.
    QFile back(d.filePath("out/tidewell.mdb"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll().size(), 50004);
}

// A short file that is not a readable archive must make extract and list exit 1, and extract must
// say "Cannot read archive". A missing archive also exits 1, while bad options exit 2.
TEST_F(CliTest, ArchiveErrors) {
    const QDir d(dir.path());
    QFile bad(d.filePath("bad.bak"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("\x05\x00\x00\x00ab");
    bad.close();
    const CliRun damaged =
        cli({"archive", "extract", d.filePath("bad.bak"), "--to", d.filePath("out")});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_TRUE(damaged.err.contains("Cannot read archive")) << damaged.err.toStdString();
    EXPECT_EQ(cli({"archive", "list", d.filePath("bad.bak")}).code, 1);
    EXPECT_EQ(cli({"archive", "list", d.filePath("missing.bak")}).code, 1);
    // An unknown --level value, an extract without --to, and an unknown archive subcommand are
    // usage errors, exit 2.
    EXPECT_EQ(
        cli({"archive", "create", "--level", "turbo", d.filePath("x.bak"), d.filePath("bad.bak")})
            .code,
        2);
    EXPECT_EQ(cli({"archive", "extract", d.filePath("bad.bak")}).code, 2);
    EXPECT_EQ(cli({"archive", "frob"}).code, 2);
    // A target in a folder that does not exist is a runtime failure, exit 1, not a usage error.
    const CliRun unwritable =
        cli({"archive", "create", d.filePath("no/such/dir/x.bak"), d.filePath("bad.bak")});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_TRUE(unwritable.err.contains("Cannot write to archive")) << unwritable.err.toStdString();
}

// Each case must exit 1, print nothing on standard output, name every listed word on standard
// error, and never leave a.bak behind. Afterwards the source file, the file behind the link, and
// the named pipe must all be as they were.
TEST_F(CliTest, ArchiveCommandsRefuseWhatTheyCannotDo) {
    const QDir d(dir.path());
    writeFile(d.filePath("ship.mdb"), QByteArray(5000, 's'));
    writeFile(d.filePath("secret.mdb"), QByteArray(10, 's'));
    writeFile(d.filePath("victim.txt"), "the user's own");
    ASSERT_TRUE(d.mkdir("folder"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(d.filePath("pipe.bak")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(d.filePath("victim.txt"), d.filePath("link.bak")));
    ASSERT_EQ(cli({"archive", "create", d.filePath("good.bak"), d.filePath("ship.mdb")}).code, 0);
    // One character past 32768, the limit that the error message must name.
    const QString tooLong(32769, QLatin1Char('t'));
    struct Case {
        const char* what;
        QString fault;
        QStringList args;
        QStringList said; // what the error must name
    };
    const Case cases[] = {
        {"missing file",
         {},
         {"archive", "create", d.filePath("a.bak"), d.filePath("missing.mdb")},
         {"missing.mdb"}},
        {"a folder",
         {},
         {"archive", "create", d.filePath("a.bak"), d.filePath("folder")},
         {"folder", "not a file"}},
        {"unreadable file",
         QStringLiteral("unreadable:") + d.filePath("secret.mdb"),
         {"archive", "create", d.filePath("a.bak"), d.filePath("secret.mdb")},
         {"secret.mdb", "Permission denied"}},
        {"title past the limit",
         {},
         {"archive", "create", "--title", tooLong, d.filePath("a.bak"), d.filePath("ship.mdb")},
         {"Cannot write to archive", "32768"}},
        {"a device", {}, {"archive", "list", "/dev/zero"}, {"Cannot read archive"}},
        {"extract into a file",
         {},
         {"archive", "extract", d.filePath("good.bak"), "--to", d.filePath("ship.mdb")},
         {"ship.mdb", "not a folder"}},
        {"a pipe to list", {}, {"archive", "list", d.filePath("pipe.bak")}, {"not a regular file"}},
        {"a pipe to extract",
         {},
         {"archive", "extract", d.filePath("pipe.bak"), "--to", d.filePath("out")},
         {"pipe.bak", "not a regular file"}},
        {"a pipe to create",
         {},
         {"archive", "create", d.filePath("pipe.bak"), d.filePath("ship.mdb")},
         {"pipe.bak", "not a regular file"}},
        {"a link to create",
         {},
         {"archive", "create", d.filePath("link.bak"), d.filePath("ship.mdb")},
         {"link.bak", "symbolic link"}},
    };
    for (const Case& c : cases) {
        // Only the unreadable-file case needs the faultfs build; the others run the plain program.
        const CliRun r = c.fault.isEmpty() ? cli(c.args) : test::runCliWithFault(c.fault, c.args);
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_TRUE(r.out.isEmpty()) << c.what;
        for (const QString& word : c.said)
            EXPECT_TRUE(r.err.contains(word.toUtf8())) << c.what << ": " << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(d.filePath("a.bak"))) << c.what;
    }
    EXPECT_EQ(bytes(d.filePath("ship.mdb")), QByteArray(5000, 's'));
    EXPECT_EQ(bytes(d.filePath("victim.txt")), "the user's own");
    // stat confirms pipe.bak is still a FIFO, so no run replaced it with a regular file.
    struct stat pipe {};
    EXPECT_TRUE(::stat(QFile::encodeName(d.filePath("pipe.bak")).constData(), &pipe) == 0 &&
                S_ISFIFO(pipe.st_mode));
}

// A good archive is made first. The source then grows, so a new create would write different
// bytes. Each faulted create must fail, leave the archive byte for byte as it was, and still be
// listable.
TEST_F(CliTest, AnArchiveCreateThatDiesKeepsTheGoodArchive) {
    const QDir d(dir.path());
    const QString source = d.filePath("data/ship.mdb");
    ASSERT_TRUE(d.mkpath("data") && d.mkpath("archives"));
    QByteArray content;
    // Builds at least 300000 bytes of space-separated numbers as the source contents.
    for (int i = 0; content.size() < 300000; ++i)
        content += QByteArray::number(i * 7919 % 100003) + ' ';
    writeFile(source, content);
    const QString archive = d.filePath("archives/ship.bak");
    const QStringList create{"archive", "create", "--level", "none", archive, source};
    ASSERT_EQ(cli(create).code, 0);
    const QByteArray good = bytes(archive);
    writeFile(source, content + "and more");

    const QString folder = d.filePath("archives");
    // The faults are a kill at the fourth change in the archives folder, the same kill with the
    // tear option, and a full disk in that folder.
    for (const QString& fault : {QStringLiteral("kill-at:%1:4").arg(folder),
                                 QStringLiteral("kill-at:%1:4:tear").arg(folder),
                                 QStringLiteral("disk-full:%1:100000").arg(folder)}) {
        const CliRun r = test::runCliWithFault(fault, create);
        EXPECT_NE(r.code, 0) << fault.toStdString();
        EXPECT_EQ(bytes(archive), good) << fault.toStdString();
        EXPECT_EQ(cli({"archive", "list", archive}).code, 0) << fault.toStdString();
    }
}

// A lock file left empty, garbled, or holding a three-line record must not stop init. The lock
// must also be gone when the command ends.
TEST_F(CliTest, ALockLeftByACrashDoesNotLockTheRegisterOut) {
    const QString lock = QDir(dir.path()).filePath("Tidewell.lock");
    for (const QByteArray& left :
         {QByteArray(), QByteArray("\x01garbled"), QByteArray("2147483646\ntidewell\nship-pc\n")}) {
        writeFile(lock, left);
        const CliRun init = cli(at({"init"}));
        EXPECT_EQ(init.code, 0) << left.toStdString() << ": " << init.err.toStdString();
        EXPECT_FALSE(QFile::exists(lock)) << "released when the command ends";
        // Removes the register so the next round's init is not refused with "already exists".
        QFile::remove(QDir(dir.path()).filePath("Tidewell.mdb"));
    }
}

// When the data folder is made read-only by the fault, init exits 1 with a message naming that
// folder.
TEST_F(CliTest, AFolderThatCannotBeWrittenIsNamed) {
    const CliRun r = test::runCliWithFault(QStringLiteral("read-only:") + dir.path(), at({"init"}));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("cannot be written")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(dir.path().toUtf8())) << r.err.toStdString();
}

// A full disk during init --demo must exit 1, say "full", and name the folder. The folder is left
// with no file at all, hidden ones included, so a second init --demo can succeed and pass check.
TEST_F(CliTest, InitOnAFullDiskLeavesNothingAndCanBeRunAgain) {
    const CliRun full = test::runCliWithFault(QStringLiteral("disk-full:%1:30000").arg(dir.path()),
                                              at({"init", "--demo"}));
    EXPECT_EQ(full.code, 1);
    EXPECT_TRUE(full.err.contains("full")) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(dir.path().toUtf8())) << full.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "no register without tables, no lock, no temporary file";

    ASSERT_EQ(cli(at({"init", "--demo"})).code, 0);
    EXPECT_EQ(cli(at({"check"})).code, 0);
}

// Every writing verb is run with the disk full in the one folder it writes first, and must exit 1
// with "the disk that holds <folder> is full". The folder named is where the write happens, which
// is not always the target given on the command line.
TEST_F(CliTest, EveryVerbNamesTheDiskThatIsFull) {
    QTemporaryDir out;
    const QDir o(out.path());
    ASSERT_EQ(cli(at({"init", "--demo"})).code, 0);
    const QString register_ = QDir(dir.path()).filePath("Tidewell.mdb");
    const QString archive = o.filePath("ship.bak");
    ASSERT_EQ(cli({"archive", "create", archive, register_}).code, 0);
    struct Case {
        QStringList args;
        QString full; // the folder whose disk runs full
        QByteArray input;
    };
    const Case cases[] = {
        {{"backup", "--to", o.filePath("backups")}, o.filePath("backups"), {}},
        {{"backup", "--to", out.path()}, dir.path(), {}}, // the snapshot beside the register
        {{"send", "--host", "127.0.0.1:1", "--password-stdin"}, dir.path(), "secret\n"},
        {{"archive", "create", o.filePath("new.bak"), register_}, out.path(), {}},
        {{"archive", "extract", archive, "--to", o.filePath("unpacked")},
         o.filePath("unpacked"),
         {}},
        {{"report", "components", "--pdf", o.filePath("components.pdf")}, out.path(), {}},
        {{"users", "passwd", "Admin", "--password-stdin"}, dir.path(), "secret\n"},
        {{"duplicate", "101", "--to", "191", "--name", "Copy", "--jobs"}, dir.path(), {}},
        {{"restore", archive}, dir.path(), {}}, // the register unpacked beside the live one
    };
    // The backups and unpacked targets are made only now, after the cases were listed, so they
    // exist when the fault is set on them.
    ASSERT_TRUE(o.mkdir("backups") && o.mkdir("unpacked"));
    for (const Case& c : cases) {
        const CliRun r = test::runCliWithFault(QStringLiteral("disk-full:%1:100").arg(c.full),
                                               at(c.args), c.input);
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(
            r.err.contains(QStringLiteral("the disk that holds %1 is full").arg(c.full).toUtf8()))
            << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    }

    // The upgrade of an older register, whose copy before the upgrade does not fit.
    QTemporaryDir old;
    // reset() drops the handle returned by the helper before the upgrade command opens the same
    // file.
    test::HistoricalRegister::create(QDir(old.path()).filePath("Tidewell.mdb"), 0).reset();
    const CliRun upgrade = test::runCliWithFault(QStringLiteral("disk-full:%1:100").arg(old.path()),
                                                 {"--data-dir", old.path(), "upgrade"});
    EXPECT_EQ(upgrade.code, 1);
    EXPECT_TRUE(upgrade.err.contains(
        QStringLiteral("the disk that holds %1 is full").arg(old.path()).toUtf8()))
        << upgrade.err.toStdString();
}

// An empty Tidewell.mdb makes info and check exit 1 without turning it into a database or adding
// any file, not even a lock. On a good register in a read-only folder, both still succeed and
// leave the register's bytes unchanged.
TEST_F(CliTest, InfoAndCheckOnlyRead) {
    const QString register_ = QDir(dir.path()).filePath("Tidewell.mdb");
    writeFile(register_, QByteArray());
    for (const char* verb : {"info", "check"}) {
        EXPECT_EQ(cli(at({verb})).code, 1) << verb;
        EXPECT_EQ(QFileInfo(register_).size(), 0) << verb << " made the empty file a database";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"Tidewell.mdb"})
            << verb;
    }
    ASSERT_TRUE(QFile::remove(register_));
    ASSERT_EQ(cli(at({"init", "--vessel", "MV Dry"})).code, 0);
    const QByteArray before = bytes(register_);
    // In a folder that cannot be written.
    const QString readOnly = QStringLiteral("read-only:") + dir.path();
    const CliRun info = test::runCliWithFault(readOnly, at({"info"}));
    EXPECT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_EQ(info.json().value("vesselName").toString(), QStringLiteral("MV Dry"));
    const CliRun check = test::runCliWithFault(readOnly, at({"check"}));
    EXPECT_EQ(check.code, 0) << check.err.toStdString();
    EXPECT_TRUE(check.json().value("ok").toBool());
    EXPECT_EQ(bytes(register_), before);
}

// The builder sets counter 101 to 10000, then adds date jobs due today, in 30 days and in 45 days,
// and running-hour jobs due at 10000 and 11000 hours. The job due today is signed out on
// 2026-12-01 with kDoneText. Each type(n) call sets the job type of the job added just before it.
TEST_F(CliTest, ExpiredAndTaskListAgreeWithTheRegister) {
    ASSERT_EQ(cli(at({"init"})).code, 0);
    {
        auto db = Database::openExisting(QDir(dir.path()).filePath("Tidewell.mdb"));
        test::RegisterBuilder(*db)
            .counter(QStringLiteral("101"), 10000)
            .dateJob(QStringLiteral("101"), QStringLiteral("due today"), QDate(2026, 12, 13))
            .type(1)
            .signedOut(QDate(2026, 12, 1), kDoneText)
            .dateJob(QStringLiteral("105"), QStringLiteral("due in 30"), QDate(2027, 1, 12))
            .type(2)
            .dateJob(QStringLiteral("101.01"), QStringLiteral("due in 45"), QDate(2027, 1, 27))
            .hourJob(QStringLiteral("101"), QStringLiteral("hours 10000"), 10000)
            .type(2)
            .hourJob(QStringLiteral("101"), QStringLiteral("hours 11000"), 11000)
            .type(2);
    }
    // As of 2026-12-13, two jobs are expired: the 10000-hour job, reached by the counter, and the
    // date job due today. The hour job has no due date, so it sorts first.
    const CliRun now = cli(at({"--today", "2026-12-13", "expired"}));
    ASSERT_EQ(now.code, 0) << now.err.toStdString();
    const QJsonArray expired = QJsonDocument::fromJson(now.out).array();
    ASSERT_EQ(expired.size(), 2);
    EXPECT_EQ(expired[0].toObject().value("name").toString(),
              QStringLiteral("hours 10000")); // no due date sorts first
    EXPECT_EQ(expired[1].toObject().value("dueDate").toString(), QStringLiteral("2026-12-13"));
    EXPECT_EQ(expired[1].toObject().value("type").toString(), QStringLiteral("Kla"));
    EXPECT_TRUE(expired[1].toObject().value("dateJob").toBool());
    EXPECT_TRUE(expired[0].toObject().value("dueDate").isNull());

    // Combining a date limit, type Ser and main components 100 to 104 leaves no job.
    const CliRun filtered = cli(at({"--today", "2026-12-13", "expired", "--date", "2027-01-31",
                                    "--type", "Ser", "--from", "100", "--to", "104"}));
    ASSERT_EQ(filtered.code, 0) << filtered.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(filtered.out).array().size(), 0);

    // The task list splits jobs into expired, due within 30 days, due in 31 to 60 days, and
    // completed within the last 30 days. The sign-out on 2026-12-01 falls in the last group.
    const CliRun tasks = cli(at({"--today", "2026-12-13", "tasklist"}));
    ASSERT_EQ(tasks.code, 0) << tasks.err.toStdString();
    const QJsonObject t = tasks.json();
    EXPECT_EQ(t.value("expired").toArray().size(), 2);
    EXPECT_EQ(t.value("due30").toArray().size(), 1);
    EXPECT_EQ(t.value("due31to60").toArray().size(), 2);
    ASSERT_EQ(t.value("completed30").toArray().size(), 1);
    // Texts come out whole, whatever characters they hold.
    EXPECT_EQ(t.value("completed30").toArray()[0].toObject().value("whatWasDone").toString(),
              kDoneText);
    // The output is laid out exactly as Qt's own indented JSON, byte for byte.
    for (const CliRun* run : {&now, &filtered, &tasks})
        EXPECT_EQ(run->out.toStdString(),
                  QJsonDocument::fromJson(run->out).toJson(QJsonDocument::Indented).toStdString());

    // An unknown department exits 1 and names it. --from on tasklist and a --date with a time of
    // day are usage errors, exit 2.
    const CliRun unknown = cli(at({"expired", "--department", "Galley"}));
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(unknown.err.contains("Galley"));
    EXPECT_EQ(cli(at({"tasklist", "--from", "1"})).code, 2);
    EXPECT_EQ(cli(at({"expired", "--date", "2027-01-31T00:00"})).code, 2) << "a date only";
}

// A register marked user_version 0 holds jobs and a history row whose CompNr was cut to 100 or
// 214. The upgrade must run exactly RepairMainNumbers, after which filters on 1001, 100 and
// 2147483647 each find the right job.
TEST_F(CliTest, RegisterWrittenWithCutMainNumbersIsRepairedWhenOpened) {
    {
        auto db = Database::createNew(QDir(dir.path()).filePath("Tidewell.mdb"));
        // Written by a version that kept three characters of the main number.
        db->exec(QStringLiteral("PRAGMA user_version = 0"));
        const QDate due(2026, 12, 1);
        const QString cut = QStringLiteral("CompNr");
        test::RegisterBuilder(*db)
            .dateJob(QStringLiteral("1001.01"), QStringLiteral("on 1001"), due)
            .set(cut, 100)
            .signedOut(due, QStringLiteral("done"))
            .set(cut, 100)
            .dateJob(QStringLiteral("100.01"), QStringLiteral("on 100"), due)
            .dateJob(QStringLiteral("2147483647"), QStringLiteral("on the last"), due)
            .set(cut, 214)
            .history(QString(), due, QStringLiteral("no component"));
    }
    // Joins the name of every job in a run's JSON array with commas, for one exact comparison.
    const auto names = [](const CliRun& run) {
        QStringList out;
        for (const QJsonValue& j : QJsonDocument::fromJson(run.out).array())
            out << j.toObject().value("name").toString();
        return out.join(QLatin1Char(',')).toStdString();
    };
    const CliRun upgrade = cli(at({"upgrade"}));
    ASSERT_EQ(upgrade.code, 0) << upgrade.err.toStdString();
    EXPECT_EQ(upgrade.json().value("steps").toArray(), QJsonArray{"RepairMainNumbers"});
    const CliRun thousand =
        cli(at({"--today", "2026-12-13", "expired", "--from", "1001", "--to", "1001"}));
    ASSERT_EQ(thousand.code, 0) << thousand.err.toStdString();
    EXPECT_EQ(names(thousand), "on 1001");
    const CliRun hundred =
        cli(at({"--today", "2026-12-13", "expired", "--from", "100", "--to", "100"}));
    EXPECT_EQ(names(hundred), "on 100");
    const CliRun last =
        cli(at({"--today", "2026-12-13", "expired", "--from", "2147483647", "--to", "2147483647"}));
    EXPECT_EQ(names(last), "on the last");

    auto db = Database::openExisting(QDir(dir.path()).filePath("Tidewell.mdb"));
    // The signed-out history row of the 1001.01 job gets CompNr 1001 back, while the history row
    // made without a component keeps 0.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(CompNr, ',') FROM (SELECT CompNr "
                                        "FROM Historikk ORDER BY ID)"))
                  .toString()
                  .toStdString(),
              "1001,0")
        << "history follows its component number; a row without one is left alone";
}

// Collects the array's items as strings; QJsonValue::toString gives an empty string for any item
// that is not a string.
QStringList jsonTexts(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& item : v.toArray())
        out << item.toString();
    return out;
}

// Before the upgrade, check exits 1 and reports table Departments missing. The first upgrade runs
// every step of UpgradeSteps::all in order, then CompleteSchema, with no errors, and keeps a
// Tidewell.preupgrade_mdb copy. A second upgrade runs no step.
TEST_F(CliTest, UpgradeBringsAnOldestRegisterToTheCurrentSchemaOnce) {
    {
        auto db = test::HistoricalRegister::create(QDir(dir.path()).filePath("Tidewell.mdb"), 0);
        db->exec(QStringLiteral("INSERT INTO Jobber (CompNr, UNDERCOMPN, Jobbordre, Department, "
                                "HListGTID) VALUES (101, '101', 'Change oil', 'Deck', 0)"));
    }
    const CliRun before = cli(at({"check"}));
    EXPECT_EQ(before.code, 1);
    EXPECT_TRUE(before.json()
                    .value("schemaDifferences")
                    .toArray()
                    .contains(QJsonValue("table Departments is missing")));

    const CliRun first = cli(at({"upgrade"}));
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    QStringList all;
    for (const UpgradeStep& step : UpgradeSteps::all())
        all << QLatin1String(step.name);
    all << QStringLiteral("CompleteSchema");
    EXPECT_EQ(jsonTexts(first.json().value("steps")).join(' ').toStdString(),
              all.join(' ').toStdString());
    EXPECT_TRUE(first.json().value("errors").toArray().isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("Tidewell.preupgrade_mdb")));

    const CliRun check = cli(at({"check"}));
    EXPECT_EQ(check.code, 0) << check.out.toStdString();
    const CliRun second = cli(at({"upgrade"}));
    EXPECT_EQ(second.code, 0);
    EXPECT_TRUE(second.json().value("steps").toArray().isEmpty()) << second.out.toStdString();
}

// expired and tasklist on an old register upgrade it first, without a word on standard error.
// Afterwards Schema::compare finds no difference.
TEST_F(CliTest, EveryVerbThatOpensARegisterUpgradesItFirst) {
    for (const char* verb : {"expired", "tasklist"}) {
        SCOPED_TRACE(verb);
        const QString file = QDir(dir.path()).filePath("Tidewell.mdb");
        QFile::remove(file);
        test::HistoricalRegister::create(file, 0);
        const CliRun r = cli(at({verb}));
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        auto db = Database::openExisting(file);
        EXPECT_EQ(Schema::compare(*db).join("; ").toStdString(), "");
    }
}

// The trigger aborts any update of ResDeler, so the CreateCodeLists step fails. Upgrade exits 1
// with the trigger's message prefixed by "Error: ", lists CreateCodeLists under failed, and still
// lists earlier steps such as AddSpareStock.
TEST_F(CliTest, AFailedUpgradeStepIsReportedInTheJsonWithExitCodeOne) {
    {
        auto db = test::HistoricalRegister::create(QDir(dir.path()).filePath("Tidewell.mdb"), 0);
        db->exec(QStringLiteral("CREATE TRIGGER locked BEFORE UPDATE ON ResDeler BEGIN SELECT "
                                "RAISE(ABORT, 'spare parts are locked'); END"));
        db->exec(QStringLiteral("INSERT INTO ResDeler (Navn, Type) VALUES ('Gasket', 'Gaskets')"));
    }
    const CliRun r = cli(at({"upgrade"}));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(jsonTexts(r.json().value("errors")).join('|').toStdString(),
              "Error: spare parts are locked");
    EXPECT_EQ(jsonTexts(r.json().value("failed")).join('|').toStdString(), "CreateCodeLists");
    EXPECT_TRUE(jsonTexts(r.json().value("steps")).contains(QStringLiteral("AddSpareStock")));

    // The other verbs still run on the register and say what failed.
    const CliRun tasks = cli(at({"tasklist"}));
    // Other verbs still run on the half-upgraded register and repeat the failure on standard
    // error, prefixed by "upgrade: ".
    EXPECT_TRUE(tasks.err.contains("upgrade: Error: spare parts are locked"))
        << tasks.err.toStdString();
}

TEST_F(CliTest, ARegisterDeclaredInOtherWordsPassesTheCheckAfterTheUpgrade) {
    {
        auto db =
            test::HistoricalRegister::createInOldWords(QDir(dir.path()).filePath("Tidewell.mdb"));
        db->exec(QStringLiteral("INSERT INTO Jobber (CompNr, UNDERCOMPN, Jobbordre, IsDateJob, "
                                "HListGTID) VALUES (101, '101', 'Change oil', NULL, 0)"));
    }
    const CliRun upgrade = cli(at({"upgrade"}));
    ASSERT_EQ(upgrade.code, 0) << upgrade.out.toStdString() << upgrade.err.toStdString();
    const CliRun check = cli(at({"check"}));
    EXPECT_EQ(check.code, 0) << check.out.toStdString();
    EXPECT_EQ(jsonTexts(check.json().value("schemaDifferences")).join('\n').toStdString(), "");
}

// The plain password is written into UserAdm and into the safety copy through SafetyCopy::refresh.
// Logging in with it, the upgrade must run only HashPlainPasswords. Afterwards the safety copy no
// longer holds the plain bytes, and its stored value must still match the password.
TEST_F(CliTest, UpgradeLeavesNoPlainPasswordInTheSafetyCopy) {
    ASSERT_EQ(cli(at({"init"})).code, 0);
    const DataFolder folder(dir.path());
    const QByteArray secret("Plain-Secret-4711");
    {
        // An older release kept the password as typed, in the register and its safety copy.
        auto db = Database::openExisting(folder.database());
        db->exec(QStringLiteral("UPDATE UserAdm SET PassWrd = ?"), {QString::fromLatin1(secret)});
        ASSERT_TRUE(SafetyCopy::refresh(*db, folder));
    }
    ASSERT_TRUE(bytes(folder.safetyCopy()).contains(secret));
    // No --user is given, so --login-stdin reads the password of the default login from the first
    // line of input.
    const CliRun r = cli(at({"--login-stdin", "upgrade"}), secret + '\n');
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(jsonTexts(r.json().value("steps")), QStringList{"HashPlainPasswords"});
    EXPECT_FALSE(bytes(folder.safetyCopy()).contains(secret));
    auto copy = Database::openExisting(folder.safetyCopy());
    EXPECT_TRUE(PasswordHash::matches(
        copy->scalar(QStringLiteral("SELECT PassWrd FROM UserAdm")).toString(),
        QString::fromLatin1(secret)));
}

// In a read-only folder, reading verbs succeed and the report is written to another folder. The
// register's bytes stay the same and no other file, such as a lock, appears. With the lock held by
// another holder, a current register can still be read, but an old one is neither upgraded nor
// opened.
TEST_F(CliTest, ReadingVerbsRunOnReadOnlyMediaAndAnUpgradeWaitsForTheLock) {
    ASSERT_EQ(cli(at({"--today", "2026-12-13", "init", "--demo"})).code, 0);
    const DataFolder folder(dir.path());
    const QByteArray current = bytes(folder.database());
    QTemporaryDir elsewhere;
    const QString readOnly = QStringLiteral("read-only:") + dir.path();
    for (const QStringList& verb :
         {QStringList{"expired"}, QStringList{"tasklist"}, QStringList{"users", "list"},
          QStringList{"duplicate", "101", "--suggest"},
          QStringList{"report", "components", "--pdf", elsewhere.filePath("c.pdf")}}) {
        const CliRun r =
            test::runCliWithFault(readOnly, at(QStringList{"--today", "2026-12-13"} + verb));
        EXPECT_EQ(r.code, 0) << verb.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    EXPECT_TRUE(QFile::exists(elsewhere.filePath("c.pdf")));
    EXPECT_EQ(bytes(folder.database()), current);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tidewell.mdb"});

    // Another program works on the folder: a current register is still read, an older one is
    // not upgraded under it.
    InstanceLock held(folder.lockFile());
    // The test process takes the folder's lock itself and keeps it for the rest of the test,
    // playing the part of another running program.
    ASSERT_TRUE(held.acquire().acquired());
    EXPECT_EQ(cli(at({"tasklist"})).code, 0);
    QFile::remove(folder.database());
    test::HistoricalRegister::create(folder.database(), 0);
    const QByteArray old = bytes(folder.database());
    for (const QStringList& verb :
         {QStringList{"upgrade"}, QStringList{"expired"}, QStringList{"users", "list"}}) {
        const CliRun r = cli(at(verb));
        EXPECT_EQ(r.code, 1) << verb.join(' ').toStdString();
        // Each of the three verbs stops with the "already running" message before printing
        // anything. The old register keeps its bytes, and no pre-upgrade copy is made.
        EXPECT_TRUE(r.err.startsWith("tidewell-cli: Tidewell is already running on "))
            << verb.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    EXPECT_EQ(bytes(folder.database()), old);
    EXPECT_FALSE(QFile::exists(folder.preUpgradeCopy()));
}

} // namespace

// Creates the Qt application object before any test runs and keeps it alive for all of them.
// InitGoogleTest then takes its own flags out of argc and argv.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

// check reports the search index apart from the register: missing with 0 rows, current with one
// row per Historikk row, and damaged with 0 rows. In all three states the register itself is ok
// and check exits 0.
TEST_F(CliTest, CheckTellsTheSearchIndexApartFromTheRegister) {
    ASSERT_EQ(cli(at({"--today", "2026-12-13", "init", "--demo"})).code, 0);
    const DataFolder folder(dir.path());
    const auto indexOf = [](const CliRun& run) {
        // Formats the index report as state/rows; for example, a current index over 37 history
        // rows gives "current/37".
        const QJsonObject index = run.json().value("searchIndex").toObject();
        return index.value("state").toString() + QLatin1Char('/') +
               QString::number(index.value("rows").toInteger());
    };

    // No index yet: the register is sound all the same.
    CliRun check = cli(at({"check"}));
    EXPECT_EQ(check.code, 0) << check.out.toStdString();
    EXPECT_TRUE(check.json().value("ok").toBool());
    EXPECT_EQ(indexOf(check), QStringLiteral("missing/0"));

    qint64 history = 0;
    {
        auto db = Database::openExisting(folder.database());
        // The index is built from the register file, then adopted through the open database, which
        // must report it as Current before check is asked.
        SearchIndex::build(folder.database());
        ASSERT_EQ(SearchIndex::adopt(*db), SearchIndex::State::Current);
        history = db->scalar(QStringLiteral("SELECT count(*) FROM Historikk")).toLongLong();
    }
    ASSERT_GT(history, 0);
    check = cli(at({"check"}));
    EXPECT_EQ(indexOf(check), QStringLiteral("current/%1").arg(history));

    // A damaged index is told as such and is no damage of the register; check changes neither.
    writeFile(folder.searchIndex(), QByteArray(4096, 'x'));
    const QByteArray registerBefore = bytes(folder.database());
    check = cli(at({"check"}));
    EXPECT_EQ(check.code, 0) << check.out.toStdString();
    EXPECT_TRUE(check.json().value("ok").toBool());
    EXPECT_EQ(indexOf(check), QStringLiteral("damaged/0"));
    EXPECT_EQ(bytes(folder.searchIndex()), QByteArray(4096, 'x'));
    EXPECT_EQ(bytes(folder.database()), registerBefore);
}

} // namespace
