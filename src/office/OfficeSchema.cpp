#include "OfficeSchema.h"

#include "OfficeTables.h"
#include "PgConnection.h"

#include <QSet>

namespace tidewell::office {

namespace {

// Any number of the office's own: the lock that lets one migrating office at a time through.
const QString kMigrationLock = QStringLiteral("SELECT pg_advisory_xact_lock(7201, 1)");

void createOfficeTables(PgConnection& db) {
    db.exec(QStringLiteral(
        "CREATE TABLE vessels (id serial PRIMARY KEY, imo text UNIQUE, name text NOT NULL, "
        "first_seen timestamptz NOT NULL, last_seen timestamptz NOT NULL, "
        "register_version text, snapshot_taken timestamp, snapshot_newest_change date)"));
    db.exec(QStringLiteral("CREATE INDEX vessels_name ON vessels (name)"));
    // One row per package taken into the fleet: a package that changed nothing (a duplicate,
    // a stale or a rejected one) leaves no trace.
    db.exec(QStringLiteral(
        "CREATE TABLE packages (id bigserial PRIMARY KEY, vessel_id integer NOT NULL REFERENCES "
        "vessels (id), kind text NOT NULL, file_name text NOT NULL, sha256 text NOT NULL UNIQUE, "
        "received timestamptz, imported timestamptz NOT NULL, result text NOT NULL, "
        "reason text, rows jsonb NOT NULL, taken timestamp, newest_change date, "
        "upgrade_steps text)"));
    db.exec(QStringLiteral("CREATE INDEX packages_vessel ON packages (vessel_id, imported)"));
    for (const OfficeTable& t : OfficeTables::all())
        db.exec(t.createSql());
    for (const QString& sql : OfficeTables::indexSql())
        db.exec(sql);
}

} // namespace

const std::vector<Migration>& OfficeSchema::migrations() {
    // A later release appends a step and never changes one it released. The first step makes
    // the ship's tables as the ship declares them in this build, so a new office gets them
    // whole; an office made by an earlier build gets a ship column added since by a step
    // {N, "…", &OfficeSchema::addShipColumns}, which adds what it lacks and nothing else.
    static const std::vector<Migration> steps = {
        {1, "vessels, packages and the ship's tables", &createOfficeTables},
    };
    return steps;
}

int OfficeSchema::latest() {
    return migrations().back().version;
}

int OfficeSchema::current(PgConnection& db) {
    if (!db.scalar(QStringLiteral("SELECT to_regclass('schema_version')")))
        return 0;
    return db.scalar(QStringLiteral("SELECT coalesce(max(version), 0) FROM schema_version"))
        .value_or(QStringLiteral("0"))
        .toInt();
}

int OfficeSchema::migrate(PgConnection& db) {
    {
        PgTransaction tx(db);
        db.exec(kMigrationLock);
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version integer "
                               "PRIMARY KEY, description text NOT NULL, applied timestamptz NOT "
                               "NULL DEFAULT now())"));
        tx.commit();
    }
    for (const Migration& m : migrations()) {
        PgTransaction tx(db);
        db.exec(kMigrationLock);
        // Asked under the lock: another office may have applied it meanwhile.
        if (db.scalar(QStringLiteral("SELECT 1 FROM schema_version WHERE version = $1"),
                      {QString::number(m.version)}))
            continue;
        m.apply(db);
        db.exec(QStringLiteral("INSERT INTO schema_version (version, description) VALUES ($1, $2)"),
                {QString::number(m.version), QString::fromUtf8(m.description)});
        tx.commit();
    }
    return current(db);
}

void OfficeSchema::addShipColumns(PgConnection& db) {
    for (const OfficeTable& t : OfficeTables::all()) {
        db.exec(t.createSql());
        const PgResult have =
            db.exec(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                   "table_schema = current_schema() AND table_name = $1"),
                    {t.name});
        QSet<QString> present;
        for (int r = 0; r < have.rows(); ++r)
            present.insert(have.text(r, 0));
        for (const OfficeColumn& c : t.columns) {
            if (!present.contains(c.name))
                db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                            .arg(t.name, c.name, OfficeTables::typeSql(c.type)));
        }
    }
}

} // namespace tidewell::office
