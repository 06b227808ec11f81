#include "FileBytes.h"
#include "TempDir.h"
#include "archive/TBackupFile.h"
#include "core/backup/BackupNames.h"
#include "core/backup/RegisterBackup.h"
#include "core/backup/RegisterRestore.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/SearchIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace tidewell;
using test::fileBytes;

namespace {

/// Bytes that do not compress, so that a small volume size splits them.
QByteArray noise(int size) {
    std::mt19937 random(12345);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

void addMains(Database& db, int from, int count) {
    Transaction t(db);
    for (int n = from; n < from + count; ++n)
        db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)"),
                {n, QStringLiteral("Main %1").arg(n)});
    t.commit();
}

/// Files of an archive written back into a fresh folder, by the project's own reader.
struct Unpacked {
    QTemporaryDir dir;
    bool ok = false;
    explicit Unpacked(const QString& archive) {
        archive::TBackupFile reader;
        ok = reader.Restore(QFile::encodeName(archive).toStdString(),
                            QFile::encodeName(dir.path() + QLatin1Char('/')).toStdString());
    }
    QString file(const char* name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }
};

} // namespace

TEST(BackupNames, ArchiveAndPackageNamesHaveNoLeadingZeros) {
    struct Case {
        QDate day;
        const char* archive;
        const char* package;
    };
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
        const QString name = BackupNames::archiveName(piece.repeated(200), day);
        EXPECT_LE(name.toUtf8().size(), 255) << piece.toStdString();
        EXPECT_GT(name.toUtf8().size(), 255 - 4) << piece.toStdString();
        EXPECT_TRUE(name.startsWith(piece + piece)) << piece.toStdString();
        EXPECT_TRUE(name.endsWith(end)) << piece.toStdString();
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << piece.toStdString();
    }
}

TEST(BackupNames, PackageSizeLineInKibOrMib) {
    EXPECT_EQ(BackupNames::packageSizeLine(1024 * 1024), "Resulting file is: 1024 kb");
    EXPECT_EQ(BackupNames::packageSizeLine(1025 * 1024), "Resulting file is: 1 mb");
    EXPECT_EQ(BackupNames::packageSizeLine(1023), "Resulting file is: 0 kb");
    EXPECT_EQ(BackupNames::packageSizeLine(3 * 1024 * 1024 + 5), "Resulting file is: 3 mb");
    EXPECT_EQ(BackupNames::packageSizeLine(-1), "Resulting file is: -1 kb");
}

TEST(BackupNames, BackupFolderMustBeAnExistingWritableAbsoluteFolderBelowTheRoot) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("plain.txt"));
    ASSERT_TRUE(test::writeBytes(file, "x"));
    EXPECT_TRUE(BackupNames::isValidBackupFolder(dir.path()));
    EXPECT_TRUE(BackupNames::isValidBackupFolder(QStringLiteral("  ") + dir.path() + "  "));
    for (const QString& bad : {QString(), QStringLiteral("/"), QStringLiteral("relative/folder"),
                               dir.path() + QStringLiteral("/missing"), file})
        EXPECT_FALSE(BackupNames::isValidBackupFolder(bad)) << bad.toStdString();
    EXPECT_TRUE(BackupNames::looksLikeBackup(QStringLiteral("/x/y.bak.old")));
    EXPECT_FALSE(BackupNames::looksLikeBackup(QStringLiteral("/x/y.BAK")));
}

