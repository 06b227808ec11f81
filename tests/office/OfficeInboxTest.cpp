// The inbox of tidewell-office: the FTP server's upload folder, one subfolder per vessel.
#include "OfficeFixture.h"

#include <QFile>
#include <QFileInfo>

namespace tidewell::test {
namespace {

/// Puts a file into the inbox with the modification time given.
QString upload(const QString& from, const QString& to, const QDateTime& modified) {
    // Makes the vessel's subfolder first, because QFile::copy does not create folders. QFile::copy
    // also refuses to overwrite, so a second upload to the same path only succeeds once the
    // earlier file has been moved away.
    QDir().mkpath(QFileInfo(to).path());
    EXPECT_TRUE(QFile::copy(from, to));
    QFile file(to);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    // Setting the modification time needs the file open. An hour in the past makes the file look
    // finished, while a time of now makes the inbox treat it as still arriving.
    EXPECT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    return to;
}

// Files and folders alike, sorted by name and without the dot entries, so whole folder contents
// can be compared as lists.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(OfficeInbox, PackagesAreImportedAndMovedAndUnfinishedOnesWait) {
    OfficeFixture f;
    const QString inbox = QDir(f.dir.path()).filePath("inbox");
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    const QString alpha = f.package(f.ship("MV Alpha", "9000001", QDate(2024, 3, 1)), "a.bak");
    const QString beta = f.package(f.ship("MV Beta", "9000002", QDate(2024, 3, 1)), "b.bak");
    upload(alpha, inbox + "/MV Alpha/Tidewell.bak", hourAgo);
    // Still being uploaded: a temporary name, and a file written just now.
    upload(beta, inbox + "/MV Beta/Tidewell.bak.part", hourAgo);
    upload(beta, inbox + "/MV Beta/15-3-2024_senddata_Tidewell.bak", QDateTime::currentDateTime());
    QFile letter(inbox + "/MV Beta/letter.bak");
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.write("Dear office");
    letter.close();
    upload(letter.fileName(), inbox + "/MV Beta/old-letter.bak", hourAgo);
    QFile::remove(letter.fileName());

    // Exit code 1 is expected because one Beta file is rejected, even though Alpha's package is
    // imported.
    const OfficeRun run = f.office({"inbox", inbox});
    EXPECT_EQ(run.code, 1) << "a package was rejected: " << run.err.toStdString();
    const QList<QJsonObject> lines = run.lines();
    // Only two files are reported: Alpha's package and Beta's old letter. The .part file and the
    // freshly written file are passed over without a line.
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();

    EXPECT_EQ(lines[0]["result"].toString(), "imported");
    EXPECT_EQ(lines[0]["vessel"]["name"].toString(), "MV Alpha");
    // A processed package is renamed with a UTC timestamp before its own name, as the pattern
    // below requires.
    const QStringList processed = entries(inbox + "/MV Alpha/processed");
    ASSERT_EQ(processed.size(), 1);
    EXPECT_TRUE(
        QRegularExpression("^\\d{8}T\\d{6}Z_Tidewell\\.bak$").match(processed[0]).hasMatch())
        << processed[0].toStdString();
    EXPECT_EQ(lines[0]["movedTo"].toString(), inbox + "/MV Alpha/processed/" + processed[0]);
    // After the move, nothing but the processed folder is left in Alpha's folder.
    EXPECT_EQ(entries(inbox + "/MV Alpha"), QStringList{"processed"});

    EXPECT_EQ(lines[1]["result"].toString(), "rejected");
    const QStringList rejected = entries(inbox + "/MV Beta/rejected");
    // A rejected file comes with a companion named like it plus ".reason". Sorted by name, the
    // companion comes second.
    ASSERT_EQ(rejected.size(), 2);
    EXPECT_TRUE(rejected[0].endsWith("_old-letter.bak"));
    EXPECT_EQ(rejected[1], rejected[0] + ".reason");
    QFile reason(inbox + "/MV Beta/rejected/" + rejected[1]);
    ASSERT_TRUE(reason.open(QIODevice::ReadOnly));
    EXPECT_EQ(reason.readAll(), "not an archive\n");
    // The two unfinished uploads stay where they were, beside the rejected folder.
    EXPECT_EQ(entries(inbox + "/MV Beta"),
              (QStringList{"15-3-2024_senddata_Tidewell.bak", "Tidewell.bak.part", "rejected"}));
    EXPECT_EQ(f.value("SELECT string_agg(name, ',') FROM vessels"), "MV Alpha");

