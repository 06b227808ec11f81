#include "RegisterCheck.h"

#include "Database.h"
#include "Schema.h"
#include "StoredSchema.h"

#include <QSqlQuery>

namespace tidewell {

QStringList RegisterCheck::integrity(Database& db, Depth depth) {
    QStringList found;
    QSqlQuery q = db.query(depth == Depth::Full ? QStringLiteral("PRAGMA integrity_check")
                                                : QStringLiteral("PRAGMA quick_check"));
    // Each row is one finding; a sound register yields the single row "ok", which intact()
    // compares against.
    while (q.next())
        found << q.value(0).toString();
    return found;
}

RegisterCheckReport RegisterCheck::run(Database& db) {
    RegisterCheckReport report;
    report.integrity = integrity(db, Depth::Full);
    report.schemaDifferences = Schema::compare(db);
    return report;
}

std::vector<std::pair<QString, qint64>> RegisterCheck::rowCounts(Database& db) {
    std::vector<std::pair<QString, qint64>> counts;
    for (const QString& table : db.tableNames()) {
        // Tables of the search index are not counted.
        if (Schema::isSearchObject(table))
            continue;
        // The name comes from the file's own catalogue, quoted as an identifier.
        counts.emplace_back(
            table,
            db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(StoredSchema::quoted(table)))
                .toLongLong());
    }
    return counts;
}

} // namespace tidewell
