#pragma once

#include <QString>

namespace tidewell {

class Database;
class DataFolder;
struct UpgradeResult;

/// The safety copy taken at every successful start, and the recovery that puts it back.
class SafetyCopy {
public:
    /// Refreshes "Tidewell._mdb" with a consistent copy of the live database. When the copy
    /// cannot be made the previous safety copy stays as it was; returns false then.
    static bool refresh(Database& db, const DataFolder& folder);

    /// After an upgrade that hashed plain passwords, the safety copy taken before it still
    /// holds them in the clear: it is taken anew, unless the register is damaged (a damaged
    /// register never goes over its safety copy). Returns false when a refresh was due and
    /// could not be made.
    static bool refreshAfterUpgrade(Database& db, const DataFolder& folder,
                                    const UpgradeResult& upgrade);

    /// Whether a safety copy is there that opens and passes the check of every start: only
    /// such a copy is worth putting in place of the register.
    static bool usable(const DataFolder& folder);

    struct RecoveryResult {
        enum class Status { Restored, NoSafetyCopy, Failed } status = Status::Failed;
        /// Where the register that failed was set aside; empty when there was none.
        QString setAside;
        /// Failed: what went wrong.
        QString error;
    };
    /// Sets the failed register aside under a name of its own (never over an earlier one) and
    /// puts the safety copy in its place. The database must be closed. Without a usable safety
    /// copy nothing is touched; when anything fails the register stays where it was.
    static RecoveryResult recover(const DataFolder& folder);
};

} // namespace tidewell
