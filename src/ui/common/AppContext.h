#pragma once

#include "core/db/MetaStore.h"
#include "core/users/TMSysUserSettings.h"

#include <QString>
#include <memory>

class QSettings;
class QWidget;

namespace tidewell {

class Clock;
class Database;
class DialogRunner;
class Prompter;

/// The services every command and form of the window works with: the register, the message
/// boxes, the modal dialogs, the clock, the window that owns the dialogs, the current user and
/// the vessel. One lives as long as the main window; it is passed by reference, never copied.
class AppContext {
public:
    AppContext(Database& db, Prompter& prompter, DialogRunner& dialogs, const Clock& clock,
               QWidget* owner = nullptr)
        : db(db), prompter(prompter), dialogs(dialogs), clock(clock), owner(owner) {}
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Database& db;
    Prompter& prompter;
    DialogRunner& dialogs;
    const Clock& clock;
    /// The window whose children the commands' dialogs are.
    QWidget* owner;
    /// The user logged in; none before the login.
    TMSysUserSettings* user = nullptr;
    VesselIdentity vessel;
    /// The user's own settings file (send-data options); empty: the platform's settings.
    QString userSettingsFile;

    /// Whether a refused right is told to the user.
    enum class Refusal { Shown, Silent };
    /// The rights check of the current user; nothing is granted before the login. A refusal
    /// is told in the "Information" box unless asked silently.
    bool hasRight(Right right, Refusal refusal = Refusal::Shown) const;
    /// The current user's initials; empty before the login.
    QString initials() const { return user ? user->Initials() : QString(); }
    /// The user's own settings (not the register's).
    std::unique_ptr<QSettings> openUserSettings() const;
};

} // namespace tidewell
