/*
 * Declares the register's tables, indexes and change-log triggers as static lists, turns them into
 * SQLite statements and seed rows, and compares them with what a stored register holds. create
 * runs every CREATE in order: tables, then indexes, then the change log. createTable and addColumn
 * add single declared pieces, skip what is already there and refuse undeclared names. compare
 * checks each declared table through StoredSchema, then stray or altered objects, missing
 * change-log objects, the retired in-register search index and indexes in both directions. It
 * returns readable lines, and an empty list means the register matches. Table and column lookups
 * ignore case.
 */
#include "Schema.h"

#include "Database.h"
#include "DbError.h"
#include "StoredSchema.h"
#include "core/common/AppLocale.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>

namespace tidewell {

namespace {

using T = ColumnType;

// Table and column names are the stored format of the register and are kept exactly.
const std::vector<TableDef> kTables = {
    {"HovedComp", {{"CompNr", T::Integer}, {"Navnet", T::Text}, {"IsDeleted", T::Bit}}},
    {"UnderComp",
     {{"ID", T::Counter},
      {"CompNr", T::Integer},
      {"UnderKompNr", T::Text},
      {"Teksten", T::Text},
      {"ParentNodeNr", T::Text},
      {"IsDeleted", T::Bit}}},
    {"Spesifikasjoner",
     {{"UnderKompNr", T::Text},
      {"SerieNr", T::Text},
      {"Fabrikat", T::Text},
      {"DivInfo", T::Memo},
      {"KriftiskFSikkerhet", T::Bit}}},
    {"Jobber",
     {{"ID", T::Counter},
      {"CompNr", T::Integer},
      {"UNDERCOMPN", T::Text},
      {"Jobbordre", T::Text},
      {"Jobbdescr", T::Memo},
      {"JobTypeId", T::Integer},
      {"DepartmentId", T::Integer},
      {"IsDateJob", T::Bit},
      {"ForfDato", T::DateTime},
      {"IntrvDato", T::Integer},
      {"AarMnd", T::Text},
      {"IntrvGangTimer", T::Integer},
      {"GangTForfall", T::Integer},
      {"HListGTID", T::Text, 50},
      {"GTimer", T::Bit},
      {"SUtstDato", T::DateTime},
      {"Myndighet", T::Text},
      {"JobCreatedDate", T::DateTime},
      {"IsDeleted", T::Bit}}},
    {"Historikk",
     {{"ID", T::Counter},
      {"CompNr", T::Integer},
      {"UNDERCOMPN", T::Text},
      {"JobbID", T::Integer},
      {"DatoUFRT", T::DateTime},
      {"HvemGJ", T::Text},
      {"InfoHBleG", T::Memo},
      {"GTUtfoert", T::Integer},
      {"ForvDtoUtf", T::DateTime},
      {"ForvGtUtf", T::Integer},
      {"IsLogItem", T::Bit},
      {"IsDeleted", T::Bit}}},
    {"Gangtimer",
     {{"Id", T::Counter},
      {"CompNr", T::Text, 50},
      {"Idag", T::Integer},
      {"SistEndret", T::DateTime}}},
    {"ResDeler",
     {{"ID", T::Counter},
      {"UnderCompN", T::Text},
      {"Navn", T::Text},
      {"SerieNr", T::Text},
      {"Fabrikat", T::Text},
      {"DivInfo", T::Memo},
      {"KFSikkerhet", T::Bit},
      {"UnitPrice", T::Float},
      {"MinStock", T::Integer},
      {"CurrentStock", T::Integer},
      {"SupplierId", T::Integer},
      {"DepartmentId", T::Integer},
      {"SparesCategoryId", T::Integer},
      {"IsDeleted", T::Bit}}},
    {"Leverandoer",
     {{"ID", T::Counter},
      {"Navn", T::Text},
      {"ADRESSE", T::Text},
      {"TELEFON", T::Text},
      {"FAX", T::Text},
      {"E_POST", T::Text},
      {"OTHERINF", T::Memo}}},
    {"LagerPlasser", {{"ID", T::Counter}, {"Navn", T::Text}}},
    {"Departments", {{"ID", T::Counter}, {"Name", T::Text, 50}, {"Description", T::Text, 100}}},
    {"JobTypes", {{"ID", T::Counter}, {"Name", T::Text, 50}, {"Description", T::Text, 100}}},
    {"SparesCategory", {{"ID", T::Counter}, {"Name", T::Text, 50}}},
    {"JobSpareConsume",
     {{"ID", T::Counter}, {"JobId", T::Integer}, {"SpareId", T::Integer}, {"Amount", T::Integer}}},
    {"SpareConsumeLogg",
     {{"ID", T::Counter},
      {"SpareId", T::Integer},
      {"JobId", T::Integer},
      {"CreatedDate", T::DateTime},
      {"AmountConsumed", T::Integer},
      {"CurrentUnitPrice", T::Float}}},
    // PassWrd holds an Argon2id hash, longer than the 25 characters of the old plain text.
    {"UserAdm",
     {{"ID", T::Counter},
      {"RealName", T::Text, 100},
      {"Initials", T::Text, 10},
      {"UserName", T::Text, 25},
      {"PassWrd", T::Text}}},
    {"UserRights", {{"ID", T::Counter}, {"UserID", T::Integer}, {"RightsID", T::Integer}}},
    {"Meta",
     {{"Name", T::Text},
      {"IMONo", T::Text, 50},
      {"LastLoginUserName", T::Text, 25},
      {"ServerIP", T::Text, 40},
      {"Currency", T::Text, 3},
      {"EnableAutoUpdate", T::Bit},
      {"CreatedUserTables", T::Bit},
      {"IsDeletedFieldSet", T::Bit},
      {"UpdatedJbRHField", T::Bit}}},
};

// Every column used to look rows up: component numbers everywhere, parents, job and spare
// references, counters.
const std::vector<IndexDef> kIndexes = {
    {"idx_HovedComp_CompNr", "HovedComp", {"CompNr"}},
    {"idx_UnderComp_UnderKompNr", "UnderComp", {"UnderKompNr"}},
    {"idx_UnderComp_ParentNodeNr", "UnderComp", {"ParentNodeNr"}},
    {"idx_UnderComp_CompNr", "UnderComp", {"CompNr"}},
    {"idx_Spesifikasjoner_UnderKompNr", "Spesifikasjoner", {"UnderKompNr"}},
    {"idx_Jobber_UNDERCOMPN", "Jobber", {"UNDERCOMPN"}},
    {"idx_Jobber_CompNr", "Jobber", {"CompNr"}},
    {"idx_Jobber_HListGTID", "Jobber", {"HListGTID"}},
    {"idx_Jobber_ForfDato", "Jobber", {"IsDeleted", "IsDateJob", "ForfDato"}},
    {"idx_Historikk_JobbID", "Historikk", {"JobbID"}},
    {"idx_Historikk_UNDERCOMPN", "Historikk", {"UNDERCOMPN"}},
    // A component's history newest first, read from the index alone: the History pane's order.
    {"idx_Historikk_UNDERCOMPN_DatoUFRT", "Historikk", {"UNDERCOMPN", "DatoUFRT"}},
    {"idx_Historikk_CompNr", "Historikk", {"CompNr"}},
    {"idx_Historikk_DatoUFRT", "Historikk", {"DatoUFRT"}},
    {"idx_Gangtimer_CompNr", "Gangtimer", {"CompNr"}},
    {"idx_ResDeler_UnderCompN", "ResDeler", {"UnderCompN"}},
    {"idx_ResDeler_SupplierId", "ResDeler", {"SupplierId"}},
    {"idx_JobSpareConsume_JobId", "JobSpareConsume", {"JobId"}},
    {"idx_SpareConsumeLogg_SpareId", "SpareConsumeLogg", {"SpareId"}},
    {"idx_SpareConsumeLogg_JobId", "SpareConsumeLogg", {"JobId"}},
    {"idx_UserAdm_UserName", "UserAdm", {"UserName"}},
    {"idx_UserRights_UserID", "UserRights", {"UserID"}},
};

// The history search index lives in a file of its own beside the register (SearchIndex). What
// the register keeps for it is data-sized: a log of the history rows whose searchable text
// changed, written by triggers, so that the index also learns of rows that another program
// inserted with an old id, edited or deleted. New rows need no entry: the index takes every row
// above the highest id it holds, and an id given out automatically is always above every id
// before it. Rows of the log without a history id are the index's own marks (SearchIndex).
const QString kSearchedColumns =
    QStringLiteral("ID, HvemGJ, InfoHBleG, UNDERCOMPN, DatoUFRT, GTUtfoert");
// Each entry pairs a name with its exact SQL, and undeclaredObjects compares a stored trigger's
// text with this string character for character, so any edit here makes existing registers report
// the trigger as altered. Example: with seq at 40, an insert with an explicit ID 12 is logged and
// an automatic ID 41 is not; an update that renumbers row 5 to 7 logs both 5 and 7.
const std::vector<SchemaObject> kChangeLogObjects = {
    {"HistorikkChanges",
     QStringLiteral("CREATE TABLE HistorikkChanges (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                    "HistorikkID INTEGER, Token INTEGER)")},
    // Within the inserting statement the sequence still holds the highest id given out before
    // it: only an id chosen at or below that is logged.
    {"Historikk_changes_insert",
     QStringLiteral("CREATE TRIGGER Historikk_changes_insert AFTER INSERT ON Historikk WHEN "
                    "new.ID <= (SELECT seq FROM sqlite_sequence WHERE name = 'Historikk') BEGIN "
                    "INSERT INTO HistorikkChanges (HistorikkID) VALUES (new.ID); END")},
    {"Historikk_changes_update",
     QStringLiteral("CREATE TRIGGER Historikk_changes_update AFTER UPDATE OF %1 ON Historikk "
                    "BEGIN INSERT INTO HistorikkChanges (HistorikkID) VALUES (old.ID); INSERT "
                    "INTO HistorikkChanges (HistorikkID) SELECT new.ID WHERE new.ID <> old.ID; "
                    "END")
         .arg(kSearchedColumns)},
    {"Historikk_changes_delete",
     QStringLiteral("CREATE TRIGGER Historikk_changes_delete AFTER DELETE ON Historikk BEGIN "
                    "INSERT INTO HistorikkChanges (HistorikkID) VALUES (old.ID); END")},
};

// What earlier releases kept inside the register: the trigram index itself and its triggers.
const QStringList kRetiredSearchObjects = {
    QStringLiteral("Historikk_search_insert"), QStringLiteral("Historikk_search_delete"),
    QStringLiteral("Historikk_search_update"), QStringLiteral("HistorikkSearch")};

// The type name a stored column is expected to carry, which columnDifferences checks against
// StoredColumn::type; it is always the first word of columnTypeSql's text for the same type, so
// the two switches must change together.
QString typeName(ColumnType type) {
    switch (type) {
    case T::Counter:
    case T::Integer:
    case T::Bit:
        return QStringLiteral("INTEGER");
    case T::Float:
        return QStringLiteral("REAL");
    case T::Text:
    case T::Memo:
    case T::DateTime:
        return QStringLiteral("TEXT");
    }
    // Reached only for a value outside the enum; the empty name matches no stored type.
    return {};
}

} // namespace

// Derives every expectation from the declared type alone, mirroring columnTypeSql: only Counter is
// a primary key and must be AUTOINCREMENT, only Bit is NOT NULL with default '0', and only Text
// and Memo collate NOCASE. Example: a Bit column stored as plain INTEGER gives a NOT NULL line and
// a default line.
QStringList Schema::columnDifferences(const QString& table, const ColumnDef& want,
                                      const StoredColumn& have) {
    QStringList out;
    const QString where = QStringLiteral("%1.%2").arg(table, QLatin1String(want.name));
    // compareTable finds the stored column ignoring case, so this line appears only when the
    // spelling differs in case, e.g. "jobbordre" stored for Jobbordre.
    if (have.name != QLatin1String(want.name))
        out << QStringLiteral("%1: stored as %2").arg(where, have.name);
    if (have.type != typeName(want.type))
        out << QStringLiteral("%1: type %2, expected %3")
                   .arg(where, have.type, typeName(want.type));
    const bool wantPk = want.type == T::Counter;
    // A Counter stored as a primary key without AUTOINCREMENT is reported too, since it could give
    // a deleted id out again.
    if (have.primaryKey != wantPk || (wantPk && !have.autoincrement))
        out << QStringLiteral("%1: primary key differs").arg(where);
    const bool wantNotNull = want.type == T::Bit;
    if (have.notNull != wantNotNull)
        out << QStringLiteral("%1: NOT NULL differs").arg(where);
    const QString wantDefault = want.type == T::Bit ? QStringLiteral("0") : QString();
    if (have.defaultValue != wantDefault)
        out << QStringLiteral("%1: default '%2', expected '%3'")
                   .arg(where, have.defaultValue, wantDefault);
    // DateTime is TEXT without NOCASE, so a date column stored with NOCASE is reported as well.
    const bool wantNocase = want.type == T::Text || want.type == T::Memo;
    if (have.nocase != wantNocase)
        out << QStringLiteral("%1: collation differs").arg(where);
    return out;
}

namespace {

// Columns are matched by name: a column added later, or a table rebuilt by the upgrade,
// stands elsewhere than in a new register, and that is no difference.
void compareTable(Database& db, const TableDef& table, QStringList& out) {
    const QString name = QLatin1String(table.name);
    const std::vector<StoredColumn> have = StoredSchema::columns(db, name);
    // A table with no stored columns is reported in one line rather than one line per declared
    // column.
    if (have.empty()) {
        out << QStringLiteral("table %1 is missing").arg(name);
        return;
    }
    auto stored = [&have](const QString& column) {
        return std::find_if(have.begin(), have.end(), [&column](const StoredColumn& c) {
            return c.name.compare(column, Qt::CaseInsensitive) == 0;
        });
    };
    for (const ColumnDef& want : table.columns) {
        const auto found = stored(QLatin1String(want.name));
        if (found == have.end())
            out << QStringLiteral("%1.%2 is missing").arg(name, QLatin1String(want.name));
        else
            out << Schema::columnDifferences(name, want, *found);
    }
    // Schema::column looks the table up again by name, ignoring case, so a stored column that
    // differs from its declaration only in case is reported by columnDifferences, not here.
    for (const StoredColumn& c : have) {
        if (!Schema::column(name, c.name))
            out << QStringLiteral("%1.%2 is not declared").arg(name, c.name);
    }
}

} // namespace

// Indexes are left to compare's own index pass, and internal sqlite_ objects are filtered by the
// query. Tables pass when declared or when they belong to the search family; triggers pass when
// retired, or when their stored SQL equals a change-log declaration exactly; every view and every
// other trigger is listed.
QStringList Schema::undeclaredObjects(Database& db) {
    QStringList found;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', "
                       "'view', 'trigger') AND name NOT LIKE 'sqlite_%' ORDER BY type, name"));
    while (q.next()) {
        const QString type = q.value(0).toString();
        const QString name = q.value(1).toString();
        const QString object = QStringLiteral("%1 %2").arg(type, name);
        if (type == QLatin1String("table")) {
            // isSearchObject also admits the retired HistorikkSearch table; compare reports that
            // one through hasRetiredSearchIndex instead.
            if (!table(name) && !isSearchObject(name))
                found << object;
            continue;
        }
        if (type == QLatin1String("trigger")) {
            // Retired triggers are reported by compare as the retired index and removed by
            // dropRetiredSearchTriggers, so they are not listed again as strangers.
            if (kRetiredSearchObjects.contains(name))
                continue;
            const auto declared = std::find_if(
                kChangeLogObjects.begin(), kChangeLogObjects.end(),
                [&name](const SchemaObject& o) { return name == QLatin1String(o.name); });
            if (declared != kChangeLogObjects.end()) {
                // The change log feeds the search index; a trigger of that name that does
                // anything else is a stranger too.
                if (q.value(2).toString() != declared->sql)
                    found << object + QStringLiteral(" (altered)");
                continue;
            }
        }
        // Reached by every view and by any trigger that is neither retired nor declared.
        found << object;
    }
    return found;
}

