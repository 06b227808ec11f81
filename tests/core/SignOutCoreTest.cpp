/*
 * Checks the sign-out of maintenance jobs and the running-hour list around it. First, the span
 * from a job's due point to the work done is cut into periods, with a bound on their number. Each
 * period is signed out with a history row, the advance of the job's due point and the consumption
 * of spares, and these stand or fail together. The input checks run in a fixed order, and a
 * question answered yes lets the check pass on. Then the running-hour list is checked: how typed
 * readings are judged, how jobs are relinked to the most specific counter entry, and the log rows
 * its changes write.
 */
#include "RegisterBuilder.h"
#include "TempDir.h"
#include "core/common/AppLocale.h"
#include "core/jobs/JobStore.h"
#include "core/runninghours/RunningHourList.h"
#include "core/signout/SignOut.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// Reads a date the way the program reads typed dates, in the locale's day.month.year form.
QDate d(const char* text) {
    return AppLocale::textToDate(QString::fromLatin1(text));
}

// Each period is shown as its date, or as its hours when it has no valid date, and the ticked row
// gets a trailing *.
QStringList texts(const std::vector<Period>& rows) {
    QStringList out;
    for (const Period& p : rows)
        out << (p.date.isValid() ? AppLocale::dateToText(p.date) : QString::number(p.hours)) +
                   (p.ticked ? "*" : "");
    return out;
}

TEST(Periods, TheWorkedExamples) {
    // Monthly from 10.01 to a performance on 12.04: periods fall on the 10th of each month, and
    // the performance itself is ticked. 10.04 is dropped, only 2 days before 12.04.
    EXPECT_EQ(texts(PrepareDatePeriods("Mnds", "JH", d("10.01.2026"), d("12.04.2026"), "done", 1)),
              (QStringList{"10.01.2026", "10.02.2026", "10.03.2026", "12.04.2026*"}));
    // With a 3-month interval, the only date in between is 10.04, 3 days before 13.04, so it is
    // dropped.
    EXPECT_EQ(texts(PrepareDatePeriods("Mnds", "JH", d("10.01.2026"), d("13.04.2026"), "done", 3)),
              (QStringList{"10.01.2026", "13.04.2026*"}));
    EXPECT_EQ(texts(PrepareDatePeriods("Mnds", "JH", d("10.01.2026"), d("20.04.2026"), "done", 1)),
              (QStringList{"10.01.2026", "10.02.2026", "10.03.2026", "10.04.2026", "20.04.2026*"}))
        << "a last period more than 7 days before the performance stays";
    // Hours 1000 to 2100 in steps of 500: 2000 is dropped, 100 below the performance. At 2200 it
    // stays, 200 below.
    EXPECT_EQ(texts(PrepareRunningHourPeriods(1000, 2100, 500, "JH", "done")),
              (QStringList{"1000", "1500", "2100*"}));
    EXPECT_EQ(texts(PrepareRunningHourPeriods(1000, 2200, 500, "JH", "done")),
              (QStringList{"1000", "1500", "2000", "2200*"}));
    // The first row carries the performer but no description; the ticked last row carries the
    // description.
    const auto rows = PrepareDatePeriods("Mnds", "JH", d("10.01.2026"), d("12.04.2026"), "done", 1);
    EXPECT_EQ(rows.front().completedBy, QStringLiteral("JH"));
    EXPECT_EQ(rows.front().whatWasDone, QString());
    EXPECT_EQ(rows.back().whatWasDone, QStringLiteral("done"));
}

TEST(Periods, TheRowBound) {
    // Daily periods across 36 years are far more than kMaxPeriodRows. The list stops at exactly
    // that many and has no ticked final row.
    const auto rows = PrepareDatePeriods("Days", "JH", d("01.01.1990"), d("01.01.2026"), "done", 1);
    EXPECT_EQ(static_cast<int>(rows.size()), kMaxPeriodRows);
    EXPECT_FALSE(rows.back().ticked) << "at the bound no final row";
    // Hour periods are cut at the same bound: 0 to 100000 in steps of 1 gives kMaxPeriodRows rows.
    EXPECT_EQ(PrepareRunningHourPeriods(0, 100000, 1, "JH", "x").size(),
              static_cast<size_t>(kMaxPeriodRows));
}

