#pragma once

#include <QString>

namespace tidewell {

class Database;

/// Deletion of components with everything that hangs on them, each in one transaction.
class ComponentStore {
public:
    explicit ComponentStore(Database& db) : db_(db) {}

    /// Spare parts, specifications and counters of the main component and every number below
    /// it are removed; the component rows, jobs and history are kept as deleted rows.
    void deleteMainComponent(const QString& mainNumber);
    /// The same for a sub component and its descendants: the rows whose number is n or starts
    /// with n followed by a point (101.1 never touches 101.10).
    void deleteSubComponent(const QString& number);

private:
    Database& db_;
};

} // namespace tidewell
