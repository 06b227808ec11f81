#include "Scheduling.h"

#include "core/common/AppLocale.h"
#include "core/common/TMiscUtils.h"

namespace tidewell {

namespace {

enum class Unit { Days, Months, Years, Unknown };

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

QDate shift(const QDate& d, Unit unit, int n) {
    switch (unit) {
    case Unit::Days:
        return d.addDays(n);
    case Unit::Months:
        return d.addMonths(n); // QDate clamps to the last day of a shorter month
    case Unit::Years:
        return d.addMonths(12 * n);
    case Unit::Unknown:
        break;
    }
    return zeroDate();
}

} // namespace

QDate addInterval(const QDate& d, const QString& unit, int n) {
    if (!d.isValid())
        return {};
    return shift(d, parseUnit(unit), n);
}

QDate subtractInterval(const QDate& d, const QString& unit, int n) {
    if (!d.isValid())
        return {};
    return shift(d, parseUnit(unit), -n);
}

QDateTime addInterval(const QDateTime& d, const QString& unit, int n) {
    if (!d.isValid())
        return {};
    const Unit u = parseUnit(unit);
    if (u == Unit::Unknown)
        return QDateTime(zeroDate(), QTime(0, 0));
    return QDateTime(shift(d.date(), u, n), d.time());
}

bool HasReachedRunningHours(const QString& currentHours, const QString& dueHours) {
    const QString current = currentHours.trimmed().isEmpty() ? QStringLiteral("0") : currentHours;
    return TMiscUtils::ToIntOrZero(current) >= TMiscUtils::ToIntOrZero(dueHours);
}

DueState JobDueState(const JobSchedule& job, const QDate& today, qint64 currentHours) {
    if (job.isDateJob) {
        if (!job.dueDate.isValid() || today >= job.dueDate)
            return DueState::Expired;
        if (job.dueDate <= today.addDays(kDueSoonDays))
            return DueState::DueSoon;
        return DueState::NotDue;
    }
    if (currentHours >= job.dueHours)
        return DueState::Expired;
    if (job.dueHours <= currentHours + kDueSoonHours)
        return DueState::DueSoon;
    return DueState::NotDue;
}

} // namespace tidewell
