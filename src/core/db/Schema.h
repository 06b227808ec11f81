#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tidewell {

class Database;
struct StoredColumn;

/// Stored column types, named as the register has always named them.
enum class ColumnType { Counter, Integer, Float, Bit, Text, Memo, DateTime };

struct ColumnDef {
    const char* name;
    ColumnType type;
    int width = 0; ///< the declared width of a text(n) column; 0 when not fixed
};

struct TableDef {
    const char* name;
    std::vector<ColumnDef> columns;
};

struct IndexDef {
    const char* name;
    const char* table;
    std::vector<const char*> columns;
};

/// A named object of the schema given by its whole CREATE statement.
struct SchemaObject {
    const char* name;
    QString sql;
};

/// The register's schema, declared once: a new database and the check of an existing one both
/// come from here.
class Schema {
public:
    static const std::vector<TableDef>& tables();
    static const std::vector<IndexDef>& indexes();
    static const TableDef* table(const QString& name);
    /// The declared column of a declared table; null when either is not declared.
    static const ColumnDef* column(const QString& table, const QString& column);
    /// The log of changed history rows that the search index follows, and its triggers, in
    /// the order they are created.
    static const std::vector<SchemaObject>& changeLogObjects();
    /// The change log, and the search index of earlier releases with the tables SQLite keeps
    /// behind it: in the file, but not tables of the register's data.
    static bool isSearchObject(const QString& name);
    /// The search index earlier releases kept inside the register, and its triggers.
    static const QStringList& retiredSearchObjects();
    static bool hasRetiredSearchIndex(Database& db);
    /// Drops the search index of earlier releases (the caller holds the transaction).
    static void dropRetiredSearchIndex(Database& db);
    /// Drops only the triggers of that index, so that nothing of it runs while an upgrade
    /// changes history rows; the index itself goes with the upgrade's completion.
    static void dropRetiredSearchTriggers(Database& db);

    /// The column's definition as it follows the column name in CREATE TABLE / ADD COLUMN.
    static QString columnTypeSql(ColumnType type);
    /// The column's whole definition, its name first.
    static QString columnSql(const ColumnDef& column);
    static QString createTableSql(const TableDef& table);
    static QString createIndexSql(const IndexDef& index);

    /// Creates every table and index (the caller holds the transaction).
    static void create(Database& db);
    /// Creates the declared table when the file has none of that name.
    static void createTable(Database& db, const QString& table);
    /// Adds the declared column when the table lacks it.
    static void addColumn(Database& db, const QString& table, const QString& column);
    /// The rows a new register starts with: code lists, the first user, the Meta row.
    static void seed(Database& db);
    /// The seeded departments and job types.
    static void seedCodeLists(Database& db);
    /// The first user "Admin" without a password, with rights 1 to 12.
    static void seedFirstUser(Database& db);
    /// Every difference between the file's schema and the declared one, as readable lines;
    /// empty when they agree.
    static QStringList compare(Database& db);
    /// Tables, views and triggers in the file that this program did not make, as "trigger
    /// Name", "view Name", "table Name"; a trigger of the change log whose text is not the
    /// declared one as "trigger Name (altered)". What earlier releases made (the search index
    /// they kept inside the register) is no stranger. Indexes are left to compare().
    static QStringList undeclaredObjects(Database& db);
    /// How a stored column differs from its declaration in the table (the case of its name,
    /// type, key, NOT NULL, default, collation), as lines of compare(); empty when it agrees.
    static QStringList columnDifferences(const QString& table, const ColumnDef& want,
                                         const StoredColumn& have);
};

} // namespace tidewell
