/*
 * Checks how the start of the program judges a register it could not use. RegisterStart::classify
 * maps a DbError to a StartFault kind, from the SQLite result code or, where that code is 0, from
 * the system error number of the program's own file work. Only the Damaged kind reports isDamage.
 * RegisterStart::damage returns an empty text for a sound register; otherwise it returns text
 * naming the tables missing for the register's layout version.
 */
#include "core/db/RegisterStart.h"
#include "HistoricalRegister.h"
#include "TempDir.h"
#include "core/db/DbError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tidewell;

namespace {

using Kind = StartFault::Kind;

TEST(RegisterStartTest, OnlyDamageOffersTheSafetyCopy) {
    test::TempRegister reg;
    // classify is given the temporary register's folder, which exists; the CANTOPEN case depends
    // on that.
    const DataFolder folder(reg.folder());
    struct Case {
        const char* what;
        DbError error;
        Kind kind;
    };
    // Rows with SQLite code 0 carry an errno as the fourth argument, which then decides the kind.
    // Both SQLITE_BUSY and SQLITE_LOCKED count as Locked.
    const Case cases[] = {
        {"not a database", DbError("file is not a database", {}, SQLITE_NOTADB), Kind::Damaged},
        {"corrupt", DbError("database disk image is malformed", {}, SQLITE_CORRUPT), Kind::Damaged},
        {"full disk", DbError("database or disk is full", {}, SQLITE_FULL), Kind::DiskFull},
        {"busy", DbError("database is locked", {}, SQLITE_BUSY), Kind::Locked},
        {"locked table", DbError("database table is locked", {}, SQLITE_LOCKED), Kind::Locked},
        {"read-only", DbError("attempt to write a readonly database", {}, SQLITE_READONLY),
         Kind::NotWritable},
        {"no permission", DbError("access permission denied", {}, SQLITE_PERM), Kind::NotWritable},
        {"cannot open, folder fine", DbError("unable to open database file", {}, SQLITE_CANTOPEN),
         Kind::Other},
        {"statement error", DbError("no such column: X", {}, SQLITE_ERROR), Kind::Other},
        {"own copy, disk full", DbError("Cannot write x", {}, 0, ENOSPC), Kind::DiskFull},
        {"own copy, no permission", DbError("Cannot create x", {}, 0, EACCES), Kind::NotWritable},
        {"own copy, other", DbError("Cannot read x", {}, 0, EIO), Kind::Other},
    };
    for (const Case& c : cases) {
        const StartFault fault = RegisterStart::classify(c.error, folder);
        EXPECT_EQ(fault.kind, c.kind) << c.what;
        // isDamage must agree with the kind: true for Damaged and false for every other kind.
        EXPECT_EQ(fault.isDamage(), c.kind == Kind::Damaged) << c.what;
    }
}

TEST(RegisterStartTest, AMissingTableIsDamageUnlessTheRegistersVersionPredatesIt) {
    // A current register has been through every step: each of its tables must be there, also
    // those the upgrade makes for older registers (an empty user list made in place of a lost
    // one would let anyone in).
    for (const char* table :
         {"Spesifikasjoner", "Jobber", "Departments", "JobSpareConsume", "UserAdm", "UserRights"}) {
        // Each table is dropped from a fresh register, so every report is about that one table
        // alone.
        test::TempRegister reg;
        reg.db->exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        // The damage text must name the dropped table.
        const QString found = RegisterStart::damage(*reg.db);
        EXPECT_TRUE(found.contains(QLatin1String(table))) << table << ": " << found.toStdString();
    }
    test::TempRegister sound;
    // An untouched current register gives an empty text.
    EXPECT_EQ(RegisterStart::damage(*sound.db), QString());

    // An older register lacks what later steps make until the upgrade makes it; what the steps
    // it has been through made must be there.
    struct Case {
        int layout;
        const char* dropped;
        bool damaged;
    };
    // Layouts 7 and 15 left whole are sound even though they lack later tables. Dropping UserAdm
    // at layout 12, SpareConsumeLogg at 17 and JobTypes at 18 counts as damage, so each of these
    // tables is expected by the layout it is dropped from.
    for (const Case& c :
         {Case{7, nullptr, false}, Case{15, nullptr, false}, Case{12, "UserAdm", true},
          Case{17, "SpareConsumeLogg", true}, Case{18, "JobTypes", true}}) {
        QTemporaryDir dir;
        // The register is built as it was at the given layout number and is not upgraded.
        auto db = test::HistoricalRegister::create(dir.filePath("Tidewell.mdb"), c.layout);
        if (c.dropped)
            db->exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(c.dropped)));
        // The text is printed along with the layout, so a failing case shows what was found.
        EXPECT_EQ(RegisterStart::damage(*db).isEmpty(), !c.damaged)
            << c.layout << " " << (c.dropped ? c.dropped : "") << ": "
            << RegisterStart::damage(*db).toStdString();
    }
}

} // namespace
