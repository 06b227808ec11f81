/*
 * Tests the scheduling helpers. Calendar arithmetic on dates and date-times uses the units "Mnds",
 * "Years" and "Days", with results clamped at month ends and bounded for huge counts. Due dates
 * and due hours are advanced and retracted. The job editor's interval checks are covered, along
 * with the due-state thresholds of 30 days and 720 hours. The last tests cover the check that
 * tells when an edit takes a job off the overdue list, and a text comparison of running hours.
 * Dates in the tables are day.month.year text read through AppLocale::textToDate.
 */
#include "core/model/Scheduling.h"
#include "core/common/AppLocale.h"

#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// Turns a table's day.month.year text into a QDate, so each case row can be written as short
// literals.
QDate d(const char* text) {
    return AppLocale::textToDate(QString::fromLatin1(text));
}

// One calendar case: a start date, the unit text, the count, and the expected results of adding
// and of subtracting that interval.
struct IntervalCase {
    const char* start;
    const char* unit;
    int n;
    const char* added;      // AddInterval
    const char* subtracted; // SubtractInterval
};

class IntervalTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(IntervalTest, AddsAndSubtractsByCalendar) {
    const IntervalCase& c = GetParam();
    EXPECT_EQ(AddInterval(d(c.start), QString::fromLatin1(c.unit), c.n), d(c.added))
        << c.start << " + " << c.n << " " << c.unit;
    EXPECT_EQ(SubtractInterval(d(c.start), QString::fromLatin1(c.unit), c.n), d(c.subtracted))
        << c.start << " - " << c.n << " " << c.unit;
}

// Adding one month to 31.01.2011 clamps to 28.02.2011, while 2012 gives 29.02. Adding a year to
// 29.02.2012 lands on 28.02.2013. " Mnds " shows that the unit text is trimmed before matching.
INSTANTIATE_TEST_SUITE_P(
    MonthEndsAndLeapYears, IntervalTest,
    ::testing::Values(IntervalCase{"31.01.2011", "Mnds", 1, "28.02.2011", "31.12.2010"},
                      IntervalCase{"31.01.2012", "Mnds", 1, "29.02.2012", "31.12.2011"},
                      IntervalCase{"29.02.2012", "Years", 1, "28.02.2013", "28.02.2011"},
                      IntervalCase{"31.03.2011", "Mnds", 1, "30.04.2011", "28.02.2011"},
                      IntervalCase{"31.08.2026", "Mnds", 6, "28.02.2027", "28.02.2026"},
                      IntervalCase{"15.12.2026", "Mnds", 1, "15.01.2027", "15.11.2026"},
                      IntervalCase{"01.03.2026", "Days", 14, "15.03.2026", "15.02.2026"},
                      IntervalCase{"28.02.2024", "Days", 1, "29.02.2024", "27.02.2024"},
                      IntervalCase{"10.03.2026", " Mnds ", 1, "10.04.2026", "10.02.2026"},
                      IntervalCase{"10.03.2026", "Years", 2, "10.03.2028", "10.03.2024"}));

// Unit names match case-sensitively. "mnds", "DAYS", an empty unit and an unknown unit all give
// the zero date in both directions.
TEST(Interval, UnknownUnitYieldsTheZeroDate) {
    for (const char* unit : {"mnds", "DAYS", "", "Weeks"}) {
        EXPECT_EQ(AddInterval(QDate(2026, 3, 1), QString::fromLatin1(unit), 1), QDate(1899, 12, 30))
            << unit;
        EXPECT_EQ(SubtractInterval(QDate(2026, 3, 1), QString::fromLatin1(unit), 1),
                  QDate(1899, 12, 30))
            << unit;
    }
}

// The QDateTime overload clamps the date (31.01 plus a month gives 28.02) and keeps 14:30
// unchanged.
TEST(Interval, KeepsTheTimeOfDay) {
    const QDateTime start(QDate(2026, 1, 31), QTime(14, 30));
    EXPECT_EQ(AddInterval(start, QStringLiteral("Mnds"), 1),
              QDateTime(QDate(2026, 2, 28), QTime(14, 30)));
}

