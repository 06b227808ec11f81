#pragma once

#include "reports/engine/Report.h"

#include <QDate>
#include <optional>

namespace tidewell {

class Clock;
class Database;

/// The choices of the "Spare part cost" dialog.
struct SparesCostCriteria {
    QDate fromDate;
    QDate toDate; ///< up to this date at midnight
    std::optional<qint64> supplierId;
    std::optional<qint64> categoryId;
    std::optional<qint64> departmentId;

    /// The dialog's dates when it opens: the last 365 days up to today.
    static SparesCostCriteria defaults(const QDate& today);
};

/// "Spare parts cost": the spare parts consumed at a price in a date range, grouped by the
/// moment of consumption, with the group sums and "Total price:", landscape.
class TfrmSparePartsCostReport {
public:
    enum Format { Consumed, Consumption, GroupSum, Total };
    static Report Build(Database& db, const SparesCostCriteria& criteria);
};

} // namespace tidewell
