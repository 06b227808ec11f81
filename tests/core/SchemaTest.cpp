/*
 * Tests the schema of a new register and the Schema::compare report on a changed one. The report
 * is a list of readable lines, and an empty list means the register matches the declared tables,
 * columns, collations and indexes. Other tests check the seeded departments, job types,
 * administrator, rights and Meta row, and how columns store and compare values.
 * Database::createNew must refuse an existing file. MetaStore must keep a vessel identity through
 * quotes and non-ASCII text, and recreate a missing Meta row.
 */
#include "TableRows.h"
#include "TempDir.h"
#include "core/db/DbError.h"
#include "core/db/MetaStore.h"

#include <gtest/gtest.h>

using namespace tidewell;

namespace {

using test::rows;

TEST(SchemaTest, NewRegisterHasTheDeclaredSchemaAndSeedRows) {
    test::TempRegister reg;
    EXPECT_EQ(Schema::compare(*reg.db), QStringList());
    QStringList tables = reg.db->tableNames();
    // Search-index objects are created alongside the declared tables and are dropped from the list
    // before counting.
    tables.removeIf([](const QString& t) {
        return Schema::isSearchObject(t);
    }); // the change log of the search index
    EXPECT_EQ(tables.size(), static_cast<qsizetype>(Schema::tables().size()));

    // Each row comes back as its column values joined by '|', so an empty last field shows as a
    // trailing '|'.
    EXPECT_EQ(
        rows(*reg.db, QStringLiteral("SELECT ID, Name, Description FROM Departments ORDER BY ID")),
        (QStringList{"1|D|Deck", "2|M|Machine", "3|E|Electric"}));
    EXPECT_EQ(
        rows(*reg.db, QStringLiteral("SELECT ID, Name, Description FROM JobTypes ORDER BY ID")),
        (QStringList{"1|Kla|Class related job", "2|Ser|Renewall certificate",
                     "3|Bes|Visual inspection", "4|Kon|Control/Maintenance"}));
    // The seeded administrator has an empty PassWrd.
    EXPECT_EQ(rows(*reg.db,
                   QStringLiteral("SELECT ID, RealName, Initials, UserName, PassWrd FROM UserAdm")),
              (QStringList{"1|Administrator|Admin|Admin|"}));
    // group_concat over an ordered subquery gives rights 1 to 12 for the administrator in a fixed
    // order.
    EXPECT_EQ(
        rows(*reg.db,
             QStringLiteral("SELECT group_concat(RightsID) FROM (SELECT RightsID FROM UserRights "
                            "WHERE UserID = 1 ORDER BY RightsID)")),
        (QStringList{"1,2,3,4,5,6,7,8,9,10,11,12"}));
    // Exactly one Meta row exists, and its EnableAutoUpdate is 1.
    EXPECT_EQ(rows(*reg.db, QStringLiteral("SELECT count(*), max(EnableAutoUpdate) FROM Meta")),
              (QStringList{"1|1"}));
    // The data tables start with no rows.
    for (const char* empty : {"HovedComp", "UnderComp", "Jobber", "Historikk", "ResDeler",
                              "Gangtimer", "SparesCategory"})
        EXPECT_EQ(
            reg.db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(empty)))
                .toInt(),
            0)
            << empty;
}

TEST(SchemaTest, StoredTypesFollowTheRules) {
    test::TempRegister reg;
    Database& db = *reg.db;
    // Bits default to 0, so IsDeleted = 0 finds new rows; texts compare without regard to case.
    db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (101, 'Main engine')"));
    EXPECT_EQ(
        db
            .scalar(QStringLiteral(
                "SELECT count(*) FROM HovedComp WHERE IsDeleted = 0 AND Navnet = 'MAIN ENGINE'"))
            .toInt(),
        1);
    // IsDeleted refuses NULL, and exec reports the failed insert by throwing DbError.
    EXPECT_THROW(
        db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, IsDeleted) VALUES (102, NULL)")),
        DbError);

    // Counters are never given out twice, even after the newest row is deleted.
    db.exec(QStringLiteral("INSERT INTO Jobber (Jobbordre) VALUES ('a')"));
    const qint64 first = db.lastInsertId();
    db.exec(QStringLiteral("DELETE FROM Jobber WHERE ID = ?"), {first});
    db.exec(QStringLiteral("INSERT INTO Jobber (Jobbordre) VALUES ('b')"));
    // A plain SQLite rowid may reuse the deleted highest ID. The new ID must be larger, which
    // needs AUTOINCREMENT on Jobber.
    EXPECT_GT(db.lastInsertId(), first);
}

