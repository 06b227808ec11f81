#pragma once

#include "core/db/Database.h"

#include <QSqlDriver>
#include <QStringList>
#include <sqlite3.h>

namespace tidewell::test {

/// The statements a connection runs, as the engine starts them (their text as prepared, with
/// the ? of the bound values); for as long as the object lives.
class StatementTrace {
public:
    explicit StatementTrace(Database& db) {
        const QVariant handle = db.connection().driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            connection_ = *static_cast<sqlite3* const*>(handle.data());
        if (connection_)
            sqlite3_trace_v2(connection_, SQLITE_TRACE_STMT, &StatementTrace::started, this);
    }
    ~StatementTrace() {
        if (connection_)
            sqlite3_trace_v2(connection_, 0, nullptr, nullptr);
    }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    bool tracing() const { return connection_ != nullptr; }
    /// How many statements run held the text.
    qsizetype count(const QString& part) const {
        qsizetype n = 0;
        for (const QString& s : statements_)
            n += s.contains(part) ? 1 : 0;
        return n;
    }

private:
    static int started(unsigned, void* self, void* statement, void*) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        static_cast<StatementTrace*>(self)->statements_ << QString::fromUtf8(sql ? sql : "");
        return 0;
    }

    sqlite3* connection_ = nullptr;
    QStringList statements_;
};

} // namespace tidewell::test
