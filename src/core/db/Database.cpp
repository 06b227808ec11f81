#include "Database.h"

#include "DbError.h"
#include "FileOps.h"
#include "RegisterRepair.h"
#include "Schema.h"
#include "core/common/AppSettings.h"
#include "core/common/ComponentNumber.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

#include <sqlite3.h>

namespace tidewell {

namespace {

QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("tidewell-%1").arg(counter.fetchAndAddRelaxed(1));
}

// lower() of the engine folds ASCII only; searches and comparisons by lower() must fold every
// letter (Å, Ø, É...) as the user expects, so the connection gets a Unicode lower().
void unicodeLower(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray folded =
        QString::fromUtf8(text, sqlite3_value_bytes(argv[0])).toLower().toUtf8();
    sqlite3_result_text(context, folded.constData(), static_cast<int>(folded.size()),
                        SQLITE_TRANSIENT);
}

sqlite3* engineHandle(QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

int stopWhenCancelled(void* cancel) {
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// main_number(x): the main number of a component number by the one rule of ComponentNumber,
// so that a statement over many rows decides it exactly as the program does; NULL when the
// text before the first point is not a whole number.
void mainNumber(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const std::optional<qint64> main =
        ComponentNumber::mainNumber(QString::fromUtf8(text, sqlite3_value_bytes(argv[0])));
    if (main)
        sqlite3_result_int64(context, *main);
    else
        sqlite3_result_null(context);
}

void installFunctions(QSqlDatabase& db) {
    sqlite3* connection = engineHandle(db);
    if (!connection)
        return;
    sqlite3_create_function_v2(connection, "lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &unicodeLower, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(connection, "main_number", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               nullptr, &mainNumber, nullptr, nullptr, nullptr);
}

DbError errorOf(const QSqlError& error, const QString& statement) {
    // The engine's own words ("no such table: X"); Qt's text appends its own step names.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("unknown database error");
    // The driver reports the engine's result code; its low byte is the primary code that
    // tells a busy or full disk from a damaged file.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return DbError(text, statement, ok ? (code & 0xff) : 0);
}

[[noreturn]] void fail(const QSqlError& error, const QString& statement) {
    throw errorOf(error, statement);
}

} // namespace

Database::Database(const QString& path, Access access) : path_(path), access_(access) {
    open();
}

void Database::reopen() {
    close();
    open();
}

void Database::open() {
    connectionName_ = nextConnectionName();
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    if (!db_.isValid())
        throw DbError(QStringLiteral("The SQLite driver (QSQLITE) is not available"), {});
    const int busyTimeout = AppSettings::current().busyTimeoutMs;
    switch (access_) {
    case Access::ReadWrite:
        db_.setDatabaseName(path_);
        db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout));
        break;
    case Access::ReadOnly:
        db_.setDatabaseName(path_);
        db_.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout));
        break;
    case Access::Snapshot:
        db_.setDatabaseName(QUrl::fromLocalFile(path_).toString(QUrl::FullyEncoded) +
                            QStringLiteral("?immutable=1"));
        db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        break;
    }
    try {
        if (!db_.open())
            fail(db_.lastError(), QStringLiteral("open ") + path_);
        // Reading the schema is the first touch of the file: a file that is not a database
        // fails here rather than in the middle of some later operation.
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        installFunctions(db_);
        if (access_ == Access::ReadWrite) {
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            exec(QStringLiteral("PRAGMA synchronous=FULL"));
        }
        exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    } catch (...) {
        close();
        throw;
    }
}

Database::~Database() {
    close();
}

void Database::close() {
    if (connectionName_.isEmpty())
        return;
    if (db_.isOpen()) {
        while (transactionDepth_ > 0) {
            try {
                rollback();
            } catch (const DbError&) {
                transactionDepth_ = 0;
            }
        }
        db_.close();
    }
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
    lost_.reset();
}

std::unique_ptr<Database> Database::openExisting(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("The database file %1 does not exist").arg(path), {});
    return std::make_unique<Database>(path);
}

std::unique_ptr<Database> Database::openReadOnly(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("The database file %1 does not exist").arg(path), {});
    try {
        return std::make_unique<Database>(path, Access::ReadOnly);
    } catch (const DbError& e) {
        // A reader of a WAL file needs its shared-memory file, which a folder that cannot be
        // written does not let it make. Without a write-ahead log the main file holds every
        // committed row and no writer is at work, so it is read as it stands.
        const bool noSharedMemory = e.code() == SQLITE_CANTOPEN || e.code() == SQLITE_READONLY;
        if (!noSharedMemory || QFileInfo::exists(path + QStringLiteral("-wal")))
            throw;
        return std::make_unique<Database>(path, Access::Snapshot);
    }
}