class SignOutTest : public ::testing::Test {
protected:
    // A date job on sub 101.01 of main 101. The unit text is stored as given, so its case and
    // spaces reach hasIntervalType.
    qint64 dateJob(const QDate& due, int n, const QString& unit) {
        JobRecord j;
        j.componentNumber = QStringLiteral("101.01");
        j.mainNumber = 101;
        j.name = QStringLiteral("Monthly check");
        j.dueDate = due;
        j.dateInterval = n;
        j.unit = unit;
        return JobStore(*reg.db).insert(j, {});
    }
    // An hour job on 101 with the given due hours and interval; no main number is set.
    qint64 hourJob(int due, int interval) {
        JobRecord j;
        j.componentNumber = QStringLiteral("101");
        j.isDateJob = false;
        j.dueHours = due;
        j.hourInterval = interval;
        return JobStore(*reg.db).insert(j, {});
    }
    test::TempRegister reg;
};

TEST_F(SignOutTest, DateJobAdvancesFromTheDatePerformed) {
    const qint64 id = dateJob(d("15.03.2026"), 1, "Mnds");
    // Performed five days after the due date: the next due date is counted one month from 20.03,
    // the performance, not from 15.03.
    const SignOutResult r =
        SignOut::SignOutPeriod(*reg.db, id, {std::nullopt, "JH", d("20.03.2026"), "Checked"}, {});
    ASSERT_EQ(r.status, SignOutResult::Status::Done);
    EXPECT_EQ(JobStore(*reg.db).load(id)->dueDate, d("20.04.2026"));
    // The history row holds the main and sub component, the performer, the date performed and the
    // job id. It also keeps the due date signed against in ForvDtoUtf. For a date job both hours
    // columns stay null.
    QSqlQuery q = reg.db->query(QStringLiteral(
        "SELECT CompNr, GTUtfoert, UNDERCOMPN, HvemGJ, DatoUFRT, InfoHBleG, JobbID, ForvDtoUtf, "
        "ForvGtUtf, IsLogItem, IsDeleted FROM Historikk"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 101);
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("101.01"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("JH"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("2026-03-20"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("Checked"));
    EXPECT_EQ(q.value(6).toLongLong(), id);
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("2026-03-15"));
    EXPECT_TRUE(q.value(8).isNull());
    EXPECT_EQ(q.value(9).toInt(), 0);
    EXPECT_EQ(q.value(10).toInt(), 0);
}

TEST_F(SignOutTest, RunningHourJobAdvancesFromTheHoursPerformed) {
    JobRecord j;
    j.componentNumber = QStringLiteral("101");
    j.mainNumber = 101;
    j.isDateJob = false;
    j.dueHours = 12000;
    j.hourInterval = 500;
    const qint64 id = JobStore(*reg.db).insert(j, {});
    // Performed at 11950 against a due of 12000: the next due is 11950 + 500 = 12450. The row
    // stores the hours performed and the hours expected.
    ASSERT_EQ(
        SignOut::SignOutPeriod(*reg.db, id, {11950, "JH", d("01.12.2026"), "Done"}, {}).status,
        SignOutResult::Status::Done);
    EXPECT_EQ(*JobStore(*reg.db).load(id)->dueHours, 12450);
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT GTUtfoert || '/' || ForvGtUtf FROM Historikk"))
                  .toString(),
              QStringLiteral("11950/12000"));
    // From the new due of 12450 with an interval of 500, 12950 is one period and 12951 is more
    // than one.
    EXPECT_FALSE(SignOut::moreThanOneHourPeriod(*JobStore(*reg.db).load(id), 12950));
    EXPECT_TRUE(SignOut::moreThanOneHourPeriod(*JobStore(*reg.db).load(id), 12951));
}

TEST_F(SignOutTest, NoHistoryRowWithoutItsAdvance) {
    // Lower-case 'mnds' is no known unit, so the advance fails and the due date is left as it was.
    const qint64 unknownUnit = dateJob(d("15.03.2026"), 1, "mnds");
    EXPECT_EQ(
        SignOut::SignOutPeriod(*reg.db, unknownUnit, {std::nullopt, "JH", d("20.03.2026"), "x"}, {})
            .status,
        SignOutResult::Status::AdvanceFailed);
    EXPECT_EQ(JobStore(*reg.db).load(unknownUnit)->dueDate, d("15.03.2026"))
        << "never moved to day zero";

    const qint64 id = dateJob(d("15.03.2026"), 1, "Mnds");
    // The trigger makes any update of the due date fail. The result carries the database's
    // message, and no history row stays, so the row and the advance stand or fall together.
    reg.db->exec(QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE OF ForfDato ON Jobber BEGIN "
                                "SELECT RAISE(ABORT, 'locked'); END"));
    const SignOutResult r =
        SignOut::SignOutPeriod(*reg.db, id, {std::nullopt, "JH", d("20.03.2026"), "x"}, {});
    EXPECT_EQ(r.status, SignOutResult::Status::Failed);
    EXPECT_EQ(r.error, QStringLiteral("locked"));
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT count(*) FROM Historikk")).toInt(), 0);

    // A job gone from the register is its own case, not a database failure.
    EXPECT_EQ(
        SignOut::SignOutPeriod(*reg.db, id + 100, {std::nullopt, "JH", d("20.03.2026"), "x"}, {})
            .status,
        SignOutResult::Status::JobMissing);
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT count(*) FROM Historikk")).toInt(), 0);
}

