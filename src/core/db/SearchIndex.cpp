#include "SearchIndex.h"

#include "Database.h"
#include "DbError.h"
#include "FileOps.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <algorithm>
#include <sqlite3.h>

namespace tidewell {

namespace {

// Raised whenever the layout of the index file changes: an index of another layout is stale.
constexpr int kFormat = 1;

const QString kColumns = QStringLiteral("HvemGJ, InfoHBleG, UNDERCOMPN, DatoUFRT, GTUtfoert");

struct IndexState {
    int format = 0;
    qint64 token = 0;
    qint64 mark = 0;    ///< the register's log row that marks the state indexed; 0 before adopt
    qint64 applied = 0; ///< the last log row whose change is in the index
    qint64 covered = 0; ///< the highest history id the index has taken
};

qint64 number(Database& db, const QString& sql, const QVariantList& values = {}) {
    return db.scalar(sql, values).toLongLong();
}

IndexState readState(Database& db, const QString& schema) {
    QSqlQuery q =
        db.query(QStringLiteral(
                     "SELECT Format, Token, MarkID, AppliedID, CoveredID FROM %1.SearchIndexState")
                     .arg(schema));
    if (!q.next())
        throw DbError(QStringLiteral("the index holds no state"), {});
    return {q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toLongLong(),
            q.value(3).toLongLong(), q.value(4).toLongLong()};
}

bool markPresent(Database& db, const QString& registerSchema, const IndexState& s) {
    return s.mark != 0 &&
           number(db,
                  QStringLiteral("SELECT count(*) FROM %1.HistorikkChanges WHERE ID = ? AND Token "
                                 "= ? AND HistorikkID IS NULL")
                      .arg(registerSchema),
                  {s.mark, s.token}) == 1;
}

/// Changes of the history the index has not taken yet (an upper bound).
qint64 pending(Database& db, const QString& registerSchema, const IndexState& s) {
    const qint64 from = std::max(s.applied, s.mark);
    const qint64 logged = number(db,
                                 QStringLiteral("SELECT count(*) FROM %1.HistorikkChanges WHERE ID "
                                                "> ? AND HistorikkID IS NOT NULL")
                                     .arg(registerSchema),
                                 {from});
    const qint64 newest = number(
        db, QStringLiteral("SELECT coalesce(max(ID), 0) FROM %1.Historikk").arg(registerSchema));
    return logged + std::max<qint64>(0, newest - s.covered);
}

/// Which index file is attached: the one kept beside the register, or one just made for it
/// (its mark starts at nothing).
enum class IndexFile { Kept, JustMade };

SearchIndex::State attachFile(Database& db, IndexFile file) {
    const QString path = SearchIndex::pathFor(db.path());
    if (!QFileInfo(path).isFile())
        return SearchIndex::State::Missing;
    // ATTACH makes a missing file; the check above keeps it from making an empty index.
    try {
        db.exec(QStringLiteral("ATTACH DATABASE ? AS search"), {path});
    } catch (const DbError& e) {
        // A file that is no database is damaged; inside a transaction of the register, or
        // with a file that cannot be opened now, the index is not used now.
        return e.code() == SQLITE_NOTADB || e.code() == SQLITE_CORRUPT ? SearchIndex::State::Damaged
                                                                       : SearchIndex::State::Stale;
    }
    SearchIndex::State state = SearchIndex::State::Current;
    try {
        const IndexState s = readState(db, QStringLiteral("search"));
        // The index is read on every search; a damaged file shows itself here or there.
        db.scalar(QStringLiteral("SELECT rowid FROM search.HistorikkSearch LIMIT 1"));
        if (s.format != kFormat)
            state = SearchIndex::State::Stale;
        else if (file == IndexFile::JustMade ? s.mark != 0
                                             : !markPresent(db, QStringLiteral("main"), s))
            state = SearchIndex::State::Stale;
        else if (pending(db, QStringLiteral("main"), s) > SearchIndex::kCatchUpLimit)
            state = SearchIndex::State::Stale;
        else
            db.exec(QStringLiteral("PRAGMA search.journal_mode=WAL"));
    } catch (const DbError& e) {
        // A lock held by another program is no damage; the index is made anew all the same.
        state = e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED ? SearchIndex::State::Stale
                                                                     : SearchIndex::State::Damaged;
    }
    if (state != SearchIndex::State::Current) {
        SearchIndex::detach(db);
        return state;
    }
    // A catch-up that fails has detached the index: it is made anew.
    return SearchIndex::catchUp(db) ? SearchIndex::State::Current : SearchIndex::State::Stale;
}

} // namespace

QString SearchIndex::pathFor(const QString& registerPath) {
    const QFileInfo info(registerPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".search"));
}

