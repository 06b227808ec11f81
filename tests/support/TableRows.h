#pragma once

#include "core/db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace tidewell::test {

/// The rows of a query, each as its cells joined by "|", a null cell written "null".
inline QStringList rows(Database& db, const QString& sql) {
    QStringList out;
    QSqlQuery q = db.query(sql);
    const int columns = q.record().count();
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < columns; ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace tidewell::test
