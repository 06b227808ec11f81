#pragma once

namespace tidewell {

class Database;

/// Repairs of registers written by earlier versions of the program. Each runs once per
/// register: a mark in the register's header (RegisterMarks) remembers that it ran, so opening
/// a large register costs one read of its header afterwards.
class RegisterRepair {
public:
    /// Earlier versions kept at most three characters of a job's main number (1001.01 was
    /// filed under 100). Recomputes `CompNr` of every job and history row from its component
    /// number; rows whose component number has no readable main number are left as they are.
    /// Returns the number of rows changed.
    static int repairMainNumbers(Database& db);
    /// Whether repairMainNumbers() has work to do.
    static bool mainNumbersDue(Database& db);

    /// Marks a new register: it holds nothing written by an earlier version.
    static void markRepaired(Database& db);
};

} // namespace tidewell
