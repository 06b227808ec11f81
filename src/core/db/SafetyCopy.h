#pragma once

#include <QString>

namespace tidewell {

class Database;
class DataFolder;

/// The safety copy taken at every successful start, and the recovery that puts it back.
class SafetyCopy {
public:
    /// Refreshes "Tidewell._mdb" with a consistent copy of the live database. When the copy
    /// cannot be made the previous safety copy stays as it was; returns false then.
    static bool refresh(Database& db, const DataFolder& folder);

    enum class RecoveryResult { Restored, NoSafetyCopy, Failed };
    /// Keeps the failed database as "Tidewell.brc_mdb" and puts the safety copy in its place.
    /// The database must be closed. Without a safety copy the database is left where it is:
    /// deleting it would leave no register at all.
    static RecoveryResult recover(const DataFolder& folder);
};

} // namespace tidewell
