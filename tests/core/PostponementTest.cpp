/*
 * Checks the rules for putting off a job's next due point and how the change is written.
 * Postponement::check decides an outcome from a job record and a request alone, without the
 * register. postpone loads the job by id, returns a refusal without writing, or sets the new due
 * point and adds one log row to Historikk, both or neither. BuildPostponeText makes the log text
 * from the old and new due points. The helpers build one date job and one running-hour job, plus
 * requests that carry either a date or hours.
 */
#include "core/jobs/Postponement.h"
#include "TempDir.h"
#include "core/db/DbError.h"
#include "core/jobs/JobStore.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// A job due on the given date with a 3-day interval; isDateJob keeps the record's default, which
// hourJob turns off.
JobRecord dateJob(QDate due) {
    JobRecord j;
    j.id = 1;
    j.mainNumber = 105;
    j.componentNumber = QStringLiteral("105");
    j.dueDate = due;
    j.dateInterval = 3;
    return j;
}

// A running-hour job of component 101.01 under main component 101; an empty dueHours stands for a
// job that has no due hours yet.
JobRecord hourJob(std::optional<int> dueHours) {
    JobRecord j;
    j.id = 2;
    j.mainNumber = 101;
    j.componentNumber = QStringLiteral("101.01");
    j.isDateJob = false;
    j.dueHours = dueHours;
    j.hourInterval = 500;
    return j;
}

// A request with only a date entered and the hours left empty; the default reason is not blank, so
// it passes the reason check.
PostponeRequest byDate(Entered<QDate> date, const char* reason = "In dock") {
    return {date, {}, QString::fromLatin1(reason)};
}

// The hours counterpart of byDate: the date is left empty and a non-blank reason is the default.
PostponeRequest byHours(Entered<int> hours, const char* reason = "Waiting for parts") {
    return {{}, hours, QString::fromLatin1(reason)};
}

// The new due point must be strictly later: one day or one hour more passes, the same value does
// not. An unreadable hours entry is taken as 0, so it is refused against 12000 as not higher. A
// job at -5 hours still refuses 0, because hours must also be above 0. A job with no due point
// accepts any date, or any hours above 0.
TEST(Postponement, OnlyALaterDueDateOrHigherDueHoursWithAReason) {
    const QDate due(2027, 1, 10);
    const struct {
        const char* what;
        JobRecord job;
        PostponeRequest request;
        PostponeOutcome outcome;
    } cases[] = {
        {"one day later", dateJob(due), byDate(Entered<QDate>::of(due.addDays(1))),
         PostponeOutcome::Postponed},
        {"the same date", dateJob(due), byDate(Entered<QDate>::of(due)),
         PostponeOutcome::DateNotLater},
        {"an earlier date", dateJob(due), byDate(Entered<QDate>::of(due.addDays(-1))),
         PostponeOutcome::DateNotLater},
        {"no date", dateJob(due), byDate({}), PostponeOutcome::DateOrReasonMissing},
        {"a reason of blanks", dateJob(due), byDate(Entered<QDate>::of(due.addDays(1)), "  "),
         PostponeOutcome::DateOrReasonMissing},
        {"a date that does not read", dateJob(due), byDate(Entered<QDate>::unreadable()),
         PostponeOutcome::NotADate},
        {"any date for a job without one", dateJob(QDate()), byDate(Entered<QDate>::of(due)),
         PostponeOutcome::Postponed},
        {"one hour more", hourJob(12000), byHours(Entered<int>::of(12001)),
         PostponeOutcome::Postponed},
        {"the same hours", hourJob(12000), byHours(Entered<int>::of(12000)),
         PostponeOutcome::HoursNotHigher},
        {"no hours", hourJob(12000), byHours({}), PostponeOutcome::HoursOrReasonMissing},
        {"no reason", hourJob(12000), byHours(Entered<int>::of(12001), ""),
         PostponeOutcome::HoursOrReasonMissing},
        {"hours that do not read count as 0", hourJob(12000), byHours(Entered<int>::unreadable()),
         PostponeOutcome::HoursNotHigher},
        {"never to 0 hours", hourJob(-5), byHours(Entered<int>::of(0)),
         PostponeOutcome::HoursNotHigher},
        {"any hours above 0 for a job without", hourJob(std::nullopt), byHours(Entered<int>::of(1)),
         PostponeOutcome::Postponed},
    };
    // Each case is checked on its own, and its name is printed when it fails.
    for (const auto& c : cases)
        EXPECT_EQ(Postponement::check(c.job, c.request), c.outcome) << c.what;
}