TEST(SchemaTest, CompareFindsEveryKindOfDifference) {
    test::TempRegister reg;
    Database& db = *reg.db;
    db.exec(QStringLiteral("ALTER TABLE Jobber ADD Extra TEXT"));
    db.exec(QStringLiteral("DROP INDEX idx_Historikk_JobbID"));
    db.exec(QStringLiteral("CREATE TABLE Stray (x INTEGER)"));
    db.exec(QStringLiteral("DROP TABLE LagerPlasser"));
    db.exec(QStringLiteral("CREATE INDEX idx_own ON Meta (Name)"));
    // Rebuild Departments with a case-sensitive Name.
    db.exec(QStringLiteral("DROP TABLE Departments"));
    db.exec(QStringLiteral("CREATE TABLE Departments (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name "
                           "TEXT, Description TEXT COLLATE NOCASE)"));
    const QStringList diff = Schema::compare(db);
    const QStringList expected = {
        "Jobber.Extra is not declared",          "index idx_Historikk_JobbID is missing",
        "table Stray is not declared",           "table LagerPlasser is missing",
        "index idx_own on Meta is not declared", "Departments.Name: collation differs"};
    for (const QString& line : expected)
        EXPECT_TRUE(diff.contains(line))
            << line.toStdString() << " not in " << diff.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(diff.size(), expected.size()) << diff.join(QStringLiteral("; ")).toStdString();
}

TEST(SchemaTest, ColumnsAreComparedByNameNotByPlace) {
    test::TempRegister reg;
    Database& db = *reg.db;
    // As a table rebuild or an added column leaves it: the same columns in another order.
    db.exec(QStringLiteral("DROP TABLE Gangtimer"));
    // The same columns in a new order, with CompNr quoted, must still compare equal.
    db.exec(QStringLiteral("CREATE TABLE Gangtimer (SistEndret TEXT, Idag INTEGER, \"CompNr\" TEXT "
                           "COLLATE NOCASE, Id INTEGER PRIMARY KEY AUTOINCREMENT)"));
    // Dropping the table also dropped its index, so the index is recreated here, or compare would
    // report it missing.
    db.exec(QStringLiteral("CREATE INDEX idx_Gangtimer_CompNr ON Gangtimer (CompNr)"));
    EXPECT_EQ(Schema::compare(db).join(QStringLiteral("; ")).toStdString(), "");

    // Once a declared column is removed, the report holds that single line and nothing about the
    // other columns' places.
    db.exec(QStringLiteral("ALTER TABLE Gangtimer DROP COLUMN SistEndret"));
    EXPECT_EQ(Schema::compare(db).join(QStringLiteral("; ")).toStdString(),
              "Gangtimer.SistEndret is missing");
}

TEST(SchemaTest, CreateRefusesAnExistingFile) {
    test::TempRegister reg;
    // createNew throws on an existing path and leaves the open register with its one seeded user.
    EXPECT_THROW(Database::createNew(reg.path()), DbError);
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT count(*) FROM UserAdm")).toInt(), 1);
}

TEST(MetaStoreTest, VesselIdentityRoundTripWithQuotes) {
    test::TempRegister reg;
    MetaStore meta(*reg.db);
    // Double quotes, apostrophes, an en dash and a non-ASCII letter must all be stored and read
    // back unchanged.
    meta.saveVesselIdentity(
        {QStringLiteral("MV \"Nordkapp\" O'Hara – Ålesund"), QStringLiteral("9'1")});
    const VesselIdentity back = meta.vesselIdentity();
    EXPECT_EQ(back.name, QStringLiteral("MV \"Nordkapp\" O'Hara – Ålesund"));
    EXPECT_EQ(back.imoNumber, QStringLiteral("9'1"));
    // With the Meta row gone, saveVesselIdentity inserts a new row instead of updating none.
    reg.db->exec(QStringLiteral("DELETE FROM Meta"));
    meta.saveVesselIdentity({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(meta.vesselIdentity().name, QStringLiteral("A")) << "a missing Meta row is added";
}

} // namespace
