#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace tidewell {

/// One connection to the register file. Every statement binds its values; every failure is a
/// DbError. A writing connection runs in WAL mode with synchronous=FULL and a busy timeout.
class Database {
public:
    /// ReadOnly never writes to the file nor changes its journal mode; Snapshot reads a file
    /// that nobody writes (a safety copy, or a register in a folder that cannot be written and
    /// that has no write-ahead log), without locks or side files.
    enum class Access { ReadWrite, ReadOnly, Snapshot };

    /// Opens an existing file; throws DbError when it is missing or is not a database.
    static std::unique_ptr<Database> openExisting(const QString& path);
    /// Opens an existing file for reading only: nothing in it is changed, also when it is
    /// empty or damaged, and a folder that cannot be written is no obstacle.
    static std::unique_ptr<Database> openReadOnly(const QString& path);
    /// Creates a new file with the current schema and the seed rows, and lets fill add to it
    /// in the same transaction. The register is built under a temporary name beside path and
    /// renamed into place only when complete; throws when path exists.
    static std::unique_ptr<Database> createNew(const QString& path,
                                               const std::function<void(Database&)>& fill = {});

    explicit Database(const QString& path, Access access = Access::ReadWrite);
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

    /// Rebuilds the file and empties the write-ahead log, so that no freed page or old page
    /// image keeps what was deleted or overwritten. Not inside a transaction.
    void wipeFreedPages();

    /// Makes a running statement stop with an error (SQLITE_INTERRUPT) once cancel turns true;
    /// null for none. The flag must outlive its use here.
    void setCancel(const std::atomic<bool>* cancel);

    /// Whether the engine itself has ended the open transaction (a trigger's RAISE(ROLLBACK),
    /// a full disk, an I/O error): all it held is gone, and every statement fails with the
    /// error that ended it until the outermost Transaction guard is over, so that nothing runs
    /// outside the transaction its caller believes it is in.
    bool transactionLost() const { return lost_.has_value(); }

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
    /// Throws the error of a failed statement; notes first whether it ended the transaction.
    [[noreturn]] void failed(const QSqlError& error, const QString& statement);

    QString path_;
    Access access_ = Access::ReadWrite;
    QString connectionName_;
    QSqlDatabase db_;
    int transactionDepth_ = 0;
    /// The error that ended the open transaction; empty while it stands.
    std::optional<DbError> lost_;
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
