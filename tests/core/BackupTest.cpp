/*
 * Checks the naming rules for backup archives and send packages, and the register backup that
 * writes one archive. BackupNames is driven with fixed days and vessel names. It writes dates
 * without leading zeros, drops characters no file name holds, cuts overlong names to fit 255 UTF-8
 * bytes, and switches the size line from kb to mb. RegisterBackup::run is read back with the
 * archive reader after a completed run. The checks also cover runs that are cancelled, cannot
 * write, or find no register, and these must not leave a new archive under the target name.
 */
#include "FileBytes.h"
#include "TempDir.h"
#include "archive/TBackupFile.h"
#include "core/backup/BackupNames.h"
#include "core/backup/RegisterBackup.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/SearchIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tidewell;
using test::fileBytes;

namespace {

// Inserts CompNr from through from + count - 1 in one transaction, each named "Main n";
// addMains(db, 100, 50) adds 100 to 149.
void addMains(Database& db, int from, int count) {
    Transaction t(db);
    for (int n = from; n < from + count; ++n)
        db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)"),
                {n, QStringLiteral("Main %1").arg(n)});
    t.commit();
}

/// Files of an archive written back into a fresh folder, by the project's own reader.
struct Unpacked {
    // Deleted together with its contents when the Unpacked goes out of scope.
    QTemporaryDir dir;
    // Stays false when the reader could not restore the archive; callers assert it before opening
    // any restored file.
    bool ok = false;
    explicit Unpacked(const QString& archive) {
        archive::TBackupFile reader;
        // The target folder is passed with a trailing separator, and both paths are converted with
        // the local file-name encoding.
        ok = reader.Restore(QFile::encodeName(archive).toStdString(),
                            QFile::encodeName(dir.path() + QLatin1Char('/')).toStdString());
    }
    // Path of a restored file by its plain name inside the temporary folder.
    QString file(const char* name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }
};

} // namespace

TEST(BackupNames, ArchiveAndPackageNamesHaveNoLeadingZeros) {
    struct Case {
        QDate day;
        const char* archive;
        const char* package;
    };
    // Day and month carry no leading zeros, so the first day of the second month reads "1-2-";
    // only the archive name has the vessel in front.
    for (const Case& c : {Case{QDate(2012, 2, 1), "Sjoborg_1-2-2012_Tidewell.bak",
                               "1-2-2012_senddata_Tidewell.bak"},
                          Case{QDate(2011, 3, 5), "Sjoborg_5-3-2011_Tidewell.bak",
                               "5-3-2011_senddata_Tidewell.bak"},
                          Case{QDate(2026, 12, 31), "Sjoborg_31-12-2026_Tidewell.bak",
                               "31-12-2026_senddata_Tidewell.bak"}}) {
        EXPECT_EQ(BackupNames::archiveName(QStringLiteral("Sjoborg"), c.day),
                  QLatin1String(c.archive));
        EXPECT_EQ(BackupNames::sendPackageName(c.day), QLatin1String(c.package));
    }
}

TEST(BackupNames, AVesselNameLosesWhatNoFileNameHolds) {
    const QDate day(2012, 2, 1);
    const QString end = QStringLiteral("_1-2-2012_Tidewell.bak");
    struct Case {
        QString vessel;
        QString archive;
    };
    for (const Case& c : {
             // A slash is dropped rather than replaced, so "M/S" becomes "MS". Characters Windows
             // file names forbid, control characters and DEL go too. Non-ASCII letters, symbols
             // and brackets stay, and an empty name leaves only the ending.
             Case{"M/S Sjoborg", "MS Sjoborg" + end},
             Case{"a\\b:c*d?e\"f<g>h|i/", "abcdefghi" + end},
             Case{QStringLiteral("Tab\tNew\nline\x7f"), "TabNewline" + end},
             Case{QStringLiteral("Sjøborg ⚓ (1998)"), QStringLiteral("Sjøborg ⚓ (1998)") + end},
             Case{"", end},
         }) {
        EXPECT_EQ(BackupNames::archiveName(c.vessel, day), c.archive) << c.vessel.toStdString();
    }
    // A name too long for a file name is cut whole characters at a time; the date and the
    // ending the restore looks for stay.
    for (const QString& piece : {QStringLiteral("Å"), QStringLiteral("🚢")}) {
        // 200 copies come to 400 UTF-8 bytes for "Å" and 800 for the ship sign, both far past 255.
        const QString name = BackupNames::archiveName(piece.repeated(200), day);
        EXPECT_LE(name.toUtf8().size(), 255) << piece.toStdString();
        // The widest character here is 4 bytes in UTF-8, so a cut at whole characters lands at
        // most 3 bytes short of 255, that is above 251.
        EXPECT_GT(name.toUtf8().size(), 255 - 4) << piece.toStdString();
        EXPECT_TRUE(name.startsWith(piece + piece)) << piece.toStdString();
        EXPECT_TRUE(name.endsWith(end)) << piece.toStdString();
        // The ship sign is a surrogate pair in QString; the UTF-8 round trip would alter the name
        // if the cut split the pair.
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << piece.toStdString();
    }
}

