/*
 * Reads and writes the program's settings held in the Meta table, through the Database's bound
 * statements. The table is expected to hold one row. Most settings use the row with the lowest
 * rowid, but the auto-update flag uses the highest. Each saver calls ensureRow first, so its
 * UPDATE finds a row. On an empty table the getters return an empty string or false.
 */
#include "MetaStore.h"

#include "Database.h"
#include "core/common/AppLocale.h"

#include <QSqlQuery>

namespace tidewell {

namespace {
// When Meta holds several rows, these two subqueries select different rows.
const QString kFirstRow = QStringLiteral("(SELECT min(rowid) FROM Meta)");
const QString kLastRow = QStringLiteral("(SELECT max(rowid) FROM Meta)");
} // namespace

void MetaStore::ensureRow() {
    // A row is inserted only when none exist, with auto-update on.
    if (db_.scalar(QStringLiteral("SELECT count(*) FROM Meta")).toInt() == 0)
        db_.exec(QStringLiteral("INSERT INTO Meta (EnableAutoUpdate) VALUES (1)"));
}

VesselIdentity MetaStore::vesselIdentity() {
    QSqlQuery q =
        db_.query(QStringLiteral("SELECT Name, IMONo FROM Meta WHERE rowid = ") + kFirstRow);
    VesselIdentity id;
    // With no row, the identity keeps its default, empty fields.
    if (q.next()) {
        id.name = q.value(0).toString();
        id.imoNumber = q.value(1).toString();
    }
    return id;
}

void MetaStore::saveVesselIdentity(const VesselIdentity& identity) {
    ensureRow();
    // The values bind in placeholder order: IMONo first, then Name.
    db_.exec(QStringLiteral("UPDATE Meta SET IMONo = ?, Name = ? WHERE rowid = ") + kFirstRow,
             {identity.imoNumber, identity.name});
}

QString MetaStore::lastLoginUserName() {
    return db_
        .scalar(QStringLiteral("SELECT LastLoginUserName FROM Meta WHERE rowid = ") + kFirstRow)
        .toString();
}

void MetaStore::saveLastLoginUserName(const QString& userName) {
    ensureRow();
    db_.exec(QStringLiteral("UPDATE Meta SET LastLoginUserName = ? WHERE rowid = ") + kFirstRow,
             {userName});
}

QString MetaStore::serverIp() {
    return db_.scalar(QStringLiteral("SELECT ServerIP FROM Meta WHERE rowid = ") + kFirstRow)
        .toString();
}

void MetaStore::saveServerIp(const QString& address) {
    ensureRow();
    db_.exec(QStringLiteral("UPDATE Meta SET ServerIP = ? WHERE rowid = ") + kFirstRow, {address});
}

bool MetaStore::isAutoUpdateEnabled() {
    // With no row, scalar returns an invalid variant, whose toInt is 0, so the result is false.
    return db_.scalar(QStringLiteral("SELECT EnableAutoUpdate FROM Meta WHERE rowid = ") + kLastRow)
               .toInt() != 0;
}

void MetaStore::setAutoUpdateEnabled(bool enabled) {
    ensureRow();
    db_.exec(QStringLiteral("UPDATE Meta SET EnableAutoUpdate = ? WHERE rowid = ") + kLastRow,
             {enabled ? 1 : 0});
}

QString MetaStore::currency() {
    // Normalised the same way as saveCurrency, so " eur" reads back as "EUR".
    return db_.scalar(QStringLiteral("SELECT Currency FROM Meta WHERE rowid = ") + kFirstRow)
        .toString()
        .trimmed()
        .toUpper();
}

void MetaStore::saveCurrency(const QString& isoCode) {
    ensureRow();
    db_.exec(QStringLiteral("UPDATE Meta SET Currency = ? WHERE rowid = ") + kFirstRow,
             {isoCode.trimmed().toUpper()});
}

void MetaStore::applyCurrency() {
    QString code = currency();
    // A stored empty code takes the locale's code and saves it, so later runs keep it; if both are
    // empty, setCurrency receives an empty code.
    if (code.isEmpty() && !AppLocale::localeCurrencyCode().isEmpty()) {
        code = AppLocale::localeCurrencyCode();
        saveCurrency(code);
    }
    AppLocale::setCurrency(code);
}

} // namespace tidewell