TEST_F(SignOutTest, PeriodsAreSignedOutOneByOne) {
    const qint64 id = dateJob(d("10.01.2026"), 1, "Mnds");
    reg.db->exec(QStringLiteral("INSERT INTO ResDeler (UnderCompN, Navn, UnitPrice, CurrentStock) "
                                "VALUES ('101.01', 'Filter', 10, 10)"));
    // One line of spares naming the part 'Filter', the part inserted above with a stock of 10.
    // Four periods take the stock to 6 and log four consumptions.
    const std::vector<TSpareConsumeData> spares{{true, false, 0, "Filter", 1, 1, 10.0}};
    ASSERT_TRUE(SignOut::moreThanOneDatePeriod(*JobStore(*reg.db).load(id), d("12.04.2026")));
    // Each prepared period is signed out in turn with its own date. The due date ends one month
    // after the last period: 12.04 becomes 12.05.
    for (const Period& p :
         PrepareDatePeriods("Mnds", "JH", d("10.01.2026"), d("12.04.2026"), "done", 1))
        ASSERT_EQ(SignOut::SignOutPeriod(*reg.db, id, {std::nullopt, "JH", p.date, "done"}, spares)
                      .status,
                  SignOutResult::Status::Done);
    EXPECT_EQ(
        reg.db
            ->scalar(QStringLiteral(
                "SELECT group_concat(DatoUFRT) FROM (SELECT DatoUFRT FROM Historikk ORDER BY ID)"))
            .toString(),
        QStringLiteral("2026-01-10,2026-02-10,2026-03-10,2026-04-12"));
    EXPECT_EQ(JobStore(*reg.db).load(id)->dueDate, d("12.05.2026"));
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT count(*) FROM SpareConsumeLogg")).toInt(), 4);
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT CurrentStock FROM ResDeler")).toInt(), 6);
}

