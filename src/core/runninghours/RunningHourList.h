#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tidewell {

class Database;

/// One entry of the running hour main list.
struct RunningHourEntry {
    qint64 id = 0;
    QString number;
    int hours = 0;
    QDate lastChanged;
    /// The name of the component in the tree; empty when the tree holds no such component.
    QString name;

    /// "101 Main engine": the number, and the name when there is one, so that hours are typed
    /// against the machine meant.
    QString numberAndName() const;
};

/// The running hour main list: adding, updating and deleting entries, each with its log item
/// and, for add and delete, the re-linking of the jobs that follow the counters, all in one
/// transaction.
class RunningHourList {
public:
    explicit RunningHourList(Database& db) : db_(db) {}

    /// The entries by number as text, each with the name of its component.
    std::vector<RunningHourEntry> entries();
    std::optional<RunningHourEntry> entry(qint64 id);
    /// The entry with this number (trimmed), if there is one.
    std::optional<RunningHourEntry> entryByNumber(const QString& number);

    qint64 add(const QString& number, int hours, const QString& realName, const QDate& today);
    void update(qint64 id, int hours, const QString& realName, const QDate& today);
    void remove(qint64 id, const QString& realName, const QDate& today);

    /// A new reading typed for an entry.
    enum class ReadingCheck {
        Ok,
        NotANumber, ///< not a 32-bit whole number as typed
        Lower       ///< below the current reading: the user is asked before it is saved
    };
    static ReadingCheck checkNewReading(const QString& typed, int current);

    /// The level of a number: 1 without a point, else 1 plus its points.
    static int level(const QString& number);
    /// Re-links every job to the counter that now serves it, for the entries of the number's
    /// main component from the least to the most specific.
    void relinkJobs(const QString& number);

private:
    void relink(const QString& number, int level);
    void writeLog(const QString& number, const QString& text, const QString& realName,
                  const QDate& today);
    Database& db_;
};

} // namespace tidewell
