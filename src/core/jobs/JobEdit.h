#pragma once

#include "JobStore.h"
#include "core/common/Entered.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tidewell {

class Database;
class TLogHelper;

/// A job as the job editor's fields give it, read once where they are typed.
struct JobDraft {
    QString name;
    QString description;
    std::optional<qint64> jobTypeId;
    std::optional<qint64> departmentId;
    bool isDateJob = true; ///< the kind chosen
    Entered<int> hourInterval;
    Entered<int> dueHours;
    Entered<int> dateInterval;
    QString unit = QStringLiteral("Mnds");
    Entered<QDate> dueDate;
    QDate certificateIssued;
    QString authority;
};

/// The component a job is saved on and the counter that serves it.
struct JobPlace {
    QString componentNumber;
    /// The running-hour entry that serves the component (TRunningHourFinder); "0" for none.
    QString runningHourEntry = QStringLiteral("0");
    /// That counter's running hours now; 0 when there is none: the component has date jobs only.
    qint64 currentHours = 0;
};

/// The fields of the job editor a refusal is about.
enum class JobField { Name, HourInterval, DueHours, DateInterval, DueDate };

/// What stands in the way of saving a job, in the order the user is told of it.
struct JobCheck {
    enum class Outcome {
        Ok,
        NameOrHourIntervalMissing, ///< a running-hour job needs a name and an interval other than 0
        NameOrDateIntervalMissing, ///< a date job needs a name and a date interval
        WrongDueDate,              ///< a date job's due date is no date
        BadDueHours,               ///< the due running hours are no whole number
        BadHourInterval,           ///< no whole number above 0
        HoursOutOfRange,           ///< the next due running hours would pass the 32-bit range
        BadDateInterval,           ///< no whole number above 0, or it passes the year 9999
        LeavesOverdue ///< the edit takes an overdue job off the overdue list without a sign-out
    } outcome = Outcome::Ok;
    JobField field = JobField::Name; ///< the field at fault
};

/// What the job editor asks to save.
struct JobSaveRequest {
    JobDraft draft;
    JobPlace place;
    /// The job as stored when it is edited; none when a job is added (or copied).
    std::optional<JobRecord> stored;
    /// A new job's spare list, written with it.
    std::vector<PendingSpare> spares;
    /// Whether the user has agreed that the edit takes an overdue job off the overdue list.
    enum class Overdue { Ask, Agreed } overdue = Overdue::Ask;
};

/// What became of it.
struct JobSaveResult {
    JobCheck check;
    /// The job as saved (as it would have been when the check refused it).
    JobRecord job;
    /// An edit that changed name, interval or due point (the change log got its entries).
    bool changed = false;
};

/// Saving a job from the job editor: the rules that decide whether it may be saved, then the
/// job with its spare list (a new job) or with its change-log entries (an edit), in one
/// transaction.
class JobEdit {
public:
    explicit JobEdit(Database& db) : db_(db) {}

    /// The rules alone, nothing written.
    static JobCheck check(const JobSaveRequest& request, const QDate& today);
    /// The job the request describes, as it is stored.
    static JobRecord record(const JobSaveRequest& request, const QDate& today);

    /// Checks and, when the check passes, saves (throws DbError; nothing is then saved). The
    /// change log compares with what log remembered; without log an edit writes no entries.
    JobSaveResult save(const JobSaveRequest& request, const TLogHelper* log,
                       const QString& initials, const QDate& today);

private:
    Database& db_;
};

} // namespace tidewell
