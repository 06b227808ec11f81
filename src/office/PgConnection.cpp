/*
 * Wraps one libpq connection. The constructor connects and fixes the session's encoding, date
 * style and time zone. exec runs a statement with text parameters and throws PgError on failure,
 * and scalar reads the first field of the first row. A COPY FROM STDIN runs as beginCopy, any
 * number of putCopy calls, then endCopy, or abortCopy after a failure; copySql_ keeps the
 * statement for the error text. PgTransaction's destructor sends ROLLBACK unless commit succeeded.
 */
#include "PgConnection.h"

#include "PgError.h"

#include <libpq-fe.h>

namespace tidewell::office {

namespace {

QString errorOf(PGconn* conn) {
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

bool succeeded(const PgResult& result) {
    const ExecStatusType status = PQresultStatus(result.get());
    // A COPY started through exec is accepted as well, because its status is COPY_IN.
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN;
}

} // namespace

PgConnection::PgConnection(const QString& connectionString) {
    conn_ = PQconnectdb(connectionString.toUtf8().constData());
    // A constructor that throws gets no destructor call, so the connection is freed here and conn_
    // is cleared before the throw.
    if (PQstatus(conn_) != CONNECTION_OK) {
        const QString text = errorOf(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        throw PgError(text);
    }
    // Notices (a table that is already there, …) are no business of the caller.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    // The office's dates and texts are read and written in these forms, whatever the server's
    // defaults are.
    exec(QStringLiteral("SET client_encoding = 'UTF8'"));
    exec(QStringLiteral("SET DateStyle = 'ISO, YMD'"));
    exec(QStringLiteral("SET TimeZone = 'UTC'"));
}

PgConnection::~PgConnection() {
    PQfinish(conn_);
}

void PgConnection::fail(const QString& statement) {
    throw PgError(errorOf(conn_), statement);
}

PgResult PgConnection::exec(const QString& sql, const std::vector<PgValue>& values) {
    std::vector<QByteArray> texts;
    texts.reserve(values.size());
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const PgValue& v : values) {
        // An empty PgValue becomes a null pointer, which libpq sends as SQL NULL; the reserve
        // means texts never reallocates while pointers into it are taken.
        texts.push_back(v ? v->toUtf8() : QByteArray());
        pointers.push_back(v ? texts.back().constData() : nullptr);
    }
    // Parameter types are left for the server to infer, and results come back as text (format 0).
    PgResult result(PQexecParams(conn_, sql.toUtf8().constData(), int(values.size()), nullptr,
                                 pointers.data(), nullptr, nullptr, 0));
    if (!succeeded(result))
        fail(sql);
    return result;
}

PgValue PgConnection::scalar(const QString& sql, const std::vector<PgValue>& values) {
    const PgResult result = exec(sql, values);
    // No row and a NULL field both give nullopt, so a caller cannot tell them apart.
    if (result.rows() == 0 || result.isNull(0, 0))
        return std::nullopt;
    return result.text(0, 0);
}

void PgConnection::beginCopy(const QString& sql) {
    // Run with PQexec, since COPY takes no parameters; any status but COPY_IN throws.
    const PgResult result(PQexec(conn_, sql.toUtf8().constData()));
    if (PQresultStatus(result.get()) != PGRES_COPY_IN)
        fail(sql);
    copySql_ = sql;
}

void PgConnection::putCopy(const QByteArray& data) {
    if (PQputCopyData(conn_, data.constData(), int(data.size())) != 1)
        fail(copySql_);
}

void PgConnection::endCopy() {
    if (PQputCopyEnd(conn_, nullptr) != 1)
        fail(copySql_);
    bool ok = true;
    // The COPY's own result, then the null that ends the statement's results.
    while (PGresult* raw = PQgetResult(conn_)) {
        const PgResult result(raw);
        // Any result other than COMMAND_OK, such as a row refused by a constraint, marks the COPY
        // failed, but every result is still drained before the throw.
        if (PQresultStatus(raw) != PGRES_COMMAND_OK)
            ok = false;
    }
    if (!ok)
        fail(copySql_);
}

void PgConnection::abortCopy() {
    // If even ending the COPY fails, the results are left unread; otherwise they are drained and
    // discarded so the connection can take the next statement.
    if (PQputCopyEnd(conn_, "abandoned by the office") != 1)
        return;
    while (PGresult* raw = PQgetResult(conn_))
        PQclear(raw);
}

PgTransaction::~PgTransaction() {
    if (done_)
        return;
    try {
        db_.exec(QStringLiteral("ROLLBACK"));
    } catch (const PgError&) {
        // The connection is gone: the server has ended the transaction itself.
    }
}

void PgTransaction::commit() {
    db_.exec(QStringLiteral("COMMIT"));
    // done_ is set only after COMMIT succeeds; a failing COMMIT throws, and the destructor still
    // sends ROLLBACK.
    done_ = true;
}

} // namespace tidewell::office
