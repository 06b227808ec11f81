/*
 * Maps each CodeList to its table and runs list, insert, update, delete and name lookup on it
 * through the Database wrapper. table() supplies the table name to every statement, and
 * hasDescription() decides whether the Description column is read or written.
 */
#include "CodeListStore.h"

#include "core/db/Database.h"

#include <QSqlQuery>

namespace tidewell {

QString CodeListStore::table() const {
    switch (list_) {
    case CodeList::JobTypes:
        return QStringLiteral("JobTypes");
    case CodeList::Departments:
        return QStringLiteral("Departments");
    case CodeList::SparesCategory:
        return QStringLiteral("SparesCategory");
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

std::vector<CodeEntry> CodeListStore::list() {
    // Spare categories have no Description column, so the literal '' fills the third column and
    // every category's description reads as empty.
    const QString description =
        hasDescription() ? QStringLiteral("Description") : QStringLiteral("''");
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT ID, Name, %1 FROM %2 ORDER BY Name, ID").arg(description, table()));
    std::vector<CodeEntry> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

qint64 CodeListStore::insert(const QString& name, const QString& description) {
    if (hasDescription())
        db_.exec(QStringLiteral("INSERT INTO %1 (Name, Description) VALUES (?, ?)").arg(table()),
                 {name, description});
    else
        db_.exec(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(table()), {name});
    return db_.lastInsertId();
}

void CodeListStore::update(qint64 id, const QString& name, const QString& description) {
    if (hasDescription())
        db_.exec(
            QStringLiteral("UPDATE %1 SET Name = ?, Description = ? WHERE ID = ?").arg(table()),
            {name, description, id});
    else
        db_.exec(QStringLiteral("UPDATE %1 SET Name = ? WHERE ID = ?").arg(table()), {name, id});
}

void CodeListStore::remove(qint64 id) {
    db_.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table()), {id});
}

qint64 CodeListStore::idOf(const QString& name) {
    // ORDER BY ID LIMIT 1 picks the oldest of several entries with the same name.
    return db_
        .scalar(QStringLiteral("SELECT ID FROM %1 WHERE Name = ? ORDER BY ID LIMIT 1").arg(table()),
                {name})
        .toLongLong();
}

} // namespace tidewell
