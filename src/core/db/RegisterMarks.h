#pragma once

namespace tidewell {

class Database;

/// Marks a register carries in its header, one bit each of `PRAGMA user_version`: reading one
/// costs a read of the header, not of the register.
class RegisterMarks {
public:
    enum Mark : int {
        /// The main numbers that earlier versions cut short have been recomputed
        /// (RegisterRepair).
        MainNumbersRepaired = 0x1,
        /// A schema upgrade has begun to change the register and has not finished; its copy
        /// of the register as it was is already kept (TUpdateDBForm).
        UpgradeUnfinished = 0x2,
    };

    /// Every mark this version of the program knows.
    static constexpr int kKnown = MainNumbersRepaired | UpgradeUnfinished;

    static bool has(Database& db, Mark mark);
    /// The marks in the header that this version does not know: a later version set them.
    static int unknown(Database& db);
    /// Sets or clears the mark, other bits as they are; writes nothing when it is so already.
    /// The caller holds the transaction the mark belongs to.
    static void set(Database& db, Mark mark);
    static void clear(Database& db, Mark mark);
};

} // namespace tidewell