    // The upload has ended: the next pass takes it; a package seen before is a duplicate and
    // goes to processed/ too.
    QFile finished(inbox + "/MV Beta/15-3-2024_senddata_Tidewell.bak");
    ASSERT_TRUE(finished.open(QIODevice::ReadWrite));
    // Backdating the file stands for the upload having ended, so the next pass takes it.
    ASSERT_TRUE(finished.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    finished.close();
    // The same path is free again because the first copy was moved into processed.
    upload(alpha, inbox + "/MV Alpha/Tidewell.bak", hourAgo);
    const OfficeRun next = f.office({"inbox", inbox});
    EXPECT_EQ(next.code, 0) << next.err.toStdString();
    const QList<QJsonObject> nextLines = next.lines();
    ASSERT_EQ(nextLines.size(), 2) << next.out.toStdString();
    // Folders are taken in name order, so Alpha's repeated package comes before Beta's.
    EXPECT_EQ(nextLines[0]["result"].toString(), "duplicate");
    EXPECT_EQ(nextLines[1]["result"].toString(), "imported");
    EXPECT_EQ(nextLines[1]["vessel"]["name"].toString(), "MV Beta");
    // A duplicate is moved into processed too, which gives two files there.
    EXPECT_EQ(entries(inbox + "/MV Alpha/processed").size(), 2);
}

TEST(OfficeInbox, APackageFromAnotherVesselsFolderIsRefused) {
    OfficeFixture f;
    const QString inbox = QDir(f.dir.path()).filePath("inbox");
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    const QString alpha = f.package(f.ship("M/S Alpha", "9000001", QDate(2024, 3, 1)), "a.bak");
    // The folders an FTP server gives the ship: its name without "/", or its IMO number.
    upload(alpha, inbox + "/ms alpha/Tidewell.bak", hourAgo);
    // Three folders get the same package. Listed by name they come as 9000001, MV Beta, ms alpha,
    // and the lines below follow that order.
    upload(alpha, inbox + "/9000001/Tidewell.bak", hourAgo);
    upload(alpha, inbox + "/MV Beta/Tidewell.bak", hourAgo);
    const OfficeRun run = f.office({"inbox", inbox});
    const QList<QJsonObject> lines = run.lines();
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    // The IMO folder matches the register, so this first copy is imported. The later matching copy
    // under the name folder is then a duplicate.
    EXPECT_EQ(lines[0]["result"].toString(), "imported"); // 9000001
    EXPECT_EQ(lines[1]["result"].toString(), "rejected"); // MV Beta
    EXPECT_EQ(lines[1]["reason"].toString(),
              "sent by another vessel: the register is of M/S Alpha (IMO 9000001) but came from "
              "the folder of MV Beta");
    EXPECT_EQ(lines[2]["result"].toString(), "duplicate"); // ms alpha
    EXPECT_EQ(f.value("SELECT string_agg(name, ',') FROM vessels"), "M/S Alpha");
    // The rejected folder holds the package and its reason file.
    EXPECT_EQ(QDir(inbox + "/MV Beta/rejected").entryList(QDir::Files).size(), 2);
}

TEST(OfficeInbox, WatchPassesAgainUntilTerminatedAndEndsCleanly) {
    OfficeFixture f;
    const QString inbox = QDir(f.dir.path()).filePath("inbox");
    QDir().mkpath(inbox + "/MV Alpha");
    QProcess watch;
    watch.setProgram(TIDEWELL_OFFICE_PATH);
    // With --watch the program keeps making passes until it is stopped.
    watch.setArguments({"--db", f.database.connection(), "inbox", inbox, "--watch", "1"});
    watch.start();
    ASSERT_TRUE(watch.waitForStarted());
    // A package that arrives while it watches is taken by a later pass.
    upload(f.package(f.ship("MV Alpha", "9000001", QDate(2024, 3, 1)), "a.bak"),
           inbox + "/MV Alpha/Tidewell.bak", QDateTime::currentDateTime().addSecs(-3600));
    QByteArray out;
    // Reads until the first whole output line arrives, giving up after 120 seconds without data.
    while (!out.contains('\n') && watch.waitForReadyRead(120000))
        out += watch.readAllStandardOutput();
    EXPECT_TRUE(QJsonDocument::fromJson(out.trimmed()).object()["result"] == "imported")
        << out.toStdString();
    // On Unix, terminate sends SIGTERM. The test expects a normal exit with code 0, not a crash.
    watch.terminate(); // SIGTERM
    ASSERT_TRUE(watch.waitForFinished(60000));
    EXPECT_EQ(watch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watch.exitCode(), 0) << watch.readAllStandardError().toStdString();
    // Exactly one package row shows the repeated passes did not import the package again.
    EXPECT_EQ(f.value("SELECT count(*) FROM packages"), "1");
}

} // namespace
} // namespace tidewell::test
