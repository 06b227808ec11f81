/*
 * Drives the register upgrade in TUpdateDBForm over older layouts built by HistoricalRegister and
 * filled with awkward rows. It then checks the result against the current schema with
 * Schema::compare and against expected data through SQL. The fixture holds a temporary folder, the
 * open Database and each failure the upgrade reports through its callback. run() wires that
 * callback, hands the database over with SetTables and calls Run, whose result lists steps done,
 * steps failed and errors. Tests cover which steps each layout needs, repeat runs that change
 * nothing, rollback and retry, password hashing, the kept pre-upgrade copies and id counters.
 */
#include "HistoricalRegister.h"
#include "TableRows.h"
#include "TempDir.h"
#include "core/db/DataFolder.h"
#include "core/db/Schema.h"
#include "core/db/StoredSchema.h"
#include "core/db/TUpdateDBForm.h"
#include "core/db/UpgradeSteps.h"
#include "core/search/GeneralSearch.h"
#include "core/users/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

using Lines = std::vector<std::string>;

/// Texts as GoogleTest can show them when they differ.
Lines lines(const QStringList& texts) {
    Lines out;
    for (const QString& t : texts)
        out.push_back(t.toStdString());
    return out;
}

Lines rows(Database& db, const QString& sql) {
    return lines(test::rows(db, sql));
}

// A file that cannot be opened gives an empty array, so a missing copy shows up as a content
// mismatch in the comparisons.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Step numbers are 1-based and inclusive, step i being UpgradeSteps::all()[i - 1]; stepNames(5,
// 18) gives fourteen names.
QStringList stepNames(int from, int to) {
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << QLatin1String(UpgradeSteps::all()[static_cast<size_t>(i - 1)].name);
    return names;
}

/// Rows of an older release, written only to columns every layout before the code lists has.
/// The texts carry the cases the code-list move must get right: case, surrounding blanks,
/// unknown names, blanks and nulls.
void fillOld(Database& db) {
    db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (101, 'Main engine'), "
                           "(112, 'Certificates'), (201, 'Deck crane'), (301, 'Fuel system')"));
    db.exec(QStringLiteral(
        "INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, ParentNodeNr) VALUES (101, "
        "'101.01', 'Cooling pump', '101'), (101, '101.01.02', 'Bearing', '101.01')"));
    // Counter numbers as an integer column held them.
    db.exec(QStringLiteral("INSERT INTO Gangtimer (CompNr, Idag) VALUES (101, 5000), (201, 1200)"));
    // Every job starts with HListGTID 0, unlinked, so the linking step has all of them to do.
    const QString job = QStringLiteral(
        "INSERT INTO Jobber (CompNr, UNDERCOMPN, Jobbordre, Department, JobbType, IsDateJob, "
        "ForfDato, IntrvDato, AarMnd, GangTForfall, IntrvGangTimer, HListGTID) VALUES (?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, 0)");
    const QVariant none;
    // Department and type texts differ in case and blanks, two are names no seeded list has, and
    // the first description spans several CRLF-ended lines.
    const QVariantList jobs[] = {
        {101, "101.01", "Overhaul cooling pump\r\n  Check the seals \r\nReplace gaskets  \r\n", "d",
         "kla", 1, "2026-01-10", 6, "Mnds", 0, 0},
        {101, "101.01.02", "  Grease bearings  ", "D", " KON ", 0, none, 0, none, 6000, 1000},
        {201, "201", "Inspect crane wire", "Deck", "Inspection", 1, "2026-03-01", 1, "Years", 0, 0},
        {101, "101", "Change oil", " m ", "bes", 0, none, 0, none, 5500, 500},
        {112, "112", "Safety certificate", none, "", 1, "2027-05-01", 5, "Years", 0, 0},
        {201, "201.03", "Check brake", "deck ", "  INSPECTION", 1, "2026-02-01", 3, "Mnds", 0, 0},
        {301, "301.01", "Clean filter", "E", "Ser", 1, "2026-02-15", 30, "Days", 0, 0},
        {301, "301.01", "Removed job", "E", "Ser", 1, "2026-02-15", 30, "Days", 0, 0},
    };
    for (const QVariantList& values : jobs)
        db.exec(job, values);
    // The newest job was deleted: its id stays used.
    db.exec(QStringLiteral("DELETE FROM Jobber WHERE ID = 8"));

    db.exec(QStringLiteral(
        "INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, HvemGJ, InfoHBleG) VALUES "
        "(101, '101.01', 1, '2025-07-10', 'Ola', 'Replaced impeller and seals'), (201, '201', -1, "
        "'2025-08-01', 'Kari', 'Crane wire frayed')"));
    db.exec(QStringLiteral("INSERT INTO Leverandoer (Navn) VALUES ('Acme Marine'), ('Nordic "
                           "Filters')"));
    // Type and supplier texts differ only by case and blanks; one supplier name matches no
    // supplier, and the last part has neither text.
    db.exec(QStringLiteral(
        "INSERT INTO ResDeler (UnderCompN, Navn, Type, Leverandoer) VALUES ('101.01', 'Gasket "
        "set', 'Gaskets ', 'acme marine'), ('101.01', 'O-ring', 'gaskets', 'Unknown Ltd'), "
        "('201', 'Oil filter', ' Filters', ' ACME MARINE '), ('201', 'Wire', NULL, NULL)"));
}

class UpgradeTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    /// The failures the upgrade told of while it went on.
    std::vector<std::pair<UpgradeFailure, QString>> told;
    std::unique_ptr<Database> db;

    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("Tidewell.mdb")); }
    QString copyPath() const { return DataFolder(dir.path()).preUpgradeCopy(); }

    // Builds the register at the given layout and fills it; the cases below show layout n as
    // lacking steps n + 1 to 18.
    void makeOld(int layout) {
        db = test::HistoricalRegister::create(path(), layout);
        fillOld(*db);
    }
    UpgradeResult run() {
        // The callback only records; tests count and compare what was told after Run returns.
        TUpdateDBForm upgrade([this](UpgradeFailure failure, const QString& text) {
            told.push_back({failure, text});
        });
        upgrade.SetTables(*db);
        return upgrade.Run();
    }
    /// The file's bytes once the connection is closed and its log written back.
    QByteArray closedBytes() {
        // Reopening right after the read leaves the fixture with an open database, so a test can
        // keep querying or run the upgrade again after taking a snapshot.
        db.reset();
        const QByteArray b = bytes(path());
        db = Database::openExisting(path());
        return b;
    }
};

TEST_F(UpgradeTest, OldestRegisterGetsTheCurrentSchemaAndKeepsEveryDatum) {
    makeOld(0);
    const UpgradeResult result = run();
    // The oldest layout runs all eighteen numbered steps, then CompleteSchema.
    EXPECT_EQ(lines(result.steps), lines(stepNames(1, 18) << QStringLiteral("CompleteSchema")));
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join('\n').toStdString();
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(lines(Schema::compare(*db)), Lines());

    // Texts split; departments and job types found whatever their case and blanks; jobs linked
    // to the counter of their component or its nearest ancestor.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT ID, Jobbordre, Jobbdescr, DepartmentId, JobTypeId, "
                                       "HListGTID FROM Jobber ORDER BY ID")),
              (Lines{"1|Overhaul cooling pump|Check the seals \nReplace gaskets|1|1|101",
                     "2|Grease bearings|null|1|4|101", "3|Inspect crane wire|null|4|5|201",
                     "4|Change oil|null|2|3|101", "5|Safety certificate|null|null|null|0",
                     "6|Check brake|null|4|5|201", "7|Clean filter|null|3|2|0"}));
    // Seeded departments keep ids 1 to 3; an unknown name is added once, after them, with a
    // generic description, and later spellings differing in case or blanks reuse it.
    EXPECT_EQ(
        rows(*db, QStringLiteral("SELECT ID, Name, Description FROM Departments ORDER BY ID")),
        (Lines{"1|D|Deck", "2|M|Machine", "3|E|Electric", "4|Deck|Custom department"}));
    EXPECT_EQ(
        rows(*db, QStringLiteral("SELECT ID, Name, Description FROM JobTypes ORDER BY ID")),
        (Lines{"1|Kla|Class related job", "2|Ser|Renewall certificate", "3|Bes|Visual inspection",
               "4|Kon|Control/Maintenance", "5|Inspection|Custom job type"}));
    // Category texts collapse the same way, keeping the first spelling trimmed; the part with no
    // type gets no category.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT ID, Name FROM SparesCategory ORDER BY ID")),
              (Lines{"1|Gaskets", "2|Filters"}));
    // Supplier texts match names without regard to case or surrounding blanks; an unknown name and
    // a NULL both leave SupplierId NULL.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT ID, SparesCategoryId, SupplierId, IsDeleted FROM "
                                       "ResDeler ORDER BY ID")),
              (Lines{"1|1|1|0", "2|1|null|0", "3|2|1|0", "4|null|null|0"}));

    // Counter numbers are text now, flags are set, the first user and the settings are there.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT CompNr, typeof(CompNr), Idag FROM Gangtimer ORDER "
                                       "BY Id")),
              (Lines{"101|text|5000", "201|text|1200"}));
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT count(*), sum(IsDeleted) FROM Jobber")),
              Lines{"7|0"});
    // The upgrade adds one administrator holding rights 1 to 12.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT UserName, PassWrd, (SELECT group_concat(RightsID) "
                                       "FROM UserRights WHERE UserID = UserAdm.ID) FROM UserAdm")),
              Lines{"Admin||1,2,3,4,5,6,7,8,9,10,11,12"});
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT Name, EnableAutoUpdate FROM Meta")),
              Lines{"MV Old Timer|1"});

    // The history of the older release is found by the search.
    const auto hits = generalSearch(*db, SearchKind::History, SearchCriterion::Contains,
                                    QStringLiteral("impeller"));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].id, 1);

    // A job id handed out before the upgrade is not handed out again.
    db->exec(QStringLiteral("INSERT INTO Jobber (Jobbordre) VALUES ('New job')"));
    // The old table's highest id was the deleted 8, so 9 shows the counter survived the upgrade
    // instead of restarting at the highest remaining id.
    EXPECT_EQ(db->lastInsertId(), 9);

    // The copy kept beside the register is the register as it was.
    auto copy = Database::openExisting(copyPath());
    // The copy still shows job 2's raw department and type texts and its unlinked integer 0.
    EXPECT_EQ(rows(*copy, QStringLiteral("SELECT Department, JobbType, HListGTID, "
                                         "typeof(HListGTID) FROM Jobber WHERE ID = 2")),
              Lines{"D| KON |0|integer"});
}

