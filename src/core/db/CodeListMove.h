#pragma once

namespace tidewell {

class Database;

/// The upgrade step that creates the code lists and moves the old free-text columns to ids:
/// departments and job types of the jobs, categories and suppliers of the spare parts. A text
/// is matched trimmed and without regard to case on both sides, so every job and spare part
/// keeps its department, job type, category and supplier when the text columns are dropped.
class CodeListMove {
public:
    /// Runs the whole step; the caller holds the transaction.
    static void run(Database& db);
};

} // namespace tidewell
