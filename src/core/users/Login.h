#pragma once

#include "UserStore.h"

#include <QString>
#include <optional>

namespace tidewell {

/// Whether the start must ask for a login, and who the user is when it need not.
struct LoginGate {
    bool loginRequired = false;
    QString currentUserId; ///< empty when nobody is known yet
};

/// Two or more users: login. One user: that user, with a login only when a password is set.
/// No user: no login and nobody logged in.
LoginGate decideLoginGate(UserStore& users);

/// The user whose name (trimmed) and password (trimmed) match; nothing when either is wrong.
std::optional<UserRow> verifyLogin(UserStore& users, const QString& userName,
                                   const QString& password);

/// What a failed login is told, whether the name or the password was wrong.
extern const QString kLoginMismatchMessage;

/// The user a login without the dialog (the command line) runs as; nothing when the login
/// fails.
struct UnattendedLogin {
    bool loggedIn = false;
    QString userId; ///< empty when the register has no user at all
};

/// The login without the dialog, by the same gate and the same check: with neither a name nor a
/// password given, the user the start takes without asking, where it would ask nothing;
/// otherwise the name given (else "Admin") with the password given (else an empty one), as
/// the dialog checks them.
UnattendedLogin logInUnattended(UserStore& users, const std::optional<QString>& userName,
                                const std::optional<QString>& password);

} // namespace tidewell
