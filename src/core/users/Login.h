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

} // namespace tidewell
