// tidewell-cli backup, restore and send, run as a user runs them.
#include "FileBytes.h"
#include "FtpServer.h"
#include "HistoricalRegister.h"
#include "archive/TBackupFile.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/InstanceLock.h"
#include "core/db/MetaStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tidewell;
using test::fileBytes;

namespace {

// Unlike the admin test's CliResult, json() here returns stdout parsed as an object; output that
// is not JSON gives an empty object.
struct CliResult {
    int code = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

// Runs the program with the given arguments and stdin, then closes stdin so that a missing line
// reads as end of input. No login is added, because these registers never get a password.
CliResult tidewellCli(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.setProgram(QStringLiteral(TIDEWELL_CLI_PATH));
    p.setArguments(args);
    p.start();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// data holds the register; elsewhere receives backups and holds the archives that are restored.
class CliBackupTest : public ::testing::Test {
protected:
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    // Every run gets the same folder and the fixed date 2012-02-01, which archive names write as
    // day-month-year without leading zeros: "1-2-2012".
    QStringList at(QStringList args) const {
        return QStringList{QStringLiteral("--data-dir"), data.path(), QStringLiteral("--today"),
                           QStringLiteral("2012-02-01")} +
               args;
    }
    QString registerPath() const { return DataFolder(data.path()).database(); }
    // The vessel name becomes the first part of each archive name; the IMO number is the same in
    // every test.
    void init(const char* vessel = "Sjoborg") {
        ASSERT_EQ(tidewellCli(at({"init", "--vessel", vessel, "--imo", "1234567"})).code, 0);
    }
};

TEST_F(CliBackupTest, BackupWritesTheDatedArchiveAndRestoreBringsItBack) {
    init();
    {
        // The row is written straight into the register, so the restore has something to bring
        // back.
        auto db = Database::openExisting(registerPath());
        db->exec("INSERT INTO HovedComp (CompNr, Navnet) VALUES (101, 'Main engine')");
    }
    const CliResult backup = tidewellCli(at({"backup", "--to", elsewhere.path()}));
    ASSERT_EQ(backup.code, 0) << backup.err.toStdString();
    // The archive is named vessel_date_Tidewell.bak and written into the --to folder.
    const QString archive = QDir(elsewhere.path()).filePath("Sjoborg_1-2-2012_Tidewell.bak");
    EXPECT_EQ(backup.json().value("archive").toString(), archive);
    // The backup is a single volume, the archive itself, and "bytes" equals its size on disk.
    EXPECT_EQ(backup.json().value("volumes").toArray(), QJsonArray{archive});
    EXPECT_EQ(backup.json().value("bytes").toInteger(), QFileInfo(archive).size());

    {
        auto db = Database::openExisting(registerPath());
        // Emptying the table after the backup makes the restore's effect visible.
        db->exec("DELETE FROM HovedComp");
    }
    const CliResult restore = tidewellCli(at({"restore", archive}));
    ASSERT_EQ(restore.code, 0) << restore.err.toStdString();
    EXPECT_EQ(restore.json().value("register").toString(), registerPath());
    auto db = Database::openExisting(registerPath());
    EXPECT_EQ(db->scalar("SELECT Navnet FROM HovedComp WHERE CompNr = 101").toString(),
              "Main engine");
    // The register that was replaced is kept aside, holding the emptied table.
    auto aside = Database::openExisting(restore.json().value("setAside").toString());
    EXPECT_EQ(aside->scalar("SELECT count(*) FROM HovedComp").toInt(), 0);

    // Without --to the backup is a usage error, code 2. A --to folder that does not exist is
    // refused with code 1.
    EXPECT_EQ(tidewellCli(at({"backup"})).code, 2);
    EXPECT_EQ(tidewellCli(at({"backup", "--to", elsewhere.path() + "/missing"})).code, 1);
}

TEST_F(CliBackupTest, AVesselNameWithASlashIsBackedUpUnderItsNameWithoutIt) {
    init("M/S Sjoborg");
    const CliResult backup = tidewellCli(at({"backup", "--to", elsewhere.path()}));
    ASSERT_EQ(backup.code, 0) << backup.err.toStdString();
    // The slash is dropped from the name: "M/S Sjoborg" gives "MS Sjoborg_1-2-2012_Tidewell.bak".
    const QString archive = QDir(elsewhere.path()).filePath("MS Sjoborg_1-2-2012_Tidewell.bak");
    EXPECT_EQ(backup.json().value("archive").toString(), archive);
    // The folder holds only that file, so the slash made no subfolder.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"MS Sjoborg_1-2-2012_Tidewell.bak"});
    archive::ArchiveListing listing;
    // The archive written by the program can be listed by TBackupFile.
    EXPECT_TRUE(archive::TBackupFile().List(QFile::encodeName(archive).toStdString(), listing));
}

TEST_F(CliBackupTest, RestoreOfAnOlderArchiveIsUpgradedAndFailuresReplaceNothing) {
    init();
    const QString old = QDir(elsewhere.path()).filePath("Tidewell.mdb");
    // The returned object is released at once, before its file is archived.
    test::HistoricalRegister::create(old, 0).reset();
    const QString archive = QDir(elsewhere.path()).filePath("MV Old Timer_5-3-2011_Tidewell.bak");
    archive::TBackupFile writer;
    ASSERT_TRUE(writer.Backup({QFile::encodeName(old).toStdString()},
                              QFile::encodeName(archive).toStdString()));
    // Only the first 200 bytes of the archive are kept, to give a restore that cannot succeed.
    const QString truncated = QDir(elsewhere.path()).filePath("cut_Tidewell.bak");
    {
        QFile cut(truncated);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(fileBytes(archive).left(200));
    }
    // The register's bytes are saved so that both failed restores can be shown to have left it
    // untouched.
    const QByteArray before = fileBytes(registerPath());

    const CliResult broken = tidewellCli(at({"restore", truncated}));
    EXPECT_EQ(broken.code, 1);
    EXPECT_TRUE(broken.err.contains("Could not restore backup. Make sure you only have one "
                                    "instance of the program running at a time"))
        << broken.err.toStdString();
    EXPECT_EQ(fileBytes(registerPath()), before);

    {
        // Another program works on the folder: the restore does not run beside it.
        InstanceLock other(DataFolder(data.path()).lockFile());
        // The lock is held until the end of this block, and the restore is refused while it is.
        ASSERT_TRUE(other.acquire().acquired());
        const CliResult blocked = tidewellCli(at({"restore", archive}));
        EXPECT_EQ(blocked.code, 1);
        EXPECT_TRUE(blocked.err.contains("already running")) << blocked.err.toStdString();
        EXPECT_EQ(fileBytes(registerPath()), before);
    }

    // Once the lock is released, the same archive restores, and check then passes on the result.
    const CliResult restored = tidewellCli(at({"restore", archive}));
    ASSERT_EQ(restored.code, 0) << restored.err.toStdString();
    EXPECT_EQ(restored.json().value("vesselName").toString(), "MV Old Timer");
    const CliResult check = tidewellCli(at({"check"}));
    EXPECT_EQ(check.code, 0) << check.out.toStdString();
}

TEST_F(CliBackupTest, SendReadsThePasswordFromStdinAndLogsEachStep) {
    test::FtpServer server;
    ASSERT_TRUE(server.running()) << server.error.toStdString();
    init("MV Test");

    // Send without --password-stdin is a usage error, code 2.
    EXPECT_EQ(tidewellCli(at({"send", "--host", server.address()})).code, 2);

    // A wrong FTP password fails with code 1. stderr carries the error without the password text,
    // and stdout carries its own line.
    const CliResult wrong =
        tidewellCli(at({"send", "--host", server.address(), "--password-stdin"}), "nope\n");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_TRUE(wrong.err.contains("Error connecing to server! The error is: \""))
        << wrong.err.toStdString();
    EXPECT_FALSE(wrong.err.contains("nope"));
    EXPECT_TRUE(wrong.out.contains("Error connecting to server!"));

    // With the right password and --passive, stdout holds seven lines, from creating the package
    // to the server's OK.
    const CliResult sent = tidewellCli(
        at({"send", "--host", server.address(), "--password-stdin", "--passive"}), "secret\n");
    ASSERT_EQ(sent.code, 0) << sent.err.toStdString();
    const QList<QByteArray> lines = sent.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 7) << sent.out.toStdString();
    EXPECT_EQ(lines.first(), "Creating package please wait..");
    EXPECT_EQ(lines.last(), "Data sent to server was OK.");
    EXPECT_GT(QFileInfo(server.file("Tidewell.bak")).size(), 0);
    auto db = Database::openExisting(registerPath());
    // The host that was used is stored in the register.
    EXPECT_EQ(MetaStore(*db).serverIp(), server.address());
    // No dated send package is left behind in the data folder.
    EXPECT_FALSE(QFileInfo::exists(DataFolder(data.path()).file("1-2-2012_senddata_Tidewell.bak")));
}

} // namespace
