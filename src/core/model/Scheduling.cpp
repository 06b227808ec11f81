/*
 * Implements the shared scheduling rules: moving a date by a typed interval unit, checking typed
 * intervals against the largest due point that can be stored, and deciding a job's due state.
 * AddInterval, SubtractInterval and the date interval check all go through parseUnit and shift. An
 * unknown unit therefore yields the zero date, while an invalid start date stays invalid. The text
 * overloads of checkDateInterval and checkHourInterval read the number with readInterval first,
 * then pass it to their int overloads. checkEditedDue calls JobDueState on the stored and on the
 * edited schedule, with the same day and counter.
 */
#include "Scheduling.h"

#include "core/common/AppLocale.h"
#include "core/common/TMiscUtils.h"

namespace tidewell {

namespace {

enum class Unit { Days, Months, Years, Unknown };

// Only the three exact spellings are known after trimming, so "days" or "Months" fall to Unknown.
Unit parseUnit(const QString& unit) {
    const QString u = unit.trimmed();
    if (u == QLatin1String("Days"))
        return Unit::Days;
    if (u == QLatin1String("Mnds"))
        return Unit::Months;
    if (u == QLatin1String("Years"))
        return Unit::Years;
    return Unit::Unknown;
}

// Far beyond any date a register holds, and small enough that QDate's own arithmetic cannot
// overflow.
constexpr qint64 kMaxMonths = 12LL * 1000000;

// n is 64-bit so that SubtractInterval can negate the lowest int without overflow.
QDate shift(const QDate& d, Unit unit, qint64 n) {
    switch (unit) {
    case Unit::Days:
        return d.addDays(n);
    case Unit::Months:
    case Unit::Years: {
        // Counted in 64 bits: 12 * n years overflows an int long before n does.
        const qint64 months = unit == Unit::Years ? 12 * n : n;
        // Example: 200000000 years is 2400000000 months, past the limit, so the result is an
        // invalid date, which checkDateInterval reports as TooFar.
        if (months > kMaxMonths || months < -kMaxMonths)
            return {};
        return d.addMonths(static_cast<int>(months)); // clamps to a shorter month's last day
    }
    case Unit::Unknown:
        break;
    }
    // An unknown unit yields zeroDate() rather than an invalid date; checkDateInterval keeps it
    // out of TooFar by testing isIntervalUnit.
    return zeroDate();
}

} // namespace

QDate AddInterval(const QDate& d, const QString& unit, int n) {
    if (!d.isValid())
        return {};
    return shift(d, parseUnit(unit), n);
}

QDate SubtractInterval(const QDate& d, const QString& unit, int n) {
    if (!d.isValid())
        return {};
    return shift(d, parseUnit(unit), -static_cast<qint64>(n));
}

QDateTime AddInterval(const QDateTime& d, const QString& unit, int n) {
    if (!d.isValid())
        return {};
    const Unit u = parseUnit(unit);
    // The unit is tested before shift so that the zero date gets midnight instead of d's time.
    if (u == Unit::Unknown)
        return QDateTime(zeroDate(), QTime(0, 0));
    return QDateTime(shift(d.date(), u, n), d.time());
}

bool isIntervalUnit(const QString& unit) {
    return parseUnit(unit) != Unit::Unknown;
}

std::optional<int> nextDueHours(qint64 hoursPerformed, qint64 interval) {
    const qint64 next = AdvanceDueHours(hoursPerformed, interval);
    // Example: 2147483000 hours plus an interval of 1000 gives 2147484000, which is above
    // kMaxRunningHours, so the result is empty. Negative sums down to the 32-bit minimum still
    // pass.
    if (next < std::numeric_limits<qint32>::min() || next > kMaxRunningHours)
        return std::nullopt;
    return static_cast<int>(next);
}

namespace {
/// An interval as typed: a 32-bit whole number above 0 (into n), or why it is not one.
IntervalCheck readInterval(const QString& text, int& n) {
    bool ok = false;
    // toInt fails on non-digits or on values beyond 32 bits; n is written even then, so callers
    // read it only on Ok.
    n = text.trimmed().toInt(&ok);
    if (!ok)
        return IntervalCheck::NotANumber;
    return n > 0 ? IntervalCheck::Ok : IntervalCheck::NotPositive;
}
} // namespace

IntervalCheck checkDateInterval(const QString& text, const QString& unit, const QDate& from) {
    int n = 0;
    if (const IntervalCheck read = readInterval(text, n); read != IntervalCheck::Ok)
        return read;
    return checkDateInterval(n, unit, from);
}

IntervalCheck checkDateInterval(int interval, const QString& unit, const QDate& from) {
    if (interval <= 0)
        return IntervalCheck::NotPositive;
    const QDate next = AddInterval(from, unit, interval);
    // An invalid from or an unknown unit is never judged TooFar here, because AddInterval then
    // returns an invalid or zero date that says nothing about the distance.
    if (from.isValid() && isIntervalUnit(unit) && (!next.isValid() || next > lastDueDate()))
        return IntervalCheck::TooFar;
    return IntervalCheck::Ok;
}

IntervalCheck checkHourInterval(const QString& text, qint64 currentHours) {
    int n = 0;
    if (const IntervalCheck read = readInterval(text, n); read != IntervalCheck::Ok)
        return read;
    return checkHourInterval(n, currentHours);
}

IntervalCheck checkHourInterval(int interval, qint64 currentHours) {
    if (interval <= 0)
        return IntervalCheck::NotPositive;
    if (!nextDueHours(currentHours, interval))
        return IntervalCheck::TooFar;
    return IntervalCheck::Ok;
}

bool HasReachedRunningHours(const QString& currentHours, const QString& dueHours) {
    const QString current = currentHours.trimmed().isEmpty() ? QStringLiteral("0") : currentHours;
    return TMiscUtils::ToIntOrZero(current) >= TMiscUtils::ToIntOrZero(dueHours);
}

DueState JobDueState(const JobSchedule& job, const QDate& today, qint64 currentHours) {
    if (job.isDateJob) {
        if (!job.dueDate.isValid() || today >= job.dueDate)
            return DueState::Expired;
        // Example: a due date 30 days after today is DueSoon, and one 31 days after today is
        // NotDue.
        if (job.dueDate <= today.addDays(kDueSoonDays))
            return DueState::DueSoon;
        return DueState::NotDue;
    }
    if (currentHours >= job.dueHours)
        return DueState::Expired;
    // Example: with dueHours 5000, a counter of 4280 gives 4280 + 720 = 5000, which is DueSoon; a
    // counter of 4279 gives NotDue.
    if (job.dueHours <= currentHours + kDueSoonHours)
        return DueState::DueSoon;
    return DueState::NotDue;
}

EditedDueCheck checkEditedDue(const JobSchedule& stored, const JobSchedule& edited,
                              const QDate& today, qint64 currentHours) {
    // A job never given a due point counts as expired, but it was never overdue since a day
    // or a reading; giving it one hides nothing.
    const bool hadDuePoint = stored.isDateJob ? stored.dueDate.isValid() : stored.dueHours > 0;
    // Only a stored schedule that had a due point and is expired goes on; the edit is then flagged
    // unless the edited schedule is still expired.
    if (!hadDuePoint || JobDueState(stored, today, currentHours) != DueState::Expired)
        return EditedDueCheck::Ok;
    return JobDueState(edited, today, currentHours) == DueState::Expired
               ? EditedDueCheck::Ok
               : EditedDueCheck::LeavesOverdue;
}

} // namespace tidewell
