// tidewell-cli users list | add | passwd | delete
#include "Cli.h"
#include "CliOptions.h"
#include "core/db/Database.h"
#include "core/db/InstanceLock.h"
#include "core/users/Rights.h"
#include "core/users/UserAdmin.h"
#include "core/users/UserStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>

namespace tidewell {

namespace {

/// "1,2,13" in the user editor's order; false when an entry is not a right id.
bool parseRights(const QString& text, std::vector<int>& rights) {
    // Indexed by right id, so slot 0 stays unused. A repeated id only sets the same slot again:
    // "5,1,5" marks 1 and 5. An empty text, or one of commas only, has no parts, so it gives an
    // empty list and true.
    std::vector<bool> wanted(kRightCount + 1, false);
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        // A single entry that is no number or lies outside 1..kRightCount rejects the whole text.
        // Rights has not been cleared yet at this point, so the caller's list is left as it was.
        if (!ok || id < 1 || id > kRightCount)
            return false;
        wanted[static_cast<size_t>(id)] = true;
    }
    rights.clear();
    // The order comes from kRightsDisplayOrder and not from the text, so "13,1" and "1,13" give
    // the same list.
    for (int id : kRightsDisplayOrder) {
        if (wanted[static_cast<size_t>(id)])
            rights.push_back(id);
    }
    return true;
}

QString adminPasswordFirst(const QString& admin) {
    return QStringLiteral("%1 has no password: give it one first with 'tidewell-cli users passwd "
                          "%1 --password-stdin'. Once there is a second user the login is asked "
                          "for, and anyone could log in as %1, with every right, by leaving the "
                          "password empty.")
        .arg(admin);
}

} // namespace

