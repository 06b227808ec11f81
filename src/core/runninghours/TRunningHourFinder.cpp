/*
 * Reads running hours from the Gangtimer table. FindSourceNumber picks which entry serves a
 * component number. GetRunningHours trims the number, resolves it through FindSourceNumber and
 * reads that entry's hours through EntryHours. HasEntry and FindSourceNumber answer a DbError with
 * false or "0", while EntryHours lets it reach the caller.
 */
#include "TRunningHourFinder.h"

#include "core/db/Database.h"
#include "core/db/DbError.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace tidewell {

bool TRunningHourFinder::HasEntry(const QString& number) {
    try {
        return db_.scalar(QStringLiteral("SELECT count(*) FROM Gangtimer WHERE CompNr = ?"),
                          {number})
                   .toInt() > 0;
    } catch (const DbError&) {
        return false;
    }
}

QString TRunningHourFinder::FindSourceNumber(const QString& number) {
    // The number itself and every leading part that ends just before one of its points.
    QVariantList candidates{number};
    // Example: "12.3.4" gives the candidates "12.3.4", "12" and "12.3", so all are matched in one
    // IN query below.
    for (qsizetype i = 0; i < number.size(); ++i) {
        if (number.at(i) == QLatin1Char('.'))
            candidates << number.left(i);
    }
    QStringList marks;
    for (qsizetype i = 0; i < candidates.size(); ++i)
        marks << QStringLiteral("?");
    QString best;
    try {
        QSqlQuery q = db_.query(QStringLiteral("SELECT CompNr FROM Gangtimer WHERE CompNr IN (%1)")
                                    .arg(marks.join(QLatin1Char(','))),
                                candidates);
        while (q.next()) {
            const QString found = q.value(0).toString();
            // The exact number wins; otherwise the longest (nearest) ancestor.
            if (found.compare(number, Qt::CaseInsensitive) == 0)
                return number;
            // Rows come back in no set order, so the longest match is kept: with "12" and "12.3"
            // found, best ends as "12.3".
            if (found.size() > best.size())
                best = number.left(found.size());
        }
    } catch (const DbError&) {
        return QStringLiteral("0");
    }
    // No match gives "0", which GetRunningHours then looks up as an entry like any other.
    return best.isEmpty() ? QStringLiteral("0") : best;
}

std::optional<qint64> TRunningHourFinder::GetRunningHours(const QString& number) {
    return EntryHours(FindSourceNumber(number.trimmed()).trimmed());
}

std::optional<qint64> TRunningHourFinder::EntryHours(const QString& entry) {
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT Idag FROM Gangtimer WHERE CompNr = ? ORDER BY Id LIMIT 1"), {entry});
    if (!q.next())
        return std::nullopt;
    bool ok = false;
    // The reading is converted from trimmed text, so " 1500 " gives 1500, while "12.5" or an empty
    // value gives none.
    const qint64 hours = q.value(0).toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(hours) : std::nullopt;
}

} // namespace tidewell