// Layouts 8 and 15, which also get a user with a plain password, run HashPlainPasswords before
// their numbered steps. Every layout ends with the same department ids and a kept copy. A second
// run then does nothing and leaves the file byte for byte as it was.
TEST_F(UpgradeTest, EachLayoutRunsTheStepsItLacksAndASecondRunChangesNothing) {
    struct Case {
        int layout;
        QStringList steps;
    };
    const QString hash = QStringLiteral("HashPlainPasswords");
    const QString complete = QStringLiteral("CompleteSchema");
    const Case cases[] = {
        {0, stepNames(1, 18) << complete},
        {4, stepNames(5, 18) << complete},
        {8, QStringList{hash} + stepNames(9, 18) << complete},
        {15, QStringList{hash} + stepNames(16, 18) << complete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Each layout starts from an empty folder, so no copy from the previous case is already
        // there.
        db.reset();
        QFile::remove(path());
        QFile::remove(copyPath());
        makeOld(c.layout);
        if (c.layout >= 8)
            db->exec(QStringLiteral("INSERT INTO UserAdm (RealName, Initials, UserName, PassWrd) "
                                    "VALUES ('Kari Nord', 'KN', 'Kari', 's3cret')"));
        told.clear();
        EXPECT_TRUE(TUpdateDBForm::needed(*db));

        const UpgradeResult first = run();
        EXPECT_EQ(lines(first.steps), lines(c.steps));
        EXPECT_FALSE(TUpdateDBForm::needed(*db));
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(lines(Schema::compare(*db)), Lines());
        // group_concat skips NULL, so six ids stand for seven jobs, the job without a department
        // dropping out.
        EXPECT_EQ(rows(*db, QStringLiteral("SELECT group_concat(DepartmentId) FROM (SELECT "
                                           "DepartmentId FROM Jobber ORDER BY ID)")),
                  Lines{"1,1,4,2,4,3"});
        EXPECT_TRUE(QFile::exists(copyPath()));

        const QByteArray before = closedBytes();
        const UpgradeResult second = run();
        EXPECT_TRUE(second.steps.isEmpty()) << second.steps.join(',').toStdString();
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(closedBytes(), before);
    }
}

// A register created at the current layout needs nothing: no step runs, the file keeps its bytes
// and no copy is written.
TEST_F(UpgradeTest, ACurrentRegisterIsLeftUntouched) {
    test::TempRegister reg;
    db = std::move(reg.db);
    const QString file = reg.path();
    db.reset();
    const QByteArray before = bytes(file);
    db = Database::openExisting(file);
    EXPECT_FALSE(TUpdateDBForm::needed(*db));
    const UpgradeResult result = run();
    db.reset();
    EXPECT_TRUE(result.steps.isEmpty());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(bytes(file), before);
    EXPECT_FALSE(QFile::exists(DataFolder(reg.folder()).preUpgradeCopy()));
}

TEST_F(UpgradeTest, ACurrentRegisterMissingATableAColumnOrAnIndexIsCompleted) {
    // Nothing but the completion notices these: no numbered step covers them.
    for (const char* loss : {"DROP TABLE LagerPlasser", "ALTER TABLE Leverandoer DROP COLUMN FAX",
                             "DROP INDEX idx_UnderComp_CompNr"}) {
        SCOPED_TRACE(loss);
        // Each loss is made on a fresh current register and must be repaired by CompleteSchema
        // alone.
        test::TempRegister reg;
        db = std::move(reg.db);
        db->exec(QLatin1String(loss));
        ASSERT_FALSE(Schema::compare(*db).isEmpty());
        EXPECT_EQ(run().steps, QStringList{QStringLiteral("CompleteSchema")});
        EXPECT_EQ(lines(Schema::compare(*db)), Lines{});
        db.reset();
    }
}

TEST_F(UpgradeTest, TheSearchIndexKeptInsideTheRegisterGoesAndItsSpaceIsGivenBack) {
    // A register of the previous release: the trigram index and its triggers inside the file.
    db = Database::createNew(path());
    for (const char* name :
         {"Historikk_changes_insert", "Historikk_changes_update", "Historikk_changes_delete"})
        db->exec(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(name)));
    db->exec(QStringLiteral("DROP TABLE HistorikkChanges"));
    const QString columns = QStringLiteral("HvemGJ, InfoHBleG, UNDERCOMPN, DatoUFRT, GTUtfoert");
    db->exec(QStringLiteral("CREATE VIRTUAL TABLE HistorikkSearch USING fts5(%1, "
                            "content='Historikk', content_rowid='ID', tokenize='trigram')")
                 .arg(columns));
    db->exec(QStringLiteral("CREATE TRIGGER Historikk_search_insert AFTER INSERT ON Historikk "
                            "BEGIN INSERT INTO HistorikkSearch(rowid, %1) VALUES (new.ID, "
                            "new.HvemGJ, new.InfoHBleG, new.UNDERCOMPN, new.DatoUFRT, "
                            "new.GTUtfoert); END")
                 .arg(columns));
    // The body does nothing; its name is one of those the check below expects to be gone.
    db->exec(QStringLiteral("CREATE TRIGGER Historikk_search_delete AFTER DELETE ON Historikk "
                            "BEGIN SELECT 1; END"));
    {
        // One transaction holds all 3000 inserts.
        Transaction t(*db);
        for (int i = 0; i < 3000; ++i)
            db->exec(QStringLiteral("INSERT INTO Historikk (UNDERCOMPN, HvemGJ, InfoHBleG) VALUES "
                                    "('101', 'JH', ?)"),
                     {QStringLiteral("Overhauled pump %1, new gasket, seals and bearings, "
                                     "tested at %2 bar")
                          .arg(i)
                          .arg(i * 7)});
        t.commit();
    }
    const qsizetype before = closedBytes().size();
    ASSERT_FALSE(Schema::compare(*db).isEmpty());

    // Only CompleteSchema runs. Afterwards nothing named like search is left in sqlite_master,
    // every history row is kept, and the file shrinks to under half its former size.
    EXPECT_EQ(run().steps, QStringList{QStringLiteral("CompleteSchema")});
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE "
                                       "'%search%' ORDER BY name")),
              Lines{});
    EXPECT_EQ(lines(Schema::compare(*db)), Lines{});
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT count(*) FROM Historikk")), Lines{"3000"});
    // The file is the data only: far smaller than with the index inside.
    const qsizetype after = closedBytes().size();
    EXPECT_LT(after * 2, before) << before << " -> " << after;
    // The search still finds exactly one row for the last number written.
    EXPECT_EQ(generalSearch(*db, SearchKind::History, SearchCriterion::Contains,
                            QStringLiteral("pump 2999,"))
                  .size(),
              1u);

    // A second run finds nothing to do and leaves the bytes as they were.
    const QByteArray upgraded = closedBytes();
    EXPECT_TRUE(run().steps.isEmpty());
    EXPECT_EQ(closedBytes(), upgraded);
    EXPECT_TRUE(told.empty());
}

