/*
 * Tests the job core outside the editor: overdue texts from JobAnalysis, spare-part consumption
 * through TDbUpdateHelper and SpareConsumption, and JobStore's writes. Consumption and store tests
 * run on a temporary register. They force failures with SQLite triggers that RAISE(ABORT). Then
 * they check that the failed call leaves none of its work behind: no job without its spare list,
 * no due point or edit without its log row, and no consumption log without its stock update.
 */
#include "TempDir.h"
#include "core/db/DbError.h"
#include "core/jobs/JobAnalysis.h"
#include "core/jobs/JobStore.h"
#include "core/model/TLogHelper.h"
#include "core/signout/TDbUpdateHelper.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// Day counts up to 30, and exactly 365, get no note. From 31 to 364 the months fit whole division
// by 30 (70 gives 2, 364 gives 12). Past 365 the years fit whole division by 365 (800 gives 2).
TEST(OverdueTexts, DaysAndRunningHours) {
    const std::pair<int, const char*> days[] = {{14, "14"},
                                                {30, "30"},
                                                {31, "31 (about 1 month overdue)"},
                                                {70, "70 (about 2 month overdue)"},
                                                {364, "364 (about 12 month overdue)"},
                                                {365, "365"},
                                                {366, "366 (more then 1 year overdue)"},
                                                {800, "800 (more then 2 year overdue)"},
                                                {-9, "-9 (completed before expired)"}};
    for (const auto& [n, text] : days)
        EXPECT_EQ(overdueText({true, false, n}), QString::fromLatin1(text)) << n;
    EXPECT_EQ(overdueHeader({true, false, 0}), QStringLiteral("Days overdue (before completed):"));
    // With no due date the hour values decide. Done at 12150 against a due 12000 is 150 hours
    // over, and the info is marked as not date based.
    const TOverdueInfo hours =
        overdueOf(QDate(), QDate(2026, 3, 1), QVariant(12000), QVariant(12150));
    EXPECT_FALSE(hours.dateBased);
    EXPECT_EQ(overdueText(hours), QStringLiteral("150"));
    EXPECT_EQ(overdueHeader(hours), QStringLiteral("Running hours overdue (before completed):"));
    // Due 01.03 and done 20.02 of a year without 29 February: 9 days early.
    EXPECT_EQ(overdueOf(QDate(2027, 3, 1), QDate(2027, 2, 20), {}, {}).overdue, -9);
    // From 01.03.2027 to 10.05.2027 is 31 days of March, 30 of April and 9 of May, so 70 days
    // overdue.
    EXPECT_EQ(overdueOf(QDate(2027, 3, 1), QDate(2027, 5, 10), {}, {}).overdue, 70);
}

class ConsumptionTest : public ::testing::Test {
protected:
    // Adds a spare part to component 101 with the given price and stock, where a null price means
    // none is set. It returns the row id for the consumption calls.
    qint64 spare(const char* name, QVariant price, QVariant stock, bool deleted = false) {
        reg.db->exec(QStringLiteral("INSERT INTO ResDeler (UnderCompN, Navn, UnitPrice, "
                                    "CurrentStock, IsDeleted) VALUES ('101', ?, ?, ?, ?)"),
                     {QString::fromLatin1(name), price, stock, deleted ? 1 : 0});
        return reg.db->lastInsertId();
    }
    test::TempRegister reg;
};

