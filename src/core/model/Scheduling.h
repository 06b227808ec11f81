#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <limits>
#include <optional>

namespace tidewell {

/// The due state of a job, shown as the green, amber and red image of the Jobs grid
/// (image index = the enum's value).
enum class DueState { NotDue = 0, DueSoon = 1, Expired = 2 };

/// A date job is due soon from 30 days before its due date, a running-hour job from 720
/// running hours before its due hours.
inline constexpr int kDueSoonDays = 30;
inline constexpr int kDueSoonHours = 720;

/// Running hours are stored as 32-bit whole numbers.
inline constexpr qint64 kMaxRunningHours = std::numeric_limits<qint32>::max();
/// The last due date the register and the short date format can hold.
inline QDate lastDueDate() {
    return QDate(9999, 12, 31);
}

/// Whether the unit is one of "Days", "Mnds" and "Years" (trimmed, case-sensitive).
bool isIntervalUnit(const QString& unit);

/// The schedule columns of one job that decide its state.
struct JobSchedule {
    bool isDateJob = true;
    QDate dueDate;       ///< `ForfDato`; invalid when the job has none
    qint64 dueHours = 0; ///< `GangTForfall`
};

/// d moved on by n units of "Days", "Mnds" or "Years" (trimmed, case-sensitive). Adding months
/// keeps the day of the month or takes the target month's last day. Any other unit yields the
/// zero date; an invalid date stays invalid, and so does a move past any representable date.
QDate AddInterval(const QDate& d, const QString& unit, int n);
QDate SubtractInterval(const QDate& d, const QString& unit, int n);
/// The same on a moment: the time of day is kept.
QDateTime AddInterval(const QDateTime& d, const QString& unit, int n);

/// The next due date after a sign-out: it counts from the date performed, not from the
/// previous due date.
inline QDate AdvanceDueDate(const QDate& performed, const QString& unit, int n) {
    return AddInterval(performed, unit, n);
}
inline QDate RetractDueDate(const QDate& due, const QString& unit, int n) {
    return SubtractInterval(due, unit, n);
}
/// The next due running hours: the hours performed plus one interval, in 64 bits.
inline qint64 AdvanceDueHours(qint64 hoursPerformed, qint64 interval) {
    return hoursPerformed + interval;
}
/// The next due running hours when they can be stored (0 to kMaxRunningHours); empty when they
/// would leave the 32-bit range.
std::optional<int> nextDueHours(qint64 hoursPerformed, qint64 interval);

/// What is wrong with an interval typed into the job editor.
enum class IntervalCheck {
    Ok,
    NotANumber,  ///< not a 32-bit whole number
    NotPositive, ///< 0 or below: the due point would never move on
    TooFar       ///< the next due point would pass the year 9999 or the 32-bit running hours
};
/// A date interval: a whole number above 0 whose next due date, counted from `from`, stays
/// within the year 9999.
IntervalCheck checkDateInterval(const QString& text, const QString& unit, const QDate& from);
IntervalCheck checkDateInterval(int interval, const QString& unit, const QDate& from);
/// A running-hour interval: a whole number above 0 whose next due point, counted from the
/// current running hours, stays within the 32-bit range.
IntervalCheck checkHourInterval(const QString& text, qint64 currentHours);
IntervalCheck checkHourInterval(int interval, qint64 currentHours);

/// Whether the current running hours ("0" when blank) have reached the due hours; a text
/// that is not a whole number counts as 0.
bool HasReachedRunningHours(const QString& currentHours, const QString& dueHours);

/// The one rule that decides a job's state. A date job due today is expired, and so is one
/// without a due date; a running-hour job due at 0 hours is always expired.
DueState JobDueState(const JobSchedule& job, const QDate& today, qint64 currentHours);

/// What saving an edited schedule does to a job that is overdue.
enum class EditedDueCheck {
    Ok,           ///< not overdue, still overdue after the edit, or never given a due point
    LeavesOverdue ///< overdue, and the edited due point takes it off the overdue list although
                  ///< nothing was signed out
};
/// Whether an edit takes an overdue job off the overdue list without a sign-out; the stored
/// and the edited schedule are judged by the same rule on the same day and counter.
EditedDueCheck checkEditedDue(const JobSchedule& stored, const JobSchedule& edited,
                              const QDate& today, qint64 currentHours);

} // namespace tidewell
