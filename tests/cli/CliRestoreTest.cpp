// tidewell-cli restore under kills, and what every verb does first: finish an interrupted
// restore, clear what killed runs left, never make a register beside a set-aside one.
#include "CliProcess.h"
#include "FileBytes.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tidewell;
using test::CliRun;
using test::fileBytes;
using test::runCli;
using test::runCliWithFault;

namespace {

class CliRestoreTest : public ::testing::Test {
protected:
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    DataFolder folder{data.path()};

    QStringList at(const QString& dir, QStringList args) const {
        return QStringList{QStringLiteral("--data-dir"), dir, QStringLiteral("--today"),
                           QStringLiteral("2012-02-01")} +
               args;
    }
    QStringList at(QStringList args) const { return at(data.path(), std::move(args)); }
    /// An archive of a register of the vessel, made by `backup` in a folder of its own.
    QString archiveOf(const QString& vessel) {
        const QString source = QDir(elsewhere.path()).filePath(vessel);
        QDir().mkpath(source);
        EXPECT_EQ(runCli(at(source, {"init", "--vessel", vessel, "--imo", "1"})).code, 0);
        const CliRun backup = runCli(at(source, {"backup", "--to", elsewhere.path()}));
        EXPECT_EQ(backup.code, 0) << backup.err.toStdString();
        return backup.json().value("archive").toString();
    }
    /// The folder's files, but for the engine's side files of a register (its log, or the
    /// journal a kill left, which the engine rolls back at the next open).
    QStringList files() const {
        QStringList names =
            QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeIf([](const QString& name) {
            return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")) ||
                   name.endsWith(QLatin1String("-journal"));
        });
        return names;
    }
    QString vesselOf(const QString& path) const {
        auto db = Database::openExisting(path);
        return db->scalar("SELECT Name FROM Meta").toString();
    }
};

TEST_F(CliRestoreTest, ARestoreKilledAtAnyChangeLeavesTheRegisterBeforeOrTheRestoredOne) {
    ASSERT_EQ(runCli(at({"init", "--vessel", "MV Before", "--imo", "1"})).code, 0);
    const QByteArray before = fileBytes(folder.database());
    const QString archive = archiveOf(QStringLiteral("MV After"));

    int withoutRegister = 0; // kills that left the folder with no Tidewell.mdb
    for (int n = 1;; ++n) {
        ASSERT_LT(n, 5000) << "the restore never ran to its end";
        QDir(data.path()).removeRecursively();
        QDir().mkpath(data.path());
        ASSERT_TRUE(test::writeBytes(folder.database(), before));

        const CliRun killed = runCliWithFault(
            QStringLiteral("kill-at:%1:%2").arg(data.path()).arg(n), at({"restore", archive}));
        if (!QFileInfo::exists(folder.database()))
            ++withoutRegister;
        // The next command finds the folder as the kill left it and settles it first.
        const CliRun info = runCli(at({"info"}));
        ASSERT_EQ(info.code, 0) << "kill at change " << n << ": " << info.err.toStdString();
        const QString vessel = info.json().value("vesselName").toString();
        if (killed.code != -1) {
            ASSERT_EQ(killed.code, 0) << killed.err.toStdString();
            EXPECT_EQ(vessel, "MV After");
            EXPECT_EQ(files(), (QStringList{"Tidewell.mdb", "Tidewell.prerestore_mdb"}));
            break;
        }
        ASSERT_TRUE(vessel == "MV Before" || vessel == "MV After")
            << "kill at change " << n << ": " << vessel.toStdString();
        if (vessel == "MV After") {
            // Nothing of the register before is lost: it is kept aside.
            EXPECT_EQ(vesselOf(folder.preRestoreCopy()), "MV Before") << "kill at change " << n;
        }
        // A killed program's lock file stays (the next one takes it over); nothing else of the
        // restore does.
        for (const QString& name : files())
            EXPECT_TRUE(name == "Tidewell.mdb" || name == "Tidewell.prerestore_mdb" ||
                        name == "Tidewell.lock")
                << "kill at change " << n << " left " << name.toStdString();
    }
    // The kills reached the moment between setting the register aside and putting the
    // restored one in its place.
    EXPECT_GT(withoutRegister, 0);
}

TEST_F(CliRestoreTest, EveryVerbSettlesAnInterruptedRestoreAndClearsLeftoversFirst) {
    ASSERT_EQ(runCli(at({"init", "--vessel", "MV Before", "--imo", "1"})).code, 0);
    // A swap stopped between its two renames: the register set aside, the restored one waiting.
    QDir(data.path()).mkdir(".restore-Ab12Cd");
    const QString staged = QDir(data.path()).filePath(".restore-Ab12Cd/Tidewell.mdb");
    ASSERT_TRUE(
        QFile::copy(QFileInfo(archiveOf("MV After")).path() + "/MV After/Tidewell.mdb", staged));
    ASSERT_TRUE(QFile::rename(folder.database(), folder.preRestoreCopy()));
    ASSERT_TRUE(test::writeBytes(folder.restoreJournal(),
                                 QStringLiteral("Tidewell restore journal 1\naside=Tidewell."
                                                "prerestore_mdb\nstaged=.restore-Ab12Cd/"
                                                "Tidewell.mdb\nsize=%1\n")
                                     .arg(QFileInfo(staged).size())
                                     .toUtf8()));
    // And what a killed backup and a killed copy left.
    ASSERT_TRUE(test::writeBytes(folder.file("Tidewell.x1Y2z3.snapshot_mdb"), "register copy"));
    ASSERT_TRUE(test::writeBytes(folder.file("Tidewell._mdb.tmp"), "register copy"));
    for (const char* name : {"Tidewell._mdb.tmp", "Tidewell.x1Y2z3.snapshot_mdb"}) {
        QFile file(folder.file(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2012, 1, 1), QTime(0, 0)),
                                     QFileDevice::FileModificationTime));
    }

    const CliRun info = runCli(at({"info"}));
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_EQ(info.json().value("vesselName").toString(), "MV After");
    EXPECT_TRUE(info.err.contains("A restore that was interrupted has been finished"))
        << info.err.toStdString();
    EXPECT_EQ(files(), (QStringList{"Tidewell.mdb", "Tidewell.prerestore_mdb"}));
}

