#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tidewell {

class Database;

/// One column as the file declares it.
struct StoredColumn {
    QString name;
    QString type; ///< the declared type, upper case
    bool notNull = false;
    QString defaultValue;
    bool primaryKey = false;
    bool nocase = false;
    bool autoincrement = false;
};

/// Reads the schema a register file actually has: its tables' columns, their declarations
/// and the SQL text SQLite keeps for them.
class StoredSchema {
public:
    /// The table's columns in their stored order; empty when the table does not exist.
    static std::vector<StoredColumn> columns(Database& db, const QString& table);
    /// The column names of the table in their stored order.
    static QStringList columnNames(Database& db, const QString& table);
    /// Whether the table has a column of that name (compared without regard to case).
    static bool hasColumn(Database& db, const QString& table, const QString& column);
    /// Whether the column exists with an integer type: LONG or SHORT, or any type SQLite
    /// gives integer affinity (its name holds INT).
    static bool isIntegerColumn(Database& db, const QString& table, const QString& column);
    /// The CREATE TABLE text SQLite keeps for the table; empty when there is none.
    static QString tableSql(Database& db, const QString& table);
    /// The column definitions and table constraints of a CREATE TABLE text, split at the commas
    /// of its outer parentheses.
    static QStringList definitions(const QString& createSql);
    /// The name a column definition starts with, without quotes.
    static QString definitionName(const QString& definition);
    /// The names of the columns an index covers, in order (empty names for expressions).
    static QStringList indexColumns(Database& db, const QString& index);
    /// An identifier quoted for SQL text.
    static QString quoted(const QString& identifier);
};

} // namespace tidewell