TEST(Interval, NextDueDateCountsFromTheDatePerformed) {
    // A monthly job due 01.03 performed late on 10.03 is next due 10.04; performed early on
    // 25.02 it is next due 25.03.
    EXPECT_EQ(AdvanceDueDate(QDate(2026, 3, 10), QStringLiteral("Mnds"), 1), QDate(2026, 4, 10));
    EXPECT_EQ(AdvanceDueDate(QDate(2026, 2, 25), QStringLiteral("Mnds"), 1), QDate(2026, 3, 25));
    // Retracting a month from 31.03.2026 clamps to 28.02.2026, the same month-end rule as
    // SubtractInterval.
    EXPECT_EQ(RetractDueDate(QDate(2026, 3, 31), QStringLiteral("Mnds"), 1), QDate(2026, 2, 28));
    // Due hours are advanced by plain addition: 11950 + 500 = 12450.
    EXPECT_EQ(AdvanceDueHours(11950, 500), 12450);
}

// A date-job case: days from today to the due date, and the state expected for it.
struct DateStateCase {
    int dueInDays;
    DueState expected;
};

// Counts far beyond the calendar give an invalid date instead of wrapping around. 2026 + 7973
// years is 9999, the last year these tests accept.
TEST(Interval, LargeIntervalsNeverWrapAround) {
    const QDate from(2026, 12, 13);
    EXPECT_FALSE(AddInterval(from, QStringLiteral("Years"), 2147483647).isValid());
    EXPECT_FALSE(AddInterval(from, QStringLiteral("Mnds"), -2147483647 - 1).isValid());
    EXPECT_GT(AddInterval(from, QStringLiteral("Days"), 2147483647), lastDueDate());
    EXPECT_EQ(AddInterval(from, QStringLiteral("Years"), 7973), QDate(9999, 12, 13));
}

TEST(Interval, WhatTheJobEditorAccepts) {
    const QDate from(2026, 12, 13);
    // 7973 years from 2026 reaches 9999 and is Ok, while 7974 is TooFar. "2147483647" still parses
    // as a number but is TooFar. "2147483648" no longer fits an int and counts as NotANumber, like
    // "1x". Zero and negative counts are NotPositive.
    const std::tuple<const char*, const char*, IntervalCheck> dates[] = {
        {"1", "Mnds", IntervalCheck::Ok},
        {" 7973 ", "Years", IntervalCheck::Ok},
        {"7974", "Years", IntervalCheck::TooFar},
        {"2147483647", "Years", IntervalCheck::TooFar},
        {"2147483647", "Days", IntervalCheck::TooFar},
        {"0", "Mnds", IntervalCheck::NotPositive},
        {"-3", "Days", IntervalCheck::NotPositive},
        {"2147483648", "Days", IntervalCheck::NotANumber},
        {"1x", "Mnds", IntervalCheck::NotANumber}};
    for (const auto& [text, unit, result] : dates)
        EXPECT_EQ(checkDateInterval(QString::fromLatin1(text), QString::fromLatin1(unit), from),
                  result)
            << text << " " << unit;

    // Hour intervals are checked against the current counter. 2147482647 + 1000 = 2147483647 fits
    // in 32 bits and is Ok, while +1001 is TooFar. 5000000000 is NotANumber.
    const std::tuple<const char*, qint64, IntervalCheck> hours[] = {
        {"500", 12000, IntervalCheck::Ok},           {"1000", 2147482647, IntervalCheck::Ok},
        {"1001", 2147482647, IntervalCheck::TooFar}, {"0", 12000, IntervalCheck::NotPositive},
        {"-500", 12000, IntervalCheck::NotPositive}, {"5000000000", 0, IntervalCheck::NotANumber}};
    for (const auto& [text, current, result] : hours)
        EXPECT_EQ(checkHourInterval(QString::fromLatin1(text), current), result) << text;
}

// The sum must stay at or below 2147483647: 2147483000 + 647 reaches it exactly, and one more
// gives no value.
TEST(Interval, NextDueHoursStayWithinThirtyTwoBits) {
    EXPECT_EQ(nextDueHours(11950, 500), 12450);
    EXPECT_EQ(nextDueHours(2147483000, 647), 2147483647);
    EXPECT_EQ(nextDueHours(2147483000, 648), std::nullopt);
    EXPECT_EQ(nextDueHours(2147483647, 2147483647), std::nullopt);
}

