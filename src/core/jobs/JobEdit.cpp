#include "JobEdit.h"

#include "core/common/ComponentNumber.h"
#include "core/model/Scheduling.h"
#include "core/model/TLogHelper.h"

#include <algorithm>

namespace tidewell {

namespace {

using Outcome = JobCheck::Outcome;

/// A component without a running counter has date jobs only.
bool isDateJob(const JobSaveRequest& r) {
    return r.draft.isDateJob || r.place.currentHours == 0;
}

JobCheck refuse(Outcome outcome, JobField field) {
    return {outcome, field};
}

JobSchedule scheduleOf(const JobRecord& job) {
    return {job.isDateJob, job.dueDate, job.dueHours.value_or(0)};
}

/// The required fields of the kind being saved.
std::optional<JobCheck> checkRequired(const JobDraft& d, bool dateJob) {
    const bool noName = d.name.trimmed().isEmpty();
    if (!dateJob) {
        // A blank interval keeps the stored one; an interval of 0 would never move the job on.
        const bool zeroInterval = d.hourInterval.isRead() && d.hourInterval.value == 0;
        if (noName || zeroInterval)
            return refuse(Outcome::NameOrHourIntervalMissing,
                          noName ? JobField::Name : JobField::HourInterval);
        return std::nullopt;
    }
    if (noName || d.dateInterval.isBlank())
        return refuse(Outcome::NameOrDateIntervalMissing,
                      noName ? JobField::Name : JobField::DateInterval);
    if (!d.dueDate.isRead())
        return refuse(Outcome::WrongDueDate, JobField::DueDate);
    return std::nullopt;
}

/// The running-hour interval and due hours of a running-hour job: a due point that never moves
/// on, or moves past the 32-bit range, is refused.
std::optional<JobCheck> checkHourIntervals(const JobDraft& d, qint64 currentHours) {
    if (d.dueHours.isUnreadable())
        return refuse(Outcome::BadDueHours, JobField::DueHours);
    if (d.hourInterval.isBlank())
        return std::nullopt; // the stored interval stays
    if (d.hourInterval.isUnreadable())
        return refuse(Outcome::BadHourInterval, JobField::HourInterval);
    // The next due point after a sign-out: at least the counter now plus one interval.
    const qint64 from = std::max<qint64>(d.dueHours.get().value_or(0), currentHours);
    switch (checkHourInterval(d.hourInterval.value, from)) {
    case IntervalCheck::Ok:
        break;
    case IntervalCheck::NotANumber:
    case IntervalCheck::NotPositive:
        return refuse(Outcome::BadHourInterval, JobField::HourInterval);
    case IntervalCheck::TooFar:
        return refuse(Outcome::HoursOutOfRange, JobField::HourInterval);
    }
    return std::nullopt;
}

/// The date interval of a date job: a whole number above 0 whose next due date stays within
/// the year 9999.
std::optional<JobCheck> checkDateJobInterval(const JobDraft& d, const QDate& today) {
    const QDate from = d.dueDate.isRead() ? d.dueDate.value : today;
    if (!d.dateInterval.isRead() ||
        checkDateInterval(d.dateInterval.value, d.unit, from) != IntervalCheck::Ok)
        return refuse(Outcome::BadDateInterval, JobField::DateInterval);
    return std::nullopt;
}

/// Fields the kind being saved does not use are stored as they show; one that does not read
/// is refused rather than stored as none.
std::optional<JobCheck> checkReadable(const JobDraft& d) {
    if (d.hourInterval.isUnreadable())
        return refuse(Outcome::BadHourInterval, JobField::HourInterval);
    if (d.dueHours.isUnreadable())
        return refuse(Outcome::BadDueHours, JobField::DueHours);
    if (d.dueDate.isUnreadable())
        return refuse(Outcome::WrongDueDate, JobField::DueDate);
    if (d.dateInterval.isUnreadable())
        return refuse(Outcome::BadDateInterval, JobField::DateInterval);
    return std::nullopt;
}

} // namespace

JobRecord JobEdit::record(const JobSaveRequest& r, const QDate& today) {
    const JobDraft& d = r.draft;
    JobRecord j;
    j.id = r.stored ? r.stored->id : 0;
    j.mainNumber = ComponentNumber::mainNumber(r.place.componentNumber).value_or(0);
    j.componentNumber = r.place.componentNumber;
    j.isDateJob = isDateJob(r);
    // The counter the job follows: the one serving the component, else its own main
    // component's for a running-hour job.
    if (!r.place.runningHourEntry.trimmed().isEmpty())
        j.runningHourEntry = r.place.runningHourEntry;
    else
        j.runningHourEntry = j.isDateJob ? QStringLiteral("0") : QString::number(j.mainNumber);
    j.jobTypeId = d.jobTypeId;
    j.departmentId = d.departmentId;
    j.name = d.name;
    j.description = d.description;
    j.hourInterval = d.hourInterval.get();
    j.dueHours = d.dueHours.get();
    j.dueDate = d.dueDate.get().value_or(QDate());
    j.dateInterval = d.dateInterval.get();
    j.unit = d.unit;
    j.certificateIssued = d.certificateIssued;
    j.authority = d.authority;
    j.created = today;
    return j;
}

JobCheck JobEdit::check(const JobSaveRequest& r, const QDate& today) {
    const bool dateJob = isDateJob(r);
    if (auto refused = checkRequired(r.draft, dateJob))
        return *refused;
    if (auto refused = dateJob ? checkDateJobInterval(r.draft, today)
                               : checkHourIntervals(r.draft, r.place.currentHours))
        return *refused;
    if (auto refused = checkReadable(r.draft))
        return *refused;
    // A new interval proposes its due point from today: an overdue job would drop off the
    // overdue list with nothing signed out, unless the user means it.
    if (r.stored && r.overdue == JobSaveRequest::Overdue::Ask &&
        checkEditedDue(scheduleOf(*r.stored), scheduleOf(record(r, today)), today,
                       r.place.currentHours) == EditedDueCheck::LeavesOverdue)
        return refuse(Outcome::LeavesOverdue, JobField::Name);
    return {};
}

JobSaveResult JobEdit::save(const JobSaveRequest& r, const TLogHelper* log, const QString& initials,
                            const QDate& today) {
    JobSaveResult result{check(r, today), record(r, today), false};
    if (result.check.outcome != Outcome::Ok)
        return result;
    JobStore store(db_);
    if (r.stored) {
        // The edit and its change-log entries are stored together: a log that cannot be
        // written leaves the job as it was.
        store.update(result.job,
                     log ? log->JobChangeEntries(result.job, initials) : std::vector<LogItem>{});
        result.changed = log && log->HasJobChanged(result.job);
    } else {
        // A new job and its spare list are written together.
        result.job.id = store.insert(result.job, r.spares);
    }
    return result;
}

} // namespace tidewell
