#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tidewell {

class Database;

/// Changes SQLite cannot make in place, made by its documented table rebuild: a new table with
/// the changed declaration, the rows copied, the old table dropped, the new one renamed, and
/// its indexes and triggers created again. Row ids and the table's AUTOINCREMENT counter are
/// kept, so an id is never given out twice. The caller holds the transaction.
class TableRebuild {
public:
    /// A column's new definition.
    struct ColumnChange {
        /// The column as the table names it; a column the table lacks is added (its rows get
        /// the definition's default, or a new id for a key of the row).
        QString column;
        /// The whole new definition, name first; the name may differ from the stored one in
        /// case.
        QString definition;
        /// The value copied into it, an expression of the old value written as %1; empty for
        /// the old value as it is.
        QString value;
    };

    /// Gives the column a new declaration (type, collation, ...); the values are copied over
    /// and take the new type's form (an integer 101 becomes the text "101").
    static void changeColumn(Database& db, const QString& table, const QString& column,
                             const QString& declaration);
    /// Gives the columns their new definitions in one rebuild. A table-level PRIMARY KEY
    /// that names a changed column goes: the new definitions say which column is the key.
    static void changeColumns(Database& db, const QString& table,
                              const std::vector<ColumnChange>& changes);
    /// Removes the columns and every index that covers one of them, whatever its name.
    static void dropColumns(Database& db, const QString& table, const QStringList& columns);

private:
    static void rebuild(Database& db, const QString& table,
                        const std::vector<ColumnChange>& changes, const QStringList& dropped);
};

} // namespace tidewell
