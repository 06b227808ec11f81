#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tidewell {

class Database;

struct UserRow {
    qint64 id = 0;
    QString realName;
    QString initials;
    QString userName;
    QString passwordHash; ///< empty: no password set
};

/// Reads and writes `UserAdm` and `UserRights`.
class UserStore {
public:
    explicit UserStore(Database& db) : db_(db) {}

    int userCount();
    /// The first user in table order, when there is one.
    std::optional<UserRow> firstUser();
    std::optional<UserRow> userById(qint64 id);
    /// The user whose `UserName` equals the name (compared without regard to case).
    std::optional<UserRow> userByName(const QString& userName);
    /// The right ids held by the user, as stored (values outside 1 to 13 included).
    std::vector<int> rightsOf(qint64 userId);

    /// Replaces every plain password of an older file by its hash; returns how many. The
    /// rewrite leaves no old text in the pages it frees; the caller then wipes the freed pages
    /// and the log (Database::wipeFreedPages) outside any transaction.
    int hashPlainPasswords();

private:
    Database& db_;
};

} // namespace tidewell
