#include "RegisterCheck.h"

#include "Database.h"
#include "Schema.h"

#include <QSqlQuery>

namespace tidewell {

QStringList RegisterCheck::integrity(Database& db, Depth depth) {
    QStringList found;
    QSqlQuery q = db.query(depth == Depth::Full ? QStringLiteral("PRAGMA integrity_check")
                                                : QStringLiteral("PRAGMA quick_check"));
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

} // namespace tidewell
