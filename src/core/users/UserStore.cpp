/*
 * Reads and writes user rows and their right rows through the shared Database, each method a few
 * SQL statements with bound values. Result rows become UserRow through readUser, which takes one
 * row per call, so the single lookups and the allUsers loop share it. The password rewrite chains
 * plainPasswords, the engine's secure_delete setting and one Transaction, and puts the setting
 * back afterwards; replaceRights likewise groups its delete and inserts in one Transaction.
 */
#include "UserStore.h"

#include "PasswordHash.h"
#include "core/db/Database.h"

#include <QSqlQuery>

namespace tidewell {

namespace {

// The trailing space lets each query append its WHERE or ORDER BY clause directly; readUser reads
// the five columns by these positions.
const QString kUserColumns =
    QStringLiteral("SELECT ID, RealName, Initials, UserName, PassWrd FROM UserAdm ");

// Advances the query by one row and returns nothing once the rows run out, so a caller can loop on
// it until it is empty.
std::optional<UserRow> readUser(QSqlQuery& q) {
    if (!q.next())
        return std::nullopt;
    UserRow u;
    u.id = q.value(0).toLongLong();
    u.realName = q.value(1).toString();
    u.initials = q.value(2).toString();
    u.userName = q.value(3).toString();
    u.passwordHash = q.value(4).toString();
    return u;
}

} // namespace

// Decided by PasswordHash::isBlank on the stored text, the same test hashPlainPasswords uses to
// turn a plain blank into the empty text.
bool UserRow::hasPassword() const {
    return !PasswordHash::isBlank(passwordHash);
}

int UserStore::userCount() {
    return db_.scalar(QStringLiteral("SELECT count(*) FROM UserAdm")).toInt();
}

std::optional<UserRow> UserStore::firstUser() {
    // The lowest ID wins.
    QSqlQuery q = db_.query(kUserColumns + QStringLiteral("ORDER BY ID LIMIT 1"));
    return readUser(q);
}

std::optional<UserRow> UserStore::userById(qint64 id) {
    QSqlQuery q = db_.query(kUserColumns + QStringLiteral("WHERE ID = ?"), {id});
    return readUser(q);
}

std::optional<UserRow> UserStore::userByName(const QString& userName) {
    // When several rows share the name, the one with the lowest ID is returned.
    QSqlQuery q = db_.query(kUserColumns + QStringLiteral("WHERE UserName = ? ORDER BY ID LIMIT 1"),
                            {userName});
    return readUser(q);
}

std::vector<int> UserStore::rightsOf(qint64 userId) {
    std::vector<int> rights;
    // Ordered by the right rows' own ID column, not by right id; duplicates and values are passed
    // on as stored.
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT RightsID FROM UserRights WHERE UserID = ? ORDER BY ID"), {userId});
    while (q.next())
        rights.push_back(q.value(0).toInt());
    return rights;
}

std::vector<std::pair<qint64, QString>> UserStore::plainPasswords() {
    std::vector<std::pair<qint64, QString>> plain;
    // The empty text is left out in SQL; what remains is sorted here by whether it already has the
    // form of a hash.
    QSqlQuery q = db_.query(QStringLiteral("SELECT ID, PassWrd FROM UserAdm WHERE PassWrd <> ''"));
    while (q.next()) {
        const QString stored = q.value(1).toString();
        if (!PasswordHash::isHash(stored))
            plain.emplace_back(q.value(0).toLongLong(), stored);
    }
    return plain;
}

bool UserStore::hasPlainPasswords() {
    return !plainPasswords().empty();
}

int UserStore::hashPlainPasswords() {
    const std::vector<std::pair<qint64, QString>> plain = plainPasswords();
    if (plain.empty())
        return 0;
    // The engine overwrites what it frees during the rewrite, so the old text does not stay
    // behind in the pages; the caller then wipes the freed pages and the log.
    const int secureDelete = db_.scalar(QStringLiteral("PRAGMA secure_delete")).toInt();
    // The previous setting, read just above, is put back once the rewrite is committed.
    db_.exec(QStringLiteral("PRAGMA secure_delete=ON"));
    {
        // All rows are rewritten in one transaction, and the count returned is the number of rows
        // found, blanks included: two plain passwords and one blank give three updates and a
        // return of 3.
        Transaction t(db_);
        // Blanks are no password: the list says so, and no typed password could match them.
        for (const auto& [id, password] : plain)
            db_.exec(QStringLiteral("UPDATE UserAdm SET PassWrd = ? WHERE ID = ?"),
                     {PasswordHash::isBlank(password) ? QString(QLatin1String(""))
                                                      : PasswordHash::hash(password),
                      id});
        t.commit();
    }
    // Restored after the transaction's scope has ended, to the number read before.
    db_.exec(QStringLiteral("PRAGMA secure_delete=%1").arg(secureDelete));
    return static_cast<int>(plain.size());
}

std::vector<UserRow> UserStore::allUsers() {
    std::vector<UserRow> users;
    QSqlQuery q = db_.query(kUserColumns + QStringLiteral("ORDER BY ID"));
    // readUser yields nothing once the query is exhausted, which ends the loop.
    while (auto user = readUser(q))
        users.push_back(std::move(*user));
    return users;
}

bool UserStore::userNameTaken(const QString& userName, qint64 exceptId) {
    // The row with exceptId is left out, so a user keeping its own unchanged name does not count
    // as taken.
    return db_.scalar(QStringLiteral("SELECT count(*) FROM UserAdm WHERE UserName = ? AND ID <> ?"),
                      {userName, exceptId})
               .toInt() > 0;
}

bool UserStore::initialsTaken(const QString& initials, qint64 exceptId) {
    // Same rule as userNameTaken, on the Initials column.
    return db_.scalar(QStringLiteral("SELECT count(*) FROM UserAdm WHERE Initials = ? AND ID <> ?"),
                      {initials, exceptId})
               .toInt() > 0;
}

qint64 UserStore::insertUser(const UserRow& user) {
    db_.exec(QStringLiteral(
                 "INSERT INTO UserAdm (RealName, Initials, UserName, PassWrd) VALUES (?, ?, ?, ?)"),
             {user.realName, user.initials, user.userName, user.passwordHash});
    // The id is read right after the insert on the same Database, before another statement runs.
    return db_.lastInsertId();
}

void UserStore::updateUser(const UserRow& user) {
    // PassWrd receives user.passwordHash unchanged; no hashing happens here.
    db_.exec(QStringLiteral("UPDATE UserAdm SET RealName = ?, Initials = ?, UserName = ?, PassWrd "
                            "= ? WHERE ID = ?"),
             {user.realName, user.initials, user.userName, user.passwordHash, user.id});
}

void UserStore::updateInitials(qint64 id, const QString& initials) {
    db_.exec(QStringLiteral("UPDATE UserAdm SET Initials = ? WHERE ID = ?"), {initials, id});
}

void UserStore::updatePassword(qint64 id, const QString& storedPassword) {
    db_.exec(QStringLiteral("UPDATE UserAdm SET PassWrd = ? WHERE ID = ?"), {storedPassword, id});
}

void UserStore::replaceRights(qint64 userId, const std::vector<int>& rights) {
    // The delete and the inserts commit together; an empty list leaves the user with no right rows
    // at all.
    Transaction t(db_);
    db_.exec(QStringLiteral("DELETE FROM UserRights WHERE UserID = ?"), {userId});
    for (int right : rights)
        db_.exec(QStringLiteral("INSERT INTO UserRights (UserID, RightsID) VALUES (?, ?)"),
                 {userId, right});
    t.commit();
}

void UserStore::deleteUser(qint64 id) {
    // Only the UserAdm row is deleted here.
    db_.exec(QStringLiteral("DELETE FROM UserAdm WHERE ID = ?"), {id});
}

} // namespace tidewell
