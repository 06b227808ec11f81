/*
 * Validates and applies a postponement of a job's due point. postpone loads the stored job through
 * JobStore and runs check on it. Only on Postponed does it build the log entry from
 * BuildPostponeText and the reason. It then hands the new due point and that entry to
 * JobStore::postpone, which writes both in one transaction.
 */
#include "Postponement.h"

#include "JobStore.h"
#include "core/common/AppLocale.h"
#include "core/db/Database.h"
#include "core/model/TLogHelper.h"

namespace tidewell {

namespace {
QString oldHoursText(const JobRecord& job) {
    // Empty when the job has no due hours, so the log text then reads from '' to the new value.
    return job.dueHours ? QString::number(*job.dueHours) : QString();
}
} // namespace

PostponeOutcome Postponement::check(const JobRecord& job, const PostponeRequest& request) {
    const bool noReason = request.reason.trimmed().isEmpty();
    if (job.isDateJob) {
        // A blank date or a blank reason is reported before an unreadable date.
        if (request.dueDate.isBlank() || noReason)
            return PostponeOutcome::DateOrReasonMissing;
        if (request.dueDate.isUnreadable())
            return PostponeOutcome::NotADate;
        // A job without a due date may be given any.
        if (job.dueDate.isValid() && !(job.dueDate < request.dueDate.value))
            return PostponeOutcome::DateNotLater;
        return PostponeOutcome::Postponed;
    }
    if (request.dueHours.isBlank() || noReason)
        return PostponeOutcome::HoursOrReasonMissing;
    // Due hours of 0 would make the job due at once: they are never a postponement.
    const int hours = request.dueHours.value;
    // With stored due hours 1200, a request of 1200 is refused and 1201 passes. With none stored,
    // value_or(0) and the second test still refuse 0 or less.
    if (hours <= job.dueHours.value_or(0) || hours <= 0)
        return PostponeOutcome::HoursNotHigher;
    return PostponeOutcome::Postponed;
}

QString Postponement::BuildPostponeText(const JobRecord& job, const PostponeRequest& request) {
    if (job.isDateJob)
        return QStringLiteral("Postponed date job, changed from '") +
               AppLocale::dateToText(job.dueDate) + QStringLiteral("' to '") +
               AppLocale::dateToText(request.dueDate.value) + QLatin1Char('\'');
    return QStringLiteral("Postponed running hour job, changed from '") + oldHoursText(job) +
           QStringLiteral("' to '") + QString::number(request.dueHours.value) + QLatin1Char('\'');
}

PostponeOutcome Postponement::postpone(qint64 jobId, const PostponeRequest& request,
                                       const QString& initials, const QDate& today) {
    JobStore store(db_);
    const std::optional<JobRecord> job = store.load(jobId);
    if (!job)
        return PostponeOutcome::NoSuchJob;
    const PostponeOutcome outcome = check(*job, request);
    if (outcome != PostponeOutcome::Postponed)
        return outcome;
    // The entry keeps the due point the job had, so that the job's analysis can tell how far
    // it was moved.
    const LogItem log{job->componentNumber,
                      BuildPostponeText(*job, request) + QStringLiteral(", Reason: ") +
                          request.reason,
                      initials,
                      job->dueDate,
                      job->mainNumber,
                      job->dueHours,
                      job->id,
                      today};
    // Both new values are passed; JobStore writes only the one of the job's kind.
    store.postpone(jobId, {job->isDateJob, request.dueDate.value, request.dueHours.value}, log);
    return outcome;
}

} // namespace tidewell
