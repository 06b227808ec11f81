#pragma once

#include "core/common/Entered.h"

#include <QDate>
#include <QString>

namespace tidewell {

class Database;
struct JobRecord;

/// What the user asks of a postponement: the new due point of the job's kind and the reason.
struct PostponeRequest {
    /// The new due date of a date job.
    Entered<QDate> dueDate;
    /// The new due running hours of a running-hour job; typed but unreadable counts as 0.
    Entered<int> dueHours;
    QString reason;
};

/// How a postponement ended. Every outcome but Postponed leaves the job as it was.
enum class PostponeOutcome {
    Postponed,
    DateOrReasonMissing,  ///< a date job without a new due date or without a reason
    HoursOrReasonMissing, ///< a running-hour job without new due hours or without a reason
    NotADate,             ///< the new due date is no date
    DateNotLater,         ///< the new due date is not after the current one
    HoursNotHigher,       ///< the new due hours are not above the current ones
    NoSuchJob             ///< the job is no longer in the register
};

/// Moves a job's due point to a later date or higher running hours without a sign-out, and
/// records why in the change log. The interval, the kind and the sign-outs stay as they are.
class Postponement {
public:
    explicit Postponement(Database& db) : db_(db) {}

    /// Checks the request against the job as stored and, when it may be postponed, writes the
    /// new due point and its log entry in one transaction (throws DbError).
    PostponeOutcome postpone(qint64 jobId, const PostponeRequest& request, const QString& initials,
                             const QDate& today);

    /// The rules alone: what postpone() would answer for this job, nothing written.
    static PostponeOutcome check(const JobRecord& job, const PostponeRequest& request);

    /// The log entry's text without the reason: the old and the new due point.
    static QString BuildPostponeText(const JobRecord& job, const PostponeRequest& request);

private:
    Database& db_;
};

} // namespace tidewell
