#pragma once

#include "reports/engine/Report.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tidewell {

class Database;

/// What the "Joborder report" dialog holds, texts as typed.
struct JobOrderInput {
    bool specified = false; ///< "Specified expired jobs" rather than "Jobs expired now"
    QString date;           ///< "Date expires before:", short date format
    QString hours;          ///< "Running h. expires:"
    QString mainFrom;
    QString mainTo;
    std::optional<qint64> jobTypeId;
    std::optional<qint64> departmentId;
};

/// The checks of the dialog's "OK", in the order they are made.
enum class JobOrderCheck {
    Ok,
    NoExpiryLimit,
    HoursNotNumber,
    DateNotDate,
    FromNotNumber,
    ToNotNumber,
    OneComponentOnly
};

/// Which jobs get a job order.
struct JobOrderCriteria {
    bool expiredNow = true;
    QDateTime now; ///< "now" of the jobs expired now
    QDate date;    ///< specified: date jobs due up to this date at midnight (none: no date job)
    int hours = 0; ///< specified: running-hour jobs due at or below (0: none)
    std::optional<qint64> jobTypeId;
    std::optional<qint64> departmentId;
    std::optional<qint64> mainFrom; ///< both ends or none
    std::optional<qint64> mainTo;
};

/// "Joborders": a work order per expired job, with lines to fill in by hand when it is done.
class TfrmJoborderReportUnit {
public:
    enum Format { JobOrder };

    static JobOrderCheck Check(const JobOrderInput& input);
    static QString Message(JobOrderCheck check);
    /// The criteria of checked input.
    static JobOrderCriteria Criteria(const JobOrderInput& input, const QDateTime& now);
    static Report Build(Database& db, const JobOrderCriteria& criteria);
};

} // namespace tidewell
