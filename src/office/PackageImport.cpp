/*
 * Imports one vessel package into the fleet database. run() checks that the file can be read and
 * hashes it; a hash already in packages ends as Duplicate without unpacking. Otherwise load()
 * unpacks the register with RegisterRestore, reads the vessel's identity and checks it against the
 * sender folder. Then, in one transaction under an advisory lock, it checks the hash again, finds
 * or adds the vessel and refuses an older snapshot as Stale. It then deletes the vessel's rows
 * from every office table, reloads them by COPY, and writes the vessels and packages rows before
 * the commit. Faults of the package end as Rejected, faults of the office or database as Failed.
 */
#include "PackageImport.h"

#include "ArchiveProbe.h"
#include "CopyText.h"
#include "OfficeTables.h"
#include "PgConnection.h"
#include "PgError.h"
#include "core/backup/RegisterRestore.h"
#include "core/common/Version.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/MetaStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace tidewell::office {

namespace {

// Any number of the office's own: one import at a time changes the fleet, so that two
// packages of one vessel (or one package given twice) never pass each other.
const QString kImportLock = QStringLiteral("SELECT pg_advisory_xact_lock(7201, 2)");
// COPY data is sent in pieces of about 1 MiB (1 << 20 bytes); the buffer is flushed once it
// reaches this size, so the last row may push it somewhat past, which the extra reserve in
// copyTable allows for.
constexpr qsizetype kCopyPiece = 1 << 20;

// Takes the result by value so that a caller can set outcome and reason and return it in one
// expression; failed() below works the same way.
ImportResult rejected(ImportResult result, const QString& reason) {
    result.outcome = ImportOutcome::Rejected;
    result.reason = reason;
    return result;
}

QString fromAnotherVessel(const ImportResult& result, const QString& sender) {
    return QStringLiteral("sent by another vessel: the register is of %1 (IMO %2) but came from "
                          "the folder of %3")
        .arg(result.vesselName, result.imo, sender);
}

ImportResult failed(ImportResult result, const QString& reason) {
    result.outcome = ImportOutcome::Failed;
    result.reason = reason;
    return result;
}

// Drops RegisterRestore's closing kNothingRestored text, so that a reason ends with the fault
// itself.
QString withoutTail(QString text) {
    if (text.endsWith(RegisterRestore::kNothingRestored))
        text.chop(RegisterRestore::kNothingRestored.size());
    return text;
}

/// Why the register of a package cannot be taken, named by what is wrong with the package, or
/// an empty text when the fault lies with the office (its disk, its temporary folder).
QString refusal(const RegisterRestore& restore, RestoreOutcome outcome) {
    // For Damaged and NotARegister the outcome splits on whether a register was staged: with one,
    // the archive opened and the register failed its checks; without one, the archive itself is at
    // fault.
    const QString text = withoutTail(restore.errorText());
    const bool staged = !restore.stagedRegister().isEmpty();
    switch (outcome) {
    case RestoreOutcome::Missing:
        return QStringLiteral("the file cannot be read: %1").arg(text);
    case RestoreOutcome::Damaged:
        return staged ? QStringLiteral("the register fails its checks: %1").arg(text)
                      : QStringLiteral("damaged archive: %1").arg(text);
    case RestoreOutcome::NotARegister:
        return staged ? QStringLiteral("the register fails its checks: %1").arg(text)
                      : QStringLiteral("no register inside: %1").arg(text);
    case RestoreOutcome::Refused:
        if (restore.fromNewerVersion())
            return QStringLiteral("the register comes from a newer program version: %1").arg(text);
        if (staged)
            return QStringLiteral("the register fails its checks: %1").arg(text);
        // Too many entries to be a package of ours; too large for the disk is the office's.
        return text.startsWith(QLatin1String("The archive holds more than"))
                   ? QStringLiteral("not a package: %1").arg(text)
                   : QString();
    // Any other outcome gives an empty text, which load reports as Failed with the restore's own
    // text.
    default:
        return {};
    }
}

/// The newest change recorded inside a register: the latest day of its history, where
/// sign-outs, unscheduled events, the change log and the running hour list all write a dated
/// row. Days after the day the package was taken are left out: a mistyped year would
/// otherwise make every later package of the vessel look older.
QString newestChange(Database& ship, const QDate& taken) {
    // Compares the first ten characters of DatoUFRT, the ISO day, as text against the day the
    // package was taken; an empty Historikk, or one with no day on or before it, yields SQL NULL,
    // and load treats an empty newest as no change recorded.
    return ship
        .scalar(QStringLiteral("SELECT max(substr(DatoUFRT, 1, 10)) FROM Historikk WHERE "
                               "substr(DatoUFRT, 1, 10) <= ?"),
                {taken.toString(Qt::ISODate)})
        .toString();
}

// The form load uses both to store snapshot_taken and to compare it as text with the stored one.
QString timestampText(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// An outcome outside the enum gives an empty text.
QString ImportResult::outcomeName(ImportOutcome outcome) {
    switch (outcome) {
    case ImportOutcome::Imported:
        return QStringLiteral("imported");
    case ImportOutcome::Duplicate:
        return QStringLiteral("duplicate");
    case ImportOutcome::Stale:
        return QStringLiteral("stale");
    case ImportOutcome::Rejected:
        return QStringLiteral("rejected");
    case ImportOutcome::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

// Reads the whole file through QCryptographicHash::addData(QIODevice*); a file that will not open
// or read gives an empty text, which run reports as unreadable.
QString PackageImport::sha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// For example, a register named "Nord/Star" matches a folder "NordStar" or "nordstar", since all
// three reduce to "nordstar"; characters below 32 are dropped as well.
bool PackageImport::isSender(const QString& folderName, const QString& imo, const QString& name) {
    // What an FTP server can make a folder of: the name without the characters a file name
    // cannot hold (the ship's own package names drop the same ones).
    const auto plain = [](const QString& text) {
        QString out;
        for (const QChar c : text) {
            if (c.unicode() >= 32 && !QStringLiteral("/\\:*?\"<>|").contains(c))
                out += c;
        }
        return out.trimmed().toCaseFolded();
    };
    const QString folder = plain(folderName);
    // The emptiness test keeps a folder that reduces to nothing from matching a register with no
    // IMO number, whose plain form is also empty.
    return !folder.isEmpty() && (folder == plain(imo) || folder == plain(name));
}

ImportResult PackageImport::run(const QString& path, const QDateTime& received) {
    ImportResult result;
    result.file = path;
    QFile probe(path);
    // Tells a path that is not a file ("no such file") from one that exists but will not open,
    // whose error text is passed on.
    if (!QFileInfo(path).isFile() || !probe.open(QIODevice::ReadOnly))
        return rejected(result,
                        QStringLiteral("the file cannot be read: %1")
                            .arg(QFileInfo(path).isFile() ? probe.errorString()
                                                          : QStringLiteral("no such file")));
    // Only the open was being tested; sha256 opens the file again itself.
    probe.close();
    const QString hash = sha256(path);
    if (hash.isEmpty())
        return rejected(result, QStringLiteral("the file cannot be read"));
    try {
        // A package taken before is known by its hash alone: nothing is unpacked.
        const PgResult seen =
            db_.exec(QStringLiteral("SELECT v.imo, v.name FROM packages p JOIN vessels v ON v.id = "
                                    "p.vessel_id WHERE p.sha256 = $1"),
                     {hash});
        // A known hash sent from a folder that does not match the vessel on record is Rejected,
        // not reported as a duplicate.
        if (seen.rows() > 0) {
            result.imo = seen.text(0, 0);
            result.vesselName = seen.text(0, 1);
            if (!sender_.isEmpty() && !isSender(sender_, result.imo, result.vesselName))
                return rejected(result, fromAnotherVessel(result, sender_));
            result.outcome = ImportOutcome::Duplicate;
            return result;
        }
    } catch (const PgError& e) {
        return failed(result, e.text());
    }
    if (!ArchiveProbe::looksLikeArchive(path))
        return rejected(result, QStringLiteral("not an archive"));
    return load(path, hash, received, result);
}

ImportResult PackageImport::load(const QString& path, const QString& hash,
                                 const QDateTime& received, ImportResult result) {
    // The register is unpacked, checked and upgraded in a DataFolder under workDir_, and read from
    // there as the staged register.
    RegisterRestore restore{DataFolder(workDir_)};
    const RestoreOutcome outcome = restore.extract(path);
    if (outcome != RestoreOutcome::Restored) {
        const QString reason = refusal(restore, outcome);
        // An empty refusal means the office is at fault, so the outcome is Failed with the
        // restore's text; otherwise the package is Rejected with the reason.
        return reason.isEmpty() ? failed(result, withoutTail(restore.errorText()))
                                : rejected(result, reason);
    }
    try {
        auto ship = Database::openReadOnly(restore.stagedRegister());
        const VesselIdentity identity = MetaStore(*ship).vesselIdentity();
        result.imo = identity.imoNumber.trimmed();
        result.vesselName = identity.name.trimmed();
        // Either an IMO number or a name alone is enough for vesselFor to find or add a vessel.
        if (result.imo.isEmpty() && result.vesselName.isEmpty())
            return rejected(result, QStringLiteral("unknown vessel: the register names neither "
                                                   "an IMO number nor a vessel name"));
        // One ship's login must not bring in another ship's data.
        if (!sender_.isEmpty() && !isSender(sender_, result.imo, result.vesselName))
            return rejected(result, fromAnotherVessel(result, sender_));
        // The package's backup time; its day bounds newestChange, and the time itself is stored as
        // snapshot_taken.
        const QDateTime taken = restore.backupTime();
        const QString newest = newestChange(*ship, taken.date());

        // From here to commit is one transaction: any return or exception before commit, the
        // Duplicate and Stale returns included, rolls it back through PgTransaction's destructor.
        PgTransaction tx(db_);
        // The lock holds until this transaction ends, so imports queue here; the hash is then
        // checked again because another import may have taken the same package since run looked it
        // up.
        db_.exec(kImportLock);
        if (db_.scalar(QStringLiteral("SELECT 1 FROM packages WHERE sha256 = $1"), {hash})) {
            result.outcome = ImportOutcome::Duplicate;
            return result;
        }
        bool added = false;
        const int vessel = vesselFor(result.imo, result.vesselName, added);
        // A vessel just added has no snapshot to compare with.
        if (!added) {
            const PgResult held = db_.exec(
                QStringLiteral("SELECT coalesce(snapshot_newest_change::text, ''), "
                               "coalesce(snapshot_taken::text, '') FROM vessels WHERE id = $1"),
                {QString::number(vessel)});
            // Days and moments in ISO form compare as texts.
            const std::pair<QString, QString> have{held.text(0, 0), held.text(0, 1)};
            // Pairs compare the newest change first, then the time taken: with the same newest
            // day, a package taken earlier is Stale, while an equal pair is imported again. A
            // register with no dated history gives an empty newest, which sorts before any stored
            // day, so it is Stale against a vessel the office holds history for.
            if (std::pair<QString, QString>{newest, timestampText(taken)} < have) {
                result.outcome = ImportOutcome::Stale;
                result.reason = QStringLiteral("the office holds a newer snapshot of the vessel "
                                               "(newest change %1, taken %2)")
                                    .arg(have.first.isEmpty() ? QStringLiteral("none") : have.first,
                                         have.second);
                return result;
            }
        }
        // Every table is emptied for the vessel before any is loaded, so the vessel's data is
        // replaced whole and a row gone from the ship is gone ashore.
        for (const OfficeTable& t : OfficeTables::all())
            db_.exec(QStringLiteral("DELETE FROM %1 WHERE vessel_id = $1").arg(t.name),
                     {QString::number(vessel)});
        for (const OfficeTable& t : OfficeTables::all())
            copyTable(*ship, t, vessel, result);

        // unconverted holds at most kUnconvertedShown samples while unconvertedCount counts every
        // one; the package is still imported, with this text as its reason.
        if (result.unconvertedCount > 0)
            result.reason = QStringLiteral("%1 value(s) would not convert and are kept as null: %2")
                                .arg(result.unconvertedCount)
                                .arg(result.unconverted.join(QLatin1String("; ")));
        QJsonObject rows;
        for (const auto& [table, n] : result.rows)
            rows.insert(table, n);
        // Any upgrade step means the register was written by an earlier program version than this
        // one, so the version is recorded as "earlier than" the current one.
        const QStringList steps = restore.upgradeSteps();
        const QString version =
            steps.isEmpty()
                ? QString::fromLatin1(kProgramFullVersion)
                : QStringLiteral("earlier than %1").arg(QLatin1String(kProgramFullVersion));
        // coalesce keeps the stored name or IMO number when the register lacks one; this is how a
        // vessel first known only by name gains its IMO number.
        db_.exec(
            QStringLiteral("UPDATE vessels SET name = coalesce($2, name), imo = coalesce($3, imo), "
                           "last_seen = now(), register_version = $4, snapshot_taken = $5, "
                           "snapshot_newest_change = $6 WHERE id = $1"),
            {QString::number(vessel), result.vesselName.isEmpty() ? PgValue() : result.vesselName,
             result.imo.isEmpty() ? PgValue() : result.imo, version, timestampText(taken),
             newest.isEmpty() ? PgValue() : newest});
        // received is stored in UTC with milliseconds; rows holds the count per table as a compact
        // JSON object.
        db_.exec(
            QStringLiteral("INSERT INTO packages (vessel_id, kind, file_name, sha256, received, "
                           "imported, result, reason, rows, taken, newest_change, upgrade_steps) "
                           "VALUES ($1, $2, $3, $4, $5, now(), 'imported', $6, $7, $8, $9, $10)"),
            {QString::number(vessel), result.kind, QFileInfo(path).fileName(), hash,
             received.toUTC().toString(Qt::ISODateWithMs),
             result.reason.isEmpty() ? PgValue() : result.reason,
             QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)),
             timestampText(taken), newest.isEmpty() ? PgValue() : newest,
             steps.isEmpty() ? PgValue() : steps.join(QLatin1String(", "))});
        tx.commit();
        result.outcome = ImportOutcome::Imported;
        // A register with only an IMO number takes the name already held for the vessel; it is
        // read after the commit.
        if (result.vesselName.isEmpty())
            result.vesselName = db_.scalar(QStringLiteral("SELECT name FROM vessels WHERE id = $1"),
                                           {QString::number(vessel)})
                                    .value_or(QString());
        return result;
    } catch (const PgError& e) {
        // The transaction rolled back, so none of the counted rows remain and the counts are
        // dropped.
        result.rows.clear();
        return failed(result, e.text());
    } catch (const DbError& e) {
        result.rows.clear();
        return failed(result, e.driverText());
    }
}

int PackageImport::vesselFor(const QString& imo, const QString& name, bool& added) {
    added = false;
    // The IMO number is matched first; a name is matched only among vessels with no IMO number. A
    // register whose IMO number is new but whose name matches such a vessel takes that row, and
    // load then sets its IMO.
    if (!imo.isEmpty()) {
        if (const PgValue id =
                db_.scalar(QStringLiteral("SELECT id FROM vessels WHERE imo = $1"), {imo}))
            return id->toInt();
    }
    // A vessel known by its name alone; it keeps its row when its IMO number comes later.
    if (!name.isEmpty()) {
        // ORDER BY id picks the oldest row when several vessels without an IMO number share the
        // name.
        if (const PgValue id = db_.scalar(QStringLiteral("SELECT id FROM vessels WHERE imo IS "
                                                         "NULL AND name = $1 ORDER BY id LIMIT 1"),
                                          {name}))
            return id->toInt();
    }
    // Neither lookup found a vessel: a new row is added, with a null IMO number when none is
    // known, and load skips the Stale check for it.
    added = true;
    return db_
        .scalar(QStringLiteral("INSERT INTO vessels (imo, name, first_seen, last_seen) VALUES "
                               "($1, $2, now(), now()) RETURNING id"),
                {imo.isEmpty() ? PgValue() : imo, name})
        ->toInt();
}

void PackageImport::copyTable(Database& ship, const OfficeTable& table, int vesselId,
                              ImportResult& result) {
    QStringList columns;
    // A keyless table also selects the ship table's rowid, which becomes row_no; ORDER BY rowid
    // keeps the ship's row order.
    if (table.shipKey.isEmpty())
        columns << QStringLiteral("rowid");
    for (const OfficeColumn& c : table.columns)
        columns << c.shipName;
    QSqlQuery q = ship.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                 .arg(columns.join(QStringLiteral(", ")), table.shipName));
    db_.beginCopy(table.copySql());
    const QByteArray vessel = QByteArray::number(vesselId);
    // The key column's place among the declared columns, used only to name a row in the
    // unconverted list; -1 for a keyless table.
    const int keyIndex = [&] {
        for (int i = 0; i < int(table.columns.size()); ++i) {
            if (table.columns[i].shipName == table.shipKey)
                return i;
        }
        return -1;
    }();
    // With rowid selected first, declared column i is read at position i + 1.
    const int offset = table.shipKey.isEmpty() ? 1 : 0;
    QByteArray buffer;
    buffer.reserve(kCopyPiece + 64 * 1024);
    qint64 rows = 0;
    try {
        while (q.next()) {
            buffer.append(vessel);
            if (offset) {
                buffer.append('\t');
                CopyText::appendNumber(buffer, q.value(0).toLongLong());
            }
            for (int i = 0; i < int(table.columns.size()); ++i) {
                buffer.append('\t');
                const QVariant value = q.value(i + offset);
                // A false return counts the value as unconverted. The sample names table, column,
                // row key and the value's first 40 characters, as in "jobber.forfdato id 17: 'x'"
                // for a table keyed by ID.
                if (!CopyText::appendValue(buffer, value, table.columns[i])) {
                    if (result.unconverted.size() < kUnconvertedShown) {
                        const QString key =
                            keyIndex >= 0 ? QStringLiteral("%1 %2").arg(
                                                table.keyName(), q.value(keyIndex).toString())
                                          : QStringLiteral("row_no %1").arg(q.value(0).toString());
                        result.unconverted << QStringLiteral("%1.%2 %3: '%4'")
                                                  .arg(table.name, table.columns[i].name, key,
                                                       value.toString().left(40));
                    }
                    ++result.unconvertedCount;
                }
            }
            buffer.append('\n');
            ++rows;
            // Flushing at about kCopyPiece keeps memory bounded for a table of any size.
            if (buffer.size() >= kCopyPiece) {
                db_.putCopy(buffer);
                buffer.clear();
            }
        }
        if (!buffer.isEmpty())
            db_.putCopy(buffer);
        db_.endCopy();
    } catch (...) {
        // The COPY is ended first so that the connection can take the ROLLBACK; the error then
        // goes on to load.
        db_.abortCopy();
        throw;
    }
    // Counted even for an empty table, so rows lists every office table.
    result.rows.emplace_back(table.name, rows);
}

} // namespace tidewell::office
