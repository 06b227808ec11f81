#include "StoredSchema.h"

#include "Database.h"

#include <QSqlQuery>

namespace tidewell {

std::vector<StoredColumn> StoredSchema::columns(Database& db, const QString& table) {
    std::vector<StoredColumn> columns;
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM "
                                              "pragma_table_info(?) ORDER BY cid"),
                               {table});
        while (q.next()) {
            StoredColumn c;
            c.name = q.value(0).toString();
            c.type = q.value(1).toString().toUpper();
            c.notNull = q.value(2).toInt() != 0;
            c.defaultValue = q.value(3).toString();
            c.primaryKey = q.value(4).toInt() != 0;
            columns.push_back(c);
        }
    }
    // Collation and AUTOINCREMENT are not in table_info; they are read from the declaration.
    for (const QString& definition : definitions(tableSql(db, table))) {
        // A table constraint such as "PRIMARY KEY (A, B)" yields a name like "PRIMARY" that
        // normally matches no column and so changes nothing. A missing table gives empty SQL and
        // no definitions at all.
        const QString name = definitionName(definition);
        for (StoredColumn& c : columns) {
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                // Both flags are assigned, not combined, so the last matching definition decides
                // them.
                c.nocase =
                    definition.contains(QStringLiteral("COLLATE NOCASE"), Qt::CaseInsensitive);
                c.autoincrement =
                    definition.contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive);
            }
        }
    }
    return columns;
}

QStringList StoredSchema::columnNames(Database& db, const QString& table) {
    QStringList names;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool StoredSchema::hasColumn(Database& db, const QString& table, const QString& column) {
    return columnNames(db, table).contains(column, Qt::CaseInsensitive);
}

bool StoredSchema::isIntegerColumn(Database& db, const QString& table, const QString& column) {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
        {table, column});
    // No row, because the table or the column is missing, counts as not an integer.
    if (!q.next())
        return false;
    // The old engine's words for its 16- and 32-bit integers, and every type SQLite itself
    // takes for an integer (INTEGER, SMALLINT, BIGINT, ...).
    const QString type = q.value(0).toString().section(QLatin1Char('('), 0, 0).trimmed();
    return type.compare(QLatin1String("LONG"), Qt::CaseInsensitive) == 0 ||
           type.compare(QLatin1String("SHORT"), Qt::CaseInsensitive) == 0 ||
           type.contains(QLatin1String("INT"), Qt::CaseInsensitive);
}

QString StoredSchema::tableSql(Database& db, const QString& table) {
    // A missing table gives a null value, which reads as an empty string.
    return db
        .scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? "
                               "COLLATE NOCASE"),
                {table})
        .toString();
}

QStringList StoredSchema::definitions(const QString& createSql) {
    const qsizetype open = createSql.indexOf(QLatin1Char('('));
    const qsizetype close = createSql.lastIndexOf(QLatin1Char(')'));
    QStringList parts;
    // Text without a parenthesised body, for example an empty tableSql(), gives an empty list.
    if (open < 0 || close <= open)
        return parts;
    int depth = 0;
    QChar quote;
    QString current;
    // Commas inside quotes or nested parentheses do not split. "(A INTEGER, B NUMERIC(10,2), C
    // TEXT DEFAULT 'x,y')" gives "A INTEGER", "B NUMERIC(10,2)" and "C TEXT DEFAULT 'x,y'". A
    // doubled quote closes and reopens the quote, so it works out the same.
    for (qsizetype i = open + 1; i < close; ++i) {
        const QChar c = createSql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            quote = QLatin1Char(']');
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            parts << current.trimmed();
            current.clear();
            // Skipping the append keeps the separating comma out of the next part.
            continue;
        }
        current += c;
    }
    // A trailing empty piece is dropped.
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

QString StoredSchema::definitionName(const QString& definition) {
    const QString text = definition.trimmed();
    if (text.isEmpty())
        return {};
    const QChar first = text.at(0);
    const QChar close = first == QLatin1Char('[') ? QLatin1Char(']') : first;
    if (first == QLatin1Char('"') || first == QLatin1Char('`') || first == QLatin1Char('[')) {
        QString name;
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (text.at(i) == close) {
                // A doubled quote inside a quoted name stands for one.
                if (close != QLatin1Char(']') && i + 1 < text.size() && text.at(i + 1) == close) {
                    name += close;
                    ++i;
                    continue;
                }
                break;
            }
            name += text.at(i);
        }
        return name;
    }
    // An unquoted name runs up to the first whitespace: "Name TEXT" gives "Name".
    qsizetype end = 0;
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    return text.left(end);
}

QStringList StoredSchema::indexColumns(Database& db, const QString& index) {
    QStringList columns;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {index});
    // Expression columns come back null, so toString() makes them empty names.
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

QString StoredSchema::quoted(const QString& identifier) {
    QString text = identifier;
    // For example, a"b becomes "a""b".
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace tidewell