TEST_F(ConsumptionTest, TheWorkedExample) {
    const qint64 filter = spare("Filter", 12.5, 5);
    const qint64 gasket = spare("Gasket", QVariant(), 4);
    const qint64 old = spare("Old", 3.0, 9, true);
    // Links each spare to job 7 with the amount the job uses. The deleted part is linked too, so
    // the load below must filter it out.
    for (auto [id, amount] : {std::pair{filter, 2}, std::pair{gasket, 1}, std::pair{old, 1}})
        TDbUpdateHelper::AddJobSpareConsume(*reg.db, amount, id, 7);

    std::vector<TSpareConsumeData> list = TDbUpdateHelper::LoadJobConsumption(*reg.db, 7);
    ASSERT_EQ(list.size(), 2u) << "a deleted spare part is never part of a sign-out";
    EXPECT_TRUE(list[0].consume);
    EXPECT_FALSE(list[1].consume) << "no price, not ticked";
    list[1].consume = true; // ticked by hand: still not consumed without a price

    // No value back means the consumption went through. Only the priced filter is logged and taken
    // from stock: 5 less 2 leaves 3. The gasket keeps its 4.
    EXPECT_FALSE(
        SpareConsumption::ConsumeJobSpares(*reg.db, list, QDate(2026, 12, 1), 7).has_value());
    QSqlQuery q =
        reg.db->query(QStringLiteral("SELECT JobId, SpareId, AmountConsumed, CreatedDate, "
                                     "CurrentUnitPrice FROM SpareConsumeLogg"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
    EXPECT_EQ(q.value(1).toLongLong(), filter);
    EXPECT_EQ(q.value(2).toInt(), 2);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("2026-12-01"));
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 12.5);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(
        reg.db->scalar(QStringLiteral("SELECT CurrentStock FROM ResDeler WHERE ID = ?"), {filter})
            .toInt(),
        3);
    EXPECT_EQ(
        reg.db->scalar(QStringLiteral("SELECT CurrentStock FROM ResDeler WHERE ID = ?"), {gasket})
            .toInt(),
        4);

    // With 1 in stock, taking 2 again would give -1, so the stock is held at 0.
    reg.db->exec(QStringLiteral("UPDATE ResDeler SET CurrentStock = 1 WHERE ID = ?"), {filter});
    ASSERT_FALSE(
        SpareConsumption::ConsumeJobSpares(*reg.db, list, QDate(2026, 12, 2), 7).has_value());
    EXPECT_EQ(
        reg.db->scalar(QStringLiteral("SELECT CurrentStock FROM ResDeler WHERE ID = ?"), {filter})
            .toInt(),
        0)
        << "stock never goes below 0";
}

TEST_F(ConsumptionTest, AFailureLeavesNothingHalfDone) {
    const qint64 filter = spare("Filter", 12.5, 5);
    std::vector<TSpareConsumeData> list{
        {true, false, 0, QStringLiteral("Filter"), filter, 2, 12.5}};
    // The trigger makes every stock update fail, so the stock step is where the call stops.
    reg.db->exec(QStringLiteral(
        "CREATE TRIGGER fail BEFORE UPDATE ON ResDeler BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const auto failure = SpareConsumption::ConsumeJobSpares(*reg.db, list, QDate(2026, 12, 1), 7);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->step, SpareConsumption::Step::Stock);
    // The message ends with SQLite's own RAISE text, here locked.
    EXPECT_TRUE(SpareConsumption::failureMessage(*failure).startsWith(
        QStringLiteral("Could not reduce stock for one or more consumed spareparts. Please contact "
                       "the software vendor at ")));
    EXPECT_TRUE(SpareConsumption::failureMessage(*failure).endsWith(
        QStringLiteral("Error message: locked")));
    // Nothing remains in SpareConsumeLogg, so no log row outlives the failed stock step.
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT count(*) FROM SpareConsumeLogg")).toInt(), 0);
}

TEST(JobStoreTest, NewJobAndItsSpareListAreOneTransaction) {
    test::TempRegister reg;
    JobRecord job;
    job.componentNumber = QStringLiteral("101.01");
    job.mainNumber = 101;
    job.name = QStringLiteral("Change filter");
    job.dueDate = QDate(2027, 1, 1);
    job.dateInterval = 3;
    // The spare-list row carries the job id that the insert returns.
    const qint64 first = JobStore(*reg.db).insert(job, {{5, QStringLiteral("Filter"), 2}});
    EXPECT_EQ(reg.db
                  ->scalar(QStringLiteral(
                      "SELECT JobId || '/' || SpareId || '/' || Amount FROM JobSpareConsume"))
                  .toString(),
              QStringLiteral("%1/5/2").arg(first));

    // Aborting the spare-row insert must undo the job row as well, so after the DbError only the
    // first job is left.
    reg.db->exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON JobSpareConsume BEGIN SELECT "
                                "RAISE(ABORT, 'full'); END"));
    EXPECT_THROW(JobStore(*reg.db).insert(job, {{6, QStringLiteral("Gasket"), 1}}), DbError);
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT count(*) FROM Jobber")).toInt(), 1)
        << "no job without its spare list";

    // The id comes from the insert itself, even when a later row holds a higher id.
    reg.db->exec(QStringLiteral("DROP TRIGGER fail"));
    reg.db->exec(QStringLiteral("INSERT INTO Jobber (ID, Jobbordre) VALUES (1000, 'imported')"));
    reg.db->exec(QStringLiteral("DELETE FROM Jobber WHERE ID = 1000"));
    // Loading by the returned id finds the job just inserted, so the id belongs to that row and is
    // not worked out from the table.
    const qint64 next = JobStore(*reg.db).insert(job, {});
    EXPECT_GT(next, 1000);
    EXPECT_EQ(JobStore(*reg.db).load(next)->name, QStringLiteral("Change filter"));
}

