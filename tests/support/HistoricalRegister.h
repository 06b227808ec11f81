#pragma once

#include "core/db/Database.h"
#include "core/db/Schema.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace tidewell::test {

/// Registers as earlier releases left them, declared from the upgrade's own steps. The oldest
/// layout (0) is the current schema without everything the eighteen steps add, with the columns
/// they convert still integers and the text columns they replace still there; layout k is that
/// layout with the first k steps applied. No layout has this program's indexes or the history
/// search index: the upgrade creates them.
class HistoricalRegister {
public:
    /// What a step adds: a column, or a whole table when column is null.
    struct Added {
        const char* table;
        const char* column;
        int step;
    };
    static const std::vector<Added>& added() {
        static const std::vector<Added> list = {
            {"Jobber", "Jobbdescr", 1},        {"Gangtimer", "SistEndret", 2},
            {"Meta", "UpdatedJbRHField", 5},   {"Meta", "IMONo", 6},
            {"Historikk", "ForvDtoUtf", 7},    {"Historikk", "ForvGtUtf", 7},
            {"UserAdm", nullptr, 8},           {"UserRights", nullptr, 8},
            {"Meta", "CreatedUserTables", 8},  {"Historikk", "IsLogItem", 9},
            {"Meta", "IsDeletedFieldSet", 10}, {"HovedComp", "IsDeleted", 10},
            {"Jobber", "IsDeleted", 10},       {"UnderComp", "IsDeleted", 10},
            {"Historikk", "IsDeleted", 10},    {"Meta", "LastLoginUserName", 11},
            {"Meta", "ServerIP", 12},          {"Jobber", "JobCreatedDate", 13},
            {"Meta", "EnableAutoUpdate", 14},  {"SpareConsumeLogg", nullptr, 15},
            {"Departments", nullptr, 16},      {"JobTypes", nullptr, 16},
            {"SparesCategory", nullptr, 16},   {"ResDeler", "SupplierId", 16},
            {"ResDeler", "DepartmentId", 16},  {"ResDeler", "SparesCategoryId", 16},
            {"ResDeler", "UnitPrice", 16},     {"ResDeler", "IsDeleted", 16},
            {"Jobber", "JobTypeId", 16},       {"Jobber", "DepartmentId", 16},
            {"JobSpareConsume", nullptr, 17},  {"ResDeler", "MinStock", 18},
            {"ResDeler", "CurrentStock", 18},
        };
        return list;
    }

    /// Counter numbers that were integer columns until the step made them text.
    struct Converted {
        const char* table;
        const char* column;
        int step;
    };
    static const std::vector<Converted>& converted() {
        static const std::vector<Converted> list = {{"Gangtimer", "CompNr", 3},
                                                    {"Jobber", "HListGTID", 4}};
        return list;
    }

    /// Free-text columns that step 16 moves to code-list ids and drops; each stood after the
    /// named column.
    struct Replaced {
        const char* table;
        const char* column;
        const char* after;
    };
    static const std::vector<Replaced>& replaced() {
        static const std::vector<Replaced> list = {{"Jobber", "Department", "Jobbordre"},
                                                   {"Jobber", "JobbType", "Department"},
                                                   {"ResDeler", "Type", "KFSikkerhet"},
                                                   {"ResDeler", "Leverandoer", "Type"}};
        return list;
    }
    static constexpr int kCodeListStep = 16;

    /// Creates a register file at path in layout k (0 to 18), with an empty Meta row named
    /// "MV Old Timer" and the rows the applied steps seed.
    static std::unique_ptr<Database> create(const QString& path, int k) {
        auto db = std::make_unique<Database>(path);
        Transaction t(*db);
        for (const TableDef& table : Schema::tables()) {
            if (addedAfter(table.name, nullptr, k))
                continue;
            db->exec(QStringLiteral("CREATE TABLE %1 (%2)")
                         .arg(QLatin1String(table.name), columnsSql(table, k).join(", ")));
        }
        if (k < kCodeListStep) {
            // Indexes of the old layout on the replaced columns; SQLite names indexes and tables
            // alike, so none can be called after its column "Leverandoer".
            db->exec(QStringLiteral("CREATE INDEX ResDeler_Supplier ON ResDeler (Leverandoer)"));
            db->exec(QStringLiteral(
                "CREATE INDEX Jobber_Codes ON Jobber (CompNr, Department, JobbType)"));
        }
        db->exec(QStringLiteral("INSERT INTO Meta (Name) VALUES ('MV Old Timer')"));
        if (k >= 8)
            Schema::seedFirstUser(*db);
        if (k >= 14)
            db->exec(QStringLiteral("UPDATE Meta SET EnableAutoUpdate = 1"));
        if (k >= kCodeListStep)
            Schema::seedCodeLists(*db);
        t.commit();
        return db;
    }

