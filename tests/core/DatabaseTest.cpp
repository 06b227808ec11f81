/*
 * Tests the database layer the register runs on. It covers the connection settings, and
 * Transaction objects that roll back unless committed and nest as savepoints. It also covers
 * DbError carrying the driver text and failing statement, bound parameters, and refusing a file
 * that is no database. The remaining tests copy committed data to a new file and check the
 * per-table row counts of the register check.
 */
#include "TempDir.h"
#include "core/db/DbError.h"
#include "core/db/RegisterCheck.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace tidewell;

namespace {

// Table names cannot be bound as parameters, so the name goes into the statement text.
int count(Database& db, const char* table) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
}

// A synchronous value of 2 is SQLite's FULL level; foreign key enforcement is off.
TEST(DatabaseTest, ConnectionRunsInWalWithFullSync) {
    test::TempRegister reg;
    EXPECT_EQ(reg.db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
              QStringLiteral("wal"));
    EXPECT_EQ(reg.db->scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    EXPECT_EQ(reg.db->scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 0);
}

// A Transaction left without commit rolls its work back when it goes out of scope. The second
// block throws before commit, so its first insert is rolled back too, and the error gives the
// driver message and the exact failing statement.
TEST(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    test::TempRegister reg;
    Database& db = *reg.db;
    {
        Transaction t(db);
        db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (1)"));
    }
    EXPECT_EQ(count(db, "HovedComp"), 0);

    try {
        Transaction t(db);
        db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (1)"));
        db.exec(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
        t.commit();
        FAIL() << "the failing statement must throw";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.driverText().contains(QStringLiteral("NoSuchTable"))) << e.what();
        EXPECT_EQ(e.statement(), QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
    }
    EXPECT_EQ(count(db, "HovedComp"), 0) << "the first insert went with the failed operation";

    {
        Transaction t(db);
        db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (2)"));
        t.commit();
    }
    EXPECT_EQ(count(db, "HovedComp"), 1);
}

// An inner Transaction rolls back only its own work, and its commit only hands that work to the
// outer one, so 2 is dropped and 1 and 3 stay. In the last block the uncommitted outer takes the
// committed 4 with it, leaving 2 rows.
TEST(DatabaseTest, NestedTransactionsAreSavepoints) {
    test::TempRegister reg;
    Database& db = *reg.db;
    {
        Transaction outer(db);
        db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (1)"));
        {
            Transaction inner(db);
            db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (2)"));
        } // inner rolled back alone
        {
            Transaction inner(db);
            db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (3)"));
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(CompNr) FROM HovedComp")).toString(),
              QStringLiteral("1,3"));
    {
        Transaction outer(db);
        Transaction inner(db);
        db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (4)"));
        inner.commit();
    } // outer not committed: the inner work goes too
    EXPECT_EQ(count(db, "HovedComp"), 2);
}

// RAISE(ROLLBACK) ends the whole SQLite transaction, outer and savepoint alike. The inner catch
// swallows that error, so the catch below gets the refusal of insert 3, which carries the same
// driver text. Row 1 is gone and row 3 never runs on its own.
TEST(DatabaseTest, AStatementThatEndsTheTransactionLeavesNothingToRunOutsideIt) {
    test::TempRegister reg;
    Database& db = *reg.db;
    db.exec(QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON HovedComp WHEN new.CompNr = 2 "
                           "BEGIN SELECT RAISE(ROLLBACK, 'main component 2 is locked'); END"));
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "in a savepoint" : "in the transaction");
        try {
            Transaction outer(db);
            std::optional<Transaction> inner;
            if (nested)
                inner.emplace(db);
            db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (1)"));
            // A caller that passes over a failed row, as the upgrade's row loops do.
            try {
                db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (2)"));
            } catch (const DbError&) {
            }
            db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (3)"));
            FAIL() << "a statement after the end of the transaction must not run";
        } catch (const DbError& e) {
            EXPECT_EQ(e.driverText().toStdString(), "main component 2 is locked");
        }
        EXPECT_EQ(count(db, "HovedComp"), 0) << "nothing of the transaction, nothing after it";
    }
    // The next transaction runs as any other.
    {
        Transaction t(db);
        db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (4)"));
        t.commit();
    }
    EXPECT_EQ(count(db, "HovedComp"), 1);
}

// Pasted into the statement, this text would end it. Bound, it is stored and read back unchanged
// and Jobber remains; hasTable ignores case.
TEST(DatabaseTest, ValuesAreBoundNeverPasted) {
    test::TempRegister reg;
    Database& db = *reg.db;
    const QString hostile = QStringLiteral("x'); DROP TABLE Jobber; --");
    db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)"), {7, hostile});
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT Navnet FROM HovedComp WHERE CompNr = ?"), {7}).toString(),
        hostile);
    EXPECT_TRUE(db.hasTable(QStringLiteral("Jobber")));
    EXPECT_TRUE(db.hasTable(QStringLiteral("jobber")));
}

TEST(DatabaseTest, OpeningSomethingThatIsNoDatabaseFails) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tidewell.mdb"));
    // openExisting does not create a file that is missing.
    EXPECT_THROW(Database::openExisting(path), DbError) << "missing file";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    EXPECT_THROW(Database::openExisting(path), DbError) << "garbage file";
}

TEST(DatabaseTest, CopyIsAConsistentDatabaseOfCommittedData) {
    test::TempRegister reg;
    Database& db = *reg.db;
    db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (101, 'Main engine')"));
    const QString target = reg.dir.filePath(QStringLiteral("copy.db"));
    {
        Transaction open(db); // uncommitted work is not in the copy
        db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (102, 'Aux')"));
        // VACUUM cannot run inside a transaction; a copy is refused rather than half made.
        EXPECT_THROW(db.copyTo(target), DbError);
    }
    // With the open transaction rolled back, the copy runs and holds only the committed 101, and
    // no .tmp file is left beside it.
    db.copyTo(target);
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".tmp")));
    auto copy = Database::openExisting(target);
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT group_concat(CompNr) FROM HovedComp")).toString(),
              QStringLiteral("101"));
    // An empty difference list means the copy carries the full register schema.
    EXPECT_EQ(Schema::compare(*copy), QStringList());
}

// rowCounts covers every schema table plus any other table in the file, reported by its stored
// name, so quotes and blanks come back unescaped. HistorikkSearch_data is left out, and a new
// register already holds one UserAdm row.
TEST(RegisterCheckTest, RowCountsOfEveryTableButTheSearchIndex) {
    test::TempRegister reg;
    Database& db = *reg.db;
    db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (101, 'Main engine')"));
    db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (102, 'Aux')"));
    db.exec(QStringLiteral("CREATE TABLE \"odd \"\"name\"\" \" (x)"));
    db.exec(QStringLiteral("INSERT INTO \"odd \"\"name\"\" \" VALUES (1)"));
    db.exec(QStringLiteral("CREATE TABLE HistorikkSearch_data (x)"));
    std::map<QString, qint64> counts;
    for (const auto& [table, rows] : RegisterCheck::rowCounts(db))
        counts[table] = rows;
    // The schema tables plus the odd table; the search table is not counted.
    EXPECT_EQ(counts.size(), Schema::tables().size() + 1);
    EXPECT_EQ(counts[QStringLiteral("HovedComp")], 2);
    EXPECT_EQ(counts[QStringLiteral("UserAdm")], 1);
    EXPECT_EQ(counts[QStringLiteral("odd \"name\" ")], 1) << "a name from the file, quoted";
    EXPECT_FALSE(counts.contains(QStringLiteral("HistorikkSearch_data")));
}

} // namespace
