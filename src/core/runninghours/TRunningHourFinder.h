#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tidewell {

class Database;

/// Decides which entry of the running hour main list serves a component number: its own
/// entry, else that of its nearest ancestor that has one, else "0".
class TRunningHourFinder {
public:
    explicit TRunningHourFinder(Database& db) : db_(db) {}

    /// Whether `Gangtimer` has a row for exactly this number; a database error answers false.
    bool HasEntry(const QString& number);
    /// The serving entry's number, or "0". All candidates are looked up in one query.
    QString FindSourceNumber(const QString& number);
    /// The running hours reached by the counter serving the (trimmed) number; none when no
    /// counter serves it or its reading is not a number.
    std::optional<qint64> GetRunningHours(const QString& number);
    /// The running hours of exactly this entry of the main list; none when it has no row or
    /// its reading is not a whole number.
    std::optional<qint64> EntryHours(const QString& entry);

private:
    Database& db_;
};

/// Where a form reads the running hours reached by the counter serving a component number.
using RunningHoursOf = std::function<std::optional<qint64>(const QString& number)>;

} // namespace tidewell
