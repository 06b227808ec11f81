/*
 * Decides from the number of users whether the start asks for a login. It checks a typed name and
 * password against the stored text, and applies the same gate and check to a login from the
 * command line.
 */
#include "Login.h"

#include "PasswordHash.h"

namespace tidewell {

const QString kLoginMismatchMessage = QStringLiteral(
    "The compination of username and password does not match what is in defined in the "
    "database. Please try again.");

LoginGate decideLoginGate(UserStore& users) {
    LoginGate gate;
    const int count = users.userCount();
    if (count >= 2) {
        gate.loginRequired = true;
    } else if (count == 1) {
        const auto user = users.firstUser();
        // With a single user, that user becomes current even when a password still has to be
        // typed.
        gate.currentUserId = QString::number(user->id);
        gate.loginRequired = user->hasPassword();
    }
    return gate;
}

std::optional<UserRow> verifyLogin(UserStore& users, const QString& userName,
                                   const QString& password) {
    auto user = users.userByName(userName.trimmed());
    // Name and password are trimmed before the check, so surrounding blanks never matter.
    if (!user || !PasswordHash::matches(user->passwordHash, password.trimmed()))
        return std::nullopt;
    return user;
}

UnattendedLogin logInUnattended(UserStore& users, const std::optional<QString>& userName,
                                const std::optional<QString>& password) {
    const LoginGate gate = decideLoginGate(users);
    // The gate is skipped only when neither a name nor a password is given. Giving either one
    // forces the check; for example, a password alone is checked against the user Admin.
    if (!gate.loginRequired && !userName && !password)
        return {true, gate.currentUserId};
    const auto user = verifyLogin(users, userName.value_or(QStringLiteral("Admin")),
                                  password.value_or(QString()));
    if (!user)
        return {};
    return {true, QString::number(user->id)};
}

} // namespace tidewell
