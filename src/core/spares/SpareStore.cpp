/*
 * Reads and writes spare parts in ResDeler, and reads their consumption log from SpareConsumeLogg
 * and the department and category names shown with a part. The nullable price and stock columns
 * are converted between column values and std::optional fields by optionalFrom and optionalValue.
 * Parts are never removed here: markDeleted sets IsDeleted, choicesFor filters on it, and load and
 * consumptionLog still reach the row.
 */
#include "SpareStore.h"

#include "core/db/Database.h"
#include "core/db/SqlValues.h"

#include <QSqlQuery>

namespace tidewell {

std::optional<SparePart> SpareStore::load(qint64 spareId) {
    QSqlQuery q = db_.query(
        QStringLiteral(
            "SELECT ID, UnderCompN, Navn, Fabrikat, SerieNr, DivInfo, KFSikkerhet, UnitPrice, "
            "MinStock, CurrentStock, DepartmentId, SparesCategoryId, SupplierId "
            "FROM ResDeler WHERE ID = ?"),
        {spareId});
    // An unknown id gives no part rather than a default-filled one.
    if (!q.next())
        return std::nullopt;
    SparePart p;
    p.id = q.value(0).toLongLong();
    p.component = q.value(1).toString();
    p.name = q.value(2).toString();
    p.make = q.value(3).toString();
    p.serialNumber = q.value(4).toString();
    p.miscInfo = q.value(5).toString();
    // KFSikkerhet is an integer flag; any nonzero value counts as critical.
    p.critical = q.value(6).toInt() != 0;
    p.unitPrice = optionalFrom<double>(q.value(7));
    p.minStock = optionalFrom<int>(q.value(8));
    p.currentStock = optionalFrom<int>(q.value(9));
    p.departmentId = q.value(10).toLongLong();
    p.categoryId = q.value(11).toLongLong();
    p.supplierId = q.value(12).toLongLong();
    return p;
}

qint64 SpareStore::insert(const SparePart& p) {
    // Column order must match the twelve placeholders. Only the component is trimmed, and
    // choicesFor matches UnderCompN exactly, so the component text a caller looks up must be
    // trimmed the same way.
    db_.exec(QStringLiteral("INSERT INTO ResDeler (UnderCompN, Navn, Fabrikat, SerieNr, DivInfo, "
                            "KFSikkerhet, UnitPrice, "
                            "MinStock, CurrentStock, DepartmentId, SparesCategoryId, SupplierId) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {p.component.trimmed(), p.name, p.make, p.serialNumber, p.miscInfo, p.critical ? 1 : 0,
              optionalValue(p.unitPrice), optionalValue(p.minStock), optionalValue(p.currentStock),
              p.departmentId, p.categoryId, p.supplierId});
    return db_.lastInsertId();
}

void SpareStore::update(const SparePart& p) {
    // UnderCompN is not in the SET list, so update never moves a part to another component.
    // coalesce(?, UnitPrice) keeps the stored price when unitPrice is empty: with 12.5 stored, an
    // empty optional leaves 12.5, while 0.0 overwrites it with 0.
    db_.exec(QStringLiteral("UPDATE ResDeler SET Navn = ?, Fabrikat = ?, SerieNr = ?, DivInfo = ?, "
                            "KFSikkerhet = ?, "
                            "MinStock = ?, CurrentStock = ?, DepartmentId = ?, SparesCategoryId = "
                            "?, SupplierId = ?, "
                            "UnitPrice = coalesce(?, UnitPrice) WHERE ID = ?"),
             {p.name, p.make, p.serialNumber, p.miscInfo, p.critical ? 1 : 0,
              optionalValue(p.minStock), optionalValue(p.currentStock), p.departmentId,
              p.categoryId, p.supplierId, optionalValue(p.unitPrice), p.id});
}

void SpareStore::markDeleted(qint64 spareId) {
    // The row stays, so log rows keep pointing at it and load still returns the part.
    db_.exec(QStringLiteral("UPDATE ResDeler SET IsDeleted = 1 WHERE ID = ?"), {spareId});
}

std::vector<SpareChoice> SpareStore::choicesFor(const QString& component) {
    // Only parts that are not deleted and whose component name matches exactly are offered, in ID
    // order.
    QSqlQuery q = db_.query(
        QStringLiteral(
            "SELECT ID, Navn, UnitPrice FROM ResDeler WHERE IsDeleted = 0 AND UnderCompN = ? "
            "ORDER BY ID"),
        {component});
    std::vector<SpareChoice> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble()});
    return out;
}

std::vector<ConsumptionEntry> SpareStore::consumptionLog(qint64 spareId) {
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT c.CreatedDate, (SELECT Jobbordre FROM Jobber WHERE ID = c.JobId), "
                       "c.AmountConsumed, c.CurrentUnitPrice FROM SpareConsumeLogg c "
                       "WHERE c.SpareId = ? ORDER BY c.CreatedDate DESC, c.ID DESC"),
        {spareId});
    std::vector<ConsumptionEntry> out;
    while (q.next())
        out.push_back({dateFrom(q.value(0)), q.value(1).toString(), q.value(2).toInt(),
                       q.value(3).toDouble()});
    return out;
}

QString SpareStore::departmentName(qint64 id) {
    return db_.scalar(QStringLiteral("SELECT Name FROM Departments WHERE ID = ?"), {id}).toString();
}

QString SpareStore::categoryName(qint64 id) {
    return db_.scalar(QStringLiteral("SELECT Name FROM SparesCategory WHERE ID = ?"), {id})
        .toString();
}

} // namespace tidewell