TEST_F(SignOutTest, NextDuePointsBeyondTheRegisterAreRefused) {
    // Due hours near the 32-bit limit of 2147483647, with an interval of 1000.
    const qint64 hours = hourJob(2147483000, 1000);
    const JobRecord job = *JobStore(*reg.db).load(hours);
    // Performed at 2147483000 the next due would pass the limit. At 647 hours less, 2147482647 +
    // 1000 lands exactly on 2147483647 and is accepted.
    EXPECT_FALSE(SignOut::nextDueInRange(job, d("13.12.2026"), 2147483000));
    EXPECT_TRUE(SignOut::nextDueInRange(job, d("13.12.2026"), 2147482647));
    EXPECT_FALSE(SignOut::moreThanOneHourPeriod(job, 2147483647)) << "counted in 64 bits";
    // The sign-out is refused before anything is written, so the due hours are left as they were.
    EXPECT_EQ(
        SignOut::SignOutPeriod(*reg.db, hours, {2147483000, "JH", d("13.12.2026"), "x"}, {}).status,
        SignOutResult::Status::OutOfRange);
    EXPECT_EQ(*JobStore(*reg.db).load(hours)->dueHours, 2147483000) << "never a wrapped value";

    const qint64 years = dateJob(d("13.12.2026"), 7974, "Years");
    // A year interval this large makes the next due date out of range. The sign-out is refused the
    // same way, and no history row is written.
    EXPECT_FALSE(SignOut::nextDueInRange(*JobStore(*reg.db).load(years), d("13.12.2026"), 0));
    EXPECT_EQ(SignOut::SignOutPeriod(*reg.db, years, {std::nullopt, "JH", d("13.12.2026"), "x"}, {})
                  .status,
              SignOutResult::Status::OutOfRange);
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT count(*) FROM Historikk")).toInt(), 0);
}

TEST_F(SignOutTest, ThePeriodsOfAMultiPeriodSignOutStandOrFallTogether) {
    const qint64 id = hourJob(1000, 500);
    // The middle period gives no hours for an hour job, so its advance fails. The results stop
    // there, with two entries, and the first period's row and advance are undone as well.
    const std::vector<SignOutResult> failed =
        SignOut::SignOutPeriods(*reg.db, id,
                                {{1000, "JH", d("13.12.2026"), "a"},
                                 {std::nullopt, "JH", d("13.12.2026"), "b"},
                                 {2100, "JH", d("13.12.2026"), "c"}},
                                {});
    ASSERT_EQ(failed.size(), 2u) << "it stops at the first period that fails";
    EXPECT_EQ(failed.back().status, SignOutResult::Status::AdvanceFailed);
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT count(*) FROM Historikk")).toInt(), 0);
    EXPECT_EQ(*JobStore(*reg.db).load(id)->dueHours, 1000);

    // 1000 moves the due to 1500, then 2100 moves it to 2600, and both rows are kept.
    const std::vector<SignOutResult> done = SignOut::SignOutPeriods(
        *reg.db, id, {{1000, "JH", d("13.12.2026"), "a"}, {2100, "JH", d("13.12.2026"), "c"}}, {});
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done.back().status, SignOutResult::Status::Done);
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT count(*) FROM Historikk")).toInt(), 2);
    EXPECT_EQ(*JobStore(*reg.db).load(id)->dueHours, 2600);
}

TEST_F(SignOutTest, WhatTheHoursPerformedMayBe) {
    const JobRecord job = *JobStore(*reg.db).load(hourJob(1000, 500));
    // Due 1000, interval 500. At or above due is Ok, from 500 to 999 is before due, and below 500,
    // more than one interval back, is its own case.
    const std::pair<qint64, HoursPerformedCheck> cases[] = {
        {1000, HoursPerformedCheck::Ok},
        {4000, HoursPerformedCheck::Ok},
        {999, HoursPerformedCheck::BeforeDue},
        {500, HoursPerformedCheck::BeforeDue},
        {499, HoursPerformedCheck::BeforeOneInterval}};
    for (const auto& [hours, result] : cases)
        EXPECT_EQ(SignOut::checkHoursPerformed(job, hours), result) << hours;
}

