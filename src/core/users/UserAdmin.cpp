/*
 * Validates and saves the user editor's input, and deletes users and sets passwords. save first
 * runs check: field presence, lengths, password repeat, unique name and initials, then the Admin
 * password rules. It then works out the stored text with newStoredPassword, and writes the user
 * row and, when they changed, its rights inside one Transaction, committing only if both succeed.
 * In admin mode an existing user gets only initials and password written. Passwords are trimmed
 * before hashing; an empty stored text means no password.
 */
#include "UserAdmin.h"

#include "PasswordHash.h"
#include "Rights.h"
#include "UserStore.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"

namespace tidewell {

namespace {

bool blank(const QString& text) {
    return text.trimmed().isEmpty();
}

/// What to do with the stored password: keep it, or store this text (a hash, or empty).
std::optional<QString> newStoredPassword(const UserEdit& e) {
    // Removing the password in admin mode stores an empty text, which PasswordHash treats as no
    // password.
    if (e.adminMode && e.removePassword)
        return QString();
    // Both fields blank keeps the stored password for an existing user or in admin mode. A new
    // user outside admin mode has already been made to type one by checkFields.
    if (blank(e.password) && blank(e.repeat) && (e.id || e.adminMode))
        return std::nullopt;
    // Only the password is hashed; the repeat was compared with it in checkFields.
    return PasswordHash::hash(e.password.trimmed());
}

std::optional<UserRow> findAdminWithoutPassword(UserStore& users) {
    // Returns the first user, in allUsers order, whose name passes holdsEveryRight (admin in any
    // case) and who has no password.
    for (UserRow& user : users.allUsers()) {
        if (holdsEveryRight(user.userName) && !user.hasPassword())
            return std::move(user);
    }
    return std::nullopt;
}

/// The editor's fields take no more than their columns hold; the command line is held to the
/// same widths.
UserSaveStatus checkLengths(const UserEdit& e) {
    // Real name and user name are not written in admin mode, so their lengths are checked only
    // outside it; initials are always checked. Lengths count the trimmed text, which is what save
    // stores.
    if (!e.adminMode && e.realName.trimmed().size() > UserAdmin::kRealNameLength)
        return UserSaveStatus::RealNameTooLong;
    if (e.initials.trimmed().size() > UserAdmin::kInitialsLength)
        return UserSaveStatus::InitialsTooLong;
    if (!e.adminMode && e.userName.trimmed().size() > UserAdmin::kUserNameLength)
        return UserSaveStatus::UserNameTooLong;
    return UserSaveStatus::Saved;
}

UserSaveStatus checkFields(const UserEdit& e, UserStore& users) {
    // Typing in either field counts, so a repeat alone on an existing user still demands both
    // fields.
    const bool passwordTyped = !blank(e.password) || !blank(e.repeat);
    if (e.adminMode) {
        if (const UserSaveStatus length = checkLengths(e); length != UserSaveStatus::Saved)
            return length;
        // A typing error here would lock the administrator out of the next start.
        if (!e.removePassword && passwordTyped && e.password.trimmed() != e.repeat.trimmed())
            return UserSaveStatus::PasswordMismatch;
        return UserSaveStatus::Saved;
    }
    // A new user always needs a password; an existing user needs one only when one is typed. For
    // example, a password filled in with the repeat blank gives FieldsMissing.
    const bool passwordNeeded = !e.id || passwordTyped;
    if (blank(e.realName) || blank(e.initials) || blank(e.userName) ||
        (passwordNeeded && (blank(e.password) || blank(e.repeat))))
        return UserSaveStatus::FieldsMissing;
    if (const UserSaveStatus length = checkLengths(e); length != UserSaveStatus::Saved)
        return length;
    // Compared after trimming, so "abc " matches "abc". Two blank fields on an existing user
    // compare equal and pass.
    if (e.password.trimmed() != e.repeat.trimmed())
        return UserSaveStatus::PasswordMismatch;
    const qint64 self = e.id.value_or(0);
    const QString name = e.userName.trimmed();
    // Uniqueness is checked only when the value changed from the loaded one. self excludes the
    // user's own row; a new user passes 0.
    if (name != e.loadedUserName.trimmed() && users.userNameTaken(name, self))
        return UserSaveStatus::UserNameTaken;
    const QString initials = e.initials.trimmed();
    if (initials != e.loadedInitials.trimmed() && users.initialsTaken(initials, self))
        return UserSaveStatus::InitialsTaken;
    return UserSaveStatus::Saved;
}

/// Once there is a second user, the login is asked for, and Admin without a password would
/// let anyone in with every right.
UserSaveStatus checkAdminPassword(const UserEdit& e, UserStore& users) {
    // A new user may not be added while any admin-named user has no password.
    if (!e.id && !e.adminMode && findAdminWithoutPassword(users))
        return UserSaveStatus::AdminPasswordFirst;
    // Removing Admin's password is refused while more than one user exists.
    if (e.adminMode && e.removePassword && users.userCount() > 1)
        return UserSaveStatus::AdminPasswordKept;
    return UserSaveStatus::Saved;
}

UserSaveStatus check(const UserEdit& e, UserStore& users) {
    const UserSaveStatus fields = checkFields(e, users);
    // The Admin password rules run only after the fields pass, so the first failure found is the
    // one reported.
    return fields != UserSaveStatus::Saved ? fields : checkAdminPassword(e, users);
}

} // namespace

bool UserAdmin::isProtectedAdmin(const QString& userName) {
    // Exact and case-sensitive after trimming, unlike holdsEveryRight: a user named "admin" can be
    // deleted, "Admin" cannot.
    return userName.trimmed() == QLatin1String("Admin");
}

std::vector<int> UserAdmin::allRights() {
    // Returned in display order, with 13 after 8, not in id order.
    return {kRightsDisplayOrder.begin(), kRightsDisplayOrder.end()};
}

QString UserAdmin::checkMessage(UserSaveStatus status) {
    switch (status) {
    case UserSaveStatus::FieldsMissing:
        return QStringLiteral("Not all fields are filled out. Please fill out real name, "
                              "initials, user name, password and the repeat password fields.");
    case UserSaveStatus::PasswordMismatch:
        return QStringLiteral("The password field and repeat password fields does not match. "
                              "Please fill the fields out again.");
    case UserSaveStatus::UserNameTaken:
        return QStringLiteral(
            "The user name that you have entered allready exists. You cannot use the same "
            "username for more then one user. Please enter a different username.");
    case UserSaveStatus::InitialsTaken:
        return QStringLiteral(
            "The initials that you have entered is allready used by another user. You cannot use "
            "the same initials for more then one user. Please enter a different initials for "
            "this user.");
    case UserSaveStatus::RealNameTooLong:
        return QStringLiteral("The real name can be at most %1 characters long.")
            .arg(kRealNameLength);
    case UserSaveStatus::InitialsTooLong:
        return QStringLiteral("The initials can be at most %1 characters long.")
            .arg(kInitialsLength);
    case UserSaveStatus::UserNameTooLong:
        return QStringLiteral("The user name can be at most %1 characters long.")
            .arg(kUserNameLength);
    case UserSaveStatus::AdminPasswordKept:
        return QStringLiteral(
            "Admin keeps a password while there are other users: without one anyone could log "
            "in as Admin, with every right, by leaving the password empty.");
    // Any other status, among them Saved and AdminPasswordFirst, gets an empty text.
    default:
        return {};
    }
}

std::optional<UserRow> UserAdmin::adminWithoutPassword() {
    UserStore users(db_);
    return findAdminWithoutPassword(users);
}

UserSaveResult UserAdmin::save(const UserEdit& e) {
    UserStore users(db_);
    UserSaveResult result;
    result.status = check(e, users);
    if (result.status != UserSaveStatus::Saved)
        return result;
    // Hashing runs before the transaction opens. Its runtime_error is not caught by the DbError
    // handlers below.
    const std::optional<QString> stored = newStoredPassword(e);

    // Only the commit at the end makes the writes final; every early return below skips it.
    Transaction t(db_);
    try {
        if (e.id) {
            const auto current = users.userById(*e.id);
            // The row may have been deleted since the editor loaded it.
            if (!current)
                return {UserSaveStatus::UserDataFailed, 0,
                        QStringLiteral("The user is no longer in the register.")};
            result.id = *e.id;
            // Without a new password, the current stored text is written back unchanged.
            const QString password = stored.value_or(current->passwordHash);
            if (e.adminMode) {
                users.updateInitials(*e.id, e.initials.trimmed());
                users.updatePassword(*e.id, password);
            } else {
                users.updateUser({*e.id, e.realName.trimmed(), e.initials.trimmed(),
                                  e.userName.trimmed(), password});
            }
        } else {
            // stored can be empty here only in admin mode, and the empty text then means no
            // password.
            result.id = users.insertUser({0, e.realName.trimmed(), e.initials.trimmed(),
                                          e.userName.trimmed(), stored.value_or(QString())});
        }
    } catch (const DbError& error) {
        // On failure the returned id is 0, even for an existing user.
        return {UserSaveStatus::UserDataFailed, 0, error.driverText()};
    }
    // Rights are written only when they changed, so that an untouched user keeps its rows.
    if (!e.adminMode && (!e.id || e.rights != e.loadedRights)) {
        try {
            // For a new user the rights rows are always written, even when no right is ticked.
            users.replaceRights(result.id, e.rights);
        } catch (const DbError& error) {
            return {UserSaveStatus::RightsFailed, 0, error.driverText()};
        }
    }
    t.commit();
    return result;
}

UserAdmin::DeleteStatus UserAdmin::deleteUser(qint64 id) {
    UserStore users(db_);
    const auto user = users.userById(id);
    if (!user)
        return DeleteStatus::NotFound;
    if (isProtectedAdmin(user->userName))
        return DeleteStatus::ProtectedAdmin;
    users.deleteUser(id);
    return DeleteStatus::Deleted;
}

UserAdmin::PasswordStatus UserAdmin::setPassword(qint64 id, const QString& typed) {
    UserStore users(db_);
    const auto user = users.userById(id);
    if (!user)
        return PasswordStatus::NotFound;
    // A blank typed password means removal. That is allowed only for Admin, and only while Admin
    // is the sole user.
    if (blank(typed)) {
        if (!isProtectedAdmin(user->userName))
            return PasswordStatus::PasswordRequired;
        if (users.userCount() > 1)
            return PasswordStatus::AdminPasswordKept;
        users.updatePassword(id, QString());
        return PasswordStatus::Removed;
    }
    // Trimmed before hashing, as in save, so the same text verifies through verifyLogin's trimmed
    // check.
    users.updatePassword(id, PasswordHash::hash(typed.trimmed()));
    return PasswordStatus::Changed;
}

} // namespace tidewell
