#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tidewell {

class Database;

/// The optional filter of the searches: job type, department, a range of main numbers.
struct JobFilter {
    std::optional<qint64> jobTypeId;
    std::optional<qint64> departmentId;
    std::optional<qint64> mainFrom; ///< both ends or none
    std::optional<qint64> mainTo;
};

/// What the searches select: the jobs expired now, or those expired at a date and/or a
/// running-hour count.
struct ExpiryCriteria {
    bool now = true;
    QDate date;               ///< specified search: date jobs due on or before
    std::optional<int> hours; ///< specified search: running-hour jobs due at or below
};

/// One job found by a search or listed by the task list.
struct FoundJob {
    qint64 id = 0;
    QString component;
    qint64 mainNumber = 0;
    QString name;
    QString type;
    QString department;
    bool dateJob = true;
    QDate dueDate;    ///< date jobs
    QTime dueTime;    ///< the time of day of the due point when one is stored
    int dueHours = 0; ///< running-hour jobs
    QString runningHourEntry;
    qint64 currentHours = 0; ///< the highest reading of the job's counter; 0 when none
};

/// One history row of the task list's completed page.
struct CompletedItem {
    qint64 historyId = 0;
    qint64 jobId = 0;
    QString component;
    QString type; ///< "SRP" / "CRH" for events and running-hour list changes
    QString name;
    QString department;
    QString whatWasDone;
    QDate dateCompleted;
};

struct TaskList {
    std::vector<FoundJob> expired;
    std::vector<FoundJob> due30;
    std::vector<FoundJob> due31to60;
    std::vector<CompletedItem> completed30;
};

/// The expired-job search, in due order (due date, due hours, component number). A date job is
/// expired on its due day; a running-hour job at or below the highest reading of its counter,
/// never with due hours 0. Every value is bound.
std::vector<FoundJob> findExpiredJobs(Database& db, const ExpiryCriteria& criteria,
                                      const JobFilter& filter, const QDate& today);

/// The task list as of now: jobs expired, due in 30 days (720 running hours), due in 31 to 60
/// days (721 to 1440 hours), and the work completed in the last 30 days.
TaskList loadTaskList(Database& db, const JobFilter& filter, const QDateTime& now);

} // namespace tidewell