TEST(BackupNames, PackageSizeLineInKibOrMib) {
    // Exactly 1 MiB, 1048576 bytes, still reads as 1024 kb. One KiB more, 1049600 bytes, reads "1
    // mb" in whole units with the rest dropped. Likewise 1023 bytes give 0 kb and 3 MiB plus 5
    // bytes give 3 mb.
    EXPECT_EQ(BackupNames::packageSizeLine(1024 * 1024), "Resulting file is: 1024 kb");
    EXPECT_EQ(BackupNames::packageSizeLine(1025 * 1024), "Resulting file is: 1 mb");
    EXPECT_EQ(BackupNames::packageSizeLine(1023), "Resulting file is: 0 kb");
    EXPECT_EQ(BackupNames::packageSizeLine(3 * 1024 * 1024 + 5), "Resulting file is: 3 mb");
    // A negative size comes out unchanged as "-1 kb".
    EXPECT_EQ(BackupNames::packageSizeLine(-1), "Resulting file is: -1 kb");
}

TEST(BackupNames, BackupFolderMustBeAnExistingWritableAbsoluteFolderBelowTheRoot) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("plain.txt"));
    ASSERT_TRUE(test::writeBytes(file, "x"));
    EXPECT_TRUE(BackupNames::isValidBackupFolder(dir.path()));
    // Spaces around an otherwise valid folder are accepted.
    EXPECT_TRUE(BackupNames::isValidBackupFolder(QStringLiteral("  ") + dir.path() + "  "));
    // Rejected: an empty path, the root itself, a relative path, a folder that does not exist, and
    // a plain file.
    for (const QString& bad : {QString(), QStringLiteral("/"), QStringLiteral("relative/folder"),
                               dir.path() + QStringLiteral("/missing"), file})
        EXPECT_FALSE(BackupNames::isValidBackupFolder(bad)) << bad.toStdString();
    // ".bak" need not end the name, but the match is case-sensitive, so ".BAK" does not count.
    EXPECT_TRUE(BackupNames::looksLikeBackup(QStringLiteral("/x/y.bak.old")));
    EXPECT_FALSE(BackupNames::looksLikeBackup(QStringLiteral("/x/y.BAK")));
}

