#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tidewell {

class Database;

/// How late one history row of a job was done against its due point.
struct TOverdueInfo {
    bool dateBased = false;
    bool logItem = false;
    int overdue = 0; ///< days or running hours; negative when done before the due point
};

/// One row of the job analysis.
struct JobHistoryRow {
    qint64 id = 0;
    QString whatWasDone;
    QString completedBy;
    QString expireDate;     ///< "-" when none
    QString dateCompleted;  ///< "-" when none
    QString expireHours;    ///< "-" when none
    QString hoursCompleted; ///< "-" when none
    bool logItem = false;
    bool deleted = false;
    TOverdueInfo overdue;
};

/// The history of one job, newest first; change-log entries only when asked for.
std::vector<JobHistoryRow> loadJobHistory(Database& db, qint64 jobId, bool withLogItems);

/// The overdue computation of one history row from its due and completion points (the row's
/// kind, a log entry or not, is the caller's to set).
TOverdueInfo overdueOf(const QDate& expected, const QDate& completed, const QVariant& expectedHours,
                       const QVariant& completedHours);

/// The header and value shown for a row: "Days overdue (before completed):" and "70 (about 2
/// month overdue)", or the running-hour pair.
QString overdueHeader(const TOverdueInfo& info);
QString overdueText(const TOverdueInfo& info);

} // namespace tidewell
