#include "UpgradeSteps.h"

#include "CodeListMove.h"
#include "Database.h"
#include "DbError.h"
#include "Schema.h"
#include "SqlValues.h"
#include "StoredSchema.h"
#include "TableRebuild.h"
#include "core/runninghours/TRunningHourFinder.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <utility>

namespace tidewell {

namespace {

bool lacks(Database& db, const char* table, const char* column) {
    return !StoredSchema::hasColumn(db, QLatin1String(table), QLatin1String(column));
}

void add(Database& db, const char* table, const char* column) {
    Schema::addColumn(db, QLatin1String(table), QLatin1String(column));
}

bool isInteger(Database& db, const char* table, const char* column) {
    return StoredSchema::isIntegerColumn(db, QLatin1String(table), QLatin1String(column));
}

/// Gives an integer column its declared (text) type, values and all.
void convertToDeclared(Database& db, const char* table, const char* column) {
    const ColumnDef* declared = Schema::column(QLatin1String(table), QLatin1String(column));
    TableRebuild::changeColumn(db, QLatin1String(table), QLatin1String(column),
                               Schema::columnTypeSql(declared->type));
}

// Lines as a text list reads them: a line ends at CR, LF or CR LF, and a line break at the very
// end starts no further line.
QStringList linesOf(const QString& text) {
    if (text.isEmpty())
        return {};
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Older releases kept a job's whole text in its name; the first line stays the name and the
// rest becomes the description. A row that cannot be written keeps its text.
void splitJobTexts(Database& db) {
    std::vector<std::pair<qint64, QString>> jobs;
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT ID, Jobbordre FROM Jobber ORDER BY ID"));
        while (q.next())
            jobs.emplace_back(q.value(0).toLongLong(), q.value(1).toString());
    }
    for (const auto& [id, text] : jobs) {
        QStringList lines = linesOf(text);
        if (lines.isEmpty())
            continue;
        const QString name = lines.takeFirst().trimmed();
        const QString description = lines.join(QLatin1Char('\n')).trimmed();
        if (name == text && description.isEmpty())
            continue;
        try {
            db.exec(QStringLiteral("UPDATE Jobber SET Jobbordre = ?, Jobbdescr = ? WHERE ID = ?"),
                    {textOrNull(name), textOrNull(description), id});
        } catch (const DbError&) {
            // Skipped as a whole row: the job keeps its text as it was. A failure that ended
            // the step's transaction fails the step whole.
            if (db.transactionLost())
                throw;
        }
    }
}

// Every job follows the counter that serves its component. A row that cannot be written keeps
// its link.
void linkJobsToCounters(Database& db) {
    struct Job {
        qint64 id;
        QString component;
        QString link;
    };
    std::vector<Job> jobs;
    {
        QSqlQuery q =
            db.query(QStringLiteral("SELECT ID, UNDERCOMPN, HListGTID FROM Jobber ORDER BY ID"));
        while (q.next())
            jobs.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    }
    TRunningHourFinder finder(db);
    QHash<QString, QString> sources;
    for (const Job& job : jobs) {
        auto source = sources.constFind(job.component);
        if (source == sources.constEnd())
            source = sources.insert(job.component, finder.FindSourceNumber(job.component));
        if (*source == job.link)
            continue;
        try {
            db.exec(QStringLiteral("UPDATE Jobber SET HListGTID = ? WHERE ID = ?"),
                    {*source, job.id});
        } catch (const DbError&) {
            // Skipped as a whole row: the job keeps the link it had. A failure that ended the
            // step's transaction fails the step whole.
            if (db.transactionLost())
                throw;
        }
    }
}

void createUserTables(Database& db) {
    // Tables that are there already keep their users: a second "Admin" would make a login
    // necessary where none was.
    const bool usersExisted = db.hasTable(QStringLiteral("UserAdm"));
    Schema::createTable(db, QStringLiteral("UserAdm"));
    Schema::createTable(db, QStringLiteral("UserRights"));
    if (!usersExisted)
        Schema::seedFirstUser(db);
    add(db, "Meta", "CreatedUserTables");
}

void addDeletedFlags(Database& db) {
    for (const char* table : {"HovedComp", "Jobber", "UnderComp", "Historikk"})
        add(db, table, "IsDeleted");
    add(db, "Meta", "IsDeletedFieldSet");
}

void addAutoUpdateSetting(Database& db) {
    add(db, "Meta", "EnableAutoUpdate");
    db.exec(QStringLiteral(
        "UPDATE Meta SET EnableAutoUpdate = 1 WHERE rowid = (SELECT min(rowid) FROM Meta)"));
}

bool hasTable(Database& db, const char* table) {
    return db.hasTable(QLatin1String(table));
}

const std::vector<UpgradeStep> kSteps = {
    {"AddJobDescription", [](Database& db) { return lacks(db, "Jobber", "Jobbdescr"); },
     [](Database& db) {
         add(db, "Jobber", "Jobbdescr");
         splitJobTexts(db);
     }},
    {"AddRunningHourDate", [](Database& db) { return lacks(db, "Gangtimer", "SistEndret"); },
     [](Database& db) { add(db, "Gangtimer", "SistEndret"); }},
    {"ConvertRunningHourNumber", [](Database& db) { return isInteger(db, "Gangtimer", "CompNr"); },
     [](Database& db) { convertToDeclared(db, "Gangtimer", "CompNr"); }},
    {"ConvertJobRunningHourLink", [](Database& db) { return isInteger(db, "Jobber", "HListGTID"); },
     [](Database& db) { convertToDeclared(db, "Jobber", "HListGTID"); }},
    {"LinkJobsToRunningHours", [](Database& db) { return lacks(db, "Meta", "UpdatedJbRHField"); },
     [](Database& db) {
         linkJobsToCounters(db);
         add(db, "Meta", "UpdatedJbRHField");
     },
     // Counter numbers like 101.10 only survive as text: linking into an integer column would
     // turn them into 101.1.
     [](Database& db) {
         return !isInteger(db, "Gangtimer", "CompNr") && !isInteger(db, "Jobber", "HListGTID");
     }},
    {"AddImoNumber", [](Database& db) { return lacks(db, "Meta", "IMONo"); },
     [](Database& db) { add(db, "Meta", "IMONo"); }},
    {"AddHistoryExpectedValues", [](Database& db) { return lacks(db, "Historikk", "ForvDtoUtf"); },
     [](Database& db) {
         add(db, "Historikk", "ForvDtoUtf");
         add(db, "Historikk", "ForvGtUtf");
     }},
    {"CreateUserTables", [](Database& db) { return lacks(db, "Meta", "CreatedUserTables"); },
     &createUserTables},
    {"AddHistoryLogFlag", [](Database& db) { return lacks(db, "Historikk", "IsLogItem"); },
     [](Database& db) { add(db, "Historikk", "IsLogItem"); }},
    {"AddDeletedFlags", [](Database& db) { return lacks(db, "Meta", "IsDeletedFieldSet"); },
     &addDeletedFlags},
    {"AddLastLoginUserName", [](Database& db) { return lacks(db, "Meta", "LastLoginUserName"); },
     [](Database& db) { add(db, "Meta", "LastLoginUserName"); }},
    {"AddServerAddress", [](Database& db) { return lacks(db, "Meta", "ServerIP"); },
     [](Database& db) { add(db, "Meta", "ServerIP"); }},
    {"AddJobCreatedDate", [](Database& db) { return lacks(db, "Jobber", "JobCreatedDate"); },
     [](Database& db) { add(db, "Jobber", "JobCreatedDate"); }},
    {"AddAutoUpdateSetting", [](Database& db) { return lacks(db, "Meta", "EnableAutoUpdate"); },
     &addAutoUpdateSetting},
    {"CreateSpareConsumeLog", [](Database& db) { return !hasTable(db, "SpareConsumeLogg"); },
     [](Database& db) { Schema::createTable(db, QStringLiteral("SpareConsumeLogg")); }},
    {"CreateCodeLists", [](Database& db) { return !hasTable(db, "Departments"); },
     &CodeListMove::run},
    {"CreateJobSpareConsume", [](Database& db) { return !hasTable(db, "JobSpareConsume"); },
     [](Database& db) { Schema::createTable(db, QStringLiteral("JobSpareConsume")); }},
    {"AddSpareStock", [](Database& db) { return lacks(db, "ResDeler", "MinStock"); },
     [](Database& db) {
         add(db, "ResDeler", "MinStock");
         add(db, "ResDeler", "CurrentStock");
     }},
};

bool changeLogObjectMissing(Database& db, const SchemaObject& o) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"),
                     {QLatin1String(o.name)})
               .toInt() == 0;
}