TEST_F(SignOutTest, WhatTheDatePerformedMayBe) {
    const JobRecord job = *JobStore(*reg.db).load(dateJob(d("15.12.2026"), 1, "Mnds"));
    const QDate today = d("20.12.2026");
    // Due 15.12, monthly, today 20.12. One month back (15.11) is before the due date, 14.11 is
    // more than an interval back, and any day after today lies in the future.
    const std::pair<const char*, DatePerformedCheck> withJob[] = {
        {"15.12.2026", DatePerformedCheck::Ok},
        {"20.12.2026", DatePerformedCheck::Ok},
        {"15.11.2026", DatePerformedCheck::BeforeDueDate},
        {"14.11.2026", DatePerformedCheck::BeforeOneInterval},
        {"21.12.2026", DatePerformedCheck::InFuture}};
    for (const auto& [date, result] : withJob)
        EXPECT_EQ(SignOut::checkDatePerformed(&job, d(date), today), result) << date;
    // An unscheduled event: only the future is refused.
    EXPECT_EQ(SignOut::checkDatePerformed(nullptr, d("01.01.2000"), today), DatePerformedCheck::Ok);
    EXPECT_EQ(SignOut::checkDatePerformed(nullptr, d("21.12.2026"), today),
              DatePerformedCheck::InFuture);

    // Days, Mnds and Years are known, with surrounding spaces ignored but case kept; lower case,
    // empty text and Weeks are not.
    for (const char* unit : {"Days", " Mnds ", "Years"})
        EXPECT_TRUE(SignOut::hasIntervalType(
            *JobStore(*reg.db).load(dateJob(d("15.12.2026"), 1, QString::fromLatin1(unit)))));
    for (const char* unit : {"mnds", "", "Weeks"})
        EXPECT_FALSE(SignOut::hasIntervalType(
            *JobStore(*reg.db).load(dateJob(d("15.12.2026"), 1, QString::fromLatin1(unit)))));
}

TEST_F(SignOutTest, TheChecksComeInTheirOrderAndAQuestionAnsweredYesIsPassed) {
    const auto load = [&](qint64 id) { return *JobStore(*reg.db).load(id); };
    const JobRecord hours = load(hourJob(1000, 500));
    const JobRecord date = load(dateJob(d("15.12.2026"), 1, "Mnds"));
    const JobRecord noUnit = load(dateJob(d("15.12.2026"), 1, "mnds"));
    const JobRecord nearTheTop = load(hourJob(2147483000, 1000));
    // Builds the input from the texts a user would type, read by the same functions the program
    // uses for typed hours and dates.
    const auto typed = [](const char* hours, const char* date, const char* by = "JH",
                          const char* what = "Done") {
        SignOutInput in;
        in.hoursPerformed = enteredWholeNumber(QString::fromLatin1(hours));
        in.datePerformed = enteredDate(QString::fromLatin1(date));
        in.performedBy = QString::fromLatin1(by);
        in.description = QString::fromLatin1(what);
        return in;
    };
    // 999 is below due, and the question is answered yes, but the performer is empty. The check
    // passes the question and stops at the missing performer.
    SignOutInput hoursAgreed = typed("999", "20.12.2026", "");
    hoursAgreed.agreed.hoursBelowDue = true;
    SignOutInput dateAgreed = typed("", "15.11.2026");
    dateAgreed.agreed.dateBeforeDue = true;
    // Each case is built so the named check is the first to fail. Empty performers in some cases
    // show that the unit and the hours are judged before the performer is looked at.
    const struct {
        const char* what;
        const JobRecord& job;
        SignOutInput input;
        SignOutCheck check;
    } cases[] = {
        {"no known unit, before anything else", noUnit, typed("", "", "", ""),
         SignOutCheck::NoIntervalType},
        {"running hours that do not read", hours, typed("1x", "20.12.2026"),
         SignOutCheck::BadHours},
        {"hours before the performer", hours, typed("499", "", "", ""),
         SignOutCheck::HoursBeforeOneInterval},
        {"hours below the due hours", hours, typed("999", "20.12.2026", ""),
         SignOutCheck::HoursBelowDue},
        {"agreed to, then the performer", hours, hoursAgreed, SignOutCheck::PerformerMissing},
        {"no description", date, typed("", "20.12.2026", "JH", " "),
         SignOutCheck::DescriptionMissing},
        {"a date that does not read", date, typed("", "31.02.2026"), SignOutCheck::BadDate},
        {"a running-hour job's date is only read", hours, typed("1000", "01.01.2030"),
         SignOutCheck::Ok},
        {"more than one interval back", date, typed("", "14.11.2026"),
         SignOutCheck::DateBeforeOneInterval},
        {"tomorrow", date, typed("", "21.12.2026"), SignOutCheck::DateInFuture},
        {"before the due date", date, typed("", "15.11.2026"), SignOutCheck::DateBeforeDue},
        {"before the due date, agreed", date, dateAgreed, SignOutCheck::Ok},
        {"past the 32-bit hours", nearTheTop, typed("2147483000", "20.12.2026"),
         SignOutCheck::NextDueOutOfRange},
    };
    // Every case is judged against 20.12.2026 as today.
    for (const auto& c : cases)
        EXPECT_EQ(SignOut::check(c.job, c.input, d("20.12.2026")), c.check) << c.what;
}