// Takes every option before the action word, each one allowed to be empty. An option that an
// action does not use is simply ignored by that action.
int Cli::users(const QStringList& args) {
    CliOptions opts(args);
    QString user, realName, initials, rightsText, problem;
    const auto empty = CliOptions::Empty::Allowed;
    if (!opts.takeValue(QStringLiteral("--user"), user, problem, empty) ||
        !opts.takeValue(QStringLiteral("--real-name"), realName, problem, empty) ||
        !opts.takeValue(QStringLiteral("--initials"), initials, problem, empty) ||
        !opts.takeValue(QStringLiteral("--rights"), rightsText, problem, empty))
        return usage(problem);
    const bool passwordStdin = opts.takeFlag(QStringLiteral("--password-stdin"));
    QStringList rest = opts.remaining();
    if (rest.isEmpty())
        return usage(QStringLiteral("users wants list, add, passwd or delete"));
    const QString action = rest.takeFirst();

    if (action == QLatin1String("list")) {
        if (!rest.isEmpty())
            return usage(QStringLiteral("unexpected argument '%1'").arg(rest.first()));
        // Writes each user as an indented JSON array entry. Only whether a password is set goes
        // out, never the password itself.
        auto db = openRegister();
        if (!db)
            return kError;
        UserStore store(*db);
        QJsonArray list;
        for (const UserRow& u : store.allUsers()) {
            QJsonArray rights;
            for (int r : store.rightsOf(u.id))
                rights.append(r);
            list.append(QJsonObject{{QStringLiteral("id"), u.id},
                                    {QStringLiteral("userName"), u.userName},
                                    {QStringLiteral("realName"), u.realName},
                                    {QStringLiteral("initials"), u.initials},
                                    {QStringLiteral("passwordSet"), u.hasPassword()},
                                    {QStringLiteral("rights"), rights}});
        }
        out_ << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return kOk;
    }

    if (action == QLatin1String("add")) {
        if (!rest.isEmpty())
            return usage(QStringLiteral("unexpected argument '%1'").arg(rest.first()));
        if (!passwordStdin)
            return usage(QStringLiteral("users add reads the password with --password-stdin"));
        UserEdit edit;
        // While rightsText stays a null QString, as declared, the new user keeps every right from
        // allRights. An explicit but empty --rights goes through parseRights instead.
        edit.rights = UserAdmin::allRights();
        if (!rightsText.isNull() && !parseRights(rightsText, edit.rights))
            return usage(QStringLiteral("--rights wants right ids from 1 to 13, such as 1,2,5"));
        edit.userName = user;
        edit.realName = realName;
        edit.initials = initials;
        edit.password = readSecret().value_or(QString());
        // The command line gives the password once, so the repeat field that save takes gets the
        // same text.
        edit.repeat = edit.password;
        // Declared here so that whatever lock openForChange hands out through this reference lasts
        // until the command returns.
        std::unique_ptr<InstanceLock> lock;
        auto db = openForChange(lock);
        if (!db)
            return kError;
        UserAdmin admin(*db);
        const UserSaveResult result = admin.save(edit);
        // This status means the register still has an admin without a password. The message names
        // that admin and says how to give it one.
        if (result.status == UserSaveStatus::AdminPasswordFirst)
            return fail(adminPasswordFirst(admin.adminWithoutPassword()->userName));
        if (result.status != UserSaveStatus::Saved)
            return fail(result.error.isEmpty() ? UserAdmin::checkMessage(result.status)
                                               : result.error);
        // The user name is reported trimmed, while realName and initials are passed to save
        // unchanged.
        out_ << QJsonDocument(QJsonObject{{QStringLiteral("id"), result.id},
                                          {QStringLiteral("userName"), user.trimmed()}})
                    .toJson(QJsonDocument::Indented);
        return kOk;
    }

    if (action == QLatin1String("passwd") || action == QLatin1String("delete")) {
        if (rest.size() != 1)
            return usage(QStringLiteral("users %1 wants one user name").arg(action));
        const bool passwd = action == QLatin1String("passwd");
        if (passwd && !passwordStdin)
            return usage(QStringLiteral("users passwd reads the password with --password-stdin"));
        // Only a line says what the password is; an empty one removes it.
        const std::optional<QString> password = passwd ? readSecret() : std::nullopt;
        // No line at all fails and changes nothing, whereas an empty line reaches setPassword.
        if (passwd && !password)
            return fail(QStringLiteral("users passwd read no line from standard input; the "
                                       "password is left as it was"));
        std::unique_ptr<InstanceLock> lock;
        auto db = openForChange(lock);
        if (!db)
            return kError;
        // The lookup trims the name, but the error message shows it as it was typed.
        const auto found = UserStore(*db).userByName(rest.first().trimmed());
        if (!found)
            return fail(QStringLiteral("There is no user named '%1'.").arg(rest.first()));
        UserAdmin admin(*db);
        if (!passwd) {
            // Only ProtectedAdmin counts as a failure here; any other status reports the user as
            // deleted.
            if (admin.deleteUser(found->id) == UserAdmin::DeleteStatus::ProtectedAdmin)
                return fail(QStringLiteral("Cannot delete the admin user."));
            out_ << "Deleted user " << found->userName << "\n";
            return kOk;
        }
        // PasswordRequired is reported with the FieldsMissing message. NotFound falls through to
        // the same message as a user that was never found.
        switch (admin.setPassword(found->id, *password)) {
        case UserAdmin::PasswordStatus::Changed:
            out_ << "Password set for " << found->userName << "\n";
            return kOk;
        case UserAdmin::PasswordStatus::Removed:
            out_ << "Password removed for " << found->userName << "\n";
            return kOk;
        case UserAdmin::PasswordStatus::PasswordRequired:
            return fail(UserAdmin::checkMessage(UserSaveStatus::FieldsMissing));
        case UserAdmin::PasswordStatus::AdminPasswordKept:
            return fail(UserAdmin::checkMessage(UserSaveStatus::AdminPasswordKept));
        case UserAdmin::PasswordStatus::NotFound:
            break;
        }
        return fail(QStringLiteral("There is no user named '%1'.").arg(rest.first()));
    }
    return usage(QStringLiteral("users wants list, add, passwd or delete, not '%1'").arg(action));
}

} // namespace tidewell
