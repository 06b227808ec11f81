#include "Login.h"

#include "PasswordHash.h"

namespace tidewell {

LoginGate decideLoginGate(UserStore& users) {
    LoginGate gate;
    const int count = users.userCount();
    if (count >= 2) {
        gate.loginRequired = true;
    } else if (count == 1) {
        const auto user = users.firstUser();
        gate.currentUserId = QString::number(user->id);
        gate.loginRequired = user->hasPassword();
    }
    return gate;
}

std::optional<UserRow> verifyLogin(UserStore& users, const QString& userName,
                                   const QString& password) {
    auto user = users.userByName(userName.trimmed());
    if (!user || !PasswordHash::matches(user->passwordHash, password.trimmed()))
        return std::nullopt;
    return user;
}

} // namespace tidewell
