#include "CodeListMove.h"

#include "Database.h"
#include "Schema.h"
#include "StoredSchema.h"
#include "TableRebuild.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <functional>

namespace tidewell {

namespace {

/// How code texts are compared: trimmed and without regard to case. A blank text names nothing.
QString codeKey(const QString& text) {
    return text.trimmed().toLower();
}

using Ids = QHash<QString, qint64>;

/// The ids of a list by the key of their names. With two rows of one key the later row wins,
/// as when each row in turn set its id on every match.
Ids idsByName(Database& db, const QString& table, const QString& nameColumn) {
    Ids ids;
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, %1 FROM %2 ORDER BY ID")
                               .arg(StoredSchema::quoted(nameColumn), StoredSchema::quoted(table)));
    while (q.next()) {
        const QString key = codeKey(q.value(1).toString());
        if (!key.isEmpty())
            ids.insert(key, q.value(0).toLongLong());
    }
    return ids;
}

/// The texts of a column in row order; none when the column is not there.
QStringList textsOf(Database& db, const QString& table, const QString& column) {
    QStringList texts;
    if (!StoredSchema::hasColumn(db, table, column))
        return texts;
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID")
                               .arg(StoredSchema::quoted(column), StoredSchema::quoted(table)));
    while (q.next())
        texts << q.value(0).toString();
    return texts;
}

/// The supplier an old spare part text names. Several suppliers may answer to one text; the
/// closest match wins: the same text exactly, else the same but for case, else the same but
/// for case and surrounding blanks; among suppliers equally close, the first entered (lowest
/// id). So a text never goes to another supplier than one whose name it repeats exactly.
class SupplierMatch {
public:
    explicit SupplierMatch(Database& db) {
        QSqlQuery q = db.query(QStringLiteral("SELECT ID, Navn FROM Leverandoer ORDER BY ID"));
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            const QString name = q.value(1).toString();
            remember(exact_, name, id);
            remember(caseless_, name.toLower(), id);
            remember(loose_, codeKey(name), id);
        }
    }

    /// The id of the supplier the text names; 0 for none.
    qint64 idOf(const QString& text) const {
        if (codeKey(text).isEmpty())
            return 0;
        if (const qint64 id = exact_.value(text))
            return id;
        if (const qint64 id = caseless_.value(text.toLower()))
            return id;
        return loose_.value(codeKey(text));
    }

private:
    static void remember(Ids& ids, const QString& key, qint64 id) {
        if (!codeKey(key).isEmpty() && !ids.contains(key))
            ids.insert(key, id);
    }

    Ids exact_;
    Ids caseless_;
    Ids loose_;
};

/// Adds a row for every text whose key the list does not know yet, named after the first text
/// of that key met; the insert takes the trimmed name and then the extra values.
void addUnknown(Database& db, Ids& ids, const QStringList& texts, const QString& insert,
                const QVariantList& extra) {
    for (const QString& text : texts) {
        const QString key = codeKey(text);
        if (key.isEmpty() || ids.contains(key))
            continue;
        db.exec(insert, QVariantList{text.trimmed()} + extra);
        ids.insert(key, db.lastInsertId());
    }
}

/// Sets the id column of every row from the list entry its text names (0: none). Each
/// distinct stored text is looked up once and written with one statement.
void moveTexts(Database& db, const QString& table, const QString& textColumn,
               const QString& idColumn, const std::function<qint64(const QString&)>& idOf) {
    if (!StoredSchema::hasColumn(db, table, textColumn))
        return;
    const QString text = StoredSchema::quoted(textColumn);
    const QString quotedTable = StoredSchema::quoted(table);
    QStringList stored;
    {
        // BINARY: " m " and "M" are different stored texts, each written by its own statement.
        QSqlQuery q = db.query(
            QStringLiteral("SELECT DISTINCT %1 COLLATE BINARY FROM %2 WHERE %1 IS NOT NULL")
                .arg(text, quotedTable));
        while (q.next())
            stored << q.value(0).toString();
    }
    for (const QString& value : stored) {
        const qint64 id = idOf(value);
        if (id == 0)
            continue;
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? COLLATE BINARY")
                    .arg(quotedTable, StoredSchema::quoted(idColumn), text),
                {id, value});
    }
}

QStringList presentColumns(Database& db, const QString& table, const QStringList& columns) {
    QStringList present;
    for (const QString& c : columns) {
        if (StoredSchema::hasColumn(db, table, c))
            present << c;
    }
    return present;
}

} // namespace

void CodeListMove::run(Database& db) {
    const QString jobs = QStringLiteral("Jobber");
    const QString spares = QStringLiteral("ResDeler");
    for (const char* table : {"Departments", "JobTypes", "SparesCategory"})
        Schema::createTable(db, QLatin1String(table));
    for (const char* column :
         {"SupplierId", "DepartmentId", "SparesCategoryId", "UnitPrice", "IsDeleted"})
        Schema::addColumn(db, spares, QLatin1String(column));
    for (const char* column : {"JobTypeId", "DepartmentId"})
        Schema::addColumn(db, jobs, QLatin1String(column));
    Schema::seedCodeLists(db);

    Ids departments = idsByName(db, QStringLiteral("Departments"), QStringLiteral("Name"));
    addUnknown(db, departments, textsOf(db, jobs, QStringLiteral("Department")),
               QStringLiteral("INSERT INTO Departments (Name, Description) VALUES (?, ?)"),
               {QStringLiteral("Custom department")});
    Ids jobTypes = idsByName(db, QStringLiteral("JobTypes"), QStringLiteral("Name"));
    addUnknown(db, jobTypes, textsOf(db, jobs, QStringLiteral("JobbType")),
               QStringLiteral("INSERT INTO JobTypes (Name, Description) VALUES (?, ?)"),
               {QStringLiteral("Custom job type")});
    Ids categories;
    addUnknown(db, categories, textsOf(db, spares, QStringLiteral("Type")),
               QStringLiteral("INSERT INTO SparesCategory (Name) VALUES (?)"), {});
    const SupplierMatch suppliers(db);

    const auto byKey = [](const Ids& ids) {
        return [&ids](const QString& text) { return ids.value(codeKey(text)); };
    };
    moveTexts(db, spares, QStringLiteral("Type"), QStringLiteral("SparesCategoryId"),
              byKey(categories));
    moveTexts(db, jobs, QStringLiteral("Department"), QStringLiteral("DepartmentId"),
              byKey(departments));
    moveTexts(db, jobs, QStringLiteral("JobbType"), QStringLiteral("JobTypeId"), byKey(jobTypes));
    moveTexts(db, spares, QStringLiteral("Leverandoer"), QStringLiteral("SupplierId"),
              [&suppliers](const QString& text) { return suppliers.idOf(text); });

    const QStringList jobTexts =
        presentColumns(db, jobs, {QStringLiteral("Department"), QStringLiteral("JobbType")});
    if (!jobTexts.isEmpty())
        TableRebuild::dropColumns(db, jobs, jobTexts);
    const QStringList spareTexts =
        presentColumns(db, spares, {QStringLiteral("Type"), QStringLiteral("Leverandoer")});
    if (!spareTexts.isEmpty())
        TableRebuild::dropColumns(db, spares, spareTexts);
}

} // namespace tidewell
