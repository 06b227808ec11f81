#pragma once

#include "reports/engine/Report.h"

#include <optional>

namespace tidewell {

class Database;

/// The choices of the "Spares report" dialog; an empty choice filters nothing.
struct SparesCriteria {
    std::optional<qint64> departmentId;
    std::optional<qint64> categoryId;
    std::optional<bool> critical; ///< true "Critical only", false "Non critical only"
};

/// "Spare parts": the spare parts that are not deleted, grouped by component, landscape. The
/// stock is red when it is below a minimum above 0.
class TfrmSparePartsReport {
public:
    enum Format { Component, SparePart };
    static Report Build(Database& db, const SparesCriteria& criteria);
};

} // namespace tidewell
