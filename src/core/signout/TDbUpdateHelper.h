#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tidewell {

class Database;

/// One entry of a consumption list: a spare part a job uses up at a sign-out.
struct TSpareConsumeData {
    bool consume = false;
    bool deleted = false;
    qint64 rowId = 0; ///< `JobSpareConsume.ID` (job editor only)
    QString name;
    qint64 spareId = 0;
    int amount = 0;
    double unitPrice = 0;
};

/// The statements on `JobSpareConsume` and `SpareConsumeLogg`, and the consumption at a
/// sign-out.
class TDbUpdateHelper {
public:
    /// Adds a spare part to a job's list.
    static void AddJobSpareConsume(Database& db, int units, qint64 spareId, qint64 jobId);
    /// Changes the entry of oldSpareId in a job's list to spareId and units.
    static void ChangeJobSpareConsume(Database& db, int units, qint64 spareId, qint64 jobId,
                                      qint64 oldSpareId);
    static void DeleteJobSpareConsume(Database& db, qint64 rowId);
    /// The job's list as the editor shows it: row id, spare part, its name and amount.
    static std::vector<TSpareConsumeData> LoadJobSpareRows(Database& db, qint64 jobId);
    /// The job's list for a sign-out: deleted parts left out, each ticked when it has a price.
    static std::vector<TSpareConsumeData> LoadJobConsumption(Database& db, qint64 jobId);
    /// One log row per ticked entry with a price above 0, at its price now.
    static void WriteConsumeLog(Database& db, const std::vector<TSpareConsumeData>& list,
                                const QDate& date, qint64 jobId);
};

/// The consumption step of a sign-out: the log rows and the stock decrement (never below 0)
/// in one transaction. Throws DbError with the step that failed; the sign-out itself stays.
class SpareConsumption {
public:
    enum class Step { Log, Stock };
    struct Failure {
        Step step;
        QString error;
    };
    /// Returns the failure, if any; the register is then as before the call.
    static std::optional<Failure> ConsumeJobSpares(Database& db,
                                                   const std::vector<TSpareConsumeData>& list,
                                                   const QDate& datePerformed, qint64 jobId);
    /// The text of the error box for a failure.
    static QString failureMessage(const Failure& failure);
};

} // namespace tidewell
