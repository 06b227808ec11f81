#pragma once

#include <QDate>
#include <QString>

namespace tidewell {

class Database;

/// Fills a new register with a realistic demonstration vessel: machinery tree to depth 3,
/// date and running-hour jobs with due points spread around today, counters, suppliers,
/// spare parts with stock and prices, and some history. The same day gives the same vessel.
class DemoVessel {
public:
    static void fill(Database& db, const QDate& today);
};

} // namespace tidewell