SearchIndex::State SearchIndex::attach(Database& db) {
    detach(db);
    return attachFile(db, IndexFile::Kept);
}

SearchIndex::State SearchIndex::adopt(Database& db) {
    detach(db);
    return attachFile(db, IndexFile::JustMade);
}

bool SearchIndex::isAttached(Database& db) {
    QSqlQuery q = db.query(QStringLiteral("PRAGMA database_list"));
    while (q.next()) {
        if (q.value(1).toString() == QLatin1String("search"))
            return true;
    }
    return false;
}

void SearchIndex::detach(Database& db) {
    if (!isAttached(db))
        return;
    try {
        db.exec(QStringLiteral("DETACH DATABASE search"));
    } catch (const DbError&) {
        // Only inside a transaction can it fail; the connection's end detaches it then.
    }
}

void SearchIndex::discard(Database& db) {
    detach(db);
    FileOps::removeDatabaseFiles(pathFor(db.path()));
}

bool SearchIndex::catchUp(Database& db) {
    if (!isAttached(db))
        return false;
    try {
        const IndexState s = readState(db, QStringLiteral("search"));
        const qint64 applied = std::max(s.applied, s.mark);
        const qint64 lastLog =
            number(db, QStringLiteral("SELECT coalesce(max(ID), 0) FROM main.HistorikkChanges"));
        const qint64 newest =
            number(db, QStringLiteral("SELECT coalesce(max(ID), 0) FROM main.Historikk"));
        if (s.mark != 0 && lastLog <= applied && newest <= s.covered)
            return true;
        if (pending(db, QStringLiteral("main"), s) > kCatchUpLimit) {
            detach(db);
            return false;
        }
        // One transaction over both files, under the register's write lock: the mark, the
        // changes and the state are of one moment. Should a crash commit only one file, the
        // index no longer finds its mark and is built anew; it never believes itself current
        // when it is not.
        Transaction t(db);
        const qint64 token = static_cast<qint64>(QRandomGenerator::system()->generate64() >> 1) | 1;
        db.exec(QStringLiteral("INSERT INTO main.HistorikkChanges (Token) VALUES (?)"), {token});
        const qint64 mark = db.lastInsertId();
        const QString changed = QStringLiteral(
            "SELECT HistorikkID FROM main.HistorikkChanges WHERE ID > ? AND ID < ? AND "
            "HistorikkID IS NOT NULL UNION SELECT ID FROM main.Historikk WHERE ID > ?");
        const QVariantList range{applied, mark, s.covered};
        db.exec(
            QStringLiteral("DELETE FROM search.HistorikkSearch WHERE rowid IN (%1)").arg(changed),
            range);
        db.exec(QStringLiteral("INSERT INTO search.HistorikkSearch (rowid, %1) SELECT ID, %1 FROM "
                               "main.Historikk WHERE ID IN (%2)")
                    .arg(kColumns, changed),
                range);
        db.exec(QStringLiteral("UPDATE search.SearchIndexState SET Token = ?, MarkID = ?, "
                               "AppliedID = ?, CoveredID = (SELECT coalesce(max(ID), 0) FROM "
                               "main.Historikk)"),
                {token, mark, mark});
        db.exec(QStringLiteral("DELETE FROM main.HistorikkChanges WHERE ID < ?"), {mark});
        t.commit();
        return true;
    } catch (const DbError&) {
        detach(db);
        return false;
    }
}

