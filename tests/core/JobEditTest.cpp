/*
 * Checks JobEdit, which validates a job draft against the place it is saved to and then writes it
 * through JobStore. The pure check runs case by case on requests built by hourJob and dateJob.
 * Save runs on a temporary register, and the stored JobRecord is reloaded to see its kind, counter
 * and due point. An edit that takes a job off the overdue list needs a second save with agreement,
 * after TLogHelper has remembered the job's values before the edit.
 */
#include "core/jobs/JobEdit.h"
#include "TempDir.h"
#include "core/common/Clock.h"
#include "core/model/TLogHelper.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

using O = JobCheck::Outcome;
// A fixed today keeps due-date and overdue results apart from the real date.
const QDate kToday(2026, 12, 13);

/// A component served by counter 101 at 12000 running hours.
const JobPlace kWithCounter{QStringLiteral("101.01"), QStringLiteral("101"), 12000};
/// A component without a counter: date jobs only.
const JobPlace kDateOnly{QStringLiteral("105"), QStringLiteral("0"), 0};

// Builds an hour job on the counted component. A due point left out stays blank, like an empty
// field.
JobSaveRequest hourJob(const char* name, Entered<int> interval, Entered<int> due = {}) {
    JobSaveRequest r;
    r.draft.name = QString::fromLatin1(name);
    r.draft.isDateJob = false;
    r.draft.hourInterval = interval;
    r.draft.dueHours = due;
    r.place = kWithCounter;
    return r;
}

// Builds a date job on the component without a counter, with months as the unit unless another is
// given.
JobSaveRequest dateJob(const char* name, Entered<int> interval, Entered<QDate> due,
                       const char* unit = "Mnds") {
    JobSaveRequest r;
    r.draft.name = QString::fromLatin1(name);
    r.draft.dateInterval = interval;
    r.draft.dueDate = due;
    r.draft.unit = QString::fromLatin1(unit);
    r.place = kDateOnly;
    return r;
}

Entered<int> n(int v) {
    return Entered<int>::of(v);
}

const Entered<QDate> kDue = Entered<QDate>::of(QDate(2027, 3, 1));

// The first case shows that a blank or space-only name is reported before a zero interval, on the
// name field. The hours interval 2147471648 is exactly 1 more than 2147483647 minus the counter's
// 12000 hours. Adding 7974 years to the 2026 or 2027 dates here passes year 9999.
TEST(JobEdit, RefusalsComeInTheOrderTheUserIsToldOfThem) {
    JobSaveRequest noCounter = hourJob("Job", n(500));
    noCounter.place = kDateOnly; // saved as a date job, which has no date interval
    const struct {
        const char* what;
        JobSaveRequest request;
        O outcome;
        JobField field;
    } cases[] = {
        {"no name before a 0 interval", hourJob(" ", n(0)), O::NameOrHourIntervalMissing,
         JobField::Name},
        {"a running-hour interval of 0", hourJob("Job", n(0)), O::NameOrHourIntervalMissing,
         JobField::HourInterval},
        {"due hours that do not read", hourJob("Job", n(500), Entered<int>::unreadable()),
         O::BadDueHours, JobField::DueHours},
        {"an interval that does not read", hourJob("Job", Entered<int>::unreadable()),
         O::BadHourInterval, JobField::HourInterval},
        {"an interval below 0", hourJob("Job", n(-500)), O::BadHourInterval,
         JobField::HourInterval},
        {"hours past 32 bits", hourJob("Job", n(2147471648)), O::HoursOutOfRange,
         JobField::HourInterval},
        {"a blank interval keeps the stored one", hourJob("Job", {}), O::Ok, JobField::Name},
        {"a date job without a name", dateJob("", n(3), kDue), O::NameOrDateIntervalMissing,
         JobField::Name},
        {"a date job without an interval", dateJob("Job", {}, kDue), O::NameOrDateIntervalMissing,
         JobField::DateInterval},
        {"a date job without a due date", dateJob("Job", n(3), {}), O::WrongDueDate,
         JobField::DueDate},
        {"a due date that does not read", dateJob("Job", n(3), Entered<QDate>::unreadable()),
         O::WrongDueDate, JobField::DueDate},
        {"a date interval of 0", dateJob("Job", n(0), kDue), O::BadDateInterval,
         JobField::DateInterval},
        {"years past 9999", dateJob("Job", n(7974), kDue, "Years"), O::BadDateInterval,
         JobField::DateInterval},
        {"a date job", dateJob("Job", n(3), kDue), O::Ok, JobField::Name},
        {"no counter: date jobs only", noCounter, O::NameOrDateIntervalMissing,
         JobField::DateInterval},
    };
    for (const auto& c : cases) {
        const JobCheck check = JobEdit::check(c.request, kToday);
        EXPECT_EQ(check.outcome, c.outcome) << c.what;
        // Ok cases list Name only as filler, so the field is compared on refusals alone.
        if (c.outcome != O::Ok) {
            EXPECT_EQ(check.field, c.field) << c.what;
        }
    }
}