    /// The oldest layout as a register built by hand or by another tool declares it: the old
    /// engine's words for its types (text(n), bit, datetime, LONG, SHORT, COUNTER), TEXT without
    /// its collation, a default and a NOT NULL the schema does not declare, a key given as a
    /// table constraint, a column name in other case. Counter numbers are text already, the
    /// jobs' links to them a SHORT. No rows but the Meta row.
    static std::unique_ptr<Database> createInOldWords(const QString& path) {
        auto db = create(path, 0);
        Transaction t(*db);
        for (const char* sql : {
                 "DROP TABLE Jobber",
                 "CREATE TABLE Jobber (ID INTEGER PRIMARY KEY AUTOINCREMENT, CompNr LONG, "
                 "UNDERCOMPN text(50), Jobbordre text(255), Department text(50), JobbType "
                 "text(50), IsDateJob bit, ForfDato datetime, IntrvDato SHORT, AarMnd text(10), "
                 "IntrvGangTimer LONG, GangTForfall LONG, HListGTID SHORT, GTimer bit, SUtstDato "
                 "datetime, Myndighet TEXT)",
                 "CREATE INDEX Jobber_Codes ON Jobber (CompNr, Department, JobbType)",
                 "DROP TABLE Gangtimer",
                 "CREATE TABLE Gangtimer (Id COUNTER PRIMARY KEY, CompNr text(50), Idag LONG)",
                 "DROP TABLE Leverandoer",
                 "CREATE TABLE Leverandoer (ID integer, Navn TEXT, ADRESSE text(255), TELEFON "
                 "text(50), FAX text(50), E_POST text(100), OTHERINF memo, PRIMARY KEY (ID))",
                 "DROP TABLE HovedComp",
                 "CREATE TABLE HovedComp (CompNr LONG NOT NULL, navnet text(255) DEFAULT '')",
             })
            db->exec(QLatin1String(sql));
        t.commit();
        return db;
    }

private:
    static bool same(const char* a, const char* b) {
        return QLatin1String(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
    }

    /// Whether a step after the first k adds the table (column null) or the column.
    static bool addedAfter(const char* table, const char* column, int k) {
        for (const Added& a : added()) {
            if (a.step > k && same(a.table, table) &&
                ((column == nullptr) == (a.column == nullptr)) &&
                (column == nullptr || same(a.column, column)))
                return true;
        }
        return false;
    }

    static QStringList columnsSql(const TableDef& table, int k) {
        QStringList out;
        for (const ColumnDef& c : table.columns) {
            if (addedAfter(table.name, c.name, k))
                continue;
            ColumnType type = c.type;
            for (const Converted& conv : converted()) {
                if (conv.step > k && same(conv.table, table.name) && same(conv.column, c.name))
                    type = ColumnType::Integer;
            }
            out << QStringLiteral("%1 %2").arg(QLatin1String(c.name), Schema::columnTypeSql(type));
            QString previous = QLatin1String(c.name);
            for (const Replaced& r : replaced()) {
                if (k < kCodeListStep && same(r.table, table.name) &&
                    previous.compare(QLatin1String(r.after), Qt::CaseInsensitive) == 0) {
                    out << QStringLiteral("%1 %2").arg(QLatin1String(r.column),
                                                       Schema::columnTypeSql(ColumnType::Text));
                    previous = QLatin1String(r.column);
                }
            }
        }
        return out;
    }
};

} // namespace tidewell::test