// A date due today or earlier is Expired, 1 to 30 days ahead is DueSoon, and 31 days or more is
// NotDue.
TEST(JobDueStateTest, DateJobsAroundTheThirtyDayBoundary) {
    const QDate today(2026, 12, 13);
    const DateStateCase cases[] = {{-400, DueState::Expired}, {-1, DueState::Expired},
                                   {0, DueState::Expired},    {1, DueState::DueSoon},
                                   {30, DueState::DueSoon},   {31, DueState::NotDue},
                                   {365, DueState::NotDue}};
    for (const auto& c : cases) {
        const JobSchedule job{true, today.addDays(c.dueInDays), 0};
        EXPECT_EQ(JobDueState(job, today, 0), c.expected) << "due in " << c.dueInDays << " days";
    }
    EXPECT_EQ(JobDueState(JobSchedule{true, QDate(), 0}, today, 0), DueState::Expired)
        << "a date job without a due date counts as expired";
}

// With the counter at 1000, due hours up to 1000 are Expired, 1001 to 1720 (counter + 720) are
// DueSoon, and 1721 is NotDue.
TEST(JobDueStateTest, RunningHourJobsAroundTheSevenHundredTwentyHourBoundary) {
    const QDate today(2026, 12, 13);
    const std::pair<qint64, DueState> cases[] = {{999, DueState::Expired},
                                                 {1000, DueState::Expired},
                                                 {1001, DueState::DueSoon},
                                                 {1720, DueState::DueSoon},
                                                 {1721, DueState::NotDue}};
    for (const auto& [due, expected] : cases)
        EXPECT_EQ(JobDueState(JobSchedule{false, QDate(), due}, today, 1000), expected)
            << "due at " << due;
    EXPECT_EQ(JobDueState(JobSchedule{false, QDate(), 0}, today, 0), DueState::Expired)
        << "due at 0 hours is always expired";
    // Without a counter the running hours are 0: jobs with positive due hours are amber or green.
    EXPECT_EQ(JobDueState(JobSchedule{false, QDate(), 720}, today, 0), DueState::DueSoon);
    EXPECT_EQ(JobDueState(JobSchedule{false, QDate(), 721}, today, 0), DueState::NotDue);
}

// An edit counts as LeavesOverdue only when the stored job was overdue and the edited one no
// longer is. Overdue means a set due date on or before today, or nonzero due hours at or below the
// counter of 12000. Jobs that were never given a due value are never flagged.
TEST(JobDueStateTest, AnEditThatTakesAnOverdueJobOffTheOverdueListIsToldApart) {
    const QDate today(2026, 12, 13);
    const qint64 counter = 12000;
    const auto date = [](const QDate& due) { return JobSchedule{true, due, 0}; };
    const auto hours = [](qint64 due) { return JobSchedule{false, QDate(), due}; };
    using C = EditedDueCheck;
    const struct {
        JobSchedule stored, edited;
        C check;
        const char* why;
    } cases[] = {
        {date(QDate(2026, 11, 1)), date(QDate(2027, 6, 13)), C::LeavesOverdue, "moved past today"},
        {date(QDate(2026, 11, 1)), date(QDate(2026, 12, 13)), C::Ok, "due today is overdue still"},
        {date(QDate(2026, 11, 1)), date(QDate(2026, 11, 1)), C::Ok, "the due date kept"},
        {date(QDate(2026, 12, 14)), date(QDate(2027, 6, 13)), C::Ok, "not overdue before"},
        {date(QDate()), date(QDate(2027, 6, 13)), C::Ok, "never given a due date"},
        {hours(11900), hours(12600), C::LeavesOverdue, "moved past the counter"},
        {hours(11900), hours(12000), C::Ok, "due at the counter is overdue still"},
        {hours(12100), hours(12600), C::Ok, "not overdue before"},
        {hours(0), hours(12600), C::Ok, "never given due hours"},
        {date(QDate(2026, 11, 1)), hours(12600), C::LeavesOverdue, "made a running-hour job"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkEditedDue(c.stored, c.edited, today, counter), c.check) << c.why;
}

// The first text is compared against the second as whole numbers, so "1000" reaches "1000" and
// "999" does not. Blank or malformed text reads as 0.
TEST(JobDueStateTest, HasReachedRunningHoursReadsTexts) {
    EXPECT_TRUE(HasReachedRunningHours(QStringLiteral("1000"), QStringLiteral("1000")));
    EXPECT_FALSE(HasReachedRunningHours(QStringLiteral("999"), QStringLiteral("1000")));
    EXPECT_TRUE(HasReachedRunningHours(QString(), QStringLiteral("0")));
    EXPECT_FALSE(HasReachedRunningHours(QStringLiteral(" "), QStringLiteral("5")));
    EXPECT_TRUE(HasReachedRunningHours(QStringLiteral("12a"), QStringLiteral("x")))
        << "texts that are not whole numbers count as 0";
}

} // namespace
