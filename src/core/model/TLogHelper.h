#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tidewell {

class Clock;
class Database;
class Prompter;

/// One change-log entry: a `Historikk` row with `IsLogItem` set. Texts as the dialogs hold them.
struct LogItem {
    QString componentNumber;
    QString text;
    QString initials;
    QString expectedDate;  ///< short date text; stored only when it reads as a date
    QString mainNumber;    ///< stored as a whole number, 0 when it is not one
    QString expectedHours; ///< stored only when it is a whole number above 0
    QString jobId;
    QDate date;
};

/// Writes one log entry (throws DbError); for callers that write it inside their own
/// transaction.
void insertLogItem(Database& db, const LogItem& item);

/// The change log of jobs: remembers a job's values when it is opened for editing and writes an
/// entry for a changed name and one for a changed interval or due point.
class TLogHelper {
public:
    TLogHelper(Database& db, Prompter& prompter, const Clock& clock)
        : db_(db), prompter_(prompter), clock_(clock) {}

    struct JobValues {
        QString name;
        QString unit;
        QString dueDate; ///< short date text
        QString dateInterval;
        QString hourInterval;
        QString expireHours;
        bool isDateJob = true;
    };

    void RememberJobValues(const QString& componentNumber, const QString& name, const QString& unit,
                           const QString& dueDate, const QString& dateInterval,
                           const QString& hourInterval, const QString& expireHours,
                           const QString& mainNumber, const QString& jobId, bool isDateJob);
    /// Whether name, unit, due date or one of the intervals differ (trimmed) from the remembered
    /// values; the date-job flag is not compared.
    bool HasJobChanged(const JobValues& now) const;
    /// The name-change entry and the interval-change entry that apply, to be written with the
    /// job's change.
    std::vector<LogItem> JobChangeEntries(const JobValues& now, const QString& initials) const;
    /// Writes the name-change entry and the interval-change entry that apply; always true.
    bool LogJobChanges(const JobValues& now, const QString& initials);
    /// The detail of the interval-change entry.
    QString BuildIntervalChangeText(const JobValues& now) const;
    /// Inserts one entry; a database error is reported and otherwise ignored, so the change it
    /// records stays.
    void WriteLogItem(const LogItem& item);

    static QString loggingFailedMessage();

private:
    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    QString componentNumber_;
    QString mainNumber_;
    QString jobId_;
    JobValues old_;
};

} // namespace tidewell