TEST(JobStoreTest, PostponeWritesDuePointAndLogTogether) {
    test::TempRegister reg;
    JobRecord job;
    job.componentNumber = QStringLiteral("101");
    job.mainNumber = 101;
    job.isDateJob = false;
    job.dueHours = 12000;
    job.hourInterval = 500;
    const qint64 id = JobStore(*reg.db).insert(job, {});
    const LogItem log{QStringLiteral("101"),
                      QStringLiteral("Postponed"),
                      QStringLiteral("JH"),
                      QDate(),
                      101,
                      12000,
                      id,
                      QDate(2026, 12, 13)};
    // The new due point is hour based at 12400, 400 past the old one.
    const JobSchedule newDue{false, QDate(), 12400};
    reg.db->exec(QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON Historikk BEGIN SELECT RAISE(ABORT, 'full'); END"));
    EXPECT_THROW(JobStore(*reg.db).postpone(id, newDue, log), DbError);
    EXPECT_EQ(*JobStore(*reg.db).load(id)->dueHours, 12000)
        << "no new due point without its log entry";
    reg.db->exec(QStringLiteral("DROP TRIGGER fail"));
    JobStore(*reg.db).postpone(id, newDue, log);
    EXPECT_EQ(*JobStore(*reg.db).load(id)->dueHours, 12400);
    // The log row's ForvGtUtf keeps the 12000 passed in the log item, which is the due point
    // before the postpone.
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT ForvGtUtf FROM Historikk")).toInt(), 12000);
}

TEST(JobStoreTest, AnEditAndItsChangeLogAreOneTransaction) {
    test::TempRegister reg;
    JobRecord job;
    job.componentNumber = QStringLiteral("101");
    job.mainNumber = 101;
    job.name = QStringLiteral("Change filter");
    job.dueDate = QDate(2027, 1, 1);
    job.dateInterval = 3;
    job.id = JobStore(*reg.db).insert(job, {});
    JobRecord renamed = job;
    renamed.name = QStringLiteral("Change oil filter");
    // The log item for this date job's rename carries no hours value.
    const std::vector<LogItem> log{{QStringLiteral("101"), QStringLiteral("Job name changed."),
                                    QStringLiteral("JH"), QDate(), 101, std::nullopt, job.id,
                                    QDate(2026, 12, 13)}};
    reg.db->exec(QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON Historikk BEGIN SELECT RAISE(ABORT, 'full'); END"));
    EXPECT_THROW(JobStore(*reg.db).update(renamed, log), DbError);
    EXPECT_EQ(JobStore(*reg.db).load(job.id)->name, QStringLiteral("Change filter"))
        << "no edit without its change log";
    reg.db->exec(QStringLiteral("DROP TRIGGER fail"));
    JobStore(*reg.db).update(renamed, log);
    EXPECT_EQ(JobStore(*reg.db).load(job.id)->name, QStringLiteral("Change oil filter"));
    // The change-log row is marked IsLogItem = 1, which is how it is found among the history rows.
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT InfoHBleG FROM Historikk WHERE IsLogItem = 1"))
                  .toString(),
              QStringLiteral("Job name changed."));
}

} // namespace
