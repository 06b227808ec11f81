#include "core/db/RegisterStart.h"
#include "TempDir.h"
#include "core/db/DbError.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tidewell;

namespace {

using Kind = StartFault::Kind;

TEST(RegisterStartTest, OnlyDamageOffersTheSafetyCopy) {
    test::TempRegister reg;
    const DataFolder folder(reg.folder());
    struct Case {
        const char* what;
        DbError error;
        Kind kind;
    };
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
        EXPECT_EQ(fault.isDamage(), c.kind == Kind::Damaged) << c.what;
    }
}

TEST(RegisterStartTest, AMissingTableIsDamageUnlessTheUpgradeBringsIt) {
    const std::pair<const char*, bool> cases[] = {
        {"Spesifikasjoner", true}, // in every register since the first release
        {"Jobber", true},
        {"Departments", false}, // older registers lack it until the upgrade makes it
        {"JobSpareConsume", false},
    };
    for (const auto& [table, damaged] : cases) {
        test::TempRegister reg;
        reg.db->exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        const QString found = RegisterStart::damage(*reg.db);
        EXPECT_EQ(!found.isEmpty(), damaged) << table;
        if (damaged) {
            EXPECT_TRUE(found.contains(QLatin1String(table))) << found.toStdString();
        }
    }
    test::TempRegister sound;
    EXPECT_EQ(RegisterStart::damage(*sound.db), QString());
}

} // namespace
