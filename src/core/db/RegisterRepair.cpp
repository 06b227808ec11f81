#include "RegisterRepair.h"

#include "Database.h"

namespace tidewell {

namespace {

int userVersion(Database& db) {
    return db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

} // namespace

int RegisterRepair::repairMainNumbers(Database& db) {
    if (userVersion(db) & kMainNumbersRepaired)
        return 0;
    Transaction t(db);
    // Read again inside the write transaction: another program may have repaired it meanwhile.
    const int version = userVersion(db);
    if (version & kMainNumbersRepaired)
        return 0;
    int changed = 0;
    for (const char* table : {"Jobber", "Historikk"})
        changed += db.exec(QStringLiteral("UPDATE %1 SET CompNr = main_number(UNDERCOMPN) WHERE "
                                          "main_number(UNDERCOMPN) IS NOT NULL AND "
                                          "CompNr IS NOT main_number(UNDERCOMPN)")
                               .arg(QLatin1String(table)));
    // A pragma takes no bound values; the number is the program's own.
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version | kMainNumbersRepaired));
    t.commit();
    return changed;
}

void RegisterRepair::markRepaired(Database& db) {
    db.exec(QStringLiteral("PRAGMA user_version = %1")
                .arg(userVersion(db) | kMainNumbersRepaired));
}

} // namespace tidewell
