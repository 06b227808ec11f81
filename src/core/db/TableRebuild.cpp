#include "TableRebuild.h"

#include "Database.h"
#include "DbError.h"
#include "StoredSchema.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace tidewell {

namespace {

struct SavedObject {
    QString type;
    QString name;
    QString sql;
};

// While the rebuilt table takes the old one's name, SQLite must not check the triggers of other
// tables that refer to that name: for a moment there is no table of that name at all.
class LegacyRename {
public:
    explicit LegacyRename(Database& db) : db_(db) {
        db_.exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    }
    ~LegacyRename() {
        try {
            db_.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        } catch (const DbError&) {
            // The setting belongs to this connection only and changes no stored data; a later
            // rename on it would merely skip the trigger check.
        }
    }
    LegacyRename(const LegacyRename&) = delete;
    LegacyRename& operator=(const LegacyRename&) = delete;

private:
    Database& db_;
};

bool coversAny(Database& db, const QString& index, const QStringList& columns) {
    for (const QString& c : StoredSchema::indexColumns(db, index)) {
        if (columns.contains(c, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

/// A definition of the table itself rather than of a column: it starts with one of these words.
bool isTableConstraint(const QString& definition) {
    static const QRegularExpression start(
        QStringLiteral("^(CONSTRAINT|PRIMARY|UNIQUE|CHECK|FOREIGN)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return start.match(definition.trimmed()).hasMatch();
}

/// The columns a table-level PRIMARY KEY names; none for any other definition.
QStringList primaryKeyColumns(const QString& definition) {
    static const QRegularExpression key(
        QStringLiteral("^(CONSTRAINT\\s+(\"[^\"]*\"|\\S+)\\s+)?PRIMARY\\s+KEY\\s*(\\(.*\\))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = key.match(definition.trimmed());
    QStringList columns;
    if (!match.hasMatch())
        return columns;
    for (const QString& part : StoredSchema::definitions(match.captured(3)))
        columns << StoredSchema::definitionName(part);
    return columns;
}

using ColumnChange = TableRebuild::ColumnChange;

const ColumnChange* changeOf(const std::vector<ColumnChange>& changes, const QString& column) {
    for (const ColumnChange& c : changes) {
        if (c.column.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

} // namespace

void TableRebuild::changeColumn(Database& db, const QString& table, const QString& column,
                                const QString& declaration) {
    rebuild(db, table,
            {{column, StoredSchema::quoted(column) + QLatin1Char(' ') + declaration, {}}}, {});
}

void TableRebuild::changeColumns(Database& db, const QString& table,
                                 const std::vector<ColumnChange>& changes) {
    rebuild(db, table, changes, {});
}

void TableRebuild::dropColumns(Database& db, const QString& table, const QStringList& columns) {
    rebuild(db, table, {}, columns);
}

void TableRebuild::rebuild(Database& db, const QString& table,
                           const std::vector<ColumnChange>& changes, const QStringList& dropped) {
    const QString name =
        db.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = "
                                 "? COLLATE NOCASE"),
                  {table})
            .toString();
    if (name.isEmpty())
        throw DbError(QStringLiteral("no such table: %1").arg(table), {});

    // Columns first, then the table's own constraints, as CREATE TABLE wants them.
    QStringList definitions;
    QStringList constraints;
    for (const QString& d : StoredSchema::definitions(StoredSchema::tableSql(db, name))) {
        if (isTableConstraint(d)) {
            const QStringList key = primaryKeyColumns(d);
            const bool keyChanged = std::any_of(key.begin(), key.end(), [&](const QString& c) {
                return changeOf(changes, c) != nullptr;
            });
            if (!keyChanged)
                constraints << d;
            continue;
        }
        const QString column = StoredSchema::definitionName(d);
        if (dropped.contains(column, Qt::CaseInsensitive))
            continue;
        const ColumnChange* change = changeOf(changes, column);
        definitions << (change ? change->definition : d);
    }
    const QStringList stored = StoredSchema::columnNames(db, name);
    for (const ColumnChange& c : changes) {
        if (!stored.contains(c.column, Qt::CaseInsensitive))
            definitions << c.definition;
    }
    QStringList kept;
    QStringList values;
    for (const QString& c : stored) {
        if (dropped.contains(c, Qt::CaseInsensitive))
            continue;
        kept << StoredSchema::quoted(c);
        const ColumnChange* change = changeOf(changes, c);
        values << (change && !change->value.isEmpty() ? change->value.arg(StoredSchema::quoted(c))
                                                      : StoredSchema::quoted(c));
    }

    std::vector<SavedObject> objects;
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE "
                                              "tbl_name = ? AND type IN ('index', 'trigger') AND "
                                              "sql IS NOT NULL ORDER BY type, name"),
                               {name});
        while (q.next())
            objects.push_back(
                {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    }
    // An index on a dropped column goes with the old table and is not made again.
    std::erase_if(objects, [&](const SavedObject& o) {
        return o.type == QLatin1String("index") && coversAny(db, o.name, dropped);
    });

    const QVariant sequence =
        db.hasTable(QStringLiteral("sqlite_sequence"))
            ? db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {name})
            : QVariant();

    const QString rebuilt = StoredSchema::quoted(QStringLiteral("tw_rebuild_") + name);
    db.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                .arg(rebuilt, (definitions + constraints).join(QStringLiteral(", "))));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                .arg(rebuilt, kept.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                     StoredSchema::quoted(name)));
    db.exec(QStringLiteral("DROP TABLE %1").arg(StoredSchema::quoted(name)));
    {
        LegacyRename legacy(db);
        db.exec(
            QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, StoredSchema::quoted(name)));
    }
    for (const SavedObject& o : objects)
        db.exec(o.sql);

    // The copy only knows the highest id still present; ids handed out before and deleted since
    // must stay used.
    if (sequence.isValid() && !sequence.isNull()) {
        if (db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                    {sequence, name}) == 0)
            db.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                    {name, sequence});
    }
}

} // namespace tidewell
