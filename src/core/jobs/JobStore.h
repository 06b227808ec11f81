#pragma once

#include <QDate>
#include <QString>

namespace tidewell {

class Database;

/// Writes to `Jobber` and what belongs to a job.
class JobStore {
public:
    explicit JobStore(Database& db) : db_(db) {}

    /// Deletes a job in one transaction: the job and its history are kept as deleted rows, its
    /// spare list goes, and the log entry "Deleted job '<name>'" is written. Returns false when
    /// there is no such job.
    bool deleteJob(qint64 jobId, const QString& initials, const QDate& today);

private:
    Database& db_;
};

} // namespace tidewell
