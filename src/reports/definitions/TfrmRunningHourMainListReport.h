#pragma once

#include "reports/engine/Report.h"

namespace tidewell {

class Database;

/// "Running hour mainlist": every running-hour counter with its component's name and today's
/// reading.
class TfrmRunningHourMainListReport {
public:
    static Report Build(Database& db);
};

} // namespace tidewell
