#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace tidewell {

/// One connection to the register file. Every statement binds its values; every failure is a
/// DbError. The connection runs in WAL mode with synchronous=FULL and a busy timeout.
class Database {
public:
    /// Opens an existing file; throws DbError when it is missing or is not a database.
    static std::unique_ptr<Database> openExisting(const QString& path);
    /// Creates a new file with the current schema and the seed rows; throws when it exists.
    static std::unique_ptr<Database> createNew(const QString& path);

    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    QSqlDatabase& connection() { return db_; }

    /// Prepares, binds and runs a statement; the result is positioned before its first row.
    QSqlQuery query(const QString& sql, const QVariantList& values = {});
    /// Runs a statement that returns no rows; returns the number of rows it changed.
    int exec(const QString& sql, const QVariantList& values = {});
    /// The first column of the first row, or an invalid variant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    /// The id the last insert on this connection created.
    qint64 lastInsertId();

    QStringList tableNames();
    bool hasTable(const QString& name);

    /// A consistent copy of the live database written to target: taken into a temporary file
    /// beside it with SQLite's VACUUM INTO, synced, and renamed into place.
    void copyTo(const QString& target);

    /// Closes the connection; later calls throw.
    void close();
    /// Opens a new connection to the same file (after close(), or to pick up a file that was
    /// replaced on disk); throws DbError as the constructor does.
    void reopen();

private:
    friend class Transaction;
    void open();
    void begin();
    void commit();
    void rollback();

    QString path_;
    QString connectionName_;
    QSqlDatabase db_;
    int transactionDepth_ = 0;
};

/// Scoped transaction: rolls back unless committed. Nested guards become savepoints, so a
/// core operation can run inside a larger one.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

} // namespace tidewell
