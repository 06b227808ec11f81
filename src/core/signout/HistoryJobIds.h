#pragma once

#include <QString>

namespace tidewell {

/// History rows that belong to no job carry one of these in `JobbID` (a job's id is above 0).
namespace HistoryJobId {
/// An unscheduled event (service report), recorded once, with no due point.
inline constexpr qint64 kUnscheduledEvent = -1;
/// A change in the running hour main list, written by the list as a log entry.
inline constexpr qint64 kRunningHourChange = -2;
} // namespace HistoryJobId

/// What an unscheduled event is called where a job's name would stand.
inline QString unscheduledEventName() {
    return QStringLiteral("Unscheduled event (service report)");
}

} // namespace tidewell