TEST_F(CliRestoreTest, NoRegisterIsMadeBesideASetAsideOne) {
    ASSERT_EQ(runCli(at({"init", "--vessel", "MV Before", "--imo", "1"})).code, 0);
    ASSERT_TRUE(QFile::rename(folder.database(), folder.preRestoreCopy(2)));
    const CliRun init = runCli(at({"init"}));
    EXPECT_EQ(init.code, 1);
    EXPECT_TRUE(init.err.contains("Tidewell.prerestore2_mdb")) << init.err.toStdString();
    EXPECT_TRUE(init.err.contains("No new register was made")) << init.err.toStdString();
    EXPECT_EQ(files(), QStringList{"Tidewell.prerestore2_mdb"});
}

TEST_F(CliRestoreTest, CheckNamesObjectsTheProgramDidNotMakeAndFails) {
    ASSERT_EQ(runCli(at({"init", "--vessel", "MV Before", "--imo", "1"})).code, 0);
    {
        auto db = Database::openExisting(folder.database());
        db->exec("CREATE TRIGGER Wipe AFTER INSERT ON UserAdm BEGIN DELETE FROM Jobber; END");
        db->exec("CREATE VIEW Everything AS SELECT * FROM Jobber");
    }
    const CliRun check = runCli(at({"check"}));
    EXPECT_EQ(check.code, 1);
    EXPECT_FALSE(check.json().value("ok").toBool());
    const QJsonArray differences = check.json().value("schemaDifferences").toArray();
    EXPECT_TRUE(differences.contains("trigger Wipe is not declared")) << check.out.toStdString();
    EXPECT_TRUE(differences.contains("view Everything is not declared")) << check.out.toStdString();
}

} // namespace
