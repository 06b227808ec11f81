#pragma once

#include "TDbUpdateHelper.h"
#include "core/common/Entered.h"
#include "core/jobs/JobStore.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tidewell {

class Database;

/// One sign-out of one period of a job.
struct SignOutEntry {
    std::optional<int> hoursPerformed; ///< running hours performed; none when not given
    QString performedBy;
    QDate datePerformed;
    QString description;
};

/// What became of a sign-out.
struct SignOutResult {
    enum class Status {
        Done,
        AdvanceFailed, ///< no known interval unit, or no running hours performed
        OutOfRange,    ///< the next due point would pass the year 9999 or the 32-bit hours
        JobMissing,    ///< the job is no longer in the register; nothing was written
        Failed         ///< the database refused; see error
    } status = Status::Done;
    QString error; ///< the database's text when Failed
    /// The consumption's failure, if any; it does not undo the sign-out.
    std::optional<SpareConsumption::Failure> consumption;
};

/// What the date performed of a sign-out or an unscheduled event may be.
enum class DatePerformedCheck {
    Ok,
    BeforeOneInterval, ///< further back than one interval before the due date (refused)
    InFuture,          ///< after today (refused)
    BeforeDueDate      ///< before the due date: the user is asked to confirm
};

/// What the running hours performed of a running-hour job's sign-out may be.
enum class HoursPerformedCheck {
    Ok,
    BeforeOneInterval, ///< more than one interval below the due hours (refused)
    BeforeDue          ///< below the due hours: the user is asked to confirm
};

/// What the user typed into a sign-out, read once where it was typed.
struct SignOutInput {
    QString performedBy;
    QString description;
    Entered<QDate> datePerformed;
    Entered<int> hoursPerformed;
    /// The questions of the checks the user has answered Yes.
    struct Agreed {
        bool hoursBelowDue = false;
        bool dateBeforeDue = false;
    } agreed;
};

/// What keeps a sign-out from going on, in the order the user is told of it.
enum class SignOutCheck {
    Ok,
    NoIntervalType,         ///< a date job without a known interval unit
    BadHours,               ///< the running hours performed of a running-hour job do not read
    HoursBeforeOneInterval, ///< more than one interval below the due hours
    HoursBelowDue,          ///< below the due hours: a question; Yes goes on
    PerformerMissing,
    DescriptionMissing,
    BadDate,               ///< the date performed does not read
    DateBeforeOneInterval, ///< further back than one interval before the due date
    DateInFuture,
    DateBeforeDue,    ///< before the due date: a question; Yes goes on
    NextDueOutOfRange ///< the next due point would pass the year 9999 or the 32-bit hours
};

/// Signing out: the history row and the advance of the due point are written together, then
/// the spare parts are consumed.
class SignOut {
public:
    /// Every check of a sign-out, in order; a question the input has agreed to is passed.
    /// Running-hour jobs get no check of the date performed beyond its format.
    static SignOutCheck check(const JobRecord& job, const SignOutInput& input, const QDate& today);
    /// The entry of a single sign-out of what was typed.
    static SignOutEntry entryOf(const SignOutInput& input);

    /// A date job can be moved on only with a known interval unit ("Days", "Mnds", "Years").
    static bool hasIntervalType(const JobRecord& job);
    /// Whether the next due point after this performance can be stored: a due date within the
    /// year 9999, due running hours within the 32-bit range.
    static bool nextDueInRange(const JobRecord& job, const QDate& performed, qint64 hoursPerformed);
    /// The rules of the date performed; without a job (an unscheduled event) only the future
    /// is refused.
    static DatePerformedCheck checkDatePerformed(const JobRecord* job, const QDate& performed,
                                                 const QDate& today);
    /// The rules of the running hours performed of a running-hour job.
    static HoursPerformedCheck checkHoursPerformed(const JobRecord& job, qint64 hoursPerformed);

    /// The history row (with the due point the job had) and the job's next due point, counted
    /// from the date or running hours performed, in one transaction; then the consumption.
    /// AdvanceFailed: the next due point cannot be worked out (no valid unit or hours), and
    /// nothing was written.
    static SignOutResult SignOutPeriod(Database& db, qint64 jobId, const SignOutEntry& entry,
                                       const std::vector<TSpareConsumeData>& consumption);
    /// Signs out several periods of one job, in order, as one operation: it stops at the first
    /// period that fails, and then nothing of it is kept. Returns the result of each period
    /// tried; the last one tells whether all were done.
    static std::vector<SignOutResult>
    SignOutPeriods(Database& db, qint64 jobId, const std::vector<SignOutEntry>& entries,
                   const std::vector<TSpareConsumeData>& consumption);

    /// Whether the date performed lies more than one interval after the due date.
    static bool moreThanOneDatePeriod(const JobRecord& job, const QDate& performed);
    /// Whether the hours performed lie more than one interval above the due hours.
    static bool moreThanOneHourPeriod(const JobRecord& job, qint64 hoursPerformed);
};

/// One proposed period of a multi-period sign-out.
struct Period {
    QDate date;    ///< date jobs
    int hours = 0; ///< running-hour jobs
    bool ticked = false;
    QString completedBy;
    QString whatWasDone;
};

/// The periods from the due point to the performance, one interval apart, with the final row
/// for the performance itself (it replaces a last period lying within 7 days, or within a third
/// of the interval, before it). At most 10001 period rows; at that bound no final row.
std::vector<Period> PrepareDatePeriods(const QString& unit, const QString& performedBy,
                                       const QDate& due, const QDate& performed,
                                       const QString& description, int interval);
std::vector<Period> PrepareRunningHourPeriods(int due, int performed, int interval,
                                              const QString& performedBy,
                                              const QString& description);

inline constexpr int kMaxPeriodRows = 10001;

} // namespace tidewell
