/*
 * Loads and saves the specification of a component number. When several rows share the number,
 * both load and save work on the one with the lowest rowid.
 */
#include "SpecificationStore.h"

#include "core/db/Database.h"

#include <QSqlQuery>

namespace tidewell {

std::optional<Specification> SpecificationStore::load(const QString& number) {
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT SerieNr, Fabrikat, DivInfo, KriftiskFSikkerhet FROM Spesifikasjoner "
                       "WHERE UnderKompNr = ? ORDER BY rowid LIMIT 1"),
        {number});
    if (!q.next())
        return std::nullopt;
    return Specification{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toInt() != 0};
}

void SpecificationStore::save(const QString& number, const Specification& spec) {
    const QString key = number.trimmed();
    Transaction t(db_);
    // The values are in the order of both statements below, so one list serves the update and the
    // insert.
    const QVariantList values{spec.serialNumber, spec.make, spec.miscInfo, spec.critical ? 1 : 0,
                              key};
    const int changed = db_.exec(
        QStringLiteral("UPDATE Spesifikasjoner SET SerieNr = ?, Fabrikat = ?, DivInfo = ?, "
                       "KriftiskFSikkerhet = ? WHERE rowid = (SELECT min(rowid) FROM "
                       "Spesifikasjoner WHERE UnderKompNr = ?)"),
        values);
    // An insert happens only when the update changed no row. Both run in the same transaction.
    if (changed == 0)
        db_.exec(QStringLiteral("INSERT INTO Spesifikasjoner (SerieNr, Fabrikat, DivInfo, "
                                "KriftiskFSikkerhet, UnderKompNr) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 values);
    t.commit();
}

} // namespace tidewell