TEST(Postponement, WritesTheNewDuePointAndItsLogEntryAndNothingElse) {
    test::TempRegister reg;
    JobRecord job = hourJob(12000);
    // insert returns the new id; the record takes it so that it matches the stored job.
    const qint64 id = JobStore(*reg.db).insert(job, {});
    job.id = id;
    Postponement postponement(*reg.db);
    const QDate today(2026, 12, 13);
    // 12000 is the job's own due hours, so the request is refused before anything is written.
    EXPECT_EQ(postponement.postpone(id, byHours(Entered<int>::of(12000)), "JH", today),
              PostponeOutcome::HoursNotHigher);
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT count(*) FROM Historikk")).toInt(), 0)
        << "a refusal writes nothing";
    // id + 1 is past the only job inserted, so it names no job.
    EXPECT_EQ(postponement.postpone(id + 1, byHours(Entered<int>::of(12400)), "JH", today),
              PostponeOutcome::NoSuchJob);

    // 12400 is above 12000: the due hours move and the interval of 500 stays as it was.
    EXPECT_EQ(postponement.postpone(id, byHours(Entered<int>::of(12400)), "JH", today),
              PostponeOutcome::Postponed);
    const std::optional<JobRecord> after = JobStore(*reg.db).load(id);
    EXPECT_EQ(after->dueHours, 12400);
    EXPECT_EQ(after->hourInterval, 500) << "the interval stays";
    EXPECT_FALSE(after->isDateJob);
    // The log row keeps the due point the job had: ForvGtUtf holds the old hours and ForvDtoUtf
    // the old date, which is empty for this hour job. IsLogItem marks it as a log entry.
    QSqlQuery q = reg.db->query(QStringLiteral(
        "SELECT InfoHBleG, HvemGJ, DatoUFRT, ForvGtUtf, ForvDtoUtf, CompNr, UNDERCOMPN, JobbID, "
        "IsLogItem FROM Historikk"));
    // Exactly one row is expected; the refusals above added none.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(),
              QStringLiteral("Postponed running hour job, changed from '12000' to '12400', "
                             "Reason: Waiting for parts"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("JH"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("2026-12-13"));
    EXPECT_EQ(q.value(3).toInt(), 12000) << "the due hours the job had";
    EXPECT_TRUE(q.value(4).isNull()) << "a job without a due date";
    EXPECT_EQ(q.value(5).toInt(), 101);
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("101.01"));
    EXPECT_EQ(q.value(7).toLongLong(), id);
    EXPECT_EQ(q.value(8).toInt(), 1);
    EXPECT_FALSE(q.next());

    // The due point and its entry stand or fall together.
    reg.db->exec(QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON Historikk BEGIN SELECT RAISE(ABORT, 'full'); END"));
    // The trigger aborts every insert into Historikk, so writing the log row fails. The due hours
    // stay at 12400 rather than 13000, which shows that the update was rolled back together with
    // the failed insert.
    EXPECT_THROW(postponement.postpone(id, byHours(Entered<int>::of(13000)), "JH", today), DbError);
    EXPECT_EQ(JobStore(*reg.db).load(id)->dueHours, 12400);
}

TEST(Postponement, TheLogTextNamesTheOldAndTheNewDuePoint) {
    // Dates are written as day.month.year, with two-digit day and month.
    EXPECT_EQ(Postponement::BuildPostponeText(dateJob(QDate(2027, 1, 10)),
                                              byDate(Entered<QDate>::of(QDate(2027, 1, 11)))),
              QStringLiteral("Postponed date job, changed from '10.01.2027' to '11.01.2027'"));
    // A job without due hours shows its old value as empty quotes.
    EXPECT_EQ(Postponement::BuildPostponeText(hourJob(std::nullopt), byHours(Entered<int>::of(50))),
              QStringLiteral("Postponed running hour job, changed from '' to '50'"));
}

} // namespace
