#pragma once

#include <QString>
#include <QStringList>

namespace tidewell {

class Database;

/// Changes SQLite cannot make in place, made by its documented table rebuild: a new table with
/// the changed declaration, the rows copied, the old table dropped, the new one renamed, and
/// its indexes and triggers created again. Row ids and the table's AUTOINCREMENT counter are
/// kept, so an id is never given out twice. The caller holds the transaction.
class TableRebuild {
public:
    /// Gives the column a new declaration (type, collation, ...); the values are copied over
    /// and take the new type's form (an integer 101 becomes the text "101").
    static void changeColumn(Database& db, const QString& table, const QString& column,
                             const QString& declaration);
    /// Removes the columns and every index that covers one of them, whatever its name.
    static void dropColumns(Database& db, const QString& table, const QStringList& columns);

private:
    static void rebuild(Database& db, const QString& table, const QString& changedColumn,
                        const QString& declaration, const QStringList& dropped);
};

} // namespace tidewell
