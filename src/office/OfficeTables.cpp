/*
 * Derives the office's PostgreSQL form of every ship table from the ship's declared schema; all()
 * builds it on first use and keeps it for the program's life. build() walks Schema::tables(),
 * lower-cases table and column names, maps each column's type through typeOf, and takes the
 * Counter column as the row key. A table with no Counter column is keyed by row_no instead.
 * createSql and copySql turn one OfficeTable into its table definition and its COPY column list,
 * both in one order: vessel_id, then row_no for a keyless table, then the declared columns.
 * Lookups by table or column name ignore case.
 */
#include "OfficeTables.h"

namespace tidewell::office {

namespace {

// The due point of a job is read with its time of day where a register keeps one (the expired
// search does); every other date of the register is a day.
bool keepsTimeOfDay(const QString& table, const QString& column) {
    // The match is on the ship's exact spelling, so only Jobber.ForfDato is kept as a timestamp.
    return table == QLatin1String("Jobber") && column == QLatin1String("ForfDato");
}

std::vector<OfficeTable> build() {
    std::vector<OfficeTable> tables;
    for (const TableDef& t : Schema::tables()) {
        OfficeTable table;
        table.shipName = QLatin1String(t.name);
        table.name = table.shipName.toLower();
        for (const ColumnDef& c : t.columns) {
            const QString name = QLatin1String(c.name);
            // If a table declared two Counter columns, the later one would become the key, since
            // each overwrites shipKey.
            if (c.type == ColumnType::Counter)
                table.shipKey = name;
            // Columns keep the ship's declared order, which copyTable relies on when it reads
            // values by position.
            table.columns.push_back(
                {name, name.toLower(), c.type, OfficeTables::typeOf(table.shipName, c)});
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

} // namespace

OfficeType OfficeTables::typeOf(const QString& shipTable, const ColumnDef& column) {
    switch (column.type) {
    case ColumnType::Counter:
        return OfficeType::BigInt;
    case ColumnType::Integer:
        return OfficeType::Integer;
    case ColumnType::Float:
        // Every real number of the register is a price: kept exactly as a decimal.
        return OfficeType::Numeric;
    case ColumnType::Bit:
        return OfficeType::Boolean;
    case ColumnType::Text:
    case ColumnType::Memo:
        return OfficeType::Text;
    case ColumnType::DateTime:
        // For example, Jobber.ForfDato gives Timestamp, and any other DateTime column, even
        // ForfDato of another table, gives Date.
        return keepsTimeOfDay(shipTable, QLatin1String(column.name)) ? OfficeType::Timestamp
                                                                     : OfficeType::Date;
    }
    // Reached only for a ColumnType outside the listed values; such a column is kept as text.
    return OfficeType::Text;
}

QString OfficeTables::typeSql(OfficeType type) {
    switch (type) {
    case OfficeType::BigInt:
        return QStringLiteral("bigint");
    case OfficeType::Integer:
        return QStringLiteral("integer");
    case OfficeType::Numeric:
        return QStringLiteral("numeric");
    case OfficeType::Boolean:
        return QStringLiteral("boolean");
    case OfficeType::Text:
        return QStringLiteral("text");
    case OfficeType::Date:
        return QStringLiteral("date");
    case OfficeType::Timestamp:
        return QStringLiteral("timestamp");
    }
    return {};
}

const std::vector<OfficeTable>& OfficeTables::all() {
    // A function-local static is initialised once, thread-safely, so the references from all() and
    // the pointers from table() and column() stay valid for the whole run.
    static const std::vector<OfficeTable> tables = build();
    return tables;
}

// A linear search over all tables; nullptr when no table has the name.
const OfficeTable* OfficeTables::table(const QString& name) {
    for (const OfficeTable& t : all()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

const OfficeColumn* OfficeTable::column(const QString& wanted) const {
    for (const OfficeColumn& c : columns) {
        if (c.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

QString OfficeTable::createSql() const {
    // vessel_id comes first so that all vessels share one table; the foreign key means the vessels
    // row must exist before any of its rows is loaded.
    QStringList parts{QStringLiteral("vessel_id integer NOT NULL REFERENCES vessels (id)")};
    if (shipKey.isEmpty())
        parts << QStringLiteral("row_no bigint NOT NULL");
    for (const OfficeColumn& c : columns) {
        // Only the key column is NOT NULL; in a keyless table no declared column is, and row_no
        // carries the key.
        const bool key = c.shipName == shipKey;
        parts << QStringLiteral("%1 %2%3").arg(c.name, OfficeTables::typeSql(c.type),
                                               key ? QStringLiteral(" NOT NULL") : QString());
    }
    // For example, a table whose Counter column is ID gets PRIMARY KEY (vessel_id, id); a keyless
    // one gets (vessel_id, row_no).
    parts << QStringLiteral("PRIMARY KEY (vessel_id, %1)").arg(keyName());
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(name, parts.join(QStringLiteral(", ")));
}

// The order here must match createSql and the field order copyTable writes on each line, or values
// would load into the wrong columns.
QString OfficeTable::copySql() const {
    QStringList names{QStringLiteral("vessel_id")};
    if (shipKey.isEmpty())
        names << QStringLiteral("row_no");
    for (const OfficeColumn& c : columns)
        names << c.name;
    return QStringLiteral("COPY %1 (%2) FROM STDIN").arg(name, names.join(QStringLiteral(", ")));
}

// The column names must be the lower-cased ship names that build() produces; IF NOT EXISTS lets
// the list be run again without error.
QStringList OfficeTables::indexSql() {
    // What the fleet's pages read: a vessel's due list (by date, by component, by counter),
    // its history by component and date and by job, its counters and its spares.
    return {
        QStringLiteral("CREATE INDEX IF NOT EXISTS jobber_due ON jobber (vessel_id, forfdato)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS jobber_component ON jobber (vessel_id, "
                       "undercompn)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS jobber_counter ON jobber (vessel_id, "
                       "hlistgtid)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS historikk_component_date ON historikk "
                       "(vessel_id, undercompn, datoufrt)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS historikk_date ON historikk (vessel_id, "
                       "datoufrt)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS historikk_job ON historikk (vessel_id, "
                       "jobbid)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS gangtimer_component ON gangtimer "
                       "(vessel_id, compnr)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS resdeler_component ON resdeler (vessel_id, "
                       "undercompn)"),
    };
}

} // namespace tidewell::office