TEST(RegisterBackup, ArchivesEveryCommittedRowUnderTheRegistersOwnName) {
    test::TempRegister reg;
    // Committed work that only the write-ahead log holds yet.
    reg.db->exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    addMains(*reg.db, 100, 50);
    addMains(*reg.db, 900, 1);
    ASSERT_GT(QFileInfo(reg.path() + "-wal").size(), 0);
    // The search index beside the register, in use: derived data that no archive carries.
    reg.db->exec(QStringLiteral("INSERT INTO Historikk (UNDERCOMPN, InfoHBleG) VALUES ('100', "
                                "'Gasket renewed')"));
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
    EXPECT_EQ(QString::fromStdString(listing.entries[0].storedName),
              QFileInfo(reg.path()).absoluteFilePath().toLower());

    Unpacked unpacked(archive);
    ASSERT_TRUE(unpacked.ok);
    auto copy = Database::openExisting(unpacked.file("tidewell.mdb"));
    EXPECT_EQ(copy->scalar("SELECT count(*) FROM HovedComp").toInt(), 51);
    EXPECT_EQ(copy->scalar("SELECT Navnet FROM HovedComp WHERE CompNr = 900").toString(),
              "Main 900");
    EXPECT_EQ(copy->scalar("SELECT count(*) FROM Historikk").toInt(), 1);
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
    cancel.progress = [](const QString& file, int) { return file.isEmpty(); };
    const BackupResult cancelled = RegisterBackup::run(reg.path(), archive, cancel);
    EXPECT_EQ(cancelled.outcome, BackupOutcome::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(archive));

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
    addMains(*reg.db, 500, 5);
    EXPECT_EQ(RegisterBackup::run(reg.path(), archive, cancel).outcome, BackupOutcome::Cancelled);
    EXPECT_EQ(fileBytes(archive), earlier);
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{"x_Tidewell.bak"});
    ASSERT_EQ(RegisterBackup::run(reg.path(), archive).outcome, BackupOutcome::Done);
    EXPECT_NE(fileBytes(archive), earlier);
}

namespace {

/// A data folder with a live register, and archives to restore into it.
struct RestoreFixture {
    QTemporaryDir live;
    QTemporaryDir source;
    DataFolder folder{live.path()};
    QByteArray liveBytes;

