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

int RegisterMarks::unknown(Database& db) {
    return userVersion(db) & ~kKnown;
}

void RegisterMarks::set(Database& db, Mark mark, bool on) {
    const int version = userVersion(db);
    const int wanted = on ? (version | mark) : (version & ~mark);
    // A pragma takes no bound values; the number is the program's own.
    if (wanted != version)
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(wanted));
}

} // namespace tidewell
