#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tidewell {

class Database;

struct UserRow {
    qint64 id = 0;
    QString realName;
    QString initials;
    QString userName;
    QString passwordHash; ///< empty: no password set
    /// Whether a password is set: a blank stored text is none.
    bool hasPassword() const;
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

    /// Replaces every plain password of an older file by its hash, and a blank one by the empty
    /// text of "no password"; returns how many. The
    /// rewrite leaves no old text in the pages it frees; the caller then wipes the freed pages
    /// and the log (Database::wipeFreedPages) outside any transaction.
    int hashPlainPasswords();
    /// Whether hashPlainPasswords() has a password to hash.
    bool hasPlainPasswords();

    /// Every user in table order.
    std::vector<UserRow> allUsers();
    /// Whether a user other than exceptId has this user name (or these initials); compared
    /// without regard to case, as the register compares text.
    bool userNameTaken(const QString& userName, qint64 exceptId);
    bool initialsTaken(const QString& initials, qint64 exceptId);
    /// Adds a user; returns its new id.
    qint64 insertUser(const UserRow& user);
    /// Writes real name, initials, user name and the stored password text of a user.
    void updateUser(const UserRow& user);
    void updateInitials(qint64 id, const QString& initials);
    void updatePassword(qint64 id, const QString& storedPassword);
    /// Replaces every right row of the user by one row per right, in the order given.
    void replaceRights(qint64 userId, const std::vector<int>& rights);
    /// Deletes the user's row; its right rows stay (ids are never reused, so they reach nobody).
    void deleteUser(qint64 id);

private:
    /// The id and stored text of every password that is not a hash yet.
    std::vector<std::pair<qint64, QString>> plainPasswords();

    Database& db_;
};

} // namespace tidewell
