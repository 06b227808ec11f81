#include "UserStore.h"

#include "PasswordHash.h"
#include "core/db/Database.h"

#include <QSqlQuery>

namespace tidewell {

namespace {

const QString kUserColumns =
    QStringLiteral("SELECT ID, RealName, Initials, UserName, PassWrd FROM UserAdm ");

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

int UserStore::userCount() {
    return db_.scalar(QStringLiteral("SELECT count(*) FROM UserAdm")).toInt();
}

std::optional<UserRow> UserStore::firstUser() {
    QSqlQuery q = db_.query(kUserColumns + QStringLiteral("ORDER BY ID LIMIT 1"));
    return readUser(q);
}

std::optional<UserRow> UserStore::userById(qint64 id) {
    QSqlQuery q = db_.query(kUserColumns + QStringLiteral("WHERE ID = ?"), {id});
    return readUser(q);
}

std::optional<UserRow> UserStore::userByName(const QString& userName) {
    QSqlQuery q = db_.query(kUserColumns + QStringLiteral("WHERE UserName = ? ORDER BY ID LIMIT 1"),
                            {userName});
    return readUser(q);
}

std::vector<int> UserStore::rightsOf(qint64 userId) {
    std::vector<int> rights;
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT RightsID FROM UserRights WHERE UserID = ? ORDER BY ID"), {userId});
    while (q.next())
        rights.push_back(q.value(0).toInt());
    return rights;
}

int UserStore::hashPlainPasswords() {
    std::vector<std::pair<qint64, QString>> plain;
    QSqlQuery q = db_.query(QStringLiteral("SELECT ID, PassWrd FROM UserAdm WHERE PassWrd <> ''"));
    while (q.next()) {
        const QString stored = q.value(1).toString();
        if (!PasswordHash::isHash(stored))
            plain.emplace_back(q.value(0).toLongLong(), stored);
    }
    if (plain.empty())
        return 0;
    // The engine overwrites what it frees during the rewrite, so the old text does not stay
    // behind in the pages; the caller then wipes the freed pages and the log.
    const int secureDelete = db_.scalar(QStringLiteral("PRAGMA secure_delete")).toInt();
    db_.exec(QStringLiteral("PRAGMA secure_delete=ON"));
    {
        Transaction t(db_);
        for (const auto& [id, password] : plain)
            db_.exec(QStringLiteral("UPDATE UserAdm SET PassWrd = ? WHERE ID = ?"),
                     {PasswordHash::hash(password), id});
        t.commit();
    }
    db_.exec(QStringLiteral("PRAGMA secure_delete=%1").arg(secureDelete));
    return static_cast<int>(plain.size());
}

} // namespace tidewell
