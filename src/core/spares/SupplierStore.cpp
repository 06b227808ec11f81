/*
 * Keeps the supplier address book in Leverandoer. list and load share one column list and one row
 * reader; insert, update and remove each write a single row, identified by id where one exists.
 */
#include "SupplierStore.h"

#include "core/db/Database.h"

#include <QSqlQuery>

namespace tidewell {

namespace {
// Ends with a space so that a WHERE or ORDER BY clause can be appended directly. Its column order
// is what read() indexes.
const QString kColumns =
    QStringLiteral("SELECT ID, Navn, ADRESSE, TELEFON, FAX, E_POST, OTHERINF FROM Leverandoer ");
// Fields are filled by position, so the order of Supplier's members must match the SELECT columns.
Supplier read(const QSqlQuery& q) {
    return {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString(),   q.value(4).toString(), q.value(5).toString(),
            q.value(6).toString()};
}
} // namespace

std::vector<Supplier> SupplierStore::list() {
    std::vector<Supplier> out;
    // Navn, then ID, keeps suppliers with the same name in a stable order.
    QSqlQuery q = db_.query(kColumns + QStringLiteral("ORDER BY Navn, ID"));
    while (q.next())
        out.push_back(read(q));
    return out;
}

std::optional<Supplier> SupplierStore::load(qint64 id) {
    QSqlQuery q = db_.query(kColumns + QStringLiteral("WHERE ID = ?"), {id});
    if (!q.next())
        return std::nullopt;
    return read(q);
}

qint64 SupplierStore::insert(const Supplier& s) {
    db_.exec(QStringLiteral("INSERT INTO Leverandoer (Navn, ADRESSE, TELEFON, FAX, E_POST, "
                            "OTHERINF) VALUES (?, ?, ?, ?, ?, ?)"),
             {s.name, s.address, s.telephone, s.fax, s.email, s.otherInfo});
    return db_.lastInsertId();
}

void SupplierStore::update(const Supplier& s) {
    db_.exec(QStringLiteral("UPDATE Leverandoer SET Navn = ?, ADRESSE = ?, TELEFON = ?, FAX = ?, "
                            "E_POST = ?, OTHERINF = ? WHERE ID = ?"),
             {s.name, s.address, s.telephone, s.fax, s.email, s.otherInfo, s.id});
}

void SupplierStore::remove(qint64 id) {
    // Only the supplier row is deleted; the SupplierId values of spare parts are left as they are.
    db_.exec(QStringLiteral("DELETE FROM Leverandoer WHERE ID = ?"), {id});
}

} // namespace tidewell
