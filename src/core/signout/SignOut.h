#pragma once

#include "TDbUpdateHelper.h"
#include "core/jobs/JobStore.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tidewell {

class Database;

/// One sign-out of one period of a job.
struct SignOutEntry {
    QString hoursPerformed; ///< running hours performed; empty for a date job
    QString performedBy;
    QDate datePerformed;
    QString description;
};

/// What became of a sign-out.
struct SignOutResult {
    enum class Status { Done, AdvanceFailed, Failed } status = Status::Done;
    QString error; ///< the database's text when Failed
    /// The consumption's failure, if any; it does not undo the sign-out.
    std::optional<SpareConsumption::Failure> consumption;
};

/// Signing out: the history row and the advance of the due point are written together, then
/// the spare parts are consumed.
class SignOut {
public:
    /// The history row (with the due point the job had) and the job's next due point, counted
    /// from the date or running hours performed, in one transaction; then the consumption.
    /// AdvanceFailed: the next due point cannot be worked out (no valid unit or hours), and
    /// nothing was written.
    static SignOutResult SignOutPeriod(Database& db, qint64 jobId, const SignOutEntry& entry,
                                       const std::vector<TSpareConsumeData>& consumption);

    /// Whether the date performed lies more than one interval after the due date.
    static bool moreThanOneDatePeriod(const JobRecord& job, const QDate& performed);
    /// Whether the hours performed lie more than one interval above the due hours.
    static bool moreThanOneHourPeriod(const JobRecord& job, int hoursPerformed);
};

/// One proposed period of a multi-period sign-out.
struct Period {
    QDate date;    ///< date jobs
    int hours = 0; ///< running-hour jobs
    bool ticked = false;
    QString completedBy;
    QString whatWasDone;
};

/// The periods from the due point to the performance, one interval apart, with the final row
/// for the performance itself (it replaces a last period lying within 7 days, or within a third
/// of the interval, before it). At most 10001 period rows; at that bound no final row.
std::vector<Period> PrepareDatePeriods(const QString& unit, const QString& performedBy,
                                       const QDate& due, const QDate& performed,
                                       const QString& description, int interval);
std::vector<Period> PrepareRunningHourPeriods(int due, int performed, int interval,
                                              const QString& performedBy,
                                              const QString& description);

inline constexpr int kMaxPeriodRows = 10001;

} // namespace tidewell