// The prefix test ignores case, so a table named HISTORIKKSEARCHX counts while HistorikkChangesOld
// does not: HistorikkChanges must match whole.
bool Schema::isSearchObject(const QString& name) {
    return name.startsWith(QLatin1String("HistorikkSearch"), Qt::CaseInsensitive) ||
           name.compare(QLatin1String("HistorikkChanges"), Qt::CaseInsensitive) == 0;
}

const QStringList& Schema::retiredSearchObjects() {
    return kRetiredSearchObjects;
}

const std::vector<TableDef>& Schema::tables() {
    return kTables;
}
const std::vector<IndexDef>& Schema::indexes() {
    return kIndexes;
}

const std::vector<SchemaObject>& Schema::changeLogObjects() {
    return kChangeLogObjects;
}

// Null when either the table or the column is not declared. The pointer points into kTables, a
// namespace-scope constant, so it stays valid for the program's life.
const ColumnDef* Schema::column(const QString& table, const QString& column) {
    const TableDef* t = Schema::table(table);
    if (!t)
        return nullptr;
    for (const ColumnDef& c : t->columns) {
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const TableDef* Schema::table(const QString& name) {
    for (const TableDef& t : kTables) {
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// The same text serves CREATE TABLE and ALTER TABLE ADD COLUMN, and columnDifferences expects
// exactly what it produces.
QString Schema::columnTypeSql(ColumnType type) {
    switch (type) {
    case T::Counter:
        // AUTOINCREMENT: an id is never given out twice, history rows point at job ids.
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case T::Integer:
        return QStringLiteral("INTEGER");
    case T::Float:
        return QStringLiteral("REAL");
    case T::Bit:
        // NOT NULL DEFAULT 0 also fills rows that exist when the column is added.
        return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    case T::Text:
    case T::Memo:
        return QStringLiteral("TEXT COLLATE NOCASE");
    case T::DateTime:
        return QStringLiteral("TEXT"); // ISO-8601
    }
    return {};
}

QString Schema::columnSql(const ColumnDef& column) {
    return QStringLiteral("%1 %2").arg(QLatin1String(column.name), columnTypeSql(column.type));
}

// Columns keep their declared order; e.g. LagerPlasser gives CREATE TABLE LagerPlasser (ID INTEGER
// PRIMARY KEY AUTOINCREMENT, Navn TEXT COLLATE NOCASE).
QString Schema::createTableSql(const TableDef& table) {
    QStringList columns;
    for (const ColumnDef& c : table.columns)
        columns << columnSql(c);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QLatin1String(table.name), columns.join(QStringLiteral(", ")));
}

// Example: idx_Jobber_ForfDato gives CREATE INDEX idx_Jobber_ForfDato ON Jobber (IsDeleted,
// IsDateJob, ForfDato). With no IF NOT EXISTS, SQLite rejects it when the index is already there.
QString Schema::createIndexSql(const IndexDef& index) {
    QStringList columns;
    for (const char* c : index.columns)
        columns << QLatin1String(c);
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(QLatin1String(index.name), QLatin1String(index.table),
             columns.join(QStringLiteral(", ")));
}

// None of these statements says IF NOT EXISTS, so this suits a register without any of the
// objects. Tables come first because the indexes and triggers name them.
void Schema::create(Database& db) {
    for (const TableDef& t : kTables)
        db.exec(createTableSql(t));
    for (const IndexDef& i : kIndexes)
        db.exec(createIndexSql(i));
    for (const auto& [name, sql] : kChangeLogObjects)
        db.exec(sql);
}

// A table that hasTable already finds is left alone, so a second call changes nothing. Only the
// table is made, none of its indexes.
void Schema::createTable(Database& db, const QString& table) {
    const TableDef* declared = Schema::table(table);
    if (!declared)
        // A caller's mistake, not a database failure.
        throw std::invalid_argument("the table " + table.toStdString() + " is not declared");
    if (!db.hasTable(table))
        db.exec(createTableSql(*declared));
}

// Writes the declared spelling of both names, not the caller's, so addColumn(db, "jobber",
// "isdatejob") adds IsDateJob to Jobber. A column already present, in any case, is skipped.
void Schema::addColumn(Database& db, const QString& table, const QString& column) {
    const ColumnDef* declared = Schema::column(table, column);
    if (!declared)
        throw std::invalid_argument("the column " + table.toStdString() + "." +
                                    column.toStdString() + " is not declared");
    if (!StoredSchema::hasColumn(db, table, column))
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(QLatin1String(Schema::table(table)->name), QLatin1String(declared->name),
                         columnTypeSql(declared->type)));
}

// Inserts without looking for existing rows, so it expects freshly created tables; a second run
// would duplicate the code lists, the first user and the single Meta row.
void Schema::seed(Database& db) {
    seedCodeLists(db);
    seedFirstUser(db);
    // A new register keeps money in the currency of the PC it was made on, wherever it is
    // opened later.
    const QString currency = AppLocale::localeCurrencyCode();
    // An empty currency code is stored as NULL rather than as empty text.
    db.exec(QStringLiteral("INSERT INTO Meta (EnableAutoUpdate, Currency) VALUES (1, ?)"),
            {currency.isEmpty() ? QVariant() : QVariant(currency)});
}

// In empty tables with AUTOINCREMENT counters, departments get ids 1 to 3 and job types ids 1 to
// 4, in the order written here.
void Schema::seedCodeLists(Database& db) {
    const QString department =
        QStringLiteral("INSERT INTO Departments (Name, Description) VALUES (?, ?)");
    db.exec(department, {QStringLiteral("D"), QStringLiteral("Deck")});
    db.exec(department, {QStringLiteral("M"), QStringLiteral("Machine")});
    db.exec(department, {QStringLiteral("E"), QStringLiteral("Electric")});

    const QString jobType =
        QStringLiteral("INSERT INTO JobTypes (Name, Description) VALUES (?, ?)");
    db.exec(jobType, {QStringLiteral("Kla"), QStringLiteral("Class related job")});
    db.exec(jobType, {QStringLiteral("Ser"), QStringLiteral("Renewall certificate")});
    db.exec(jobType, {QStringLiteral("Bes"), QStringLiteral("Visual inspection")});
    db.exec(jobType, {QStringLiteral("Kon"), QStringLiteral("Control/Maintenance")});
}

void Schema::seedFirstUser(Database& db) {
    db.exec(QStringLiteral("INSERT INTO UserAdm (RealName, Initials, UserName, PassWrd) "
                           "VALUES (?, ?, ?, ?)"),
            {QStringLiteral("Administrator"), QStringLiteral("Admin"), QStringLiteral("Admin"),
             QString(QLatin1String(""))});
    // The rights rows point at this id, read back rather than assumed; in a fresh register it is
    // 1.
    const qint64 admin = db.lastInsertId();
    // Twelve rights, not thirteen: the user named Admin holds every right anyway.
    for (int right = 1; right <= 12; ++right)
        db.exec(QStringLiteral("INSERT INTO UserRights (UserID, RightsID) VALUES (?, ?)"),
                {admin, right});
}

// Counts any of the four retired names, of any type, so a single leftover trigger without its
// table still counts.
bool Schema::hasRetiredSearchIndex(Database& db) {
    return db.scalar(
                 QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN (?, ?, ?, ?)"),
                 {kRetiredSearchObjects[0], kRetiredSearchObjects[1], kRetiredSearchObjects[2],
                  kRetiredSearchObjects[3]})
               .toInt() > 0;
}

// Drops only the three triggers and keeps the HistorikkSearch table; IF EXISTS lets a partly
// dropped set be finished.
void Schema::dropRetiredSearchTriggers(Database& db) {
    for (const QString& name : kRetiredSearchObjects) {
        if (name != QLatin1String("HistorikkSearch"))
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
    }
}

void Schema::dropRetiredSearchIndex(Database& db) {
    // The triggers first: they write into the table.
    dropRetiredSearchTriggers(db);
    // IF EXISTS makes a repeated call harmless.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS HistorikkSearch"));
}

// One readable line per difference, in this order: table columns, stray or altered objects,
// missing change-log objects, the retired index, then indexes that are missing or differ, and last
// the indexes that are not declared.
QStringList Schema::compare(Database& db) {
    QStringList out;
    for (const TableDef& t : kTables)
        compareTable(db, t, out);
    for (const QString& object : undeclaredObjects(db)) {
        // chopped(10) removes the ten characters of " (altered)", leaving e.g. "trigger
        // Historikk_changes_delete" before " was altered".
        if (object.endsWith(QLatin1String(" (altered)")))
            out << QStringLiteral("%1 was altered").arg(object.chopped(10));
        else
            out << QStringLiteral("%1 is not declared").arg(object);
    }
    for (const auto& [name, sql] : kChangeLogObjects) {
        // Looks the name up exactly, of any type; an altered trigger still exists, so it is
        // reported above as altered and not here as missing.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"),
                      {QLatin1String(name)})
                .toInt() == 0)
            out << QStringLiteral("change log %1 is missing").arg(QLatin1String(name));
    }
    if (hasRetiredSearchIndex(db))
        out << QStringLiteral("the history search index is still kept inside the register");

    // sql IS NOT NULL leaves out the indexes SQLite makes itself for keys, which are never
    // declared.
    QSqlQuery q = db.query(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = "
                                          "'index' AND sql IS NOT NULL ORDER BY name"));
    std::vector<std::pair<QString, QString>> indexTables;
    while (q.next())
        indexTables.emplace_back(q.value(0).toString(), q.value(1).toString());
    for (const IndexDef& i : kIndexes) {
        const QString name = QLatin1String(i.name);
        auto found = std::find_if(indexTables.begin(), indexTables.end(),
                                  [&](const auto& p) { return p.first == name; });
        if (found == indexTables.end()) {
            out << QStringLiteral("index %1 is missing").arg(name);
            continue;
        }
        QStringList want;
        for (const char* c : i.columns)
            want << QLatin1String(c);
        // The table name may differ in case, but the column list must match exactly in order and
        // spelling, so a declared index rebuilt with its columns swapped counts as differing.
        if (found->second.compare(QLatin1String(i.table), Qt::CaseInsensitive) != 0 ||
            StoredSchema::indexColumns(db, name) != want)
            out << QStringLiteral("index %1 differs").arg(name);
    }
    // Index names are matched exactly here, unlike table and column names.
    for (const auto& present : indexTables) {
        const bool declared = std::any_of(kIndexes.begin(), kIndexes.end(), [&](const IndexDef& i) {
            return present.first == QLatin1String(i.name);
        });
        if (!declared)
            out << QStringLiteral("index %1 on %2 is not declared")
                       .arg(present.first, present.second);
    }
    return out;
}

} // namespace tidewell
