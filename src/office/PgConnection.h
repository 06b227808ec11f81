#pragma once

#include "PgResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct pg_conn;

namespace tidewell::office {

/// A value bound to a statement: text as PostgreSQL reads it, or null.
using PgValue = std::optional<QString>;

/// One connection to the office database through libpq. Every statement binds its values
/// ($1, $2, …); every failure is a PgError. Bulk rows go in with COPY.
class PgConnection {
public:
    /// Connects with a libpq connection string ("host=… port=… dbname=… user=…"); throws.
    explicit PgConnection(const QString& connectionString);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    /// Runs one statement with its values bound; returns its rows.
    PgResult exec(const QString& sql, const std::vector<PgValue>& values = {});
    /// The first column of the first row; nothing when there is no row or it is null.
    PgValue scalar(const QString& sql, const std::vector<PgValue>& values = {});

    /// Starts `COPY … FROM STDIN` (text format); then put() rows and endCopy().
    void beginCopy(const QString& sql);
    /// Hands a piece of COPY data on to the server (whole rows or not: the server joins them).
    void putCopy(const QByteArray& data);
    /// Ends the COPY; throws when the server refused any of its rows.
    void endCopy();
    /// Abandons a COPY that could not be completed; the server discards its rows.
    void abortCopy();

private:
    [[noreturn]] void fail(const QString& statement);

    pg_conn* conn_ = nullptr;
    QString copySql_;
};

/// Scoped transaction on the office database: rolls back unless committed.
class PgTransaction {
public:
    explicit PgTransaction(PgConnection& db) : db_(db) { db_.exec(QStringLiteral("BEGIN")); }
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;
    void commit();

private:
    PgConnection& db_;
    bool done_ = false;
};

} // namespace tidewell::office
