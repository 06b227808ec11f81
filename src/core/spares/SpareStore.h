#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace tidewell {

class Database;

/// One spare part of `ResDeler`. Price and stocks are null when not given.
struct SparePart {
    qint64 id = 0;
    QString component;
    QString name;
    QString make;
    QString serialNumber;
    QString miscInfo;
    bool critical = false;
    std::optional<double> unitPrice;
    std::optional<int> minStock;
    std::optional<int> currentStock;
    qint64 departmentId = 0;
    qint64 categoryId = 0;
    qint64 supplierId = 0;
};

/// One consumption of a spare part at a sign-out, with the price at that moment.
struct ConsumptionEntry {
    QDate date;
    QString jobName;
    int amount = 0;
    double unitPrice = 0;
};

/// A spare part as offered for a job's consumption list; a part without a price has 0.
struct SpareChoice {
    qint64 id = 0;
    QString name;
    double unitPrice = 0;
};

/// Writes to the spare part register `ResDeler`.
class SpareStore {
public:
    explicit SpareStore(Database& db) : db_(db) {}

    std::optional<SparePart> load(qint64 spareId);
    /// Adds a part to a component; returns its id.
    qint64 insert(const SparePart& part);
    /// Saves the edited fields; a part without a unit price keeps the stored one.
    void update(const SparePart& part);
    /// Marks the spare part deleted; the row stays for the consumption log.
    void markDeleted(qint64 spareId);
    /// The parts of a component that are not deleted, in the order they were registered.
    std::vector<SpareChoice> choicesFor(const QString& component);
    /// The part's consumption log, newest first.
    std::vector<ConsumptionEntry> consumptionLog(qint64 spareId);
    /// Display names of the part's department, category and supplier (blank when gone).
    QString departmentName(qint64 id);
    QString categoryName(qint64 id);

private:
    Database& db_;
};

} // namespace tidewell