TEST(RunningHourReading, LowerReadingsAreAskedFor) {
    using C = RunningHourList::ReadingCheck;
    // Equal or higher is Ok. A lower reading, negatives included, is asked about. Text that is not
    // a whole number within 32 bits, or that holds a space, is NotANumber.
    const std::tuple<const char*, int, C> cases[] = {
        {"12600", 12100, C::Ok}, {"12100", 12100, C::Ok},          {"12099", 12100, C::Lower},
        {"-5", 0, C::Lower},     {"2147483648", 0, C::NotANumber}, {"12 600", 0, C::NotANumber}};
    for (const auto& [typed, current, result] : cases)
        EXPECT_EQ(RunningHourList::checkNewReading(QString::fromLatin1(typed), current), result)
            << typed;
}

class RelinkTest : public ::testing::Test {
protected:
    // The main number is the text before the first dot. The job starts following entry "0", the
    // value the tests expect when no counter serves it.
    qint64 job(const char* component) {
        JobRecord j;
        j.componentNumber = QString::fromLatin1(component);
        j.mainNumber = QString::fromLatin1(component).section('.', 0, 0).toLongLong();
        j.isDateJob = false;
        j.runningHourEntry = QStringLiteral("0");
        return JobStore(*reg.db).insert(j, {});
    }
    QString follows(qint64 id) { return JobStore(*reg.db).load(id)->runningHourEntry; }
    test::TempRegister reg;
    RunningHourList list{*reg.db};
    QDate today{2026, 12, 13};
};

