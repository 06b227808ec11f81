#pragma once

#include "UserStore.h"

#include <QString>
#include <optional>
#include <vector>

namespace tidewell {

class Database;

/// A user as the user editor hands it over: the fields as typed, the rights checked, and what
/// was loaded (an unchanged user name or set of initials always passes the checks).
struct UserEdit {
    std::optional<qint64> id; ///< the user edited; none for a new user
    /// The special user "Admin": only its initials and password are written, unchecked.
    bool adminMode = false;
    QString realName;
    QString initials;
    QString userName;
    /// As typed. An existing user whose two fields are left empty keeps the password.
    QString password;
    QString repeat;
    /// Admin mode only: clears the password, so that the program starts without a login.
    bool removePassword = false;
    std::vector<int> rights; ///< the checked right ids, in the editor's list order
    QString loadedUserName;
    QString loadedInitials;
    std::vector<int> loadedRights; ///< the ids checked when the user was loaded, in list order
};

/// How saving a user ended; the editor maps each case to its message.
enum class UserSaveStatus {
    Saved,
    FieldsMissing,
    PasswordMismatch,
    UserNameTaken,
    InitialsTaken,
    RealNameTooLong, ///< longer than its column; the editor's field takes no more
    InitialsTooLong,
    UserNameTooLong,
    /// A new user while a user who holds every right has no password: that one gets a
    /// password first, or anyone could log in with every right by leaving it empty.
    AdminPasswordFirst,
    /// Admin's password removed while other users exist, for the same reason.
    AdminPasswordKept,
    UserDataFailed, ///< the user row could not be written; nothing was saved
    RightsFailed,   ///< the rights could not be written; nothing was saved
};

struct UserSaveResult {
    UserSaveStatus status = UserSaveStatus::Saved;
    qint64 id = 0; ///< the user's id once saved
    QString error; ///< the database's text for the two failures
};

/// The rules of the user administration, shared by the dialogs and the command line.
class UserAdmin {
public:
    explicit UserAdmin(Database& db) : db_(db) {}

    /// The widths of the `UserAdm` columns the editor's fields are limited to.
    static constexpr int kRealNameLength = 100;
    static constexpr int kInitialsLength = 10;
    static constexpr int kUserNameLength = 25;

    /// The protected administrator: the user name "Admin", exactly, after trimming. It cannot be
    /// deleted and its rights are not edited (the rights check grants "admin" in any case
    /// everything anyway).
    static bool isProtectedAdmin(const QString& userName);
    /// The rights of a new user: all thirteen, in the editor's order.
    static std::vector<int> allRights();
    /// The message of a failed check; empty for the other outcomes and for AdminPasswordFirst,
    /// which each front puts in its own words.
    static QString checkMessage(UserSaveStatus status);

    /// The user who holds every right (Admin) while it has no password; nothing when there is
    /// none such. No other user may be added until it has one.
    std::optional<UserRow> adminWithoutPassword();

    /// The checks in their order (all fields, lengths, matching passwords, free user name, free
    /// initials; in admin mode only the initials' length and that a typed password matches its
    /// repeat; then that Admin has a password once there are other users), then the user row
    /// and, when they changed, its rights, in one transaction.
    UserSaveResult save(const UserEdit& edit);

    enum class DeleteStatus { Deleted, ProtectedAdmin, NotFound };
    DeleteStatus deleteUser(qint64 id);

    enum class PasswordStatus { Changed, Removed, PasswordRequired, AdminPasswordKept, NotFound };
    /// Sets a user's password; an empty one removes it, which only "Admin" may do, and only
    /// while it is the only user.
    PasswordStatus setPassword(qint64 id, const QString& typed);

private:
    Database& db_;
};

} // namespace tidewell