std::unique_ptr<Database> Database::createNew(const QString& path,
                                              const std::function<void(Database&)>& fill) {
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("A database already exists at %1").arg(path), {});
    // Built whole under a temporary name: a full disk or a kill never leaves a register
    // without tables where the next start would find it.
    const QString temp = path + QStringLiteral(".tmp");
    FileOps::removeDatabaseFiles(temp);
    try {
        FileOps::createPrivateFile(temp);
        {
            Database building(temp);
            Transaction t(building);
            Schema::create(building);
            Schema::seed(building);
            RegisterRepair::markRepaired(building);
            if (fill)
                fill(building);
            t.commit();
            // Back to a rollback journal: the log is written into the file and removed, so
            // the file alone holds the register when it is renamed.
            const QString mode =
                building.scalar(QStringLiteral("PRAGMA journal_mode=DELETE")).toString();
            if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
                throw DbError(
                    QStringLiteral("The new register %1 could not be completed").arg(temp),
                    QStringLiteral("PRAGMA journal_mode=DELETE"), SQLITE_IOERR);
        }
        FileOps::syncFile(temp);
        if (QFileInfo::exists(path))
            throw DbError(QStringLiteral("A database already exists at %1").arg(path), {});
        FileOps::replaceFile(temp, path);
    } catch (...) {
        FileOps::removeDatabaseFiles(temp);
        throw;
    }
    return std::make_unique<Database>(path);
}

QSqlQuery Database::query(const QString& sql, const QVariantList& values) {
    if (!db_.isOpen())
        throw DbError(QStringLiteral("The database is closed"), sql);
    if (lost_)
        throw *lost_;
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        failed(q.lastError(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        failed(q.lastError(), sql);
    return q;
}

void Database::failed(const QSqlError& error, const QString& statement) {
    DbError e = errorOf(error, statement);
    // A failed statement may have taken the whole transaction with it; the engine then runs
    // every later statement on its own, outside any transaction.
    sqlite3* connection = engineHandle(db_);
    if (transactionDepth_ > 0 && connection && sqlite3_get_autocommit(connection) != 0)
        lost_ = e;
    throw e;
}

int Database::exec(const QString& sql, const QVariantList& values) {
    QSqlQuery q = query(sql, values);
    return q.numRowsAffected();
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery q = query(sql, values);
    if (!q.next())
        return {};
    return q.value(0);
}

qint64 Database::lastInsertId() {
    return scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

QStringList Database::tableNames() {
    QStringList names;
    QSqlQuery q = query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY name"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool Database::hasTable(const QString& name) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                 "name = ? COLLATE NOCASE"),
                  {name})
               .toInt() > 0;
}

void Database::copyTo(const QString& target) {
    const QString temp = target + QStringLiteral(".tmp");
    FileOps::removeFile(temp);
    try {
        // The engine writes into an empty file that exists; made here, it is the user's own.
        FileOps::createPrivateFile(temp);
        exec(QStringLiteral("VACUUM INTO ?"), {temp});
        FileOps::syncFile(temp);
        FileOps::replaceFile(temp, target);
    } catch (...) {
        FileOps::removeFile(temp);
        throw;
    }
}

void Database::setCancel(const std::atomic<bool>* cancel) {
    sqlite3* connection = engineHandle(db_);
    if (!connection)
        return;
    // Looked at every few thousand steps of the engine: a long statement stops soon after.
    sqlite3_progress_handler(connection, cancel ? 4000 : 0, cancel ? &stopWhenCancelled : nullptr,
                             const_cast<std::atomic<bool>*>(cancel));
}

void Database::wipeFreedPages() {
    exec(QStringLiteral("VACUUM"));
    // The log holds the pages as they were before the rebuild; they go with it.
    QSqlQuery q = query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (q.next() && q.value(0).toInt() != 0)
        throw DbError(QStringLiteral("The register's log could not be emptied"),
                      QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), SQLITE_BUSY);
}

void Database::begin() {
    if (transactionDepth_ == 0)
        exec(QStringLiteral("BEGIN IMMEDIATE"));
    else
        exec(QStringLiteral("SAVEPOINT tw_%1").arg(transactionDepth_));
    ++transactionDepth_;
}

void Database::commit() {
    const int level = transactionDepth_ - 1;
    if (level == 0)
        exec(QStringLiteral("COMMIT"));
    else
        exec(QStringLiteral("RELEASE SAVEPOINT tw_%1").arg(level));
    transactionDepth_ = level;
}

void Database::rollback() {
    const int level = transactionDepth_ - 1;
    transactionDepth_ = level;
    if (lost_) {
        // The engine has rolled back already; the outermost guard ends the lost state.
        if (level == 0)
            lost_.reset();
        return;
    }
    if (level == 0) {
        exec(QStringLiteral("ROLLBACK"));
    } else {
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT tw_%1").arg(level));
        exec(QStringLiteral("RELEASE SAVEPOINT tw_%1").arg(level));
    }
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.begin();
}

Transaction::~Transaction() {
    if (done_)
        return;
    try {
        db_.rollback();
    } catch (const DbError&) {
        // Nothing more can be done from a destructor; the engine rolls back an open
        // transaction when the connection closes.
    }
}

void Transaction::commit() {
    db_.commit();
    done_ = true;
}

} // namespace tidewell
