#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace tidewell::office {

class PgConnection;

/// One step of the office schema: applied once, in one transaction, and recorded in
/// `schema_version` with its number.
struct Migration {
    int version;
    const char* description;
    std::function<void(PgConnection&)> apply;
};

/// The office schema, made and brought up to date by numbered migrations.
class OfficeSchema {
public:
    static const std::vector<Migration>& migrations();
    /// The version the migrations lead to.
    static int latest();
    /// The version the database has; 0 for a database the office has not set up.
    static int current(PgConnection& db);
    /// Applies every migration the database lacks, each in its own transaction; two offices
    /// that start it together apply each step once. Returns the version reached.
    static int migrate(PgConnection& db);
    /// Adds every column of the ship's declared tables that the office's tables lack, and every
    /// table it lacks: how a ship column added in a later release reaches the office.
    static void addShipColumns(PgConnection& db);
};

} // namespace tidewell::office
