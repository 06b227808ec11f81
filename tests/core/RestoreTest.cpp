// Restoring a backup archive: only its register, checked and brought up to date in a private
// folder, then swapped in through a journal that a later start finishes or undoes.
#include "FileBytes.h"
#include "HistoricalRegister.h"
#include "RegisterBuilder.h"
#include "TempDir.h"
#include "archive/TBackupFile.h"
#include "core/backup/RegisterBackup.h"
#include "core/backup/RegisterRestore.h"
#include "core/common/AppLocale.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/FileOps.h"
#include "core/db/Leftovers.h"
#include "core/db/MetaStore.h"
#include "core/db/RegisterStart.h"
#include "core/db/RestoreJournal.h"
#include "core/db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace tidewell;
using test::fileBytes;

namespace {

/// Bytes that do not compress, so that a small volume size splits them.
QByteArray noise(int size) {
    // A fixed seed gives the same bytes on every run. Random bytes do not compress, so the archive
    // stays about as large as the data, and a maximum volume size of 70000 splits 200000 bytes
    // across volumes.
    std::mt19937 random(12345);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

/// A data folder with a live register, and archives to restore into it.
struct RestoreFixture {
    // The data folder holding the live register that restores replace.
    QTemporaryDir live;
    // Where source registers and archives are built, apart from the data folder.
    QTemporaryDir source;
    DataFolder folder{live.path()};
    // The live register's bytes just after it was made; tests compare against them to show it was
    // left untouched or was put back.
    QByteArray liveBytes;

    RestoreFixture() {
        auto db = Database::createNew(folder.database());
        test::RegisterBuilder(*db).main(1, "Live one").main(2, "Live two");
        // The register is released before its bytes are read, so liveBytes captures the file as it
        // stands once no longer open.
        db.reset();
        liveBytes = fileBytes(folder.database());
    }
    /// An archive, made by the real backup, of a new register of the vessel with the given
    /// main components, changed afterwards by the given statements.
    QString archiveOf(const QString& vessel, const QStringList& mains,
                      const QStringList& statements = {},
                      const QString& name = QStringLiteral("MV_1-2-2012_Tidewell.bak")) {
        const QString path = QDir(source.path()).filePath(QStringLiteral("Tidewell.mdb"));
        // Every archive is built from the same path, so the register made by a previous call is
        // removed first and each archive starts from a new one.
        FileOps::removeDatabaseFiles(path);
        {
            auto db = Database::createNew(path);
            MetaStore(*db).saveVesselIdentity({vessel, QStringLiteral("9000001")});
            // Main components are numbered from 100 upward in the order given.
            int number = 100;
            for (const QString& main : mains)
                test::RegisterBuilder(*db).main(number++, main);
            for (const QString& sql : statements)
                db->exec(sql);
        }
        const QString archive = QDir(source.path()).filePath(name);
        // The real backup makes the archive, so restores read the same format that users' backups
        // have.
        EXPECT_EQ(RegisterBackup::run(path, archive).outcome, BackupOutcome::Done);
        return archive;
    }
    /// An archive of arbitrary files, stored under the given names.
    QString archiveOfFiles(const QString& archiveName,
                           const std::vector<std::pair<QString, QByteArray>>& files,
                           std::int32_t maxSize = 0) {
        std::vector<std::string> list;
        // Each file is written into the source folder under its name; the archive is then made of
        // those paths.
        for (const auto& [name, bytes] : files) {
            const QString path = QDir(source.path()).filePath(name);
            EXPECT_TRUE(test::writeBytes(path, bytes));
            list.push_back(QFile::encodeName(path).toStdString());
        }
        const QString archive = QDir(source.path()).filePath(archiveName);
        archive::TBackupFile writer;
        // maxSize goes to the writer as MaxSize; the tests pass 70000 when they want an archive
        // split into volumes.
        writer.MaxSize = maxSize;
        EXPECT_TRUE(writer.Backup(list, QFile::encodeName(archive).toStdString()));
        return archive;
    }
    QStringList leftovers() const {
        // Hidden entries are listed too, so a staging folder or journal left behind would show up.
        return QDir(live.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QStringList mainsOf(const QString& path) const {
        auto db = Database::openExisting(path);
        QStringList names;
        // Ordered by component number, so the names come out in the order archiveOf added them.
        QSqlQuery q = db->query(QStringLiteral("SELECT Navnet FROM HovedComp ORDER BY CompNr"));
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
};

} // namespace

// extract unpacks and checks the register without touching the live one. replace swaps it in and
// keeps the old one as prerestore_mdb. Afterwards the folder holds just those two files, so no
// staging folder or journal is left. undo then puts the old bytes back.
TEST(RegisterRestore, ReplacesTheRegisterWithTheVerifiedOneAndKeepsTheOldAside) {
    RestoreFixture f;
    const QString archive = f.archiveOf("MV Restored", {"Boiler", "Winch"});
    RegisterRestore restore(f.folder);
    ASSERT_EQ(restore.extract(archive), RestoreOutcome::Restored)
        << restore.errorText().toStdString();
    EXPECT_EQ(fileBytes(f.folder.database()), f.liveBytes) << "nothing replaced before replace()";
    EXPECT_EQ(restore.vesselName(), "MV Restored");
    // The confirmation gives the archive file's modification date, formatted the way the program
    // shows dates.
    EXPECT_EQ(restore.confirmation(),
              QStringLiteral("Replace the register with the backup of MV Restored, %1? The "
                             "register as it is now is kept as Tidewell.prerestore_mdb.")
                  .arg(AppLocale::dateToText(QFileInfo(archive).lastModified().date())));
    ASSERT_EQ(restore.replace(), RestoreOutcome::Restored) << restore.errorText().toStdString();

    EXPECT_EQ(restore.setAsideCopy(), f.folder.preRestoreCopy());
    EXPECT_EQ(fileBytes(restore.setAsideCopy()), f.liveBytes);
    EXPECT_EQ(f.mainsOf(f.folder.database()), (QStringList{"Boiler", "Winch"}));
    EXPECT_EQ(f.leftovers(), (QStringList{"Tidewell.mdb", "Tidewell.prerestore_mdb"}));

    // Undo puts the register as it was back.
    EXPECT_TRUE(restore.undo());
    EXPECT_EQ(fileBytes(f.folder.database()), f.liveBytes);
}

// takeOver adopts the restored register's vessel identity and currency in place of the identity
// shown.
TEST(RegisterRestore, TheProgramTakesOverTheRestoredRegistersCurrencyAndVessel) {
    test::TempRegister reg;
    const VesselIdentity shown{QStringLiteral("MV Shown"), QStringLiteral("1234567")};
    MetaStore(*reg.db).saveVesselIdentity({QStringLiteral("MV Sister"), QStringLiteral("7")});
    MetaStore(*reg.db).saveCurrency(QStringLiteral("EUR"));
    const VesselIdentity taken = RegisterRestore::takeOver(*reg.db, shown);
    EXPECT_EQ(taken.name, QStringLiteral("MV Sister"));
    EXPECT_EQ(taken.imoNumber, QStringLiteral("7"));
    EXPECT_EQ(AppLocale::currencyCode(), QStringLiteral("EUR"));

    // A blank vessel name keeps both fields of the shown identity, so the IMO number 8 stored in
    // the register is not taken either.
    MetaStore(*reg.db).saveVesselIdentity({QStringLiteral(" "), QStringLiteral("8")});
    EXPECT_EQ(RegisterRestore::takeOver(*reg.db, shown).name, shown.name)
        << "a register without a vessel name keeps the identity shown";
    EXPECT_EQ(RegisterRestore::takeOver(*reg.db, shown).imoNumber, shown.imoNumber);
    // The currency is held by AppLocale beyond this test, so it is cleared again.
    AppLocale::setCurrency({});
}

// Each restore sets the current register aside under a new number, so neither restore overwrites
// the first kept copy: copy 1 holds the original live bytes and copy 2 the first restored
// register.
TEST(RegisterRestore, ASecondRestoreKeepsTheFirstSetAsideRegister) {
    RestoreFixture f;
    const QString first = f.archiveOf("MV A", {"First"}, {}, "A_1-2-2012_Tidewell.bak");
    const QString second = f.archiveOf("MV B", {"Second"}, {}, "B_1-2-2012_Tidewell.bak");
    for (const QString& archive : {first, second}) {
        RegisterRestore restore(f.folder);
        ASSERT_EQ(restore.extract(archive), RestoreOutcome::Restored);
        ASSERT_EQ(restore.replace(), RestoreOutcome::Restored);
    }
    EXPECT_EQ(fileBytes(f.folder.preRestoreCopy(1)), f.liveBytes);
    EXPECT_EQ(f.mainsOf(f.folder.preRestoreCopy(2)), QStringList{"First"});
    EXPECT_EQ(f.mainsOf(f.folder.database()), QStringList{"Second"});

    RegisterRestore third(f.folder);
    ASSERT_EQ(third.extract(first), RestoreOutcome::Restored);
    // With two copies kept, a third restore would keep the current register as prerestore3.
    EXPECT_TRUE(third.confirmation().endsWith("kept as Tidewell.prerestore3_mdb."));
}

TEST(RegisterRestore, OnlyTheRegisterIsUnpackedTheOtherEntriesAreSkippedUnwritten) {
    RestoreFixture f;
    f.archiveOf("MV Mixed", {"Pump"});
    // A register together with files that must never land in the data folder, one of them
    // large and compressible (a few kilobytes in the archive).
    const QByteArray registerBytes = fileBytes(QDir(f.source.path()).filePath("Tidewell.mdb"));
    const QString mixed = f.archiveOfFiles(
        QStringLiteral("mixed_Tidewell.bak"),
        {{QStringLiteral("c.dat"), QByteArray("{}")},
         {QStringLiteral("tidewell-cli-full"), QByteArray("#!/bin/sh\necho owned\n")},
         {QStringLiteral("Tidewell.mdb"), registerBytes},
         {QStringLiteral("Tidewell._mdb"), QByteArray("an old safety copy")},
         {QStringLiteral("zeros.bin"), QByteArray(32 * 1024 * 1024, '\0')}});
    // 32 MiB of zeros compresses to a few kilobytes, so an archive under 1 MiB shows that the
    // limit on entries is not a limit on archive size.
    ASSERT_LT(QFileInfo(mixed).size(), 1024 * 1024);

    RegisterRestore restore(f.folder);
    ASSERT_EQ(restore.extract(mixed), RestoreOutcome::Restored)
        << restore.errorText().toStdString();
    ASSERT_EQ(restore.replace(), RestoreOutcome::Restored);
    // Named as the archive stores them (in lower case, as archives made on Windows do).
    EXPECT_EQ(restore.skipped(),
              (QStringList{"c.dat", "tidewell-cli-full", "tidewell._mdb", "zeros.bin"}));
    // Neither the script nor the other files reached the data folder.
    EXPECT_EQ(f.leftovers(), (QStringList{"Tidewell.mdb", "Tidewell.prerestore_mdb"}));
    EXPECT_EQ(f.mainsOf(f.folder.database()), QStringList{"Pump"});
}

// Each bad archive must be turned away during extract with its own outcome and text, and must
// leave the live register's bytes the same and no file beside it.
TEST(RegisterRestore, AnArchiveThatFailsAnyCheckLeavesTheLiveRegisterByteIdentical) {
    RestoreFixture f;
    const QString good = f.archiveOf("MV Good", {"Good"});
    const QByteArray goodBytes = fileBytes(good);

    const QString truncated = QDir(f.source.path()).filePath(QStringLiteral("cut_Tidewell.bak"));
    // Half of a good archive; headerOnly keeps only its first 6 bytes.
    ASSERT_TRUE(test::writeBytes(truncated, goodBytes.left(goodBytes.size() / 2)));
    const QString headerOnly = QDir(f.source.path()).filePath(QStringLiteral("hdr_Tidewell.bak"));
    ASSERT_TRUE(test::writeBytes(headerOnly, goodBytes.left(6)));
    // A Tidewell.mdb entry that is text, not a database.
    const QString notDb = f.archiveOfFiles(
        QStringLiteral("text_Tidewell.bak"),
        {{QStringLiteral("Tidewell.mdb"), QByteArray("no database").repeated(500)}});
    const QString noRegister = f.archiveOfFiles(QStringLiteral("notes_Tidewell.bak"),
                                                {{QStringLiteral("notes.txt"), QByteArray("hi")}});
    // Two volumes, the second one gone.
    const QString split =
        f.archiveOfFiles(QStringLiteral("split_Tidewell.bak"),
                         {{QStringLiteral("Tidewell.mdb"), noise(200000)}}, 70000);
    // split is const and QString::replace changes its string, so a copy is made to form the name
    // of the second volume.
    QFile::remove(QString(split).replace(QStringLiteral(".bak"), QStringLiteral(".002")));
    std::vector<std::pair<QString, QByteArray>> many;
    // The loop runs kMaxEntries + 1 times, giving one entry more than the limit allows.
    for (int i = 0; i <= RegisterRestore::kMaxEntries; ++i)
        many.emplace_back(QStringLiteral("f%1").arg(i), QByteArray("x"));
    const QString tooMany = f.archiveOfFiles(QStringLiteral("many_Tidewell.bak"), many);

    // Each call makes a register changed by the given statements, in an archive with its own name
    // so that no case overwrites another.
    const auto archive = [&](const char* name, const QStringList& statements) {
        return f.archiveOf("MV Odd", {"Odd"}, statements,
                           QStringLiteral("%1_Tidewell.bak").arg(QLatin1String(name)));
    };
    struct Case {
        QString archive;
        RestoreOutcome expected;
        QString saying;
    };
    // The first group cannot be read or holds no register. The rest are registers refused for what
    // they contain: missing or replaced tables, objects the program did not make, a trigger
    // changed under a known name, an undeclared index, and a column or header mark from a newer
    // version.
    const Case cases[] = {
        {truncated, RestoreOutcome::Damaged, "Cannot read archive"},
        {headerOnly, RestoreOutcome::Damaged, "Cannot read archive"},
        {split, RestoreOutcome::Damaged, "Cannot read archive"},
        {notDb, RestoreOutcome::NotARegister, "not a database"},
        {noRegister, RestoreOutcome::NotARegister, "The archive holds no Tidewell.mdb"},
        {f.source.path() + "/missing_Tidewell.bak", RestoreOutcome::Missing, "does not exist"},
        {tooMany, RestoreOutcome::Refused, "The archive holds more than 1000 files"},
        // A register of a few tables only.
        {archive("few", {"DROP TABLE Historikk", "DROP TABLE Spesifikasjoner",
                         "DROP TABLE ResDeler", "DROP TABLE Gangtimer", "DROP TABLE Leverandoer"}),
         RestoreOutcome::Refused, "lacks tables that every register of its version has: "},
        // A table replaced by a view.
        {archive("view", {"DROP TABLE Historikk", "CREATE VIEW Historikk AS SELECT * FROM Jobber"}),
         RestoreOutcome::Refused, "Historikk"},
        // The user list gone from a register that had one: the upgrade would make an empty
        // one, and anyone would get in without a login.
        {archive("nousers", {"DROP TABLE UserAdm"}), RestoreOutcome::Refused, "UserAdm"},
        {archive("trigger", {"CREATE TRIGGER Wipe AFTER INSERT ON UserAdm BEGIN DELETE FROM "
                             "Jobber; DELETE FROM Historikk; END"}),
         RestoreOutcome::Refused,
         "The backup holds database objects this program did not make: trigger Wipe."},
        {archive("altered",
                 {"DROP TRIGGER Historikk_changes_delete",
                  "CREATE TRIGGER Historikk_changes_delete AFTER DELETE ON Historikk BEGIN "
                  "DELETE FROM Jobber; END"}),
         RestoreOutcome::Refused, "trigger Historikk_changes_delete (altered)"},
        {archive("stranger", {"CREATE TABLE Notes (x)", "CREATE VIEW Everything AS SELECT 1"}),
         RestoreOutcome::Refused, "table Notes, view Everything"},
        {archive("index", {"CREATE INDEX Odd ON Jobber (Jobbordre)"}), RestoreOutcome::Refused,
         "index Odd on Jobber is not declared"},
        // What a later version adds: a column, a mark in the header.
        {archive("newcolumn", {"ALTER TABLE Jobber ADD COLUMN Priority INTEGER"}),
         RestoreOutcome::Refused,
         "comes from a newer version of the program: it has the column Jobber.Priority, which "
         "this version does not know."},
        {archive("newmark", {"PRAGMA user_version = 256"}), RestoreOutcome::Refused,
         "comes from a newer version of the program: it has the marks 0x100 in its header"},
    };
    for (const Case& c : cases) {
        {
            RegisterRestore restore(f.folder);
            EXPECT_EQ(restore.extract(c.archive), c.expected) << c.archive.toStdString();
            EXPECT_TRUE(restore.errorText().contains(c.saying))
                << c.archive.toStdString() << ": " << restore.errorText().toStdString();
        }
        // However extract failed, the live register is byte for byte as it was.
        EXPECT_EQ(fileBytes(f.folder.database()), f.liveBytes) << c.archive.toStdString();
        EXPECT_EQ(f.leftovers(), QStringList{"Tidewell.mdb"}) << c.archive.toStdString();
    }
}

// Free space is checked against the register's size before unpacking, so a refusal writes nothing.
TEST(RegisterRestore, ARegisterLargerThanTheFreeSpaceIsNeverUnpacked) {
    RestoreFixture f;
    const QString archive = f.archiveOf("MV Big", {"Big"});
    RegisterRestore restore(f.folder);
    // Room for the margin and 10 KiB: the register of the archive is larger.
    restore.setFreeSpace([](const QString&) { return RegisterRestore::kSpaceMargin + 10 * 1024; });
    EXPECT_EQ(restore.extract(archive), RestoreOutcome::Refused);
    EXPECT_TRUE(restore.errorText().startsWith(
        "The register in the archive needs more space than the disk that holds"))
        << restore.errorText().toStdString();
    EXPECT_EQ(fileBytes(f.folder.database()), f.liveBytes);
}

// A layout-0 register, packed by the real backup, must be upgraded while still staged, so that
// what goes live matches the current schema.
TEST(RegisterRestore, AnOlderRegisterIsBroughtUpToDateBeforeItGoesLive) {
    RestoreFixture f;
    const QString old = QDir(f.source.path()).filePath("Tidewell.mdb");
    {
        auto db = test::HistoricalRegister::create(old, 0);
        test::RegisterBuilder(*db).main(301, "Old boiler");
    }
    const QString archive = QDir(f.source.path()).filePath("Old_5-3-2011_Tidewell.bak");
    ASSERT_EQ(RegisterBackup::run(old, archive).outcome, BackupOutcome::Done);
    RegisterRestore restore(f.folder);
    ASSERT_EQ(restore.extract(archive), RestoreOutcome::Restored)
        << restore.errorText().toStdString();
    // upgradeSteps lists the steps run on the staged copy; a layout-0 register gets the user
    // tables made.
    EXPECT_TRUE(restore.upgradeSteps().contains("CreateUserTables"));
    ASSERT_EQ(restore.replace(), RestoreOutcome::Restored);
    auto db = Database::openExisting(f.folder.database());
    EXPECT_EQ(Schema::compare(*db), QStringList());
    EXPECT_EQ(db->scalar("SELECT Navnet FROM HovedComp").toString(), "Old boiler");
    // The archive is the copy of the register as it was: none is kept beside the restored one.
    EXPECT_FALSE(QFileInfo::exists(f.folder.preUpgradeCopy()));
}

// Reading a split archive asks for volume 2 through needDisk; answering false cancels the restore.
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
    // Volume 2 is asked for exactly once, and nothing is left in the data folder after the cancel.
    EXPECT_EQ(asked, std::vector<int>{2});
    EXPECT_EQ(f.leftovers(), QStringList{"Tidewell.mdb"});
}

namespace {

/// A data folder in the middle of a restore's swap: the register before (one main component
/// "Old"), the restored one ("New") in its private folder, and the journal between them.
struct SwapFolder {
    QTemporaryDir dir;
    DataFolder folder{dir.path()};
    // The restored register waits in a hidden folder inside the data folder, as a restore in
    // progress leaves it.
    QString staged = QDir(dir.path()).filePath(".restore-Ab12Cd/Tidewell.mdb");
    // Where the journal says the old register goes.
    QString aside = folder.preRestoreCopy();
    QByteArray oldBytes, newBytes;

    // The two registers differ in their main component's name, so their bytes tell which one ends
    // up in place.
    SwapFolder() {
        QDir(dir.path()).mkdir(".restore-Ab12Cd");
        {
            auto db = Database::createNew(folder.database());
            test::RegisterBuilder(*db).main(1, "Old");
        }
        {
            auto db = Database::createNew(staged);
            test::RegisterBuilder(*db).main(1, "New");
        }
        oldBytes = fileBytes(folder.database());
        newBytes = fileBytes(staged);
        journal(newBytes.size());
    }
    // The journal names aside and staged relative to the data folder and records the staged
    // register's size in bytes; settle compares that size to judge whether the restored register
    // is whole.
    void journal(qint64 size) {
        EXPECT_TRUE(test::writeBytes(
            folder.restoreJournal(),
            QStringLiteral("Tidewell restore journal 1\naside=Tidewell.prerestore_mdb\nstaged=."
                           "restore-Ab12Cd/Tidewell.mdb\nsize=%1\n")
                .arg(size)
                .toUtf8()));
    }
    // A failed rename would leave the case in the wrong state, so it stops the case.
    void move(const QString& from, const QString& to) { ASSERT_TRUE(QFile::rename(from, to)); }
    QStringList files() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

} // namespace

// A journal left by an interrupted swap is settled at start. It is finished whenever the whole
// restored register can still be found, whether staged or already in place. It is undone when that
// register is lost, or when its size does not match the journal.
TEST(RestoreJournal, AStartFinishesASwapWithAWholeRegisterAndUndoesOneWithout) {
    using Outcome = RestoreJournal::Settled::Outcome;
    struct Case {
        const char* state;
        std::function<void(SwapFolder&)> make;
        Outcome outcome;
        bool restored; ///< the register in place afterwards is the new one
    };
    const QString wal = QStringLiteral("-wal");
    const Case cases[] = {
        {"journal written, nothing moved", [](SwapFolder&) {}, Outcome::Finished, true},
        {"register set aside, its log not yet",
         [&](SwapFolder& s) {
             // The old register has a log file; settle must move it along with the register, so it
             // turns up as prerestore_mdb-wal.
             ASSERT_TRUE(test::writeBytes(s.folder.database() + wal, "the old register's log"));
             s.move(s.folder.database(), s.aside);
         },
         Outcome::Finished, true},
        {"register set aside, the restored one not in place",
         [](SwapFolder& s) { s.move(s.folder.database(), s.aside); }, Outcome::Finished, true},
        {"swap done, journal left",
         [](SwapFolder& s) {
             s.move(s.folder.database(), s.aside);
             s.move(s.staged, s.folder.database());
         },
         Outcome::Finished, true},
        {"register set aside, the restored one lost",
         [](SwapFolder& s) {
             s.move(s.folder.database(), s.aside);
             QFile::remove(s.staged);
         },
         Outcome::Undone, false},
        {"the restored one not whole, nothing moved",
         [](SwapFolder& s) { s.journal(s.newBytes.size() + 1); }, Outcome::Undone, false},
    };
    for (const Case& c : cases) {
        SwapFolder s;
        // Puts the folder into the state being tested before settle runs.
        c.make(s);
        const RestoreJournal::Settled settled = RestoreJournal::settle(s.folder);
        EXPECT_EQ(settled.outcome, c.outcome) << c.state;
        // The register in place is the new one where the swap finished and the old one where it
        // was undone.
        EXPECT_EQ(fileBytes(s.folder.database()), c.restored ? s.newBytes : s.oldBytes) << c.state;
        if (c.restored) {
            EXPECT_EQ(settled.setAside, s.aside) << c.state;
            EXPECT_EQ(fileBytes(s.aside), s.oldBytes) << c.state;
        }
        // In every state the staging folder and journal are gone afterwards; only the register,
        // any set-aside copy and its log remain.
        QStringList expected{"Tidewell.mdb"};
        if (c.restored)
            expected << "Tidewell.prerestore_mdb";
        if (QString(c.state).contains("its log"))
            expected << "Tidewell.prerestore_mdb-wal";
        EXPECT_EQ(s.files(), expected) << c.state;
    }
}

// A journal whose aside or staged name leads out of the data folder, names the safety copy, or is
// not a journal at all leaves both registers where they are. The journal itself is removed.
TEST(RestoreJournal, AJournalThatNamesAnythingElseMovesNothing) {
    for (const char* text :
         {"Tidewell restore journal 1\naside=../Tidewell.prerestore_mdb\nstaged=.restore-Ab12Cd/"
          "Tidewell.mdb\nsize=1\n",
          "Tidewell restore journal 1\naside=Tidewell.prerestore_mdb\nstaged=../elsewhere/"
          "Tidewell.mdb\nsize=1\n",
          "Tidewell restore journal 1\naside=Tidewell._mdb\nstaged=.restore-Ab12Cd/Tidewell.mdb\n"
          "size=1\n",
          "something else"}) {
        SwapFolder s;
        ASSERT_TRUE(test::writeBytes(s.folder.restoreJournal(), text));
        EXPECT_EQ(RestoreJournal::settle(s.folder).outcome,
                  RestoreJournal::Settled::Outcome::Nothing);
        EXPECT_EQ(fileBytes(s.folder.database()), s.oldBytes) << text;
        EXPECT_EQ(fileBytes(s.staged), s.newBytes) << text;
        EXPECT_FALSE(QFileInfo::exists(s.folder.restoreJournal()));
    }
}

// A data folder with no Tidewell.mdb but a set-aside or staged register must make start refuse
// with the SetAside kind, not make a new empty register.
TEST(RestoreJournal, NoNewRegisterIsMadeBesideASetAsideOne) {
    for (const char* aside : {"Tidewell.prerestore2_mdb", "Tidewell.brc_mdb",
                              "Tidewell.preupgrade_mdb", ".restore-Xy12Ab/Tidewell.mdb"}) {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        QDir(dir.path()).mkdir(".restore-Xy12Ab");
        // Only the set-aside file is written; Tidewell.mdb does not exist.
        ASSERT_TRUE(test::writeBytes(folder.file(QLatin1String(aside)), "a register"));
        try {
            RegisterStart::open(folder);
            ADD_FAILURE() << "a new register was made beside " << aside;
        } catch (const StartFaultError& e) {
            EXPECT_EQ(e.fault().kind, StartFault::Kind::SetAside);
            // The message names the file it found, so the user can find the register.
            EXPECT_TRUE(RegisterStart::setAsideMessage(e.fault()).contains(QLatin1String(aside)))
                << RegisterStart::setAsideMessage(e.fault()).toStdString();
        }
        // Neither the open nor the refusal left a new register behind.
        EXPECT_FALSE(QFileInfo::exists(folder.database())) << aside;
    }
}

// Leftovers recognises temporary, snapshot and staging files by their names and removes only those
// older than the given run start. The live register, the safety copy, the brc copy, an unrelated
// .tmp file and an archive are never removed.
TEST(Leftovers, WhatKilledRunsLeftGoesAndNothingElse) {
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    QDir(dir.path()).mkdir(".restore-Q1w2E3");
    const QStringList ours{"Tidewell.mdb.tmp", "Tidewell._mdb.tmp-journal",
                           "Tidewell.a1B2c3.snapshot_mdb", "Tidewell.a1B2c3.snapshot_mdb-wal",
                           ".restore-Q1w2E3/Tidewell.mdb"};
    const QStringList kept{"Tidewell.mdb", "Tidewell._mdb", "Tidewell.brc_mdb", "notes.tmp",
                           "MV_1-2-2012_Tidewell.bak"};
    for (const QString& name : ours + kept)
        ASSERT_TRUE(test::writeBytes(folder.file(name), "x"));
    // Five seconds ahead, so every file made above counts as older than the run.
    const QDateTime runStart = QDateTime::currentDateTime().addSecs(5);
    EXPECT_TRUE(Leftovers::any(folder));
    // A run that started before the files were made (a backup beside this run) keeps them.
    EXPECT_EQ(Leftovers::remove(folder, QDateTime::currentDateTime().addSecs(-3600)),
              QStringList());
    QStringList removed = Leftovers::remove(folder, runStart);
    removed.sort();
    // The staging folder is removed as one entry, named by its folder.
    EXPECT_EQ(removed, (QStringList{".restore-Q1w2E3", "Tidewell._mdb.tmp-journal",
                                    "Tidewell.a1B2c3.snapshot_mdb",
                                    "Tidewell.a1B2c3.snapshot_mdb-wal", "Tidewell.mdb.tmp"}));
    QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList sortedKept = kept;
    sortedKept.sort();
    left.sort();
    EXPECT_EQ(left, sortedKept);
    EXPECT_FALSE(Leftovers::any(folder));
}
