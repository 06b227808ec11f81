/*
 * Reads and flips single bits of the header's user_version, leaving the other bits as they are.
 */
#include "RegisterMarks.h"

#include "Database.h"

namespace tidewell {

namespace {

int userVersion(Database& db) {
    return db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

} // namespace

bool RegisterMarks::has(Database& db, Mark mark) {
    return (userVersion(db) & mark) != 0;
}

// E.g. user_version 6 with kKnown 3 gives 6 & ~3 = 4.
int RegisterMarks::unknown(Database& db) {
    return userVersion(db) & ~kKnown;
}

namespace {
void writeMarks(Database& db, int version, int wanted) {
    // A pragma takes no bound values; the number is the program's own.
    if (wanted != version)
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(wanted));
}
} // namespace

// E.g. version 1 with UpgradeUnfinished set gives 1 | 2 = 3; setting MainNumbersRepaired on 1
// gives 1 again and writes nothing.
void RegisterMarks::set(Database& db, Mark mark) {
    const int version = userVersion(db);
    writeMarks(db, version, version | mark);
}

void RegisterMarks::clear(Database& db, Mark mark) {
    const int version = userVersion(db);
    writeMarks(db, version, version & ~mark);
}

} // namespace tidewell