TEST_F(RelinkTest, JobsFollowTheMostSpecificCounter) {
    const qint64 j101 = job("101"), j10101 = job("101.01"), j10102 = job("101.02"),
                 j1010205 = job("101.02.05"), j1011 = job("101.1"), j10110 = job("101.10"),
                 j102 = job("102");
    // A counter on 101 is followed by every job under 101 at any depth, and never by 102's job.
    list.add("101", 1000, "Kari Nord", today);
    for (qint64 id : {j101, j10101, j10102, j1010205, j1011, j10110})
        EXPECT_EQ(follows(id), QStringLiteral("101")) << id;
    EXPECT_EQ(follows(j102), QStringLiteral("0"));

    // A deeper entry takes over only its own subtree: 101.02 and 101.02.05 move, while 101.01
    // stays with 101.
    list.add("101.02", 50, "Kari Nord", today);
    EXPECT_EQ(follows(j10101), QStringLiteral("101"));
    EXPECT_EQ(follows(j10102), QStringLiteral("101.02"));
    EXPECT_EQ(follows(j1010205), QStringLiteral("101.02"));

    list.add("101.1", 70, "Kari Nord", today);
    EXPECT_EQ(follows(j1011), QStringLiteral("101.1"));
    EXPECT_EQ(follows(j10110), QStringLiteral("101")) << "101.1 never touches 101.10";

    // Removing an entry hands its jobs back to the nearest remaining entry above them, or to "0"
    // once none is left.
    list.remove(list.entryByNumber("101.02")->id, "Kari Nord", today);
    EXPECT_EQ(follows(j10102), QStringLiteral("101"));
    EXPECT_EQ(follows(j1010205), QStringLiteral("101"));
    list.remove(list.entryByNumber("101")->id, "Kari Nord", today);
    EXPECT_EQ(follows(j10102), QStringLiteral("0"));
    EXPECT_EQ(follows(j1011), QStringLiteral("101.1")) << "a deeper entry still serves its jobs";
}

TEST_F(RelinkTest, LogItems) {
    // Adding, changing and removing an entry each write a log row. The row has JobbID -2 and
    // IsLogItem 1, the sub and main number, the user, the date in year-month-day form, and no
    // hours.
    const qint64 id = list.add("101.01", 0, "Kari Nord", today);
    list.update(id, 250, "Kari Nord", today);
    list.remove(id, "Kari Nord", today);
    QSqlQuery q = reg.db->query(QStringLiteral(
        "SELECT JobbID, CompNr, UNDERCOMPN, HvemGJ, DatoUFRT, IsLogItem, InfoHBleG, GTUtfoert "
        "FROM Historikk ORDER BY ID"));
    const QStringList expected = {"Insert running hour mainlist at 0 hours.",
                                  "Change running hour mainlist from 0 to 250 hours.",
                                  "Deleted running hour mainlist at 250 hours."};
    for (const QString& text : expected) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), -2);
        EXPECT_EQ(q.value(1).toInt(), 101);
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("101.01"));
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("Kari Nord"));
        EXPECT_EQ(q.value(4).toString(), QStringLiteral("2026-12-13"));
        EXPECT_EQ(q.value(5).toInt(), 1);
        EXPECT_EQ(q.value(6).toString(), text);
        EXPECT_TRUE(q.value(7).isNull());
    }
}

TEST_F(RelinkTest, EachEntryNamesItsComponent) {
    test::RegisterBuilder(*reg.db)
        .main(101, QStringLiteral("Main engine"))
        .sub(QStringLiteral("101.01"), QStringLiteral("Old turbo"))
        .deleted()
        .sub(QStringLiteral("101.01"), QStringLiteral("Turbo"))
        .main(102, QStringLiteral("Gone"))
        .deleted();
    // The name comes from the component row that is not deleted, so the deleted sub 'Old turbo' is
    // passed over. A deleted main, or one never in the tree, shows the number alone.
    const std::pair<const char*, const char*> cases[] = {
        {"101", "101 Main engine"}, // a main component
        {"101.01", "101.01 Turbo"}, // the sub component's row that is in the tree
        {"102", "102"},             // deleted: no longer in the tree
        {"103", "103"},             // never in the tree
    };
    for (const auto& c : cases)
        list.add(QLatin1String(c.first), 10, QStringLiteral("Kari Nord"), today);
    for (const auto& [number, shown] : cases) {
        const std::optional<RunningHourEntry> e = list.entryByNumber(QLatin1String(number));
        ASSERT_TRUE(e) << number;
        EXPECT_EQ(e->numberAndName(), QLatin1String(shown));
        // Looking the entry up by id gives the same name as looking it up by number.
        EXPECT_EQ(list.entry(e->id)->name, e->name) << number;
    }
}

} // namespace