TEST(JobEdit, TheKindAndTheCounterAJobFollowsComeFromItsComponent) {
    test::TempRegister reg;
    JobEdit edit(*reg.db);
    // Saves with no change log, user JH and the fixed today, and requires the check to pass. It
    // then reloads the job by its new id, so the assertions see what the database holds.
    const auto saved = [&](const JobSaveRequest& r) {
        const JobSaveResult result = edit.save(r, nullptr, QStringLiteral("JH"), kToday);
        EXPECT_EQ(result.check.outcome, O::Ok);
        return *JobStore(*reg.db).load(result.job.id);
    };
    // Main number 101 and counter 101 both come from the place 101.01 under counter 101. The
    // created date is the given today.
    const JobRecord hours = saved(hourJob("Change oil", n(500), n(12500)));
    EXPECT_FALSE(hours.isDateJob);
    EXPECT_EQ(hours.runningHourEntry, QStringLiteral("101"));
    EXPECT_EQ(hours.mainNumber, 101);
    EXPECT_EQ(hours.dueHours, 12500);
    EXPECT_EQ(hours.created, kToday);

    JobSaveRequest ownMain = hourJob("Change oil", n(500), n(12500));
    ownMain.place.runningHourEntry = QString();
    EXPECT_EQ(saved(ownMain).runningHourEntry, QStringLiteral("101"))
        << "a running-hour job without an entry follows its main component's counter";

    // A date-only component gives its jobs the counter entry 0.
    EXPECT_EQ(saved(dateJob("Grease", n(3), kDue)).runningHourEntry, QStringLiteral("0"));

    JobSaveRequest noCounter = dateJob("Grease", n(3), kDue);
    noCounter.draft.isDateJob = false;
    EXPECT_TRUE(saved(noCounter).isDateJob) << "without a running counter the job is a date job";
}

TEST(JobEdit, AnEditThatLeavesTheOverdueListIsAskedFirstAndSavedWithItsChangeLog) {
    test::TempRegister reg;
    FixedClock clock{kToday};
    // Overdue since 01.11.2026.
    JobSaveRequest r = dateJob("Grease sheaves", n(3), Entered<QDate>::of(QDate(2026, 11, 1)));
    JobEdit edit(*reg.db);
    const qint64 id = edit.save(r, nullptr, QStringLiteral("JH"), kToday).job.id;
    // The stored record is what the edit starts from. Through RememberJobValues it is also the
    // before picture that the change log compares the edited job with. The clock is fixed so log
    // dates do not follow the real date.
    r.stored = JobStore(*reg.db).load(id);
    TLogHelper log(*reg.db, clock);
    log.RememberJobValues(*r.stored);

    // A 6-month interval due 13.06.2027 lies after today, so the job would leave the overdue list
    // it is on.
    r.draft.dateInterval = n(6);
    r.draft.dueDate = Entered<QDate>::of(QDate(2027, 6, 13));
    JobSaveResult result = edit.save(r, &log, QStringLiteral("JH"), kToday);
    EXPECT_EQ(result.check.outcome, O::LeavesOverdue);
    EXPECT_EQ(result.job.dueDate, QDate(2027, 6, 13)) << "the due point the user is asked about";
    EXPECT_EQ(JobStore(*reg.db).load(id)->dueDate, QDate(2026, 11, 1)) << "nothing saved yet";

    // Marking the request as agreed lets the same save go through. The log text quotes interval
    // and due date both before and after.
    r.overdue = JobSaveRequest::Overdue::Agreed;
    result = edit.save(r, &log, QStringLiteral("JH"), kToday);
    EXPECT_EQ(result.check.outcome, O::Ok);
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(JobStore(*reg.db).load(id)->dateInterval, 6);
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT InfoHBleG FROM Historikk WHERE IsLogItem = 1"))
                  .toString(),
              QStringLiteral("Interval changed for date or its interval and changed from "
                             "'Interval: 3 Mnds, Expire: 01.11.2026' to 'Interval: 6 Mnds, "
                             "Expire: 13.06.2027'."));
}

} // namespace