// Declared indexes are made once the columns they cover are there.
bool indexMissing(Database& db, const IndexDef& index) {
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                                 "name = ?"),
                  {QLatin1String(index.name)})
            .toInt() > 0)
        return false;
    for (const char* column : index.columns) {
        if (lacks(db, index.table, column))
            return false;
    }
    return true;
}

/// The value a bit column keeps when it is given its declaration: the old engine's true (-1)
/// and the program's (1) both become 1, a missing value the declared 0.
const QString kBitValue =
    QStringLiteral("CASE WHEN %1 IS NULL THEN 0 WHEN %1 = -1 THEN 1 ELSE %1 END");

/// The declared columns the file declares otherwise (type, collation, default, NOT NULL, key,
/// the case of the name), and a declared key of the row that the table lacks: ALTER TABLE can
/// neither change the ones nor add the other.
std::vector<TableRebuild::ColumnChange> nonconforming(Database& db, const TableDef& table) {
    const QString name = QLatin1String(table.name);
    const std::vector<StoredColumn> stored = StoredSchema::columns(db, name);
    std::vector<TableRebuild::ColumnChange> changes;
    for (const ColumnDef& want : table.columns) {
        const auto have = std::find_if(stored.begin(), stored.end(), [&](const StoredColumn& c) {
            return c.name.compare(QLatin1String(want.name), Qt::CaseInsensitive) == 0;
        });
        if (have == stored.end()) {
            if (want.type == ColumnType::Counter)
                changes.push_back({QLatin1String(want.name), Schema::columnSql(want), {}});
        } else if (!Schema::columnDifferences(name, want, *have).isEmpty()) {
            changes.push_back({have->name, Schema::columnSql(want),
                               want.type == ColumnType::Bit ? kBitValue : QString()});
        }
    }
    return changes;
}

