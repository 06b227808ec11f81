#pragma once

#include "reports/engine/Report.h"

namespace tidewell {

class Database;

/// "Supplier list": every supplier by name, landscape.
class TfrmSupplierListReport {
public:
    static Report Build(Database& db);
};

} // namespace tidewell
