#pragma once

#include "core/model/Scheduling.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tidewell {

class Database;
struct LogItem;

/// One row of `Jobber` as the editor and the scheduling rules see it.
struct JobRecord {
    qint64 id = 0;
    qint64 mainNumber = 0;   ///< `CompNr`
    QString componentNumber; ///< `UNDERCOMPN`
    QString name;            ///< `Jobbordre`
    QString description;     ///< `Jobbdescr`
    std::optional<qint64> jobTypeId;
    std::optional<qint64> departmentId;
    bool isDateJob = true;
    QDate dueDate;                                  ///< `ForfDato`
    std::optional<int> dateInterval;                ///< `IntrvDato`
    QString unit = QStringLiteral("Mnds");          ///< `AarMnd`
    std::optional<int> hourInterval;                ///< `IntrvGangTimer`
    std::optional<int> dueHours;                    ///< `GangTForfall`
    QString runningHourEntry = QStringLiteral("0"); ///< `HListGTID`
    QDate certificateIssued;                        ///< `SUtstDato`
    QString authority;                              ///< `Myndighet`
    QDate created;                                  ///< `JobCreatedDate`
    bool deleted = false;
};

/// A spare part a new job will consume at each sign-out.
struct PendingSpare {
    qint64 spareId = 0;
    QString name;
    int amount = 0;
};

/// Writes to `Jobber` and what belongs to a job.
class JobStore {
public:
    explicit JobStore(Database& db) : db_(db) {}

    std::optional<JobRecord> load(qint64 jobId);
    /// Inserts a new job and its spare list in one transaction; returns the job's id, taken
    /// from the insert itself.
    qint64 insert(const JobRecord& job, const std::vector<PendingSpare>& spares);
    /// Saves an edited job and the change-log entries of the edit, together or not at all.
    /// Running-hour interval and due hours, certificate date and authority keep their stored
    /// values when not given.
    void update(const JobRecord& job, const std::vector<LogItem>& changeLog = {});
    /// Moves a job's due point (the due date of a date job, the due hours of a running-hour
    /// job) and writes its log entry, together or not at all.
    void postpone(qint64 jobId, const JobSchedule& newDue, const LogItem& log);

    /// Deletes a job in one transaction: the job and its history are kept as deleted rows, its
    /// spare list goes, and the log entry "Deleted job '<name>'" is written. Returns false when
    /// there is no such job.
    bool deleteJob(qint64 jobId, const QString& initials, const QDate& today);

private:
    Database& db_;
};

} // namespace tidewell
