#include "Startup.h"

#include "TMainForm.h"
#include "TVesselNameWndFrm.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/InstanceLock.h"
#include "core/db/MetaStore.h"
#include "core/db/SafetyCopy.h"
#include "core/db/TUpdateDBForm.h"
#include "core/users/Login.h"
#include "core/users/TMSysUserSettings.h"
#include "core/users/UserStore.h"
#include "ui/users/TLoginFrm.h"

#include <QDir>
#include <QFileInfo>

namespace tidewell {

const QString Startup::kRecoveryQuestion = QStringLiteral(
    "A fatal error happened when trying to run the program. Do you want to try to recreate the "
    "last backup?");

Startup::Startup(DataFolder folder, Prompter& prompter, DialogRunner& dialogs, Clock& clock)
    : folder_(std::move(folder)), prompter_(prompter), dialogs_(dialogs), clock_(clock) {}

Startup::~Startup() {
    // The window refers to the settings and the register: it goes first.
    mainWindow_.reset();
    settings_.reset();
    db_.reset();
}

Startup::Outcome Startup::run() {
    if (!QDir().mkpath(folder_.dir())) {
        prompter_.error(QStringLiteral("The data folder %1 cannot be created.").arg(folder_.dir()));
        return Outcome::Exit;
    }
    // Outside the recovery guard: a second instance must never offer to replace the register
    // the first one is working on.
    lock_ = std::make_unique<InstanceLock>(folder_.lockFile());
    if (!lock_->acquire()) {
        prompter_.information(QStringLiteral("Tidewell is already running on the register in %1. "
                                             "Only one program at a time can use a register.")
                                  .arg(QDir::toNativeSeparators(folder_.dir())));
        return Outcome::Exit;
    }
    try {
        return startSequence();
    } catch (const std::exception&) {
        recover();
        return Outcome::Exit;
    }
}

std::unique_ptr<Database> Startup::openDatabase() {
    if (QFileInfo(folder_.database()).isFile())
        return Database::openExisting(folder_.database());
    // A safety copy without its database means the register went missing: that is a failed
    // start, and recovery can put the copy back. Only a folder with neither is a new install.
    if (QFileInfo(folder_.safetyCopy()).isFile())
        throw DbError(QStringLiteral("The database file %1 is missing").arg(folder_.database()),
                      {});
    return Database::createNew(folder_.database());
}

Startup::Outcome Startup::startSequence() {
    db_ = openDatabase();
    mainWindow_ = std::make_unique<TMainForm>(prompter_, dialogs_, clock_);

    // Older registers reach the current schema, and plain passwords their hashes, before
    // anything reads them and before the safety copy is refreshed.
    TUpdateDBForm upgrade(prompter_);
    upgrade.SetTables(*db_);
    upgrade.Run();

    UserStore users(*db_);

    mainWindow_->InitMaintenanceSystem(*db_);

    if (!establishVesselIdentity())
        return Outcome::Exit;

    QString userId;
    if (!passLoginGate(userId))
        return Outcome::Exit;

    settings_ = std::make_unique<TMSysUserSettings>(prompter_);
    settings_->LoadUser(userId, users);
    mainWindow_->SetUserSettings(settings_.get());

    SafetyCopy::refresh(*db_, folder_);
    return Outcome::Run;
}

bool Startup::establishVesselIdentity() {
    MetaStore meta(*db_);
    VesselIdentity identity = meta.vesselIdentity();
    if (identity.name.trimmed().isEmpty() || identity.imoNumber.trimmed().isEmpty()) {
        TVesselNameWndFrm dialog(prompter_, mainWindow_.get());
        dialog.setVesselName(identity.name);
        if (dialogs_.run(dialog) != QDialog::Accepted)
            return false;
        const bool storedImoBlank = identity.imoNumber.trimmed().isEmpty();
        identity = {dialog.vesselName(), dialog.imoNumber()};
        // Only a missing IMO number is written back; a missing name is asked for again at the
        // next start.
        if (storedImoBlank) {
            try {
                meta.saveVesselIdentity(identity);
            } catch (const DbError&) {
                // The identity is still used for this run.
            }
        }
    }
    mainWindow_->ShowVesselIdentity(identity.name, identity.imoNumber);
    return true;
}

bool Startup::passLoginGate(QString& userId) {
    UserStore users(*db_);
    const LoginGate gate = decideLoginGate(users);
    userId = gate.currentUserId;
    if (!gate.loginRequired)
        return true;
    MetaStore meta(*db_);
    TLoginFrm dialog(users, prompter_, mainWindow_.get());
    dialog.setUserName(TMSysUserSettings::GetLastLoginUserName(meta));
    if (dialogs_.run(dialog) != QDialog::Accepted)
        return false;
    userId = dialog.userId();
    TMSysUserSettings::SaveLastLoginUserName(dialog.userName(), meta);
    return true;
}

void Startup::recover() {
    if (!prompter_.question(kRecoveryQuestion))
        return;
    mainWindow_.reset();
    settings_.reset();
    db_.reset(); // closed before its file is copied or replaced
    SafetyCopy::recover(folder_);
}

} // namespace tidewell