bool schemaIncomplete(Database& db) {
    // Every start asks this, so the catalogue is read once and each table's columns once.
    QSet<QString> tables; // folded to lower case, as table names compare
    QSet<QString> indexes;
    {
        QSqlQuery q = db.query(QStringLiteral(
            "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'index')"));
        while (q.next()) {
            if (q.value(0).toString() == QLatin1String("table"))
                tables.insert(q.value(1).toString().toLower());
            else
                indexes.insert(q.value(1).toString());
        }
    }
    for (const TableDef& t : Schema::tables()) {
        if (!tables.contains(QString::fromLatin1(t.name).toLower()))
            return true;
        const QStringList stored = StoredSchema::columnNames(db, QLatin1String(t.name));
        for (const ColumnDef& c : t.columns) {
            if (!stored.contains(QLatin1String(c.name), Qt::CaseInsensitive))
                return true;
        }
        if (!nonconforming(db, t).empty())
            return true;
    }
    for (const IndexDef& i : Schema::indexes()) {
        if (!indexes.contains(QLatin1String(i.name)) && indexMissing(db, i))
            return true;
    }
    for (const SchemaObject& o : Schema::changeLogObjects()) {
        if (changeLogObjectMissing(db, o))
            return true;
    }
    return Schema::hasRetiredSearchIndex(db);
}

void completeSchema(Database& db) {
    // The search index has a file of its own now: the copy inside the register goes. The
    // index file is built anew, since the register holds no mark of it yet.
    Schema::dropRetiredSearchIndex(db);
    for (const TableDef& t : Schema::tables()) {
        Schema::createTable(db, QLatin1String(t.name));
        for (const ColumnDef& c : t.columns) {
            if (c.type != ColumnType::Counter)
                add(db, t.name, c.name);
        }
        // Registers built by hand or by other tools declare columns in words of their own
        // (text(255), bit, datetime, LONG, TEXT without its collation): every column ends as
        // declared, with its values, its rows' ids and the table's counter.
        const std::vector<TableRebuild::ColumnChange> changes = nonconforming(db, t);
        if (!changes.empty())
            TableRebuild::changeColumns(db, QLatin1String(t.name), changes);
    }
    for (const IndexDef& i : Schema::indexes()) {
        if (indexMissing(db, i))
            db.exec(Schema::createIndexSql(i));
    }
    for (const SchemaObject& o : Schema::changeLogObjects()) {
        if (changeLogObjectMissing(db, o))
            db.exec(o.sql);
    }
}

const UpgradeStep kCompletion = {"CompleteSchema", &schemaIncomplete, &completeSchema};

} // namespace

const std::vector<UpgradeStep>& UpgradeSteps::all() {
    return kSteps;
}

const QStringList& UpgradeSteps::createdTables() {
    // The tables of createUserTables and of the steps that follow CreateSpareConsumeLog.
    static const QStringList tables{
        QStringLiteral("UserAdm"),          QStringLiteral("UserRights"),
        QStringLiteral("SpareConsumeLogg"), QStringLiteral("Departments"),
        QStringLiteral("JobTypes"),         QStringLiteral("SparesCategory"),
        QStringLiteral("JobSpareConsume")};
    return tables;
}

const UpgradeStep& UpgradeSteps::completion() {
    return kCompletion;
}

} // namespace tidewell
