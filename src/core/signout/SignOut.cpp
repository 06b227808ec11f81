/*
 * Checks a typed sign-out and writes it. check runs the rules in the order the user is told of
 * them; SignOutPeriod then writes the history row and advances the job's due point in one
 * transaction, and consumes spares afterwards in a separate one. SignOutPeriods calls
 * SignOutPeriod for each entry inside an outer transaction so the periods are kept together or not
 * at all. PrepareDatePeriods and PrepareRunningHourPeriods propose the rows of a multi-period
 * sign-out, one interval apart from the due point up to the performance.
 */
#include "SignOut.h"

#include "core/common/AppLocale.h"
#include "core/common/ComponentNumber.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/SqlValues.h"
#include "core/model/Scheduling.h"

namespace tidewell {

SignOutCheck SignOut::check(const JobRecord& job, const SignOutInput& in, const QDate& today) {
    // A unit the rules do not know ("mnds") can no more move the job on than a blank one.
    if (!hasIntervalType(job))
        return SignOutCheck::NoIntervalType;
    // The value is read before it is known to be valid; for a running-hour job it is used only
    // after isRead, and a date job passes 0 at the range check instead.
    const qint64 hours = in.hoursPerformed.value;
    if (!job.isDateJob) {
        if (!in.hoursPerformed.isRead())
            return SignOutCheck::BadHours;
        // With due 5000 and interval 500: 4400 is below 4500 and refused, 4800 is below due and
        // needs agreement, and 5000 or more is Ok.
        switch (checkHoursPerformed(job, hours)) {
        case HoursPerformedCheck::Ok:
            break;
        case HoursPerformedCheck::BeforeOneInterval:
            return SignOutCheck::HoursBeforeOneInterval;
        case HoursPerformedCheck::BeforeDue:
            if (!in.agreed.hoursBelowDue)
                return SignOutCheck::HoursBelowDue;
            break;
        }
    }
    // Performer and description count as missing when they are blank after trimming.
    if (in.performedBy.trimmed().isEmpty())
        return SignOutCheck::PerformerMissing;
    if (in.description.trimmed().isEmpty())
        return SignOutCheck::DescriptionMissing;
    if (!in.datePerformed.isRead())
        return SignOutCheck::BadDate;
    const QDate performed = in.datePerformed.value;
    // Running-hour jobs skip the date rules and go on as Ok.
    switch (job.isDateJob ? checkDatePerformed(&job, performed, today) : DatePerformedCheck::Ok) {
    case DatePerformedCheck::Ok:
        break;
    case DatePerformedCheck::BeforeOneInterval:
        return SignOutCheck::DateBeforeOneInterval;
    case DatePerformedCheck::InFuture:
        return SignOutCheck::DateInFuture;
    case DatePerformedCheck::BeforeDueDate:
        if (!in.agreed.dateBeforeDue)
            return SignOutCheck::DateBeforeDue;
        break;
    }
    if (!nextDueInRange(job, performed, job.isDateJob ? 0 : hours))
        return SignOutCheck::NextDueOutOfRange;
    return SignOutCheck::Ok;
}

SignOutEntry SignOut::entryOf(const SignOutInput& in) {
    // Running hours typed that do not read are kept as 0, as they always were; the checks
    // refuse them for a running-hour job.
    return {in.hoursPerformed.isBlank() ? std::nullopt
                                        : std::optional<int>(in.hoursPerformed.value),
            in.performedBy, in.datePerformed.value, in.description};
}

bool SignOut::hasIntervalType(const JobRecord& job) {
    return !job.isDateJob || isIntervalUnit(job.unit);
}

bool SignOut::nextDueInRange(const JobRecord& job, const QDate& performed, qint64 hoursPerformed) {
    // A missing interval counts as 0.
    if (!job.isDateJob)
        return nextDueHours(hoursPerformed, job.hourInterval.value_or(0)).has_value();
    // The unit is trimmed before the rules see it; an invalid next date, or one past lastDueDate,
    // fails.
    const QDate next = AdvanceDueDate(performed, job.unit.trimmed(), job.dateInterval.value_or(0));
    return next.isValid() && next <= lastDueDate();
}

DatePerformedCheck SignOut::checkDatePerformed(const JobRecord* job, const QDate& performed,
                                               const QDate& today) {
    // The earliest allowed date is the due date moved back one interval; when that move gives an
    // invalid date, this rule is skipped.
    if (job && job->isDateJob) {
        const QDate earliest =
            RetractDueDate(job->dueDate, job->unit.trimmed(), job->dateInterval.value_or(0));
        if (earliest.isValid() && earliest > performed)
            return DatePerformedCheck::BeforeOneInterval;
    }
    // The future is checked before the due date, so a date that is both after today and before a
    // future due date reports InFuture.
    if (performed > today)
        return DatePerformedCheck::InFuture;
    if (job && job->isDateJob && job->dueDate.isValid() && job->dueDate > performed)
        return DatePerformedCheck::BeforeDueDate;
    return DatePerformedCheck::Ok;
}

HoursPerformedCheck SignOut::checkHoursPerformed(const JobRecord& job, qint64 hoursPerformed) {
    // A missing due or interval counts as 0; with due 1000 and interval 250, 700 gives
    // BeforeOneInterval and 900 gives BeforeDue.
    const qint64 due = job.dueHours.value_or(0);
    if (hoursPerformed < due - job.hourInterval.value_or(0))
        return HoursPerformedCheck::BeforeOneInterval;
    if (hoursPerformed < due)
        return HoursPerformedCheck::BeforeDue;
    return HoursPerformedCheck::Ok;
}

SignOutResult SignOut::SignOutPeriod(Database& db, qint64 jobId, const SignOutEntry& e,
                                     const std::vector<TSpareConsumeData>& consumption) {
    SignOutResult result;
    try {
        // The job load, the history insert and the due update share this transaction, and each
        // early return below leaves it without commit.
        Transaction t(db);
        const std::optional<JobRecord> job = JobStore(db).load(jobId);
        if (!job) {
            result.status = SignOutResult::Status::JobMissing;
            return result;
        }
        // The history row keeps the due point the job had before this advance: ForvGtUtf is the
        // old due hours only when above 0, otherwise null. CompNr falls back to the job's stored
        // main number.
        db.exec(QStringLiteral("INSERT INTO Historikk (CompNr, GTUtfoert, UNDERCOMPN, HvemGJ, "
                               "DatoUFRT, InfoHBleG, JobbID, "
                               "ForvDtoUtf, ForvGtUtf) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {ComponentNumber::mainNumber(job->componentNumber).value_or(job->mainNumber),
                 optionalValue(e.hoursPerformed), job->componentNumber, e.performedBy,
                 dateValue(e.datePerformed), e.description, job->id, dateValue(job->dueDate),
                 job->dueHours && *job->dueHours > 0 ? QVariant(*job->dueHours) : nullInt()});
        if (job->isDateJob) {
            // The next date is counted from the date performed, not from the old due date, so late
            // work shifts the schedule.
            const QDate next =
                AdvanceDueDate(e.datePerformed, job->unit.trimmed(), job->dateInterval.value_or(0));
            // An interval unit the rules do not know would move the job to day zero.
            if (!isIntervalUnit(job->unit) || next == zeroDate()) {
                result.status = SignOutResult::Status::AdvanceFailed;
                return result; // the transaction rolls back: no history row without its advance
            }
            if (!next.isValid() || next > lastDueDate()) {
                result.status = SignOutResult::Status::OutOfRange;
                return result;
            }
            db.exec(QStringLiteral("UPDATE Jobber SET ForfDato = ? WHERE ID = ?"),
                    {dateValue(next), jobId});
        } else {
            // A running-hour job needs hours performed to count on from.
            if (!e.hoursPerformed) {
                result.status = SignOutResult::Status::AdvanceFailed;
                return result;
            }
            // Never a wrapped value: a due point past the 32-bit range is refused.
            const std::optional<int> next =
                nextDueHours(*e.hoursPerformed, job->hourInterval.value_or(0));
            if (!next) {
                result.status = SignOutResult::Status::OutOfRange;
                return result;
            }
            db.exec(QStringLiteral("UPDATE Jobber SET GangTForfall = ? WHERE ID = ?"),
                    {*next, jobId});
        }
        // Commit comes only after both the history row and the advance are written.
        t.commit();
    } catch (const DbError& err) {
        // A DbError from any step gives Failed with the driver text, and no spares are consumed.
        result.status = SignOutResult::Status::Failed;
        result.error = err.driverText();
        return result;
    }
    // Consumption runs only after the commit; its failure goes into result.consumption while the
    // status stays Done.
    result.consumption =
        SpareConsumption::ConsumeJobSpares(db, consumption, e.datePerformed, jobId);
    return result;
}

std::vector<SignOutResult>
SignOut::SignOutPeriods(Database& db, qint64 jobId, const std::vector<SignOutEntry>& entries,
                        const std::vector<TSpareConsumeData>& consumption) {
    std::vector<SignOutResult> results;
    try {
        Transaction t(db);
        for (const SignOutEntry& e : entries) {
            results.push_back(SignOutPeriod(db, jobId, e, consumption));
            // The loop returns before the outer commit at the first period whose status is not
            // Done.
            if (results.back().status != SignOutResult::Status::Done)
                return results; // rolled back: the periods stand or fall together
        }
        t.commit();
    } catch (const DbError& err) {
        // A DbError caught here adds one Failed result after those already gathered.
        SignOutResult failed;
        failed.status = SignOutResult::Status::Failed;
        failed.error = err.driverText();
        results.push_back(failed);
    }
    return results;
}

bool SignOut::moreThanOneDatePeriod(const JobRecord& job, const QDate& performed) {
    // The due date is moved on one interval; the result is true only when the date performed lies
    // strictly after that next due date.
    const QDate next =
        AdvanceDueDate(job.dueDate, job.unit.trimmed(), job.dateInterval.value_or(0));
    return next.isValid() && next < performed;
}

bool SignOut::moreThanOneHourPeriod(const JobRecord& job, qint64 hoursPerformed) {
    // The sum is formed in qint64. With due 1000 and interval 250, 1251 gives true and 1250 false.
    return hoursPerformed >
           static_cast<qint64>(job.dueHours.value_or(0)) + job.hourInterval.value_or(0);
}

std::vector<Period> PrepareDatePeriods(const QString& unit, const QString& performedBy,
                                       const QDate& due, const QDate& performed,
                                       const QString& description, int interval) {
    std::vector<Period> rows;
    QDate d = due;
    QDate last;
    // Each due date before the performance gets an unticked row without description; the loop ends
    // at the performance, an invalid date, or the row bound.
    while (d.isValid() && d < performed) {
        rows.push_back({d, 0, false, performedBy, QString()});
        last = d;
        if (static_cast<int>(rows.size()) >= kMaxPeriodRows)
            return rows; // the bound: no final row
        const QDate next = AdvanceDueDate(d, unit, interval);
        // An interval of 0 or a unit that does not advance would repeat the same date.
        if (!next.isValid() || next <= d)
            break; // an interval that does not move on would never end
        d = next;
    }
    const Period final{performed, 0, true, performedBy, description};
    // The final ticked row replaces the last period when that period lies within 7 days before the
    // performance; when no period lies before it, the final row is the only row.
    if (!rows.empty() && performed.addDays(-7) < last)
        rows.back() = final;
    else
        rows.push_back(final);
    return rows;
}

std::vector<Period> PrepareRunningHourPeriods(int due, int performed, int interval,
                                              const QString& performedBy,
                                              const QString& description) {
    std::vector<Period> rows;
    // long long keeps h += interval from overflowing int before it is compared with performed.
    long long h = due;
    long long last = 0;
    while (h < performed) {
        rows.push_back({QDate(), static_cast<int>(h), false, performedBy, QString()});
        last = h;
        if (static_cast<int>(rows.size()) >= kMaxPeriodRows)
            return rows;
        // With no positive interval, only the due point itself gets a row.
        if (interval <= 0)
            break;
        h += interval;
    }
    const Period final{QDate(), performed, true, performedBy, description};
    // interval / 3 is integer division. With due 1000, interval 250 and performed 1600, the rows
    // are 1000, 1250 and 1500, and 1517 is not below 1500, so 1600 is appended; with performed
    // 1550, 1467 is below 1500, so 1550 replaces 1500.
    if (!rows.empty() && performed - interval / 3 < last)
        rows.back() = final;
    else
        rows.push_back(final);
    return rows;
}

} // namespace tidewell
