#pragma once

#include "core/jobs/JobStore.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tidewell {

class Clock;
class Database;

/// One change-log entry: a `Historikk` row with `IsLogItem` set.
struct LogItem {
    QString componentNumber;
    QString text;
    QString initials;
    QDate expectedDate; ///< stored only when it is a date
    qint64 mainNumber = 0;
    std::optional<qint64> expectedHours; ///< stored only when above 0
    qint64 jobId = 0;
    QDate date;
};

/// Writes one log entry (throws DbError); for callers that write it inside their own
/// transaction.
void insertLogItem(Database& db, const LogItem& item);

/// Whether a log entry reached the register.
enum class LogWrite { Written, Failed };

/// The change log of jobs: remembers a job's values when it is opened for editing and writes an
/// entry for a changed name and one for a changed interval or due point.
class TLogHelper {
public:
    TLogHelper(Database& db, const Clock& clock) : db_(db), clock_(clock) {}

    /// The job as it was opened: its stored values, with the name and the kind the editor
    /// shows once it has loaded them.
    void RememberJobValues(const JobRecord& job) { old_ = job; }
    /// Whether name, unit, due date or one of the intervals differ from the remembered values
    /// (names and units compared without surrounding blanks); the kind is not compared.
    bool HasJobChanged(const JobRecord& now) const;
    /// The name-change entry and the interval-change entry that apply, to be written with the
    /// job's change.
    std::vector<LogItem> JobChangeEntries(const JobRecord& now, const QString& initials) const;
    /// Writes the name-change entry and the interval-change entry that apply; Failed when one
    /// of them could not be written (the change it records stays).
    LogWrite LogJobChanges(const JobRecord& now, const QString& initials);
    /// The detail of the interval-change entry.
    QString BuildIntervalChangeText(const JobRecord& now) const;
    /// Inserts one entry; a database error leaves the change it records as it is and is
    /// answered with Failed, for the caller to tell (loggingFailedMessage).
    LogWrite WriteLogItem(const LogItem& item);

    /// What the user is told of an entry that could not be written.
    static QString loggingFailedMessage();

private:
    Database& db_;
    const Clock& clock_;
    JobRecord old_;
};

} // namespace tidewell