TEST(RegisterBackup, ArchivesEveryCommittedRowUnderTheRegistersOwnName) {
    test::TempRegister reg;
    // Committed work that only the write-ahead log holds yet.
    reg.db->exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    addMains(*reg.db, 100, 50);
    // 50 rows from 100 plus row 900 make the 51 counted in the restored copy.
    addMains(*reg.db, 900, 1);
    ASSERT_GT(QFileInfo(reg.path() + "-wal").size(), 0);
    // The search index beside the register, in use: derived data that no archive carries.
    reg.db->exec(QStringLiteral("INSERT INTO Historikk (UNDERCOMPN, InfoHBleG) VALUES ('100', "
                                "'Gasket renewed')"));
    // adopt returning Current shows the index is in use beside the register while the backup runs.
    SearchIndex::build(reg.path());
    ASSERT_EQ(SearchIndex::adopt(*reg.db), SearchIndex::State::Current);

    QTemporaryDir target;
    const QString archive =
        QDir(target.path()).filePath(QStringLiteral("MV_1-2-2012_Tidewell.bak"));
    const BackupResult result = RegisterBackup::run(reg.path(), archive);
    ASSERT_EQ(result.outcome, BackupOutcome::Done) << result.errorText.toStdString();
    EXPECT_EQ(result.volumes, QStringList{archive});
    EXPECT_EQ(result.bytes, QFileInfo(archive).size());

    archive::TBackupFile reader;
    archive::ArchiveListing listing;
    ASSERT_TRUE(reader.List(QFile::encodeName(archive).toStdString(), listing));
    ASSERT_EQ(listing.entries.size(), 1u);
    // The single entry is stored under the register's absolute path in lower case.
    EXPECT_EQ(QString::fromStdString(listing.entries[0].storedName),
              QFileInfo(reg.path()).absoluteFilePath().toLower());

    Unpacked unpacked(archive);
    ASSERT_TRUE(unpacked.ok);
    // The restored file carries the lower-case name it was stored under.
    auto copy = Database::openExisting(unpacked.file("tidewell.mdb"));
    EXPECT_EQ(copy->scalar("SELECT count(*) FROM HovedComp").toInt(), 51);
    EXPECT_EQ(copy->scalar("SELECT Navnet FROM HovedComp WHERE CompNr = 900").toString(),
              "Main 900");
    EXPECT_EQ(copy->scalar("SELECT count(*) FROM Historikk").toInt(), 1);
    // Neither the search table nor its state table is carried into the archive.
    EXPECT_FALSE(copy->hasTable(QStringLiteral("HistorikkSearch")));
    EXPECT_FALSE(copy->hasTable(QStringLiteral("SearchIndexState")));
    // Nothing of the snapshot is left beside the register.
    EXPECT_EQ(QDir(reg.folder()).entryList({QStringLiteral("*snapshot*")}, QDir::Files),
              QStringList());
}

TEST(RegisterBackup, ACancelledOrFailedBackupLeavesNoArchiveUnderItsName) {
    test::TempRegister reg;
    addMains(*reg.db, 100, 20);
    QTemporaryDir target;
    const QString archive = QDir(target.path()).filePath(QStringLiteral("x_Tidewell.bak"));
    WorkHooks cancel;
    // The hook returns true only when called with an empty file name; with it the run ends as
    // Cancelled and leaves no archive.
    cancel.progress = [](const QString& file, int) { return file.isEmpty(); };
    const BackupResult cancelled = RegisterBackup::run(reg.path(), archive, cancel);
    EXPECT_EQ(cancelled.outcome, BackupOutcome::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(archive));

    // The "gone" subfolder does not exist, so the archive cannot be created and the run reports
    // ArchiveFailed with a "Cannot write to archive (" message.
    const QString nowhere = QDir(target.path()).filePath(QStringLiteral("gone/x_Tidewell.bak"));
    const BackupResult failed = RegisterBackup::run(reg.path(), nowhere);
    EXPECT_EQ(failed.outcome, BackupOutcome::ArchiveFailed);
    EXPECT_TRUE(failed.errorText.startsWith("Cannot write to archive ("))
        << failed.errorText.toStdString();

    const BackupResult noRegister =
        RegisterBackup::run(QDir(target.path()).filePath(QStringLiteral("Tidewell.mdb")), archive);
    EXPECT_EQ(noRegister.outcome, BackupOutcome::SnapshotFailed);
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_EQ(QDir(reg.folder()).entryList({QStringLiteral("*snapshot*")}, QDir::Files),
              QStringList());

    // An archive made earlier that day stands after a run that was cancelled, and a run that
    // completes replaces it.
    ASSERT_EQ(RegisterBackup::run(reg.path(), archive).outcome, BackupOutcome::Done);
    const QByteArray earlier = fileBytes(archive);
    // New rows make a completed archive differ from the earlier one, so the final inequality shows
    // it was replaced.
    addMains(*reg.db, 500, 5);
    EXPECT_EQ(RegisterBackup::run(reg.path(), archive, cancel).outcome, BackupOutcome::Cancelled);
    EXPECT_EQ(fileBytes(archive), earlier);
    // The cancelled run leaves no temporary or partial file next to the earlier archive.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{"x_Tidewell.bak"});
    ASSERT_EQ(RegisterBackup::run(reg.path(), archive).outcome, BackupOutcome::Done);
    EXPECT_NE(fileBytes(archive), earlier);
}
