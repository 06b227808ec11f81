#pragma once

#include <QtGlobal>

namespace tidewell {

class Database;

/// Writes to the spare part register `ResDeler`.
class SpareStore {
public:
    explicit SpareStore(Database& db) : db_(db) {}

    /// Marks the spare part deleted; the row stays for the consumption log.
    void markDeleted(qint64 spareId);

private:
    Database& db_;
};

} // namespace tidewell
