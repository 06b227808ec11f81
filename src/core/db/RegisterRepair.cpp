/*
 * Runs the one-time main-number repair, guarded by the MainNumbersRepaired header mark.
 */
#include "RegisterRepair.h"

#include "Database.h"
#include "RegisterMarks.h"

namespace tidewell {

bool RegisterRepair::mainNumbersDue(Database& db) {
    return !RegisterMarks::has(db, RegisterMarks::MainNumbersRepaired);
}

int RegisterRepair::repairMainNumbers(Database& db) {
    // This first check avoids a write transaction at every start once the mark is set.
    if (!mainNumbersDue(db))
        return 0;
    Transaction t(db);
    // Read again inside the write transaction: another program may have repaired it meanwhile.
    if (!mainNumbersDue(db))
        return 0;
    int changed = 0;
    // `IS NOT` also matches a NULL CompNr; the mark is set in the same transaction, so the fixed
    // rows and the mark are committed together.
    for (const char* table : {"Jobber", "Historikk"})
        changed += db.exec(QStringLiteral("UPDATE %1 SET CompNr = main_number(UNDERCOMPN) WHERE "
                                          "main_number(UNDERCOMPN) IS NOT NULL AND "
                                          "CompNr IS NOT main_number(UNDERCOMPN)")
                               .arg(QLatin1String(table)));
    RegisterMarks::set(db, RegisterMarks::MainNumbersRepaired);
    t.commit();
    return changed;
}

void RegisterRepair::markRepaired(Database& db) {
    RegisterMarks::set(db, RegisterMarks::MainNumbersRepaired);
}

} // namespace tidewell