TEST_F(UpgradeTest, PlainPasswordsAreHashedAndNeverReachTheKeptCopy) {
    makeOld(8);
    db->exec(QStringLiteral("INSERT INTO UserAdm (RealName, Initials, UserName, PassWrd) VALUES "
                            "('Kari Nord', 'KN', 'Kari', 's3cret-pw')"));
    const UpgradeResult result = run();
    EXPECT_EQ(result.steps.value(0).toStdString(), "HashPlainPasswords");
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT UserName FROM UserAdm ORDER BY ID")),
              (Lines{"Admin", "Kari"}))
        << "the users are kept and no second Admin is added";
    // Hashing ran first; the stored password is now a hash matching the old text, and the plain
    // text does not occur in the kept copy's bytes.
    const QString stored =
        db->scalar(QStringLiteral("SELECT PassWrd FROM UserAdm WHERE UserName = 'Kari'"))
            .toString();
    EXPECT_TRUE(PasswordHash::matches(stored, QStringLiteral("s3cret-pw")));
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_FALSE(bytes(copyPath()).contains("s3cret-pw"));
}

TEST_F(UpgradeTest, AFailingStepIsRolledBackReportedOnceAndRunsAgainNextTime) {
    struct Case {
        const char* breakIt;
        const char* mendIt;
        QString failing;
        QString error;
        QStringList waiting;  ///< steps that build on the failed one and wait with it
        const char* oldState; ///< shows that nothing of the failed step was kept
        QString oldStateRow;
        QStringList secondRun;
    };
    // Each case breaks one step before the upgrade and mends it afterwards. In the first, a
    // trigger forbidding updates to ResDeler makes CreateCodeLists fail. The old-state query then
    // shows Jobber still has Department, no code-list table exists and ResDeler lacks SupplierId,
    // so nothing of the step survived. In the second, a table already holding the rebuild name
    // makes ConvertRunningHourNumber fail, and LinkJobsToRunningHours waits with it.
    const Case cases[] = {
        {"CREATE TRIGGER locked BEFORE UPDATE ON ResDeler BEGIN SELECT RAISE(ABORT, 'spare parts "
         "are locked'); END",
         "DROP TRIGGER locked",
         QStringLiteral("CreateCodeLists"),
         QStringLiteral("Error: spare parts are locked"),
         {},
         "SELECT (SELECT count(*) FROM pragma_table_info('Jobber') WHERE name = 'Department'), "
         "(SELECT count(*) FROM sqlite_master WHERE name IN ('Departments', 'JobTypes', "
         "'SparesCategory')), (SELECT count(*) FROM pragma_table_info('ResDeler') WHERE name = "
         "'SupplierId')",
         QStringLiteral("1|0|0"),
         {QStringLiteral("CreateCodeLists"), QStringLiteral("CompleteSchema")}},
        {"CREATE TABLE tw_rebuild_Gangtimer (x)",
         "DROP TABLE tw_rebuild_Gangtimer",
         QStringLiteral("ConvertRunningHourNumber"),
         QStringLiteral("Error: table \"tw_rebuild_Gangtimer\" already exists"),
         {QStringLiteral("LinkJobsToRunningHours")},
         "SELECT (SELECT type FROM pragma_table_info('Gangtimer') WHERE name = 'CompNr'), (SELECT "
         "group_concat(DISTINCT HListGTID) FROM Jobber)",
         QStringLiteral("INTEGER|0"),
         {QStringLiteral("ConvertRunningHourNumber"), QStringLiteral("LinkJobsToRunningHours"),
          QStringLiteral("CompleteSchema")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing.toStdString());
        db.reset();
        QFile::remove(path());
        makeOld(0);
        db->exec(QLatin1String(c.breakIt));
        told.clear();

        const UpgradeResult first = run();
        EXPECT_EQ(lines(first.failed), lines({c.failing}));
        EXPECT_EQ(lines(first.errors), lines({c.error}));
        // The failure is told exactly once, as a Step failure carrying the same text as errors.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, UpgradeFailure::Step);
        EXPECT_EQ(told[0].second.toStdString(), c.error.toStdString());
        // The first run is expected to do every other numbered step but not CompleteSchema, which
        // is absent from this list.
        QStringList expected = stepNames(1, 18);
        expected.removeAll(c.failing);
        for (const QString& w : c.waiting)
            expected.removeAll(w);
        EXPECT_EQ(lines(first.steps), lines(expected)) << "the other steps still ran";
        EXPECT_EQ(rows(*db, QLatin1String(c.oldState)), Lines{c.oldStateRow.toStdString()});

        db->exec(QLatin1String(c.mendIt));
        told.clear();
        const UpgradeResult second = run();
        // After mending, the second run does only the failed and waiting steps plus
        // CompleteSchema, and the jobs end linked and assigned as in a clean upgrade.
        EXPECT_EQ(lines(second.steps), lines(c.secondRun));
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(lines(Schema::compare(*db)), Lines());
        EXPECT_EQ(rows(*db, QStringLiteral("SELECT group_concat(HListGTID || ':' || DepartmentId) "
                                           "FROM (SELECT * FROM Jobber ORDER BY ID)")),
                  Lines{"101:1,101:1,201:4,101:2,201:4,0:3"});
    }
}

TEST_F(UpgradeTest, AStepWhoseTransactionTheEngineEndsKeepsNothingAndRunsAgain) {
    makeOld(4);
    // Ends the whole transaction, not just the statement, in the middle of linking the jobs.
    db->exec(QStringLiteral("CREATE TRIGGER locked BEFORE UPDATE OF HListGTID ON Jobber WHEN "
                            "new.ID = 3 BEGIN SELECT RAISE(ROLLBACK, 'jobs are locked'); END"));
    const QString links =
        QStringLiteral("SELECT group_concat(HListGTID) FROM (SELECT HListGTID FROM Jobber ORDER "
                       "BY ID)");
    const UpgradeResult first = run();
    EXPECT_EQ(lines(first.failed), Lines{"LinkJobsToRunningHours"});
    EXPECT_EQ(lines(first.errors), Lines{"Error: jobs are locked"});
    EXPECT_FALSE(
        StoredSchema::hasColumn(*db, QStringLiteral("Meta"), QStringLiteral("UpdatedJbRHField")))
        << "the step's marker went with its transaction";
    EXPECT_EQ(rows(*db, links), Lines{"0,0,0,0,0,0,0"}) << "no job was linked";

    db->exec(QStringLiteral("DROP TRIGGER locked"));
    EXPECT_EQ(lines(run().steps), (Lines{"LinkJobsToRunningHours", "CompleteSchema"}));
    EXPECT_EQ(rows(*db, links), Lines{"101,101,201,101,0,201,0"});
    EXPECT_EQ(lines(Schema::compare(*db)), Lines());
}

// A part's supplier text is matched first exactly, then without regard to case, then without
// regard to case and surrounding blanks. Where several suppliers match at one level the lowest id
// wins, and no match leaves NULL.
TEST_F(UpgradeTest, ASpareTextGoesToTheSupplierItNamesMostClosely) {
    db = test::HistoricalRegister::create(path(), 15);
    db->exec(QStringLiteral("INSERT INTO Leverandoer (Navn) VALUES ('Acme Marine'), ('ACME "
                            "MARINE'), ('Nordic'), ('Nordic'), ('Baltic Parts '), ('baltic "
                            "parts')"));
    const std::pair<const char*, const char*> cases[] = {
        {"ACME MARINE", "2"},   // the same text exactly, whether entered first or later
        {"Acme Marine", "1"},   // the same text exactly
        {"acme marine", "1"},   // the same but for case: the first entered
        {"Nordic", "3"},        // two suppliers of one name: the first entered
        {"baltic parts", "6"},  // the same text beats the same but for a blank
        {" Baltic Parts", "5"}, // the same but for case and blanks: the first entered
        {"Nobody", "null"},
    };
    for (const auto& [text, supplier] : cases)
        db->exec(QStringLiteral("INSERT INTO ResDeler (Leverandoer) VALUES (?)"),
                 {QLatin1String(text)});
    Lines expected;
    // Expected ids follow insertion order, which matches ORDER BY ID below.
    for (const auto& [text, supplier] : cases)
        expected.push_back(supplier);
    ASSERT_TRUE(run().errors.isEmpty());
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT SupplierId FROM ResDeler ORDER BY ID")), expected);
}

// CreateCodeLists is made to fail, and the copy from that first run lacks Jobbdescr, a column the
// upgrade adds, so the copy predates every step. Retries and the final successful run leave that
// copy's bytes unchanged and make no second copy. A later CompleteSchema-only upgrade writes copy
// 2, which already has Jobbdescr, and a run with nothing to do writes no copy 3.
TEST_F(UpgradeTest, TheCopyIsTheRegisterAsItWasBeforeTheFirstStepEverRan) {
    makeOld(0);
    db->exec(QStringLiteral("CREATE TRIGGER locked BEFORE UPDATE ON ResDeler BEGIN SELECT "
                            "RAISE(ABORT, 'spare parts are locked'); END"));
    const auto hasJobDescription = [](const QString& file) {
        auto copy = Database::openExisting(file);
        return StoredSchema::hasColumn(*copy, QStringLiteral("Jobber"),
                                       QStringLiteral("Jobbdescr"));
    };
    ASSERT_EQ(lines(run().failed), Lines{"CreateCodeLists"});
    ASSERT_FALSE(hasJobDescription(copyPath()));
    const QByteArray copy = bytes(copyPath());

    // Tried again at the next starts, still failing, then mended: the copy stays.
    EXPECT_EQ(lines(run().failed), Lines{"CreateCodeLists"});
    EXPECT_TRUE(bytes(copyPath()) == copy) << "the copy was replaced";
    db->exec(QStringLiteral("DROP TRIGGER locked"));
    EXPECT_EQ(lines(run().steps), (Lines{"CreateCodeLists", "CompleteSchema"}));
    EXPECT_TRUE(bytes(copyPath()) == copy) << "the copy was replaced";
    const QString second = DataFolder(dir.path()).preUpgradeCopy(2);
    EXPECT_FALSE(QFile::exists(second));

    // A later upgrade keeps a copy of its own beside the first.
    db->exec(QStringLiteral("DROP INDEX idx_UnderComp_CompNr"));
    EXPECT_EQ(lines(run().steps), Lines{"CompleteSchema"});
    EXPECT_TRUE(bytes(copyPath()) == copy) << "the copy was replaced";
    ASSERT_TRUE(QFile::exists(second));
    EXPECT_TRUE(hasJobDescription(second));
    EXPECT_TRUE(run().steps.isEmpty());
    EXPECT_FALSE(QFile::exists(DataFolder(dir.path()).preUpgradeCopy(3)));
}

TEST_F(UpgradeTest, ColumnsDeclaredInOtherWordsEndAsDeclaredWithTheirValuesIdsAndCounter) {
    // The columns are declared in older type words, where true is -1 and a bit may be NULL. Jobs,
    // counters, suppliers with explicit ids and a part are inserted, and job 3 is deleted, before
    // upgrading.
    db = test::HistoricalRegister::createInOldWords(path());
    db->exec(QStringLiteral("INSERT INTO HovedComp (CompNr, navnet) VALUES (101, 'Main engine')"));
    db->exec(QStringLiteral("INSERT INTO Gangtimer (Id, CompNr, Idag) VALUES (1, '101', 5000), "
                            "(2, '101.10', 300)"));
    const QString job = QStringLiteral(
        "INSERT INTO Jobber (CompNr, UNDERCOMPN, Jobbordre, Department, JobbType, IsDateJob, "
        "ForfDato, IntrvGangTimer, GangTForfall, HListGTID, GTimer) VALUES (?, ?, ?, ?, ?, ?, ?, "
        "?, ?, 0, ?)");
    const QVariant none;
    // The old engine's true is -1; a bit may also have been left empty.
    db->exec(job, {101, "101.10.01", "Change filter", "M", "Kon", 0, none, 300, 5300, -1});
    db->exec(job, {101, "101", "Inspect engine", "m", "Kla", -1, "2026-01-10", 0, 0, none});
    db->exec(job, {101, "101", "Removed job", none, none, none, none, 0, 0, 0});
    db->exec(QStringLiteral("DELETE FROM Jobber WHERE ID = 3"));
    db->exec(QStringLiteral("INSERT INTO Leverandoer (ID, Navn) VALUES (1, 'Acme Marine'), (7, "
                            "'Nordic Filters')"));
    db->exec(QStringLiteral("INSERT INTO ResDeler (Navn, Leverandoer) VALUES ('Filter', 'nordic "
                            "filters')"));
    EXPECT_TRUE(TUpdateDBForm::needed(*db));

    const UpgradeResult result = run();
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join('\n').toStdString();
    EXPECT_TRUE(result.steps.contains(QStringLiteral("ConvertJobRunningHourLink")))
        << "a SHORT is an integer column: the links become text before jobs are linked";
    EXPECT_EQ(lines(Schema::compare(*db)), Lines());
    EXPECT_FALSE(TUpdateDBForm::needed(*db));

    // Counter number 101.10 survives as text; bits hold 0 or 1; dates stay dates.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT ID, HListGTID, typeof(HListGTID), IsDateJob, "
                                       "GTimer, ForfDato, DepartmentId, JobTypeId FROM Jobber "
                                       "ORDER BY ID")),
              (Lines{"1|101.10|text|0|1|null|2|4", "2|101|text|1|0|2026-01-10|2|1"}));
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT Id, CompNr, Idag, typeof(Idag) FROM Gangtimer "
                                       "ORDER BY Id")),
              (Lines{"1|101|5000|integer", "2|101.10|300|integer"}));
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT CompNr, Navnet, IsDeleted FROM HovedComp")),
              Lines{"101|Main engine|0"});
    // The part's text finds its supplier without regard to case, and the explicit supplier id 7
    // survives.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT SupplierId FROM ResDeler")), Lines{"7"});
    // Texts compare without regard to case now.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT ID FROM Leverandoer WHERE Navn = 'ACME MARINE'")),
              Lines{"1"});

    // No id is handed out twice: the counter of a table that had one is kept, and a key that
    // becomes one counts on from the highest id.
    for (const auto& [insert, id] : {std::pair{"INSERT INTO Jobber (Jobbordre) VALUES ('New')", 4},
                                     {"INSERT INTO Gangtimer (CompNr) VALUES ('201')", 3},
                                     {"INSERT INTO Leverandoer (Navn) VALUES ('New')", 8}}) {
        db->exec(QLatin1String(insert));
        // Jobber kept its counter past the deleted 3, so 4; Gangtimer and Leverandoer count on
        // from their highest ids, 2 and 7, giving 3 and 8.
        EXPECT_EQ(db->lastInsertId(), id) << insert;
    }
}

TEST_F(UpgradeTest, NothingChangesWhenNoCopyCanBeKept) {
    makeOld(0);
    // A folder where the copy is written before it takes its name.
    ASSERT_TRUE(QDir().mkpath(copyPath() + QStringLiteral(".tmp/in-the-way")));
    // With no copy writable, the upgrade refuses to start: no step runs, one Step failure explains
    // why, and Jobber still lacks Jobbdescr.
    const UpgradeResult result = run();
    EXPECT_TRUE(result.steps.isEmpty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, UpgradeFailure::Step);
    EXPECT_TRUE(told[0].second.startsWith(
        QStringLiteral("Error: The register was not upgraded, because no copy of it could be "
                       "kept as ")))
        << told[0].second.toStdString();
    EXPECT_FALSE(
        StoredSchema::hasColumn(*db, QStringLiteral("Jobber"), QStringLiteral("Jobbdescr")));
}

} // namespace