void SearchIndex::build(const QString& registerPath, const std::atomic<bool>* cancel) {
    const auto stopWhenCancelled = [cancel] {
        if (cancel && *cancel)
            throw DbError(QStringLiteral("the search index build was stopped"), {},
                          SQLITE_INTERRUPT);
    };
    stopWhenCancelled();
    const QString target = pathFor(registerPath);
    const QString temp = target + QStringLiteral(".tmp");
    FileOps::removeDatabaseFiles(temp);
    try {
        FileOps::createPrivateFile(temp);
        {
            // A connection of its own that only reads the register: the window goes on
            // writing while the index is built from one consistent moment of it.
            Database db(registerPath);
            db.setCancel(cancel);
            db.exec(QStringLiteral("ATTACH DATABASE ? AS search"), {temp});
            // A file nobody else sees until it is renamed: no journal; synced before the
            // rename.
            db.exec(QStringLiteral("PRAGMA search.journal_mode=OFF"));
            db.exec(QStringLiteral("PRAGMA search.synchronous=OFF"));
            // A plain BEGIN: the register is only read, and its writers are never held up.
            db.exec(QStringLiteral("BEGIN"));
            try {
                db.exec(QStringLiteral("CREATE VIRTUAL TABLE search.HistorikkSearch USING "
                                       "fts5(%1, tokenize='trigram')")
                            .arg(kColumns));
                db.exec(QStringLiteral("CREATE TABLE search.SearchIndexState (Format INTEGER, "
                                       "Token INTEGER, MarkID INTEGER, AppliedID INTEGER, "
                                       "CoveredID INTEGER)"));
                db.exec(QStringLiteral("INSERT INTO search.HistorikkSearch (rowid, %1) SELECT "
                                       "ID, %1 FROM main.Historikk")
                            .arg(kColumns));
                db.exec(QStringLiteral(
                            "INSERT INTO search.SearchIndexState VALUES (?, NULL, NULL, (SELECT "
                            "coalesce(max(ID), 0) FROM main.HistorikkChanges), (SELECT "
                            "coalesce(max(ID), 0) FROM main.Historikk))"),
                        {kFormat});
                db.exec(QStringLiteral(
                    "INSERT INTO search.HistorikkSearch (HistorikkSearch) VALUES ('optimize')"));
                db.exec(QStringLiteral("COMMIT"));
            } catch (...) {
                db.exec(QStringLiteral("ROLLBACK"));
                throw;
            }
            db.exec(QStringLiteral("DETACH DATABASE search"));
        }
        stopWhenCancelled();
        FileOps::syncFile(temp);
        // A log left by the index this one replaces must never be played into the new file.
        FileOps::removeFile(target + QStringLiteral("-wal"));
        FileOps::removeFile(target + QStringLiteral("-shm"));
        FileOps::replaceFile(temp, target);
    } catch (...) {
        FileOps::removeDatabaseFiles(temp);
        throw;
    }
}

SearchIndex::Report SearchIndex::inspect(Database& db) {
    Report report;
    const QString path = pathFor(db.path());
    if (!QFileInfo(path).isFile())
        return report;
    try {
        auto index = Database::openReadOnly(path);
        QStringList integrity;
        QSqlQuery q = index->query(QStringLiteral("PRAGMA integrity_check"));
        while (q.next())
            integrity << q.value(0).toString();
        if (integrity != QStringList{QStringLiteral("ok")}) {
            report.state = State::Damaged;
            report.detail = integrity.mid(0, 3).join(QLatin1String("; "));
            return report;
        }
        const IndexState s = readState(*index, QStringLiteral("main"));
        report.rows = number(*index, QStringLiteral("SELECT count(*) FROM HistorikkSearch"));
        if (s.format != kFormat) {
            report.state = State::Stale;
            report.detail = QStringLiteral("the index is of another layout");
        } else if (!db.hasTable(QStringLiteral("HistorikkChanges")) ||
                   !markPresent(db, QStringLiteral("main"), s)) {
            report.state = State::Stale;
            report.detail = QStringLiteral("the index belongs to another state of the register");
        } else {
            report.state = State::Current;
            const qint64 behind = pending(db, QStringLiteral("main"), s);
            if (behind > kCatchUpLimit) {
                report.state = State::Stale;
                report.detail = QStringLiteral("%1 changes behind the register").arg(behind);
            } else if (behind > 0) {
                report.detail =
                    QStringLiteral("%1 %2 to take up at the next search")
                        .arg(behind)
                        .arg(behind == 1 ? QStringLiteral("change") : QStringLiteral("changes"));
            }
        }
    } catch (const DbError& e) {
        report.state = State::Damaged;
        report.detail = e.driverText();
    }
    return report;
}

QString SearchIndex::stateName(State state) {
    switch (state) {
    case State::Current:
        return QStringLiteral("current");
    case State::Missing:
        return QStringLiteral("missing");
    case State::Damaged:
        return QStringLiteral("damaged");
    case State::Stale:
        return QStringLiteral("stale");
    }
    return {};
}

QString SearchIndex::narrowingSql() {
    return QStringLiteral(
        "h.ID IN (SELECT rowid FROM search.HistorikkSearch WHERE HistorikkSearch MATCH ?)");
}

QString SearchIndex::matchPhrase(const QString& text) {
    QString phrase = text;
    phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + phrase + QLatin1Char('"');
}

} // namespace tidewell