    RestoreFixture() {
        auto db = Database::createNew(folder.database());
        addMains(*db, 1, 3);
        db.reset();
        liveBytes = fileBytes(folder.database());
    }
    /// An archive of a register with count main components, made by the real backup.
    QString archiveOf(int count, const char* name = "MV_1-2-2012_Tidewell.bak") {
        const QString path = QDir(source.path()).filePath(QStringLiteral("Tidewell.mdb"));
        QFile::remove(path);
        {
            auto db = Database::createNew(path);
            addMains(*db, 100, count);
        }
        const QString archive = QDir(source.path()).filePath(QLatin1String(name));
        EXPECT_EQ(RegisterBackup::run(path, archive).outcome, BackupOutcome::Done);
        return archive;
    }
    /// An archive of arbitrary files, stored under the given names.
    QString archiveOfFiles(const QString& archiveName,
                           const std::vector<std::pair<QString, QByteArray>>& files,
                           std::int32_t maxSize = 0) {
        std::vector<std::string> list;
        for (const auto& [name, bytes] : files) {
            const QString path = QDir(source.path()).filePath(name);
            EXPECT_TRUE(test::writeBytes(path, bytes));
            list.push_back(QFile::encodeName(path).toStdString());
        }
        const QString archive = QDir(source.path()).filePath(archiveName);
        archive::TBackupFile writer;
        writer.MaxSize = maxSize;
        EXPECT_TRUE(writer.Backup(list, QFile::encodeName(archive).toStdString()));
        return archive;
    }
    QStringList leftovers() const {
        return QDir(live.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

} // namespace

TEST(RegisterRestore, ReplacesTheRegisterWithTheVerifiedOneAndKeepsTheOldAside) {
    RestoreFixture f;
    const QString archive = f.archiveOf(7);
    RegisterRestore restore(f.folder);
    ASSERT_EQ(restore.extract(archive), RestoreOutcome::Restored)
        << restore.errorText().toStdString();
    EXPECT_EQ(fileBytes(f.folder.database()), f.liveBytes) << "nothing replaced before replace()";
    ASSERT_EQ(restore.replace(), RestoreOutcome::Restored) << restore.errorText().toStdString();

    EXPECT_EQ(fileBytes(restore.setAsideCopy()), f.liveBytes);
    auto db = Database::openExisting(f.folder.database());
    EXPECT_EQ(db->scalar("SELECT count(*) FROM HovedComp").toInt(), 7);
    db.reset();

    // Undo puts the register as it was back.
    EXPECT_TRUE(restore.undo());
    EXPECT_EQ(fileBytes(f.folder.database()), f.liveBytes);
}

TEST(RegisterRestore, AFailedRestoreLeavesTheLiveRegisterByteIdentical) {
    RestoreFixture f;
    const QString good = f.archiveOf(5);
    const QByteArray goodBytes = fileBytes(good);

    const QString truncated = QDir(f.source.path()).filePath(QStringLiteral("cut_Tidewell.bak"));
    ASSERT_TRUE(test::writeBytes(truncated, goodBytes.left(goodBytes.size() / 2)));
    const QString headerOnly = QDir(f.source.path()).filePath(QStringLiteral("hdr_Tidewell.bak"));
    ASSERT_TRUE(test::writeBytes(headerOnly, goodBytes.left(6)));
    const QString notDb = f.archiveOfFiles(
        QStringLiteral("text_Tidewell.bak"),
        {{QStringLiteral("Tidewell.mdb"), QByteArray("no database").repeated(500)}});
    const QString noRegister = f.archiveOfFiles(QStringLiteral("notes_Tidewell.bak"),
                                                {{QStringLiteral("notes.txt"), QByteArray("hi")}});

    // Two volumes, the second one gone.
    const QString split =
        f.archiveOfFiles(QStringLiteral("split_Tidewell.bak"),
                         {{QStringLiteral("Tidewell.mdb"), noise(200000)}}, 70000);
    const QString second = QString(split).replace(QStringLiteral(".bak"), QStringLiteral(".002"));
    ASSERT_TRUE(QFileInfo::exists(second));
    QFile::remove(second);

    struct Case {
        QString archive;
        RestoreOutcome expected;
    };
    for (const Case& c :
         {Case{truncated, RestoreOutcome::Damaged}, Case{headerOnly, RestoreOutcome::Damaged},
          Case{notDb, RestoreOutcome::NotARegister}, Case{noRegister, RestoreOutcome::NotARegister},
          Case{split, RestoreOutcome::Damaged},
          Case{f.source.path() + "/missing_Tidewell.bak", RestoreOutcome::Missing}}) {
        {
            RegisterRestore restore(f.folder);
            EXPECT_EQ(restore.extract(c.archive), c.expected) << c.archive.toStdString();
            EXPECT_FALSE(restore.errorText().isEmpty());
        }
        EXPECT_EQ(fileBytes(f.folder.database()), f.liveBytes) << c.archive.toStdString();
        EXPECT_EQ(f.leftovers(), QStringList{"Tidewell.mdb"}) << c.archive.toStdString();
    }
}

TEST(RegisterRestore, AskedVolumeIsReadAndCancellingTheQuestionChangesNothing) {
    RestoreFixture f;
    const QString split = f.archiveOfFiles(QStringLiteral("split_Tidewell.bak"),
                                           {{QStringLiteral("notes.dat"), noise(200000)}}, 70000);

    std::vector<int> asked;
    WorkHooks cancel;
    cancel.needDisk = [&](int volume) {
        asked.push_back(volume);
        return false;
    };
    {
        RegisterRestore restore(f.folder);
        EXPECT_EQ(restore.extract(split, cancel), RestoreOutcome::Cancelled);
    }
    EXPECT_EQ(asked, std::vector<int>{2});
    EXPECT_EQ(f.leftovers(), QStringList{"Tidewell.mdb"});
}

TEST(RegisterRestore, OtherFilesGoIntoTheDataFolderButNeverOverTheProgramsOwn) {
    RestoreFixture f;
    const QString safety = f.folder.safetyCopy();
    ASSERT_TRUE(test::writeBytes(safety, "the safety copy"));
    {
        auto source = Database::createNew(QDir(f.source.path()).filePath("Tidewell.mdb"));
        addMains(*source, 100, 2);
    }
    ASSERT_TRUE(test::writeBytes(QDir(f.source.path()).filePath("c.dat"), "{}"));
    ASSERT_TRUE(test::writeBytes(QDir(f.source.path()).filePath("Tidewell._mdb"), "old"));
    archive::TBackupFile writer;
    const QString all = QDir(f.source.path()).filePath(QStringLiteral("all_Tidewell.bak"));
    std::vector<std::string> list;
    for (const char* name : {"Tidewell.mdb", "c.dat", "Tidewell._mdb"})
        list.push_back(QFile::encodeName(QDir(f.source.path()).filePath(name)).toStdString());
    ASSERT_TRUE(writer.Backup(list, QFile::encodeName(all).toStdString()));

    RegisterRestore restore(f.folder);
    ASSERT_EQ(restore.extract(all), RestoreOutcome::Restored) << restore.errorText().toStdString();
    ASSERT_EQ(restore.replace(), RestoreOutcome::Restored);
    EXPECT_EQ(fileBytes(f.folder.file("c.dat")), "{}");
    EXPECT_EQ(fileBytes(safety), "the safety copy");
    EXPECT_EQ(restore.otherFiles(), QStringList{f.folder.file("c.dat")});
}
