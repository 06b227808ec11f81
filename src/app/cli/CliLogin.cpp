// The login of tidewell-cli: the same users, passwords and rights as the program's window
#include "Cli.h"
#include "CliOptions.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/users/Login.h"
#include "core/users/TMSysUserSettings.h"
#include "core/users/UserStore.h"

#include <QFileInfo>

namespace tidewell {

std::optional<Right> Cli::rightFor(const QString& command) {
    // As the window's command table: the searches, the task list and the reports are for
    // everyone who is logged in.
    if (command == QLatin1String("duplicate") || command == QLatin1String("classification"))
        return Right::EditComponents;
    if (command == QLatin1String("users"))
        return Right::ChangeUserRights;
    if (command == QLatin1String("backup"))
        return Right::CreateBackup;
    if (command == QLatin1String("restore"))
        return Right::RestoreBackup;
    if (command == QLatin1String("send"))
        return Right::SendData;
    return std::nullopt;
}

void Cli::takeLoginLine() {
    if (!loginStdin_ || loginLineTaken_)
        return;
    loginPassword_ = CliOptions::readLine();
    loginLineTaken_ = true;
}

std::optional<QString> Cli::readSecret() {
    takeLoginLine();
    return CliOptions::readLine();
}

void Cli::admit(Database& db) {
    if (admitted_)
        return;
    takeLoginLine();
    UserStore users(db);
    // --login-stdin with no line at all is an empty password, as an empty field in the dialog.
    const std::optional<QString> password =
        loginStdin_ ? std::optional<QString>(loginPassword_.value_or(QString())) : std::nullopt;
    const UnattendedLogin login = logInUnattended(users, loginUser_, password);
    if (!login.loggedIn) {
        err_ << "tidewell-cli: " << kLoginMismatchMessage << "\n";
        if (!loginStdin_)
            err_ << "tidewell-cli: this register asks for a login: give the password of --user "
                    "NAME (Admin unless given) as the first line of standard input with "
                    "--login-stdin\n";
        err_.flush();
        throw Refused{};
    }
    TMSysUserSettings user;
    user.LoadUser(login.userId, users);
    if (neededRight_ && !user.HasRight(*neededRight_)) {
        // The window's refusal, in its words.
        err_ << "tidewell-cli: " << TMSysUserSettings::kRefusalMessage << "\n";
        err_.flush();
        throw Refused{};
    }
    loggedInUser_ = user.UserName();
    admitted_ = true;
}

void Cli::admitBeforeReplacing() {
    const DataFolder folder(dataDir_);
    if (QFileInfo::exists(folder.database())) {
        try {
            // The user logs in to the register in place, whose rights say who may replace it;
            // the restore holds the folder's lock already.
            if (!openIfCurrent(Use::Read))
                openUpgraded();
        } catch (const DbError& e) {
            // A register that cannot be read at all is replaced without a login: whoever could
            // damage the file could as well replace it, and the restore is how it is mended.
            err_ << "tidewell-cli: the register in place cannot be read (" << e.driverText()
                 << "); it is replaced without a login\n";
            err_.flush();
        }
    }
    // Once replaced, the register is the archive's, with its own users: the login was made.
    admitted_ = true;
}

} // namespace tidewell
