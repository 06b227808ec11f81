#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tidewell {

class Database;

/// What the history item window shows of one history row and its job; "-" where there is
/// nothing to show.
struct HistoryItemView {
    qint64 jobId = 0;
    QString component, dateCompleted, hoursCompleted, performedBy, whatWasDone, dateExpired,
        hoursExpired;
    QString jobName, department, jobType, nextDate, nextHours, dateInterval, hoursInterval;
};

/// Rows of `Historikk` other than sign-outs and change-log entries.
class HistoryStore {
public:
    explicit HistoryStore(Database& db) : db_(db) {}

    /// An unscheduled event (service report): HistoryJobId::kUnscheduledEvent, no due point.
    void insertUnscheduledEvent(const QString& component, std::optional<int> hoursPerformed,
                                const QString& performedBy, const QDate& date,
                                const QString& description);
    std::optional<HistoryItemView> historyItem(qint64 historyId);

private:
    Database& db_;
};

} // namespace tidewell
